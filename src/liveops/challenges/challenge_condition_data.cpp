/*
 * Holds the condition rows that judge an account update, each kind through its own IsMet, which
 * writes the amount to count into delta. Group rows reach their parts by ID through
 * ChallengeConditionLink, which remembers the row it found until the tables' generation changes.
 * Resolve is the faster second path: a kind describes itself to a ConditionCheck, whose answers
 * have to agree with the kind's IsMet. The registrations tie columns to fields, and the validation
 * hooks catch rows that name nothing usable.
 */
#include "liveops/challenges/challenge_condition_data.h"

#include "account/account_property_context.h"
#include "account/account_property_data.h"
#include "account/prefs/account_prefs.h"
#include "account/prefs/feature_prefs_progress.h"
#include "account/quor_account.h"
#include "combat/enemies/mob_data.h"
#include "core/build_config.h"
#include "data/authoring/validate_attributes.h"
#include "data/tables/db_manager.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"
#include "items/rewards/reward_sequence_model_data.h"
#include "liveops/challenges/challenge_check.h"
#include "liveops/challenges/challenge_info.h"
#include "liveops/login/daily_login_reward_manager.h"
#include "meta/gear/gear_data.h"
#include "meta/level/account_level_service.h"
#include "meta/outfits/outfit_data.h"
#include "run/battle_message.h"
#include "run/chapters/chapter_data.h"
#include "run/npc/npc_data.h"
#include "store/purchases/store_message.h"
#include "store/tables/store_item_data.h"

using Data::Blanks;
using Data::Validate::String::ForeignKey;

QUOR_ENUM(ChallengeConditionData::Operator, Equal, GreaterThanEqual, GreaterThan, LesserThan, LesserThanEqual);
QUOR_ENUM(ChallengeConditionDataTransaction::Direction, Gain, Loss, Both);

QUOR_REGISTER(ChallengeConditionData) {
    type.Abstract();
}

QUOR_REGISTER(ChallengeConditionDataGroup) {
    type.Abstract();
    QUOR_FIELD(m_ConditionID1).Mark(ForeignKey<ChallengeConditionDB>(Blanks::Refused, "Var01"));
    QUOR_FIELD(m_ConditionID2).Mark(ForeignKey<ChallengeConditionDB>(Blanks::Refused, "Var02"));
    // Blank is allowed here alone because HasThirdPart leaves a blank third part out, while the
    // first two are always asked and a blank one could never be met.
    QUOR_FIELD(m_ConditionID3).Mark(ForeignKey<ChallengeConditionDB>(Blanks::Allowed, "Var03"));
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
    QUOR_METHOD(ImportVar03);
}

QUOR_REGISTER(ChallengeConditionDataAND) {}
QUOR_REGISTER(ChallengeConditionDataOR) {}
QUOR_REGISTER(ChallengeConditionDataAccountLevelCount) {}
QUOR_REGISTER(ChallengeConditionDataChapterIsComplete) {}
QUOR_REGISTER(ChallengeConditionDataConsecutiveLoginCount) {}
QUOR_REGISTER(ChallengeConditionDataDailyLogin) {}
QUOR_REGISTER(ChallengeConditionDataNotFirstAccountDay) {}

QUOR_REGISTER(ChallengeConditionDataRewardSequenceModel) {
    // Blank is allowed because a row may name a model instead; OnDataValidate checks that exactly
    // one of the two is given.
    QUOR_FIELD(m_Tag).Mark(ForeignKey<RewardSequenceTagsDB>(Blanks::Allowed, "Var01"));
    QUOR_FIELDS(m_ModelAsset);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
}

QUOR_REGISTER(ChallengeConditionDataStorePurchase) {
    // Carries no foreign key mark; OnDataValidate looks the item up in StoreItemDB instead.
    QUOR_FIELDS(m_ItemID);
    QUOR_METHOD(ImportVar01);
}

QUOR_REGISTER(ChallengeConditionDataTransaction) {
    QUOR_FIELDS(m_ItemID1, m_ItemID2, m_ItemDirection);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
    QUOR_METHOD(ImportVar03);
}

QUOR_REGISTER(ChallengeConditionDB) {}

namespace {

/// By ID, so that a test on every hit costs no look-up in the property table.
bool IsProperty(const Ref<AccountPropertyData>& property, std::string_view expected) {
    return property && property->ID() == expected;
}

/// The transaction of a "Transaction" update, whichever of its two wrappings it comes in; none for another context.
const InventoryTransaction* FindTransaction(const IAccountPropertyContext& context) {
    // A wrapper whose transaction is empty also gives null, which IsMet handles like a context of
    // another type.
    if (const auto* plain = dynamic_cast<const AccountPropertyContext<Ref<InventoryTransaction>>*>(&context))
        return plain->Value.Get();
    if (const auto* loot = dynamic_cast<const AccountPropertyContext<BattleMessage::LootTransactionData>*>(&context))
        return loot->Value.Transaction.Get();
    return nullptr;
}

} // namespace

// The link does not remember which ID it searched for, so each link must be used with one ID only;
// another ID within the same generation would get the first one's row. A miss is remembered too,
// and is not searched for again until the generation changes.
const ChallengeConditionData* ChallengeConditionLink::Search(const std::string& id) const {
    m_Generation = Core::BuildConfig::Current().IsEditor ? 0 : DBManager::Generation();
    // The row is held weakly, so the link does not keep it alive, and callers get a plain pointer
    // meant for immediate use.
    m_Row = !id.empty() && ChallengeConditionDB::Current() ? ChallengeConditionDB::GetOrDefault(id) : nullptr;
    return m_Row.Get();
}

bool ChallengeConditionData::OperationCompare(float a, float b, Operator oper) {
    switch (oper) {
        // An exact float comparison with no tolerance: 10.5 does not equal a threshold of 10.
        case Operator::Equal: return a == b;
        case Operator::GreaterThanEqual: return a >= b;
        case Operator::GreaterThan: return a > b;
        case Operator::LesserThan: return a < b;
        case Operator::LesserThanEqual: return a <= b;
    }
    // Reached when the enum holds a number outside the five cases, for example one cast from an
    // integer.
    throw engine::ArgumentException(Format("Invalid operator: {0}", static_cast<int>(oper)));
}

const engine::Type* ChallengeConditionData::TypeNameToClassName(const std::string& type, const std::string&) const {
    // The class name is built from the column's text, so "AND" finds ChallengeConditionDataAND.
    // Renaming a kind's class therefore breaks the rows that use its old name.
    return engine::TypeTable::Find("ChallengeConditionData" + type);
}

bool ChallengeConditionData::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>&,
                                   const Ref<IAccountPropertyContext>&, int32_t& delta) const {
    delta = 0;
    // A kind that does not override IsMet fails loudly on its first evaluation instead of silently
    // never being met.
    throw engine::NotSupportedException(Format("{0} must implement this method: {1}", TypeName(), "IsMet"));
}

bool ChallengeConditionData::WrongContext(const IAccountPropertyContext& context, std::string_view expected) const {
    if (m_ReportedWrongContext) return false;
    // The flag is mutable because evaluation is const. It limits the log to one error for each row
    // object, as conditions can be asked on every hit.
    m_ReportedWrongContext = true;
    engine::Log::Error(Format("{0}.{1}(): received {2}, expected {3} (condition {4})", TypeName(), "IsMet",
                              context.TypeName(), expected, m_ID));
    // The constant false lets a caller report and answer in one return statement.
    return false;
}

const ChallengeConditionData* ChallengeConditionDataGroup::Part(int index) const {
    switch (index) {
        // Each part has a link of its own, since a link holds a single row.
        case 0: return m_Part1.Find(m_ConditionID1);
        case 1: return m_Part2.Find(m_ConditionID2);
        case 2: return m_Part3.Find(m_ConditionID3);
        default: return nullptr;
    }
}

bool ChallengeConditionDataGroup::IsPartMet(int index, const Ref<IChallengeInfo>& challenge,
                                            const Ref<AccountPropertyData>& property,
                                            const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    const ChallengeConditionData* part = Part(index);
    // A missing part leaves delta untouched, so callers must give it a value themselves.
    return part && part->IsMet(challenge, property, context, delta);
}

void ChallengeConditionDataGroup::ResolveParts(ConditionCheck& check, bool any) const {
    std::vector<ConditionCheck> parts;
    for (int index = 0; index < (HasThirdPart() ? 3 : 2); ++index) {
        const ChallengeConditionData* part = Part(index);
        // A missing part still gets an empty check, which is never met. Leaving it out would let
        // an AND with one missing part be met by the others alone.
        parts.push_back(part ? ConditionCheck(*part) : ConditionCheck());
    }
    check.AsGroup(any, std::move(parts));
}

void ChallengeConditionDataAND::Resolve(ConditionCheck& check) const {
    ResolveParts(check, false);
}

void ChallengeConditionDataOR::Resolve(ConditionCheck& check) const {
    ResolveParts(check, true);
}

bool ChallengeConditionDataGroup::CanPartProgressOnStart(int index) const {
    const ChallengeConditionData* part = Part(index);
    return part && part->CanProgressOnStart();
}

bool ChallengeConditionDataAND::CanProgressOnStart() const {
    // Every part must be able to progress without an update: DailyLogin joined with StorePurchase
    // answers false, because StorePurchase keeps the base answer. The same pair under OR answers
    // true.
    return CanPartProgressOnStart(0) && CanPartProgressOnStart(1) && (!HasThirdPart() || CanPartProgressOnStart(2));
}

bool ChallengeConditionDataAND::IsMet(const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>& property,
                                      const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    int32_t second = 0;
    int32_t third = 0;
    // Evaluation stops at the first part that is not met, so order matters for a part with a side
    // effect: DailyLogin stores the day as soon as it is asked, even if a later part then fails.
    const bool met = IsPartMet(0, challenge, property, context, delta) &&
                     IsPartMet(1, challenge, property, context, second) &&
                     (!HasThirdPart() || IsPartMet(2, challenge, property, context, third));
    // Replaces whatever the first part wrote, so a part that counted 7 still adds only 1.
    delta = met ? 1 : 0;
    return met;
}

bool ChallengeConditionDataOR::CanProgressOnStart() const {
    // A missing part counts as unable to progress, so it neither helps nor blocks the others.
    return CanPartProgressOnStart(0) || CanPartProgressOnStart(1) || (HasThirdPart() && CanPartProgressOnStart(2));
}

bool ChallengeConditionDataOR::IsMet(const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>& property,
                                     const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    for (int index = 0; index < 3; ++index) {
        if (index == 2 && !HasThirdPart()) break;
        // Returns at once, so delta stays as the first met part set it and later parts are not
        // asked.
        if (IsPartMet(index, challenge, property, context, delta)) return true;
    }
    // A part that was not met may have written to delta before failing.
    delta = 0;
    return false;
}

bool ChallengeConditionDataAccountLevelCount::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>&,
                                                    const Ref<IAccountPropertyContext>&, int32_t& delta) const {
    // The index starts at 0, so an account at index 0 counts 1.
    delta = AccountLevelService::GetCurrentLevelIndex() + 1;
    return true;
}

bool ChallengeConditionDataChapterIsComplete::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>&,
                                                    const Ref<IAccountPropertyContext>&, int32_t& delta) const {
    // Looks at neither the update nor any chapter, so the row itself does not filter anything.
    delta = 1;
    return true;
}

void ChallengeConditionDataChapterIsComplete::Resolve(ConditionCheck& check) const {
    // Gives the same answer as IsMet without a virtual call; if IsMet ever starts to look at the
    // update, this has to change with it.
    check.AsAlways();
}

bool ChallengeConditionDataConsecutiveLoginCount::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>&,
                                                        const Ref<IAccountPropertyContext>&, int32_t& delta) const {
    // Met whatever the number of days is; the number itself is what counts towards the challenge.
    delta = AccountPrefs::ConsecutiveLoginDays();
    return true;
}

bool ChallengeConditionDataDailyLogin::IsMet(const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>&,
                                             const Ref<IAccountPropertyContext>&, int32_t& delta) const {
    delta = 0;
    // The day is stored for each challenge, so without one there is nothing to compare with or
    // write to.
    if (!challenge) return false;
    const int32_t day = DailyLoginRewardManager::GetCurrDay();
    if (FeaturePrefsProgress::GetIntFeaturePrefsProgress(*challenge) == day) return false;
    // Asking changes the answer: with 4 stored on day 5, the first call stores 5 and is met, and a
    // second call that day is not. This is why DependsOnChallenge is true and answers must not be
    // shared between challenges.
    FeaturePrefsProgress::SetIntFeaturePrefsProgress(*challenge, day);
    delta = 1;
    return true;
}

bool ChallengeConditionDataNotFirstAccountDay::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>&,
                                                     const Ref<IAccountPropertyContext>&, int32_t& delta) const {
    // Not met at 0 days since creation, met from 1 on.
    const bool met = QuorAccount::User()->DaysSinceAccountCreation() > 0;
    delta = met ? 1 : 0;
    return met;
}

bool ChallengeConditionDataRewardSequenceModel::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>&,
                                                      const Ref<IAccountPropertyContext>& context,
                                                      int32_t& delta) const {
    delta = 0;
    // The context is itself the menu data here, not a wrapper around it. An empty context or one
    // of another type is simply not met, with no report, and the property is not looked at.
    const auto* sequence = dynamic_cast<const RewardSequenceMenuData*>(context.Get());
    if (!sequence || !sequence->RewardSequenceModelData) return false;
    const IRewardSequenceModelData& model = *sequence->RewardSequenceModelData;
    const bool met =
        (!m_Tag.empty() && model.HasTag(m_Tag)) || (!m_ModelAsset.empty() && model.ModelAsset() == m_ModelAsset);
    delta = met ? 1 : 0;
    return met;
}

std::string ChallengeConditionDataRewardSequenceModel::OnDataValidate() {
    // Exactly one of the two fields must be set; an empty result means that the row is valid.
    if (m_Tag.empty() && m_ModelAsset.empty())
        return "Condition must include either a tag or a model name to watch for.";
    if (!m_Tag.empty() && !m_ModelAsset.empty())
        return "Condition can not watch for both a tag and model name, this is reduntant, only use one at a time.";
    return {};
}

void ChallengeConditionDataStorePurchase::Resolve(ConditionCheck& check) const {
    // Lets the check turn down other updates without calling the row. The name must stay the same
    // as the one IsMet tests, or the check would refuse updates that the row accepts.
    check.OnlyFor("StorePurchase");
}

bool ChallengeConditionDataStorePurchase::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>& property,
                                                const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    delta = 0;
    // Updates of other properties are normal and leave quietly; only a "StorePurchase" update with
    // an unexpected context gets reported below.
    if (!context || !IsProperty(property, "StorePurchase")) return false;
    const auto* purchase = dynamic_cast<const AccountPropertyContext<StoreMessage::ItemPurchase>*>(context.Get());
    if (!purchase) return WrongContext(*context, "ItemPurchase");
    // A blank item matches any purchase, even one without data; a named item needs the data to
    // compare its ID.
    const bool met = m_ItemID.empty() || (purchase->Value.Data && purchase->Value.Data->ID() == m_ItemID);
    delta = met ? 1 : 0;
    return met;
}

std::string ChallengeConditionDataStorePurchase::OnDataValidate() {
    if (m_ItemID.empty()) return "Var1 can not be null or empty";
    // Needs the store table at validation time, which is why AddValidationDependencies lists
    // StoreItemDB.
    return StoreItemDB::Contains(m_ItemID) ? "" : m_ItemID + " could not be found in the StoreItemDB";
}

void ChallengeConditionDataTransaction::Resolve(ConditionCheck& check) const {
    // As for store purchases, this name must match the one tested in IsMet.
    check.OnlyFor("Transaction");
}

bool ChallengeConditionDataTransaction::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>& property,
                                              const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    delta = 0;
    if (!context || !IsProperty(property, "Transaction")) return false;
    const InventoryTransaction* transaction = FindTransaction(*context);
    if (!transaction) return WrongContext(*context, "LootTransactionData");

    // Summed in 64 bits so that several large amounts do not overflow before the total is
    // narrowed.
    int64_t sum = 0;
    for (const auto& [id, amount] : transaction->Delta) {
        // Each entry is tested once against both IDs, so a row that names the same item twice does
        // not count it double.
        if (id != m_ItemID1 && id != m_ItemID2) continue;
        switch (m_ItemDirection) {
            case Direction::Gain: sum += amount >= 0 ? amount : 0; break;
            // Losses are negative amounts and are counted as positive: -3 adds 3. Widening first
            // allows the lowest 32-bit value to be negated.
            case Direction::Loss: sum += amount <= 0 ? -int64_t{amount} : 0; break;
            // Gains and losses offset each other: +5 and -3 give 2, and a lone -3 gives a delta of
            // -3.
            case Direction::Both: sum += amount; break;
        }
    }
    delta = engine::Saturate<int32_t>(sum);
    // Met by any total other than 0, including a negative one under Both. Under Both, +5 and -5
    // cancel out and are not met.
    return delta != 0;
}

// Lists the tables that condition rows refer to, so that validation can look their IDs up. A new
// kind that names rows of another table needs that table added here.
void ChallengeConditionDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<NpcDB>());
    dependencies.push_back(&TypeOf<GearRarityDB>());
    dependencies.push_back(&TypeOf<GearSlotDB>());
    dependencies.push_back(&TypeOf<GearDB>());
    dependencies.push_back(&TypeOf<RewardSequenceTagsDB>());
    dependencies.push_back(&TypeOf<StoreItemDB>());
    dependencies.push_back(&TypeOf<OutfitDB>());
    dependencies.push_back(&TypeOf<ChapterDataDB>());
    dependencies.push_back(&TypeOf<MobDB>());
}
