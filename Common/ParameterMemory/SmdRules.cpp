// Rule dispatch: the rules registered per item and the (empty) table of mask rules.
#include "ParameterMemory/SmdEngine.h"

const SmdRuleEntry smd_ruleTable[SMD_RULE_TABLE_SIZE + 1] = {{SMD_NO_ALIAS, nullptr}};
const SmdMaskRule smd_maskRuleTable[1] = {{0, nullptr}};

int32_t smd_dispatchRules(SmdAccessor& a, uint32_t selector, uint32_t flags, uint32_t y, const SmdItemDesc& d,
                          int32_t oldValue, int32_t newValue, uint32_t x, uint32_t* clientAcc,
                          uint32_t* categoryAcc, uint32_t exclusion)
{
    SmdRuleEnv env{&a, clientAcc, categoryAcc, exclusion};
    const SmdContext& c = *a.context;
    int32_t status = SMD_OK;
    if (selector == SMD_RULE_SELECT_ALL) {
        for (const SmdRuleEntry* e = c.itemRules; e->item != SMD_NO_ALIAS; ++e)
            if (e->item == d.id && e->fn)
                status |= e->fn(env, flags, y, d, oldValue, newValue, x);
    } else {
        for (const SmdMaskRule* m = c.maskRules; m->mask != 0; ++m)
            if ((m->mask & selector) && m->fn)
                status |= m->fn(env, flags, y, d, oldValue, newValue, x);
    }
    return status;
}
