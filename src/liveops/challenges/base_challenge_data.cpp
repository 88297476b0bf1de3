#include "liveops/challenges/base_challenge_data.h"

#include "engine/reflect/register.h"
#include "liveops/challenges/challenge_condition_data.h"

QUOR_ENUM(BaseChallengeData::PropertyProgress, Add, Set);

QUOR_REGISTER(BaseChallengeData) {
    type.Abstract();
    QUOR_FIELDS(m_Condition01, m_Condition02);
}

bool BaseChallengeData::IsConditionMet(const std::string& condition01, const std::string& condition02,
                                       const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>& property,
                                       const Ref<IAccountPropertyContext>& context, int32_t& delta) {
    delta = 1;
    if (const Ref<ChallengeConditionData> first = ChallengeConditionDB::GetOrDefault(condition01)) {
        if (!first->IsMet(challenge, property, context, delta)) return false;
    }
    if (const Ref<ChallengeConditionData> second = ChallengeConditionDB::GetOrDefault(condition02)) {
        int32_t secondDelta = 0;
        if (!second->IsMet(challenge, property, context, secondDelta)) return false;
        delta = std::max(delta, secondDelta);
    }
    return true;
}

bool BaseChallengeData::CanProgressOnStart(const std::string& condition01, const std::string& condition02) {
    if (condition01.empty() && condition02.empty()) return false;
    for (const std::string* id : {&condition01, &condition02}) {
        const Ref<ChallengeConditionData> row = ChallengeConditionDB::GetOrDefault(*id);
        if (row && !row->CanProgressOnStart()) return false;
    }
    return true;
}
