// The outgoing side of the processor model: the drain of the send queues into
// "set" lines and paste batches, run by the tick with the mutex held.
//
// Every queue is a keyed map, so repeated changes of one element between two
// ticks fold into one line with the newest value; an element (or the array it
// travels in) with an unanswered line stays queued until the answer arrives.
#include "RDQ4/RDQ4SCPDeviceModel.h"
#include "RDQ4/NestedMaps.h"

#include "RDQ4/ItemPathTable.h"
#include "RDQ4/RDQ4ProtocolText.h"

#include <cstdio>

using namespace RDQ4Protocol;

namespace {

using namespace rdq4maps;

// Sixteen bytes hold any int in decimal, sign included.
std::string decimal(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}

// Upper-case hexadecimal, at least eight digits, with negatives shown as their unsigned bits. For
// example 255 gives 000000FF and -1 gives FFFFFFFF.
std::string hex8(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(value));
    return buffer;
}

// channel x -> group word -> "key:value/key:value..."
using PasteTexts = std::map<int, std::map<std::string, std::string>>;

// An element without a key row for this processor is left out of its text. Entries of one channel
// and group are joined by "/", so keys a=3 then b=5 give "a:3/b:5".
void addPasteText(PasteTexts& texts, int x, const PasteKeyRow* row, const std::string& value)
{
    if (!row)
        return;
    std::string& text = texts[x][row->group];
    if (!text.empty())
        text += "/";
    text += std::string(row->key) + ":" + value;
}

template <typename Map>
void dropEmptyRows2(Map& m)
{
    for (auto i = m.begin(); i != m.end();)
        i = i->second.empty() ? m.erase(i) : std::next(i);
}

template <typename Map>
void dropEmptyRows3(Map& m)
{
    for (auto i = m.begin(); i != m.end();) {
        dropEmptyRows2(i->second);
        i = i->second.empty() ? m.erase(i) : std::next(i);
    }
}

} // namespace

// escapeString receives the text without any CR, and the result is wrapped in double quotes.
std::string RDQ4SCPDeviceModel::quotedText(const std::string& text)
{
    // A raw CR would end the line on the processor's side; LF is escaped.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c != '\r')
            clean += c;
    }
    return "\"" + escapeString(clean.c_str()) + "\"";
}

// An element counts as pasted while it waits in a paste queue or its batch left less than
// kAnswerTimeoutMs ago. The unsigned difference stays right when now() wraps.
bool RDQ4SCPDeviceModel::pastedElement(int item, int x, int y) const
{
    if (has3(plainPaste, item, x, y) || has3(effectPaste, item, x, y))
        return true;
    auto sent = pasteSentAt.find(PasteKey{item, x, y});
    return sent != pasteSentAt.end() && uint32_t(now() - sent->second) < kAnswerTimeoutMs;
}

// Each plain value goes to both the channel and the speaker text. An effect order is pasted only
// when all five slots 0 to 4 are present. An incomplete order falls back into effectQueue and
// later travels as a "set" line once complete.
void RDQ4SCPDeviceModel::flushPasteBatches()
{
    PasteTexts channel;
    PasteTexts speaker;
    const uint32_t tick = now();

    for (const auto& item : plainPaste) {
        for (const auto& x : item.second) {
            for (const auto& y : x.second) {
                const std::string value = decimal(y.second);
                addPasteText(channel, x.first, channelPasteKey(item.first, y.first), value);
                addPasteText(speaker, x.first, speakerOutPasteKey(item.first, y.first), value);
                pasteSentAt[PasteKey{item.first, x.first, y.first}] = tick;
            }
        }
    }
    plainPaste.clear();

    for (const auto& item : effectPaste) {
        for (const auto& x : item.second) {
            bool complete = true;
            for (int y = 0; y < 5; ++y)
                complete = complete && x.second.count(y) != 0;
            if (!complete) {
                for (const auto& y : x.second) {
                    if (y.first >= 0 && y.first < 5)
                        effectQueue[item.first][x.first][y.first] = y.second;
                }
                continue;
            }
            std::string letters;
            for (int y = 0; y < 5; ++y) {
                letters += effectLetter(x.second.at(y));
                pasteSentAt[PasteKey{item.first, x.first, y}] = tick;
            }
            addPasteText(channel, x.first, channelPasteKey(item.first, 0), letters);
            addPasteText(speaker, x.first, speakerOutPasteKey(item.first, 0), letters);
        }
    }
    effectPaste.clear();

    // A body reads "[group]/key:v/key:v/[group2]/..." for each channel, and channel x goes out as
    // x + 1, so x = 0 is sent as 1.
    const struct {
        const PasteTexts& texts;
        const char* processor;
    } batches[] = {{channel, ChProc}, {speaker, SPManageProc}};
    for (const auto& batch : batches) {
        for (const auto& x : batch.texts) {
            std::string body;
            for (const auto& group : x.second) {
                if (!body.empty())
                    body += "/";
                body += "[" + group.first + "]/" + group.second;
            }
            send(std::string(Event) + " " + PasteParamEx + " " + batch.processor + " " + decimal(x.first + 1) + " " +
                 Mute + " " + body);
        }
    }
}

void RDQ4SCPDeviceModel::flushQueues()
{
    // One tick stamps every line of this pass, so their answer timeouts start together.
    const uint32_t tick = now();

    // Pasted elements whose batch left long ago no longer shadow late answers.
    for (auto i = pasteSentAt.begin(); i != pasteSentAt.end();)
        i = uint32_t(tick - i->second) >= kAnswerTimeoutMs ? pasteSentAt.erase(i) : std::next(i);

    // 1. paste batches
    if (!pasteBatch && (!plainPaste.empty() || !effectPaste.empty()))
        flushPasteBatches();

    // 2. plain values, 3. function words: one element per line
    const struct {
        Map3<int>& queue;
        Map3<SentAt>& awaiting;
        const PathTable& table;
        bool hex;
    } singles[] = {{plainQueue, plainAwaiting, ItemPathTable, false},
                   {functionQueue, functionAwaiting, FunctionItemTable, true}};
    // One line per element. An element whose earlier line is unanswered, or whose item has no
    // path, stays in the queue and is retried on each tick.
    for (const auto& s : singles) {
        for (auto& item : s.queue) {
            const char* path = s.table.pathOf(item.first);
            for (auto& x : item.second) {
                for (auto y = x.second.begin(); y != x.second.end();) {
                    if (has3(s.awaiting, item.first, x.first, y->first) || !path) {
                        ++y;
                        continue;
                    }
                    // The line reads "set path x y value", with the value as eight hex digits for
                    // function words and decimal for plain values.
                    send(std::string(Set) + " " + path + " " + decimal(x.first) + " " + decimal(y->first) + " " +
                         (s.hex ? hex8(y->second) : decimal(y->second)));
                    s.awaiting[item.first][x.first][y->first] = tick;
                    y = x.second.erase(y);
                }
            }
        }
        // Elements sent in this pass leave empty rows behind, and these are removed so the maps
        // hold only pending work.
        dropEmptyRows3(s.queue);
    }

    // 4. effect order: the five elements of (item, x) travel together
    for (auto& item : effectQueue) {
        const char* path = EffectOrderTable.pathOf(item.first);
        for (auto& x : item.second) {
            // Slots outside 0 to 4 are discarded. The order is sent only with all five present and
            // no line for this (item, x) unanswered.
            for (auto y = x.second.begin(); y != x.second.end();)
                y = y->first >= 5 || y->first < 0 ? x.second.erase(y) : std::next(y);
            if (x.second.size() < 5 || has2(effectAwaiting, item.first, x.first) || !path)
                continue;
            std::string letters;
            for (int y = 0; y < 5; ++y)
                letters += effectLetter(x.second.at(y));
            send(std::string(Set) + " " + path + " " + decimal(x.first) + " 0 \"" + letters + "\"");
            effectAwaiting[item.first][x.first] = tick;
            // Cleared after sending, so the next order for this (item, x) must again gather all
            // five slots.
            x.second.clear();
        }
    }
    dropEmptyRows3(effectQueue);

    // 5. library indexes: the twenty instances of an item on one line
    for (auto& item : libraryQueue) {
        const char* path = LibraryIndexTable.pathOf(item.first);
        // Instances outside 0 to 19 are discarded. The line carries all twenty values in order, as
        // "set path 0 0 v0 ... v19".
        for (auto x = item.second.begin(); x != item.second.end();)
            x = x->first >= 20 || x->first < 0 ? item.second.erase(x) : std::next(x);
        if (libraryAwaiting.count(item.first) || item.second.size() < 20 || !path)
            continue;
        std::string line = std::string(Set) + " " + path + " 0 0";
        for (int x = 0; x < 20; ++x)
            line += " " + decimal(item.second.at(x));
        send(line);
        libraryAwaiting[item.first] = tick;
        item.second.clear();
    }
    dropEmptyRows2(libraryQueue);

    // 6. colours: the three elements of (item, x) together
    for (auto& item : colourQueue) {
        const char* path = ColourTable.pathOf(item.first);
        for (auto& x : item.second) {
            for (auto y = x.second.begin(); y != x.second.end();)
                y = y->first >= 3 || y->first < 0 ? x.second.erase(y) : std::next(y);
            if (x.second.size() < 3 || has2(colourAwaiting, item.first, x.first) || !path)
                continue;
            send(std::string(Set) + " " + path + " " + decimal(x.first) + " 0 " + decimal(x.second.at(0)) + " " +
                 decimal(x.second.at(1)) + " " + decimal(x.second.at(2)));
            colourAwaiting[item.first][x.first] = tick;
            x.second.clear();
        }
    }
    dropEmptyRows3(colourQueue);

    // 7. texts
    for (auto& item : textQueue) {
        const char* path = StringItemTable.pathOf(item.first);
        for (auto& x : item.second) {
            for (auto y = x.second.begin(); y != x.second.end();) {
                // An unanswered text or an item without a path keeps its text queued. The newest
                // text replaces any older one in the map meanwhile.
                if (has3(textAwaiting, item.first, x.first, y->first) || !path) {
                    ++y;
                    continue;
                }
                send(std::string(Set) + " " + path + " " + decimal(x.first) + " " + decimal(y->first) + " " +
                     quotedText(y->second));
                textAwaiting[item.first][x.first][y->first] = tick;
                y = x.second.erase(y);
            }
        }
    }
    dropEmptyRows3(textQueue);

    // 8.-11. scene and snapshot names and locks
    const struct {
        Map1<std::string>& queue;
        Map1<SentAt>& awaiting;
        const char* path;
    } names[] = {{sceneNameQueue, sceneNameAwaiting, SceneNamePath},
                 {snapshotNameQueue, snapshotNameAwaiting, SnapshotNamePath}};
    const struct {
        Map1<bool>& queue;
        Map1<SentAt>& awaiting;
        const char* path;
    } locks[] = {{sceneLockQueue, sceneLockAwaiting, SceneLockPath},
                 {snapshotLockQueue, snapshotLockAwaiting, SnapshotLockPath}};
    // The pass runs scenes first, then snapshots, each sending names before locks. Every index
    // waits for the answer to its own earlier line.
    for (int k = 0; k < 2; ++k) {
        for (auto n = names[k].queue.begin(); n != names[k].queue.end();) {
            if (names[k].awaiting.count(n->first)) {
                ++n;
                continue;
            }
            send(std::string(Set) + " " + names[k].path + " " + decimal(n->first) + " 0 " + quotedText(n->second));
            names[k].awaiting[n->first] = tick;
            n = names[k].queue.erase(n);
        }
        for (auto n = locks[k].queue.begin(); n != locks[k].queue.end();) {
            if (locks[k].awaiting.count(n->first)) {
                ++n;
                continue;
            }
            // The lock travels as 1 for locked and 0 for unlocked.
            send(std::string(Set) + " " + locks[k].path + " " + decimal(n->first) + " 0 " + (n->second ? "1" : "0"));
            locks[k].awaiting[n->first] = tick;
            n = locks[k].queue.erase(n);
        }
    }
}
