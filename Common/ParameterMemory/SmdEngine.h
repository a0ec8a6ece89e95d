// Engine internals shared by the accessor, the chunk codec and the rules.
// Not for callers outside the engine: they go through SmdMemory.
#pragma once

#include "ParameterMemory/SmdItems.h"
#include "ParameterMemory/SmdMemory.h"

#include <mutex>

constexpr uint32_t SMD_CHANGE_WORD_COUNT = 2441; // sum of every item's instance count
constexpr uint16_t SMD_OWN_CLIENT = 1;
constexpr uint32_t SMD_OWN_CLIENT_BIT = 1u << SMD_OWN_CLIENT;
constexpr uint32_t SMD_OTHER_CLIENT_BITS = 0x2Cu;
constexpr uint32_t SMD_CLIENT5_BIT = 0x20u;
constexpr uint32_t SMD_CLIENT_COUNT = 4;

struct SmdNotifierClient {
    uint16_t key;
    uint32_t categoryWord;
};

struct SmdNotifier {
    SmdNotifierClient clients[SMD_CLIENT_COUNT + 1];
    std::recursive_mutex lock;
    SmdChangeHook hook = nullptr;
    void* hookContext = nullptr;
};

struct SmdRuleEnv;
typedef int32_t (*SmdRuleFn)(SmdRuleEnv& env, uint32_t flags, uint32_t y, const SmdItemDesc& d, int32_t oldValue,
                             int32_t newValue, uint32_t x);

// Trigger item and rule; an entry with item SMD_NO_ALIAS ends the table.
struct SmdRuleEntry {
    uint16_t item;
    SmdRuleFn fn;
};

struct SmdMaskRule {
    uint32_t mask; // 0 ends the table
    SmdRuleFn fn;
};

constexpr uint32_t SMD_RULE_TABLE_SIZE = 72;
extern const SmdRuleEntry smd_ruleTable[SMD_RULE_TABLE_SIZE + 1];
extern const SmdMaskRule smd_maskRuleTable[1];

struct SmdContext {
    SmdNotifier notifier;
    SmdGroupDesc groups[SMD_GROUP_COUNT + 1];
    SmdMaskRule maskRules[1];
    SmdRuleEntry itemRules[SMD_RULE_TABLE_SIZE + 1];
    uint32_t changeWordStart[SMD_ITEM_COUNT];
    uint32_t changeWords[SMD_CHANGE_WORD_COUNT];
    uint8_t* image;
    // Sample-rate change in progress: the re-layouts use pendingRate while it is set.
    uint8_t rateChangeActive;
    uint8_t pendingRate;
    // OR of the rule failures of the latest write or import.
    int32_t lastRuleStatus;
};

struct SmdAccessor {
    SmdContext* context;
    uint8_t* templateBase;
    uint8_t* image;
    uint32_t imageSize;
    uint32_t lockTag;
};

// What a rule needs of the write that triggered it.
struct SmdRuleEnv {
    SmdAccessor* acc;
    uint32_t* clientAcc;
    uint32_t* categoryAcc;
    uint32_t exclusion;
};

struct SmdCell {
    uint8_t* p;
};

// Instance count from the engine's own group table: 1 without group, 0 when the group is missing or empty.
uint32_t smd_ctxInstanceCount(const SmdContext& c, const SmdItemDesc& d);
// Resolves (item, x, y) to its bytes; y is checked for arrays only.
int32_t smd_resolveCell(const SmdAccessor& a, const SmdItemDesc* d, uint32_t x, uint32_t y, SmdCell* cell);
// Loads an element widened by the item's kind (bit arrays: the raw element).
int32_t smd_loadElement(const uint8_t* p, const SmdItemDesc& d);
void smd_storeElement(uint8_t* p, uint8_t size, uint32_t v);
// Query without the lock (codes 1 to 8).
int32_t smd_queryNoLock(const SmdAccessor& a, int32_t code, uint32_t y, int32_t* out, const SmdItemDesc* d, uint32_t x);

void smd_markChanged(SmdContext& c, bool notifyOwn, bool notifyOthers, uint32_t x, const SmdItemDesc& d,
                     uint32_t exclusion);
void smd_markRuleChange(SmdContext& c, uint32_t x, const SmdItemDesc& d, uint32_t exclusion);
void smd_notifyClients(SmdContext& c, bool notifyOwn, bool notifyOthers, uint32_t clientMask, uint32_t categories);

// One cell written as the facade does it (store, mark, rules, notify). With importMode the
// rules run only for items with the import bit and nothing is notified; the caller notifies.
// Rule failures go to context->lastRuleStatus, never into the result.
int32_t smd_writeCell(SmdAccessor& a, uint32_t flags, uint32_t notifyBits, uint32_t y, int32_t* value,
                      const SmdItemDesc& d, uint32_t x, uint32_t exclusion, bool importMode, uint32_t* clientAcc,
                      uint32_t* categoryAcc);

int32_t smd_dispatchRules(SmdAccessor& a, uint32_t selector, uint32_t flags, uint32_t y, const SmdItemDesc& d,
                          int32_t oldValue, int32_t newValue, uint32_t x, uint32_t* clientAcc,
                          uint32_t* categoryAcc, uint32_t exclusion);

void smd_buildDefaults(SmdAccessor& a);
// Writes "CH n" (n = x + 1) into the channel name straight into the image, without tracking.
void smd_setChannelName(SmdAccessor& a, uint32_t x);
