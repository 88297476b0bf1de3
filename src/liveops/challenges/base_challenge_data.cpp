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
    return IsConditionMet(ChallengeConditionDB::GetOrDefault(condition01).Get(),
                          ChallengeConditionDB::GetOrDefault(condition02).Get(), challenge, property, context, delta);
}

bool BaseChallengeData::CanProgressOnStart(const std::string& condition01, const std::string& condition02) {
    return CanProgressOnStart(condition01.empty() && condition02.empty(),
                              ChallengeConditionDB::GetOrDefault(condition01).Get(),
                              ChallengeConditionDB::GetOrDefault(condition02).Get());
}

bool BaseChallengeData::IsConditionMet(const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>& property,
                                       const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    return IsConditionMet(m_Link01.Find(m_Condition01), m_Link02.Find(m_Condition02), challenge, property, context,
                          delta);
}

bool BaseChallengeData::CanProgressOnStart() const {
    return CanProgressOnStart(m_Condition01.empty() && m_Condition02.empty(), m_Link01.Find(m_Condition01),
                              m_Link02.Find(m_Condition02));
}

bool BaseChallengeData::IsConditionMet(const ChallengeConditionData* first, const ChallengeConditionData* second,
                                       const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>& property,
                                       const Ref<IAccountPropertyContext>& context, int32_t& delta) {
    delta = 1;
    if (first && !first->IsMet(challenge, property, context, delta)) return false;
    if (second) {
        int32_t secondDelta = 0;
        if (!second->IsMet(challenge, property, context, secondDelta)) return false;
        delta = std::max(delta, secondDelta);
    }
    return true;
}

bool BaseChallengeData::CanProgressOnStart(bool bothEmpty, const ChallengeConditionData* first,
                                           const ChallengeConditionData* second) {
    if (bothEmpty) return false;
    return (!first || first->CanProgressOnStart()) && (!second || second->CanProgressOnStart());
}
