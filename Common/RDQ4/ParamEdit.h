// Copy, paste and reset of one input channel's settings (channels 0-7).
//
// ParamEdit reads a fixed list of channel items of one channel into a buffer
// (one inner vector per item, one value per element, as getValue returns them)
// and writes such a buffer back into a channel through setValue, so every
// write is checked, scanned for observers and forwarded like a user edit.
// Pastes and resets are bracketed by beginPasteParam/endPasteParam, so an
// attached processor receives the channel's changes as one paste batch.
//
// ChEdit is the channel strips' editor: it copies everything but the source,
// fader and insert return, and resets a channel to what channel 0 held when the
// object was made, with the channel's name of that moment, and removes the
// channel's insert send from the output patches.
#pragma once

#include <string>
#include <vector>

#include "ParameterMemory/SmdItems.h"

class RDQ4MemAPI;

class IChEdit {
public:
    virtual ~IChEdit() = default;
    virtual bool copy(unsigned channel) = 0;
    virtual bool paste(unsigned channel) = 0;
    virtual bool setDefault(unsigned channel) = 0;
    virtual bool hasCopy() = 0;
};

class ParamEdit : public IChEdit {
public:
    static constexpr unsigned kChannels = SMD_CHANNEL_COUNT;
    using Buffer = std::vector<std::vector<int>>;

    // False for a channel above 7 (the buffer is then kept).
    bool copy(unsigned channel) override;
    // False before any copy and for a channel above 7; nothing is written then.
    bool paste(unsigned channel) override;
    // Writes the captured defaults; false for a channel above 7, which is left alone.
    bool setDefault(unsigned channel) override;
    bool hasCopy() override;

protected:
    ParamEdit(RDQ4MemAPI* api, const int* itemList, int itemCount);

    // Reads the list's items of `channel` into `buffer`; the success of the last read.
    bool capture(unsigned channel, Buffer& buffer);
    // Writes `buffer` into `channel`; the result of the last write (false when none).
    bool apply(unsigned channel, const Buffer& buffer);
    void useList(const int* itemList, int itemCount);

    RDQ4MemAPI* api;
    Buffer copyBuffer;
    Buffer defaults;
    const int* itemList = nullptr;
    int itemCount = 0;
};

class ChEdit : public ParamEdit {
public:
    // Captures channel 0's settings and the eight channel names as the defaults.
    explicit ChEdit(RDQ4MemAPI* api);

    bool setDefault(unsigned channel) override;

    // The item lists: every channel setting (the reset), and the settings that
    // travel between channels (without source, fader on and level, insert return).
    static const int kDefaultList[30];
    static const int kCopyList[26];

private:
    std::vector<std::string> defaultNames;
};
