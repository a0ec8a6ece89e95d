// Parameter memory engine: the processor's parameter image with typed access,
// change tracking per client, linked-parameter rules and the chunk format.
//
// How to use it:
//   - Create one SmdMemory on an image: the application passes smd_imageBase()
//     as template and working image (size smd_imageSize()); a test may pass a
//     buffer of its own as the working image to run several engines side by side.
//     The working image is filled with the factory settings at creation.
//   - Name a parameter by descriptor, smd_item(SMD_ChProcInFaderLevel), plus the
//     instance x (channel, port, key) and the element y.
//   - Read with query(SMD_QUERY_VALUE, y, &v, desc, x); write with
//     write(SMD_FLAG_CLAMP, notifyBits, y, &v, desc, x). Every call returns an
//     int32_t status: negative is failure; a write gives 1 when it changed the
//     image, 0 when not, with SMD_MIRRORED OR-ed in when a mirror replaced the value.
//     A rule that fails after the value was stored does not fail the write (nor
//     an applied import); read lastRuleStatus() to learn of it.
//   - Set a change hook with setChangeHook(fn, context); it runs on the writing
//     thread under the engine lock after every effective write, once per notified
//     client. Find the changes with takeChangeFlags(1, &categories) and, per
//     item of those categories, takeNextDirty(1, from, desc, &x) (or
//     testAndClearDirty(1, x, desc) for one instance).
//   - Data sets move as chunk pairs (SmdChunk.h): exportChunk with an item list
//     such as smd_setupItems(), importChunk with the set name ("setup"). A
//     malformed pair is refused whole and leaves the image untouched.
//   - Hold SmdScopedLock over multi-step work; the lock is re-entrant.
#pragma once

#include "ParameterMemory/SmdChunk.h"
#include "ParameterMemory/SmdItems.h"

#include <cstdint>

struct SmdAccessor;
struct SmdContext;

typedef void (*SmdChangeHook)(void* context);

// Query codes.
enum : int32_t {
    SMD_QUERY_ELEMENT_SIZE = 1,
    SMD_QUERY_KIND = 2,
    SMD_QUERY_MAXIMUM = 3,
    SMD_QUERY_MINIMUM = 4,
    SMD_QUERY_DEFAULT = 5,
    SMD_QUERY_INSTANCES = 6,
    SMD_QUERY_ELEMENTS = 7,
    SMD_QUERY_VALUE = 8,
};

// Write flags (bit 0 clamp, bit 1 relative, bit 2 force) and notify bits
// (bit 1 the engine's own client, bit 2 the other clients).
enum : uint32_t {
    SMD_FLAG_CLAMP = 0x1,
    SMD_FLAG_RELATIVE = 0x2,
    SMD_FLAG_FORCE = 0x4,
    SMD_NOTIFY_OWN_CLIENT = 0x2,
    SMD_NOTIFY_OTHER_CLIENTS = 0x4,
    SMD_NOTIFY_ALL = 0x6,
};

struct SmdDefaults {
    uint8_t* image;
    SmdAccessor* accessor;
};

struct SmdChunkCodec {
    SmdAccessor* accessor;
};

class SmdMemory {
public:
    SmdMemory(uint8_t* templateImage, uint8_t* workingImage, uint32_t imageSize, uint32_t reserved = 0);
    ~SmdMemory();
    SmdMemory(const SmdMemory&) = delete;
    SmdMemory& operator=(const SmdMemory&) = delete;

    // Always 0; count = the item's instance count (1 without group or unknown group).
    int32_t groupCount(const SmdItemDesc* desc, uint16_t* count) const;
    // Writes the chunk pair of a set into out (capacity bytes); *written gets its size.
    // Fails, claiming nothing written, when the pair does not fit or a value cannot be read.
    // x = SMD_ALL_INSTANCES exports every instance, another x that instance only.
    int32_t exportChunk(uint8_t* out, uint32_t capacity, const char* setName, uint32_t headerValue,
                        uint32_t version, const SmdItemList* list, uint32_t x, uint32_t* written);
    // Bytes exportChunk writes for the list.
    int32_t chunkSize(uint32_t* size, uint32_t version, const SmdItemList* list, uint32_t x);
    // Moves the client's category word into *categories and clears it.
    int32_t takeChangeFlags(uint16_t clientKey, uint32_t* categories);
    // 1 when the client's change bit of (item, x) was set (and clears it), else 0.
    int32_t testAndClearDirty(uint16_t clientKey, uint32_t x, const SmdItemDesc* desc);
    // The first instance at or after fromX whose change bit the client has: 1 with
    // its number in *x and the bit cleared, 0 when there is none (*x untouched).
    // One lock and one group lookup for the whole search, so a scan that walks an
    // item with takeNextDirty(k, found + 1, ...) costs a call per changed instance
    // instead of one per instance.
    int32_t takeNextDirty(uint16_t clientKey, uint32_t fromX, const SmdItemDesc* desc, uint32_t* x);
    int32_t query(int32_t code, uint32_t y, int32_t* value, const SmdItemDesc* desc, uint32_t x);
    int32_t lock();
    int32_t unlock();
    // Finds the chunk pair of the set in data and loads it: values are converted and
    // clamped, aliases followed, import rules and the post-load pass run, and the
    // clients are notified once. A malformed pair is refused as a whole: nothing is
    // loaded, marked or notified.
    int32_t importChunk(const uint8_t* data, uint32_t length, const char* setName, uint32_t notifyBits, uint32_t x,
                        uint32_t exclusionMask, uint32_t passFlags);
    // The status importChunk would give for the pair before it applies anything
    // (SMD_OK when it would load), without an engine: lets a caller refuse a
    // file as a whole before the first pair of it is applied.
    static int32_t checkChunk(const uint8_t* data, uint32_t length, const char* setName, uint32_t x);
    // x = SMD_ALL_INSTANCES writes every instance with the value the first one stored.
    int32_t write(uint32_t flags, uint32_t notifyBits, uint32_t y, int32_t* value, const SmdItemDesc* desc,
                  uint32_t x);

    void setChangeHook(SmdChangeHook hook, void* context);
    // Failures of the rules run by the latest write or import (0 when none failed).
    int32_t lastRuleStatus();

    SmdAccessor* accessor() { return accessor_; }

private:
    SmdAccessor* accessor_ = nullptr;
    SmdDefaults* defaults_ = nullptr;
    SmdChunkCodec* codec_ = nullptr;
};

class SmdScopedLock {
public:
    explicit SmdScopedLock(SmdMemory& memory) : memory_(memory) { memory_.lock(); }
    ~SmdScopedLock() { memory_.unlock(); }
    SmdScopedLock(const SmdScopedLock&) = delete;
    SmdScopedLock& operator=(const SmdScopedLock&) = delete;

private:
    SmdMemory& memory_;
};

// Factory value of element y of an item (instance independent); 0x80000000 without descriptor.
int32_t elementDefault(const SmdItemDesc* desc, int32_t* value, uint32_t y);
