// The engine facade: creation of accessor, context and defaults, and the locked operations.
#include "ParameterMemory/SmdEngine.h"

#include <cstring>
#include <mutex>

namespace {

// Notifier client table; the {0, 0} row ends it, because takeChangeFlags walks the clients until
// it reaches key 0. Each category word starts at 0.
const SmdNotifierClient kClients[SMD_CLIENT_COUNT + 1] = {{1, 0}, {3, 0}, {5, 0}, {2, 0}, {0, 0}};

// Builds a context that owns its own copies of the client, group and rule tables. The tables are
// copied first because the loop passes the partly built context to smd_ctxInstanceCount.
// changeWordStart is a running sum of instance counts: with counts 2, 4, 1 the starts are 0, 2, 6.
SmdContext* createContext(uint8_t* image)
{
    SmdContext* c = new SmdContext();
    std::memcpy(c->notifier.clients, kClients, sizeof(kClients));
    std::memcpy(c->groups, smd_groupTable, sizeof(c->groups));
    std::memcpy(c->maskRules, smd_maskRuleTable, sizeof(c->maskRules));
    std::memcpy(c->itemRules, smd_ruleTable, sizeof(c->itemRules));
    uint32_t next = 0;
    for (uint32_t i = 0; i < SMD_ITEM_COUNT; ++i) {
        c->changeWordStart[i] = next;
        next += smd_instanceCount(smd_itemTable[i]);
        c->instanceCount[i] = uint16_t(smd_ctxInstanceCount(*c, smd_itemTable[i]));
    }
    // No client has a pending change while the engine is being created.
    std::memset(c->changeWords, 0, sizeof(c->changeWords));
    c->image = image;
    c->rateChangeActive = 0;
    c->pendingRate = 0;
    c->lastRuleStatus = 0;
    return c;
}

} // namespace

// The context, defaults and codec all reach the image through accessor_. smd_buildDefaults runs
// last, after all three exist, and fills the working image with the factory settings.
SmdMemory::SmdMemory(uint8_t* templateImage, uint8_t* workingImage, uint32_t imageSize, uint32_t reserved)
{
    (void)reserved;
    accessor_ = new SmdAccessor{createContext(workingImage), templateImage, workingImage, imageSize, 0};
    defaults_ = new SmdDefaults{workingImage, accessor_};
    codec_ = new SmdChunkCodec{accessor_};
    smd_buildDefaults(*accessor_);
}

// The context is reached through accessor_, so it has to be deleted before accessor_ is.
SmdMemory::~SmdMemory()
{
    delete defaults_;
    delete accessor_->context;
    delete accessor_;
    delete codec_;
}

// n stays 1 when desc is null, the group is 0, or the group is not in the context's table.
int32_t SmdMemory::groupCount(const SmdItemDesc* desc, uint16_t* count) const
{
    uint16_t n = 1;
    if (desc && desc->group != 0) {
        const SmdGroupDesc* g = smd_findGroup(accessor_->context->groups, desc->group);
        if (g)
            n = g->instanceCount;
    }
    *count = n;
    return SMD_OK;
}

int32_t SmdMemory::takeChangeFlags(uint16_t clientKey, uint32_t* categories)
{
    // Reading and clearing happen under the same lock, so no category bit set by a concurrent
    // writer is lost between the two steps.
    std::lock_guard<std::recursive_mutex> guard(accessor_->context->notifier.lock);
    *categories = 0;
    for (SmdNotifierClient* c = accessor_->context->notifier.clients; c->key != 0; ++c) {
        if (c->key == clientKey) {
            *categories = c->categoryWord;
            c->categoryWord = 0;
            break;
        }
    }
    return SMD_OK;
}

// Invalid input gives 0, the same as a clear bit, not an error status. clientKey must be below 32
// because it selects one bit of a 32-bit word; for example, key 3 gives 0x8.
int32_t SmdMemory::testAndClearDirty(uint16_t clientKey, uint32_t x, const SmdItemDesc* desc)
{
    std::lock_guard<std::recursive_mutex> guard(accessor_->context->notifier.lock);
    SmdContext& c = *accessor_->context;
    if (!desc || desc->id >= SMD_ITEM_COUNT || clientKey >= 32 || x >= smd_ctxInstanceCount(c, *desc))
        return 0;
    // Each (item, x) pair has one change word, at the item's start offset plus x.
    uint32_t& word = c.changeWords[c.changeWordStart[desc->id] + x];
    uint32_t bit = 1u << clientKey;
    if (!(word & bit))
        return 0;
    word &= ~bit;
    return 1;
}

int32_t SmdMemory::takeNextDirty(uint16_t clientKey, uint32_t fromX, const SmdItemDesc* desc, uint32_t* x)
{
    std::lock_guard<std::recursive_mutex> guard(accessor_->context->notifier.lock);
    SmdContext& c = *accessor_->context;
    if (!desc || !x || desc->id >= SMD_ITEM_COUNT || clientKey >= 32)
        return 0;
    // By the item number, so a descriptor copy with another group cannot reach the next item's words.
    const uint32_t count = c.instanceCount[desc->id];
    uint32_t* words = c.changeWords + c.changeWordStart[desc->id];
    const uint32_t bit = 1u << clientKey;
    // When fromX is at or beyond count, nothing is scanned and 0 is returned.
    for (uint32_t i = fromX; i < count; ++i) {
        if (words[i] & bit) {
            words[i] &= ~bit;
            *x = i;
            return 1;
        }
    }
    return 0;
}

int32_t SmdMemory::query(int32_t code, uint32_t y, int32_t* value, const SmdItemDesc* desc, uint32_t x)
{
    // Only value reads take the lock. The other codes go to smd_queryNoLock without it.
    if (code == SMD_QUERY_VALUE) {
        std::lock_guard<std::recursive_mutex> guard(accessor_->context->notifier.lock);
        return smd_queryNoLock(*accessor_, code, y, value, desc, x);
    }
    return smd_queryNoLock(*accessor_, code, y, value, desc, x);
}

// Every lock() needs a matching unlock(). The mutex is recursive, so a caller holding
// SmdScopedLock can still call the methods that lock for themselves.
int32_t SmdMemory::lock()
{
    accessor_->context->notifier.lock.lock();
    return SMD_OK;
}

int32_t SmdMemory::unlock()
{
    accessor_->context->notifier.lock.unlock();
    return SMD_OK;
}

int32_t SmdMemory::write(uint32_t flags, uint32_t notifyBits, uint32_t y, int32_t* value, const SmdItemDesc* desc,
                         uint32_t x)
{
    if (!desc)
        return SMD_E_DESCRIPTOR;
    bool all = x == SMD_ALL_INSTANCES;
    SmdCell probe;
    // The descriptor and cell are checked before the lock is taken. With SMD_ALL_INSTANCES,
    // instance 0 stands in for the check.
    int32_t st = smd_resolveCell(*accessor_, desc, all ? 0 : x, y, &probe);
    if (st < 0)
        return st;
    // Writing all instances needs a group. An ungrouped item is refused after its cell has
    // resolved.
    if (all && desc->group == 0)
        return SMD_E_INVALID;

    std::lock_guard<std::recursive_mutex> guard(accessor_->context->notifier.lock);
    SmdContext& c = *accessor_->context;
    // Cleared for every write, so lastRuleStatus reports only this write's rules.
    c.lastRuleStatus = 0;
    uint32_t clients = 0, categories = 0;
    // Only this first write gets the caller's flags unchanged, including SMD_FLAG_RELATIVE.
    int32_t result = smd_writeCell(*accessor_, flags, notifyBits, y, value, *desc, all ? 0 : x, 0, false, &clients,
                                   &categories);
    if (!all || result < 0)
        return result;
    // Every further instance takes the value the first one stored.
    uint32_t count = smd_ctxInstanceCount(c, *desc);
    // RELATIVE is masked off so each later instance takes *value as an absolute value. The copy in
    // v keeps *value from being changed by later calls. OR-ing the results sets the sign bit if
    // any instance fails, and collects the 1 and SMD_MIRRORED bits.
    for (uint32_t i = 1; i < count; ++i) {
        int32_t v = *value;
        clients = categories = 0;
        result |= smd_writeCell(*accessor_, flags & ~uint32_t(SMD_FLAG_RELATIVE), notifyBits, y, &v, *desc, i,
                                SMD_CLIENT5_BIT, false, &clients, &categories);
    }
    return result;
}

void SmdMemory::setChangeHook(SmdChangeHook hook, void* context)
{
    // The hook and its context are set under the lock, so a writer calling the hook never sees one
    // without the other.
    std::lock_guard<std::recursive_mutex> guard(accessor_->context->notifier.lock);
    accessor_->context->notifier.hook = hook;
    accessor_->context->notifier.hookContext = context;
}

int32_t SmdMemory::lastRuleStatus()
{
    std::lock_guard<std::recursive_mutex> guard(accessor_->context->notifier.lock);
    return accessor_->context->lastRuleStatus;
}
