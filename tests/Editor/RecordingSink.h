// A stand-in for an attached processor model that records every value and
// text the editor would send to a processor. Give it to
// RDQ4MemAPI::setDeviceModel; a change stored the way a processor report is
// (setValueLocal, or the model observer) never reaches it, so anything it holds
// was sent by the editor.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "RDQ4/IMemAPIDeviceModel.h"

class RecordingSink : public IMemAPIDeviceModel {
public:
    struct Sent {
        int address, x;
        std::string text;  // empty for a value
        int y = 0;
        int value = 0;     // the raw value; 0 for a text
    };
    bool setValue(int address, int addressX, int addressY, int rawValue) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_sent.push_back({address, addressX, std::string(), addressY, rawValue});
        return true;
    }
    bool setString(int address, int addressX, int addressY, const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_sent.push_back({address, addressX, text, addressY, 0});
        return true;
    }
    // The texts sent for (address, x), in order.
    std::vector<std::string> texts(int address, int x)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<std::string> out;
        for (const Sent& s : m_sent)
            if (s.address == address && s.x == x)
                out.push_back(s.text);
        return out;
    }
    // Everything sent so far, in order.
    std::vector<Sent> sent()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_sent;
    }
    // How many values or texts were sent for (address, x); x -1: any instance.
    int count(int address, int x = -1)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        int n = 0;
        for (const Sent& s : m_sent)
            n += s.address == address && (x < 0 || s.x == x);
        return n;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_sent.clear();
    }

private:
    std::mutex m_lock;
    std::vector<Sent> m_sent;
};
