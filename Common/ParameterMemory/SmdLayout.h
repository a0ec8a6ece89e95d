// Shared steps of the layout, sample-rate and speaker rules (engine internal).
#pragma once

#include "ParameterMemory/SmdEngine.h"

// A run of records laid out by an information item (one code per record).
struct SmdRecordKind {
    uint16_t infoItem;
    uint32_t count;
    void (*move)(SmdRuleOps& r, uint32_t from, uint32_t to);
    void (*reset)(SmdRuleOps& r, uint32_t at);
};

// Re-lays out the records of `code` when its channel count goes from oldCount to
// newCount, moving the following records up to `last` and resetting the freed ones.
int32_t smd_relayout(SmdRuleEnv& env, const SmdRecordKind& kind, int32_t code, uint32_t oldCount,
                     uint32_t newCount, uint32_t last);

// A routing code moves from one record to another: cells holding `to` are cleared,
// then cells holding `from` take `to`.
void smd_followCode(SmdRuleOps& r, const uint16_t* patches, uint32_t count, int32_t from, int32_t to);
void smd_clearCode(SmdRuleOps& r, const uint16_t* patches, uint32_t count, int32_t code);

// Patch items that can carry a speaker-matrix or direct speaker output code.
extern const uint16_t smd_speakerOutPatches[6];

int32_t smd_assignmentDim(SmdRuleEnv& env);
int32_t smd_sourceInfo(SmdRuleEnv& env);
int32_t smd_outputInfo(SmdRuleEnv& env);
int32_t smd_inputRelayout(SmdRuleEnv& env, uint32_t formatItem, uint32_t x, uint32_t oldFormat, uint32_t newFormat);
int32_t smd_outputRelayout(SmdRuleEnv& env, uint32_t formatItem, uint32_t x, uint32_t oldFormat,
                           uint32_t newFormat);
int32_t smd_sourceFollowUp(SmdRuleEnv& env, uint32_t formatItem, uint32_t x, uint32_t oldFormat,
                           uint32_t newFormat);
int32_t smd_outputFollowUp(SmdRuleEnv& env, uint32_t formatItem, uint32_t x, uint32_t newFormat);
int32_t smd_speakerRelayout(SmdRuleEnv& env, uint32_t set, uint32_t oldFormat, uint32_t newFormat, bool processed);
int32_t smd_speakerInfo(SmdRuleEnv& env);
