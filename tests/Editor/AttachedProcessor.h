// A processor model attached to a real parameter API over a link that only
// records lines, with the processor's state set directly: run status, run
// mode, Dante lock, error codes and firmware status. What the main window
// reads of a processor then comes through the real API.
#pragma once

#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4SCPDeviceModel.h"
#include "SCPDevice/SCPDeviceModel.h"

#include <mutex>
#include <string>
#include <vector>

class RecordingLink : public ISCPDeviceLink {
public:
    void setModel(SCPDeviceModel*) override {}
    void sendLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lines.push_back(line);
    }
    std::string getDeviceName() override { return deviceName; }
    std::string getVersion() override { return version; }
    void requestDisconnect() override {}
    std::vector<std::string> lines()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_lines;
    }

    // What the processor calls itself and its firmware; set before the
    // window asks.
    std::string deviceName = "Studio A";
    std::string version = "V1.02";

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

class StubProcessorModel : public RDQ4SCPDeviceModel {
public:
    using RDQ4SCPDeviceModel::RDQ4SCPDeviceModel;
    void setRunStatus(uint32_t value) { runStatus = value; }
    void setDanteLocked(bool locked) { danteLocked = locked; }
    void setErrors(int sync, int firmware)
    {
        syncError = sync;
        firmwareError = firmware;
    }
    void setRunModeText(const std::string& mode)
    {
        std::lock_guard<std::mutex> lock(mutex);
        runMode = mode;
    }
    void setFirmwareStatusText(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(firmwareLock);
        firmwareStatus = text;
    }
};

class AttachedProcessor {
public:
    explicit AttachedProcessor(RDQ4MemAPI& api)
        : m_api(api)
        , model(&link)
    {
        m_api.attachDeviceModel(&model);
    }
    ~AttachedProcessor() { m_api.detachDeviceModel(); }

    RecordingLink link;

private:
    RDQ4MemAPI& m_api;

public:
    StubProcessorModel model;
};
