/*
 * Decides whether a gameplay update meets a challenge's battle condition. An IsMet clears the
 * delta, turns away updates it has no use for, unwraps the record it needs from the context or
 * reads the live battle, and compares that with the values imported into its row. Hit conditions
 * share HitOf, which vouches for the hit's parts before they are used. Where a Resolve exists, it
 * describes the same test to a ConditionCheck, so the two must be changed together.
 */
#include "liveops/challenges/battle_conditions.h"

#include <cmath>
#include <typeinfo>

#include "account/account_progress.h"
#include "account/account_property_context.h"
#include "account/account_property_data.h"
#include "account/prefs/account_battle_stats.h"
#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "combat/enemies/mob_data.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_so.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/unit_data.h"
#include "core/logging/debug_util.h"
#include "data/authoring/import_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "game/game_util.h"
#include "liveops/challenges/challenge_check.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"

QUOR_REGISTER(ChallengeConditionDataAbilityProperty) {
    QUOR_FIELDS(m_Property);
    QUOR_METHOD(ImportVar01);
}

QUOR_REGISTER(ChallengeConditionDataAccuracy) {
    QUOR_FIELDS(m_Operator, m_AccuracyPercent);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
}

// The import order differs from the other comparing kinds here: the index is the first variable
// and the operator the second, while accuracy, distance, duration, health delta and health percent
// take the operator first.
QUOR_REGISTER(ChallengeConditionDataCampaignComplete) {
    QUOR_FIELDS(m_CampaignIndex, m_Operator);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
}

QUOR_REGISTER(ChallengeConditionDataCurrentCampaign) {
    QUOR_FIELDS(m_PreviousChaptersToInclude);
    QUOR_METHOD(ImportVar01);
}

QUOR_REGISTER(ChallengeConditionDataDistance) {
    QUOR_FIELDS(m_Operator, m_Distance);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
}

QUOR_REGISTER(ChallengeConditionDataDuration) {
    QUOR_FIELDS(m_Operator, m_Duration);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
}

QUOR_REGISTER(ChallengeConditionDataHealthDelta) {
    QUOR_FIELDS(m_Operator, m_DeltaMin);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
}

QUOR_REGISTER(ChallengeConditionDataHitProperty) {
    QUOR_FIELDS(m_Property);
    // The variable is a reference to a tag asset, not an enum or a number, so the import is told
    // to treat it as one.
    QUOR_METHOD(ImportVar01).Mark(Data::Import::Reference::AssetAttribute());
}

QUOR_REGISTER(ChallengeConditionDataHitResult) {
    QUOR_FIELDS(m_HitResult);
    QUOR_METHOD(ImportVar01);
}

QUOR_REGISTER(ChallengeConditionDataMobID) {
    QUOR_FIELDS(m_MobID);
    QUOR_METHOD(ImportVar01);
}

QUOR_REGISTER(ChallengeConditionDataMobProperty) {
    QUOR_FIELDS(m_Property);
    QUOR_METHOD(ImportVar01);
}

QUOR_REGISTER(ChallengeConditionDataNpcID) {
    QUOR_FIELDS(m_NpcID1, m_NpcID2, m_NpcID3);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
    QUOR_METHOD(ImportVar03);
}

QUOR_REGISTER(ChallengeConditionDataPlayerHealthPercent) {
    QUOR_FIELDS(m_Operator, m_HealthPercent);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
}

QUOR_REGISTER(ChallengeConditionDataProjectileProperty) {
    QUOR_FIELDS(m_Property);
    QUOR_METHOD(ImportVar01).Mark(Data::Import::Reference::AssetAttribute());
}

QUOR_REGISTER(ChallengeConditionDataRunComplete) {
    QUOR_FIELDS(m_ChapterID);
    QUOR_METHOD(ImportVar01);
}

namespace {

using RoomState = BattleMessage::RoomStateChangedData;
using NpcItem = BattleMessage::NpcItemAquiredData;

// A missing property matches nothing, so callers need no null test of their own.
bool IsProperty(const Ref<AccountPropertyData>& property, std::string_view expected) {
    return property && property->ID() == expected;
}

/// The record that the context wraps, when it wraps one of that exact type. Every hit asks this of every condition
/// of its challenges, so the exact type is compared rather than searched for.
template <class T>
const T* ValueOf(const IAccountPropertyContext& context) {
    // typeid on a reference to a polymorphic object gives its dynamic type, which is what makes
    // the static_cast below valid. A class derived from AccountPropertyContext<T> would be
    // refused. The pointer returned leads into the context, so it may be used only while the
    // context lives.
    if (typeid(context) != typeid(AccountPropertyContext<T>)) return nullptr;
    return &static_cast<const AccountPropertyContext<T>&>(context).Value;
}

/// The battle kinds need a run, and so the state machine in the `Battle` state.
bool InBattle() {
    // Exists() is asked first, so the state is not queried when there is no manager.
    return GameStateManager::Exists() && GameStateManager::IsGameState(GameState::Battle);
}

/// Met with 1, or not with 0.
bool Answer(bool met, int32_t& delta) {
    delta = met ? 1 : 0;
    return met;
}

/// The place of the chapter's first campaign in table order, or -1.
int CampaignIndexOf(const std::string& chapterID) {
    const Ref<ChapterData> chapter = ChapterDataDB::GetOrDefault(chapterID);
    // Callers must turn -1 away before comparing, since it would pass as a low index.
    return chapter ? CampaignDB::CampaignIndexForChapter(*chapter) : -1;
}

} // namespace

// Gives the hit inside the context, or null. No context is passed over silently, while a context
// of another kind is reported through WrongContext. A hit that is returned has both Info() and
// Taker(), so callers use them without a test. The pointer is not owning: the context's Ref keeps
// the hit alive.
const HitInstance* ChallengeConditionData::HitOf(const Ref<IAccountPropertyContext>& context) const {
    if (!context) return nullptr;
    // A pointer to the Ref, so that null means "not a hit context" and stays distinct from a hit
    // context whose Ref is empty; only the first is reported.
    const Ref<HitInstance>* found = WrappedHit(*context);
    if (!found) {
        WrongContext(*context, "HitInstance");
        return nullptr;
    }
    const HitInstance* hit = found->Get();
    return hit && hit->Info() && hit->Taker() ? hit : nullptr;
}

// Does not look at the property: the kind of context alone decides whether the update concerns it.
bool ChallengeConditionDataAbilityProperty::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>&,
                                                  const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    delta = 0;
    if (!context) return false;
    const Ref<AbilityData>* ability = ValueOf<Ref<AbilityData>>(*context);
    if (!ability) return WrongContext(*context, "AbilityData");
    return Answer(*ability && (*ability)->HasProperties(m_Property), delta);
}

bool ChallengeConditionDataAccuracy::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>& property,
                                           const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    delta = 0;
    if (!InBattle() || !context || !IsProperty(property, "RoomClear")) return false;
    // Only the type of the record matters here; the numbers come from the battle statistics, not
    // from the room's record.
    if (!ValueOf<RoomState>(*context)) return WrongContext(*context, "RoomStateChangedData");
    const int32_t shots = AccountBattleStats::GetInt(AccountBattleStats::ACCURACY_PROJECTILE_COUNT);
    const int32_t hits = AccountBattleStats::GetInt(AccountBattleStats::ACCURACY_HIT_COUNT);
    // No shots count as an accuracy of 0, where 0 / 0 would give NaN. With 40 shots and 30 hits
    // the value is 0.75, so the row must hold a fraction such as 0.75 and not 75.
    const float accuracy = shots < 1 ? 0.0f : static_cast<float>(hits) / static_cast<float>(shots);
    return Answer(OperationCompare(accuracy, m_AccuracyPercent, m_Operator), delta);
}

void ChallengeConditionDataCampaignComplete::Resolve(ConditionCheck& check) const {
    // The same property ID that IsMet tests; the two have to stay in step.
    check.OnlyFor("RunComplete");
}

// Works from the finished run carried by the context, so unlike the room conditions it does not
// need the game to be in the Battle state.
bool ChallengeConditionDataCampaignComplete::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>& property,
                                                   const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    delta = 0;
    if (!context || !IsProperty(property, "RunComplete")) return false;
    const Ref<AccountBattleState>* run = ValueOf<Ref<AccountBattleState>>(*context);
    if (!run) return WrongContext(*context, "AccountBattleState");
    // The wrapped Ref may be empty, and so may the run's own context.
    if (!*run || !(*run)->m_Context) return false;
    const int index = CampaignIndexOf((*run)->m_Context->Chapter());
    // Indices start at 0: a chapter of the third campaign gives 2, which meets a row of 2 with
    // Equal. The test for index >= 0 keeps an unknown chapter, at -1, from meeting a "less than"
    // row.
    return Answer(
        index >= 0 && OperationCompare(static_cast<float>(index), static_cast<float>(m_CampaignIndex), m_Operator),
        delta);
}

// Ignores both the property and the context and asks the live battle instead, so it can be
// combined with conditions on different updates.
bool ChallengeConditionDataCurrentCampaign::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>&,
                                                  const Ref<IAccountPropertyContext>&, int32_t& delta) const {
    delta = 0;
    const auto battle = Director::Get<AccountBattle>();
    if (!InBattle() || !battle || !battle->Context()) return false;
    const int index = CampaignIndexOf(battle->Context()->Chapter());
    // Without this, an unknown chapter could pass: with a current index of 0 and one previous
    // campaign included, the bound below is -1, which -1 reaches.
    if (index < 0) return false;
    const int current = QuorAccount::Progress()->GetCurrentCampaignIndex();
    // With a current index of 5 and 2 previous campaigns included, the bound is 3: campaigns 3, 4
    // and 5 are met and 2 is not.
    return Answer(index >= current - m_PreviousChaptersToInclude, delta);
}

bool ChallengeConditionDataDistance::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>& property,
                                           const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    delta = 0;
    if (!InBattle() || !IsProperty(property, "Kills")) return false;
    const HitInstance* hit = HitOf(context);
    if (!hit) return false;
    Ref<CombatUnit> player;
    if (!GameUtil::TryGetMainPlayer(player)) return false;
    const Vector3 from = hit->GetHitLocation().Origin;
    const Vector3 centre = player->GetCenter();
    // On the ground: a kill above or below the hero is as far as the point under it.
    const float dx = from.x - centre.x;
    const float dz = from.z - centre.z;
    // Squares are compared, which saves a root and keeps the order as long as the row's distance
    // is not negative. Offsets of 3 and 4 give 25, which meets a distance of 5 with
    // GreaterThanEqual.
    return Answer(OperationCompare(dx * dx + dz * dz, m_Distance * m_Distance, m_Operator), delta);
}

bool ChallengeConditionDataDuration::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>& property,
                                           const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    delta = 0;
    if (!InBattle() || !context || !IsProperty(property, "RoomClear")) return false;
    if (!ValueOf<RoomState>(*context)) return WrongContext(*context, "RoomStateChangedData");
    const auto battle = Director::Get<AccountBattle>();
    if (!battle) return false;
    // Both times are on the battle's clock: a room begun at 60 and cleared at 95.5 took 35.5
    // seconds. The narrowing to float comes after the subtraction, so a long run costs less
    // precision.
    const double seconds = battle->GetElapsedBattleTime() - battle->GetCurrentRoomStartTime();
    return Answer(OperationCompare(static_cast<float>(seconds), m_Duration, m_Operator), delta);
}

void ChallengeConditionDataHealthDelta::Resolve(ConditionCheck& check) const {
    check.AsHealthDelta(m_Operator, m_DeltaMin);
}

// The one kind here that bypasses Answer: the delta is an amount, and it is filled in even when
// the comparison fails, so a caller must go by the returned bool before counting it.
bool ChallengeConditionDataHealthDelta::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>& property,
                                              const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    delta = 0;
    if (!IsProperty(property, "Hits")) return false;
    const HitInstance* hit = HitOf(context);
    if (!hit) return false;
    const float change = hit->ResultDeltaHealth();
    // The amount drops the sign and the fraction, while the comparison below keeps both: a change
    // of -37.6 counts 37 but is compared as -37.6. A change smaller than 1 can be met and still
    // count 0. Saturate is used because a float can exceed int32_t, where a plain cast would be
    // undefined.
    delta = engine::Saturate<int32_t>(std::floor(std::fabs(change)));
    return OperationCompare(change, static_cast<float>(m_DeltaMin), m_Operator);
}

void ChallengeConditionDataHitProperty::Resolve(ConditionCheck& check) const {
    // Hands over a bare pointer; the row's own Ref is what holds the tag asset.
    check.AsHitProperty(m_Property.Get());
}

bool ChallengeConditionDataHitProperty::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>& property,
                                              const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    delta = 0;
    if (!IsProperty(property, "Hits")) return false;
    const HitInstance* hit = HitOf(context);
    if (!hit) return false;
    // Info() needs no test here, because HitOf returns only hits that have one.
    return Answer(hit->Info()->Properties().Contains(m_Property), delta);
}

void ChallengeConditionDataHitResult::Resolve(ConditionCheck& check) const {
    check.AsHitResult(m_HitResult);
}

bool ChallengeConditionDataHitResult::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>& property,
                                            const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    delta = 0;
    if (!IsProperty(property, "Hits")) return false;
    const HitInstance* hit = HitOf(context);
    if (!hit) return false;
    return Answer(hit->HasResult(m_HitResult), delta);
}

void ChallengeConditionDataMobID::Resolve(ConditionCheck& check) const {
    check.AsMobID(m_MobID);
}

// Takes any property whose context wraps a hit; a context of another kind is reported by HitOf.
bool ChallengeConditionDataMobID::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>&,
                                        const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    delta = 0;
    const HitInstance* hit = HitOf(context);
    if (!hit) return false;
    const Ref<UnitData>& data = hit->Taker()->Data();
    // A unit without data is simply no match.
    return Answer(data && data->ID() == m_MobID, delta);
}

// A mistyped ID would raise no error in IsMet, which would just keep answering no, so it is looked
// up in MobDB during validation and named in the message.
std::string ChallengeConditionDataMobID::OnDataValidate() {
    return MobDB::Contains(m_MobID) ? "" : "Can't find MobData with ID: " + m_MobID;
}

void ChallengeConditionDataMobProperty::Resolve(ConditionCheck& check) const {
    check.AsMobProperty(m_Property);
}

bool ChallengeConditionDataMobProperty::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>&,
                                              const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    delta = 0;
    const HitInstance* hit = HitOf(context);
    if (!hit) return false;
    // Asks the unit that was hit, not the hit or its source.
    return Answer(hit->Taker()->HasProperties(m_Property), delta);
}

void ChallengeConditionDataNpcID::Resolve(ConditionCheck& check) const {
    check.OnlyFor("NpcItemAcquired");
}

bool ChallengeConditionDataNpcID::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>& property,
                                        const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    delta = 0;
    if (!context || !IsProperty(property, "NpcItemAcquired")) return false;
    const NpcItem* item = ValueOf<NpcItem>(*context);
    if (!item) return WrongContext(*context, "NpcItemAquiredData");
    // An item without an NPC is reported as a mistake in the sender's data and counts for nothing.
    if (item->NpcID.empty()) {
        Core::DebugUtil::DevException(Format("{0}.{1}(): received {2} but it's 'NpcID' is string.Empty.",
                                             "ChallengeConditionDataNpcID", "IsMet", "NpcItemAquiredData"));
        return false;
    }
    // Slots left blank in the row are passed over, so a row may name one, two or three NPCs, in
    // any of the slots.
    const auto matches = [&](const std::string& npc) { return !npc.empty() && npc == item->NpcID; };
    return Answer(matches(m_NpcID1) || matches(m_NpcID2) || matches(m_NpcID3), delta);
}

// Reads the hero's health at the moment of the update; the context is not used, which lets one row
// serve both room clears and kills.
bool ChallengeConditionDataPlayerHealthPercent::IsMet(const Ref<IChallengeInfo>&,
                                                      const Ref<AccountPropertyData>& property,
                                                      const Ref<IAccountPropertyContext>&, int32_t& delta) const {
    delta = 0;
    if (!InBattle() || !(IsProperty(property, "RoomClear") || IsProperty(property, "Kills"))) return false;
    Ref<CombatUnit> player;
    if (!GameUtil::TryGetMainPlayer(player)) return false;
    const Ref<HealthBehaviour> health = player->GetHealth();
    // Written as a negated "greater than" so that NaN is refused along with zero and negative
    // maxima, before the division below.
    if (!health || !(health->GetMaxHealth() > 0)) return false;
    // A health of 30 out of 120 gives 0.25, so the row must hold 0.25 and not 25.
    const float share = health->GetCurrentHealth() / health->GetMaxHealth();
    return Answer(OperationCompare(share, m_HealthPercent, m_Operator), delta);
}

void ChallengeConditionDataProjectileProperty::Resolve(ConditionCheck& check) const {
    check.AsProjectileProperty(m_Property.Get());
}

bool ChallengeConditionDataProjectileProperty::IsMet(const Ref<IChallengeInfo>&,
                                                     const Ref<AccountPropertyData>& property,
                                                     const Ref<IAccountPropertyContext>& context,
                                                     int32_t& delta) const {
    delta = 0;
    if (!IsProperty(property, "Hits")) return false;
    const HitInstance* hit = HitOf(context);
    if (!hit) return false;
    const Ref<Projectile2>& projectile = hit->Context().Projectile();
    // A hit that carries no projectile is answered with no, without a report, as it is still a
    // proper hit context.
    return Answer(projectile && projectile->Properties().Contains(m_Property), delta);
}

void ChallengeConditionDataRunComplete::Resolve(ConditionCheck& check) const {
    // Must name the same property that IsMet tests below.
    check.OnlyFor("RunComplete");
}

bool ChallengeConditionDataRunComplete::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>& property,
                                              const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    delta = 0;
    if (!context || !IsProperty(property, "RunComplete")) return false;
    const Ref<AccountBattleState>* run = ValueOf<Ref<AccountBattleState>>(*context);
    if (!run) return WrongContext(*context, "AccountBattleState");
    // The order matters: the run and its context are tested before the chapter is read. The
    // chapter ID is compared directly, with no look-up in the chapter table.
    return Answer(*run && (*run)->m_Context && (*run)->m_Context->Chapter() == m_ChapterID, delta);
}
