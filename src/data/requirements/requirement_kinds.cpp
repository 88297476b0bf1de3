/*
 * Registers the requirement kinds and answers the build facts from `GameUtil`; the shared
 * `Evaluate` compares the fact with the row's value, so a false cell holds on builds where the
 * fact is false.
 */
#include "data/requirements/requirement_kinds.h"

#include "core/game_util.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(BuildFactRequirement) {
    QUOR_FIELDS(m_Value);
    QUOR_METHOD(ImportReqVar01);
}

QUOR_REGISTER(IsAndroidRequirement) {}
QUOR_REGISTER(IsIOSRequirement) {}
QUOR_REGISTER(IsTavorinRequirement) {}
QUOR_REGISTER(AlwaysTrueRequirement) {}
QUOR_REGISTER(AlwaysFalseRequirement) {}
QUOR_REGISTER(StoreReadyRequirement) {}

bool IsAndroidRequirement::Fact() const {
    return GameUtil::IsAndroidBuild();
}

bool IsIOSRequirement::Fact() const {
    return GameUtil::IsIOSBuild();
}

bool IsTavorinRequirement::Fact() const {
    return GameUtil::IsTavorinBuild();
}
