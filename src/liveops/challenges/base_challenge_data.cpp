/*
 * Resolves a challenge row's conditions and property, and answers whether an update counts and by
 * how much. The results are kept in the row with the table generation they came from; the header's
 * accessors compare that generation and come here only on a mismatch.
 */
#include "liveops/challenges/base_challenge_data.h"

#include "account/account_property_data.h"
#include "core/build_config.h"
#include "data/tables/db_manager.h"
#include "engine/reflect/register.h"

QUOR_ENUM(BaseChallengeData::PropertyProgress, Add, Set);

QUOR_REGISTER(BaseChallengeData) {
    type.Abstract();
    QUOR_FIELDS(m_Condition01, m_Condition02);
}

// Builds the check anew on every call, as there is no row to keep it in; the member overloads
// reuse the row's own.
bool BaseChallengeData::IsConditionMet(const std::string& condition01, const std::string& condition02,
                                       const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>& property,
                                       const Ref<IAccountPropertyContext>& context, int32_t& delta) {
    return ChallengeCheck(condition01, condition02).IsMet(ChallengeFacts(property, context), challenge.Get(), delta);
}

bool BaseChallengeData::CanProgressOnStart(const std::string& condition01, const std::string& condition02) {
    return ChallengeCheck(condition01, condition02).CanProgressOnStart();
}

uint64_t KeptTableGeneration() {
    return Core::BuildConfig::Current().IsEditor ? 0 : DBManager::Generation();
}

const ChallengeCheck& BaseChallengeData::Resolve() const {
    m_Check = ChallengeCheck(m_Condition01, m_Condition02);
    m_CheckGeneration = KeptTableGeneration();
    return m_Check;
}

// One property is kept per row and the ID is not compared later, so a row must always ask for the
// same ID. A miss is kept as well, until the tables load again.
const Ref<AccountPropertyData>& BaseChallengeData::FindProperty(const std::string& id) const {
    m_Property = AccountPropertyDB::GetOrDefault(id);
    m_PropertyGeneration = KeptTableGeneration();
    return m_Property;
}

bool BaseChallengeData::IsConditionMet(const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>& property,
                                       const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    return IsConditionMet(ChallengeFacts(property, context), challenge.Get(), delta);
}

bool BaseChallengeData::CanProgressOnStart() const {
    return Check().CanProgressOnStart();
}
