// Rules of the monitor-matrix layout, the sample-rate change and the speaker processing.
#include "ParameterMemory/SmdEngine.h"

int32_t smd_ruleMainSourceSel(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleCueSourceSel(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleHpMainSourceSel(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleHpCueSourceSel(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleInputRelayout(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleSourceInfo(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleMainSourceFollowUp(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleCueSourceFollowUp(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleOutputRelayout(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleOutputInfo(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleOutputFollowUp(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleSourceTrim(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleMatrixInTrim(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleOutputAtt(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleBusAtt(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleRateChange(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleFilterMethodReset(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleInputTypeReset(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleSpeakerRelayout(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleSpeakerInfo(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleSpeakerSelReset(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
int32_t smd_ruleProcessSwitch(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t) { return SMD_OK; }
