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
    // Instances of each item by the group table above, counted once at creation:
    // the change scan walks every item of a category and must not search the groups each time.
    uint16_t instanceCount[SMD_ITEM_COUNT];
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

// Runs after every chunk import (pass flags SMD_PASS_RECALL, SMD_PASS_FILE_LOAD).
int32_t smd_postLoadPass(SmdRuleEnv& env, uint32_t passFlags);

// Rule primitives. None of them triggers further rules; every one refuses a cell
// outside the item's instances or elements instead of touching a neighbour.
// Reads widen by the item's kind; writes take signed values on the element's width,
// so a value read and written back is unchanged.
int32_t smd_ruleRead(SmdRuleEnv& env, const SmdItemDesc* d, uint32_t x, uint32_t y, int32_t* value);
// Stores the value (or with reset the element default), marks it for every client
// but client 5 and the excluded ones; 0x80000000 for a value outside the item's range.
int32_t smd_ruleWrite(SmdRuleEnv& env, const SmdItemDesc* d, uint32_t x, uint32_t y, int32_t value, bool reset);
// Resets the cells with x in [x0, x1) and y in [y0, y1) to their element defaults.
int32_t smd_resetCells(SmdRuleEnv& env, const SmdItemDesc* d, uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1);
// Rule-writes newValue into every cell of the item that holds oldValue.
int32_t smd_replaceValue(SmdRuleEnv& env, const SmdItemDesc* d, int32_t oldValue, int32_t newValue);
// Clears every cell of the patch item holding code, and the same cell of the lock item (if any).
int32_t smd_unpatchCode(SmdRuleEnv& env, const SmdItemDesc* patch, int32_t code, const SmdItemDesc* lock);

// Sticky-status helper for rule bodies: after the first failure every further step
// is skipped and the rule returns that failure.
struct SmdRuleOps {
    SmdRuleEnv& env;
    int32_t status = 0;
    explicit SmdRuleOps(SmdRuleEnv& e) : env(e) {}
    bool ok() const { return status >= 0; }
    int32_t get(uint32_t item, uint32_t x = 0, uint32_t y = 0)
    {
        int32_t v = 0;
        if (ok())
            status |= smd_ruleRead(env, smd_item(item), x, y, &v);
        return ok() ? v : 0;
    }
    void put(uint32_t item, uint32_t x, uint32_t y, int32_t v)
    {
        if (ok())
            status |= smd_ruleWrite(env, smd_item(item), x, y, v, false);
    }
    void reset(uint32_t item, uint32_t x, uint32_t y = 0)
    {
        if (ok())
            status |= smd_ruleWrite(env, smd_item(item), x, y, 0, true);
    }
    void resetCells(uint32_t item, uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1)
    {
        if (ok())
            status |= smd_resetCells(env, smd_item(item), x0, x1, y0, y1);
    }
    void unpatch(uint32_t patch, int32_t code, uint32_t lock)
    {
        if (ok())
            status |= smd_unpatchCode(env, smd_item(patch), code, lock < SMD_ITEM_COUNT ? smd_item(lock) : nullptr);
    }
    void replace(uint32_t item, int32_t oldValue, int32_t newValue)
    {
        if (ok())
            status |= smd_replaceValue(env, smd_item(item), oldValue, newValue);
    }
};

// Shared rule steps used across the rule families.
int32_t smd_talkbackMasks(SmdRuleEnv& env);
int32_t smd_dimForTalkback(SmdRuleEnv& env);
int32_t smd_autoCut(SmdRuleEnv& env);
int32_t smd_mirror(SmdRuleEnv& env, uint32_t written, uint32_t x, uint32_t y);

// Current sample-rate index for the re-layouts: the pending one while a rate change runs.
uint32_t smd_currentRate(SmdRuleEnv& env);

// Rules of the monitor-matrix layout, the sample-rate change and the speaker processing.
int32_t smd_ruleMainSourceSel(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleCueSourceSel(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleHpMainSourceSel(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleHpCueSourceSel(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleInputRelayout(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleSourceInfo(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleMainSourceFollowUp(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleCueSourceFollowUp(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleOutputRelayout(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleOutputInfo(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleOutputFollowUp(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleSourceTrim(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleMatrixInTrim(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleOutputAtt(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleBusAtt(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleRateChange(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleFilterMethodReset(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleInputTypeReset(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleSpeakerRelayout(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleSpeakerInfo(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleSpeakerSelReset(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
int32_t smd_ruleProcessSwitch(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t);
