/*
 * Implements the preferences that need more than a plain getter and setter: keys built from IDs,
 * counters, and the values that an interrupted battle resumes with. It also listens for two
 * messages while the substate exists, to count campaign battles and to claim the new-account
 * token. Everything ends in the base class's typed maps, so a key must be built the same way for
 * reading and writing.
 */
#include "account/prefs/account_prefs.h"

#include "account/account_message.h"
#include "account/account_tokens.h"
#include "core/player_prefs.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/chapters/location_data.h"

QUOR_REGISTER(AccountPrefs) {}

namespace {

constexpr std::string_view HpPercentKey = "BattlePlayerHpPercent";
constexpr std::string_view ArmourKey = "BattlePlayerArmour";
constexpr std::string_view ReviveCountKey = "BattleReviveCount";

// Reading and writing both build the key here, so the two cannot drift apart.
std::string CinematicSeenKey(const LocationData& location) {
    return location.ID() + "_CinematicSeen";
}

std::string NewsSeenKey(const IDataDictItem& news) {
    return news.ID() + "_NewsSeen";
}

void Increment(std::string_view key) {
    // An absent key counts as 0, so the first call stores 1. At the largest int the sum stays put,
    // and SetInt then sees no change and stores nothing.
    AccountPrefs::SetInt(key, engine::SaturatingAdd(AccountPrefs::GetInt(key), 1));
}

} // namespace

void AccountPrefs::OnCreate() {
    AccountBasePrefs::OnCreate();
    BattleMessage::RegisterAction(BattleMessage::Type::BattleComplete, Bind(this, &AccountPrefs::OnBattleComplete),
                                  BattleMessage::CompletePriority::First);
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                     Bind(this, &AccountPrefs::OnGameStateChanged));
}

void AccountPrefs::OnDestroy() {
    // Names the same type and method as OnCreate did. A registration added there needs its
    // counterpart here, or the message would still be bound to a destroyed object.
    BattleMessage::DeregisterAction(BattleMessage::Type::BattleComplete, Bind(this, &AccountPrefs::OnBattleComplete));
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                       Bind(this, &AccountPrefs::OnGameStateChanged));
}

void AccountPrefs::OnBattleComplete(const AccountBattleState& battle) {
    // The context may be missing, and battles of other types are not counted.
    if (battle.m_Context && battle.m_Context->GetBattleType() == BattleContext::BattleType::Campaign)
        Increment("CountCompletedBattle");
}

void AccountPrefs::OnGameStateChanged(const GameStateMessage::StateChange& change) {
    // The claim is sent on each arrival in one of these two states, not only on the first.
    if (!HasAnyFlag(change.State, GameState::Battle | GameState::MainMenu)) return;
    AccountMessage::Route(AccountMessage::Type::AccountTokenClaimed,
                          AccountMessage::ClaimData(AccountTokenData::IS_NEW_ACCOUNT_ID, 1));
}

std::string AccountPrefs::GetIntroPopupSeenKey(std::string_view eventID) {
    return Concat(eventID, "_DIDSHOWINTROPOPUP");
}

void AccountPrefs::SetEventIntroPopupSeen(std::string_view eventID) {
    SetBool(GetIntroPopupSeenKey(eventID), true);
    // Marks the substate dirty even if the flag was set already and SetBool changed nothing.
    Instance()->Dirty();
}

std::string AccountPrefs::GetEventStoreOfferSeenCountKey(std::string_view eventID, std::string_view componentID) {
    // Event "E" with component "C" gives "E/C_SEEN_COUNT", so the same component counts separately
    // in each event.
    return Concat(eventID, "/", componentID, "_SEEN_COUNT");
}

int AccountPrefs::GetEventStoreOfferSeenCount(std::string_view eventID, std::string_view componentID) {
    return GetInt(GetEventStoreOfferSeenCountKey(eventID, componentID));
}

void AccountPrefs::IncrementEventStoreOfferSeenCount(std::string_view eventID, std::string_view componentID) {
    Increment(GetEventStoreOfferSeenCountKey(eventID, componentID));
}

std::string AccountPrefs::GetStoreOfferSeenCountKey(std::string_view offerUniqueID) {
    return Concat(offerUniqueID, "_SEEN_COUNT");
}

int AccountPrefs::GetStoreOfferSeenCount(std::string_view offerUniqueID) {
    return GetInt(GetStoreOfferSeenCountKey(offerUniqueID));
}

void AccountPrefs::IncrementStoreOfferSeenCount(std::string_view offerUniqueID) {
    Increment(GetStoreOfferSeenCountKey(offerUniqueID));
}

bool AccountPrefs::CanShowCinematic(const LocationData& location, GameState gameState) {
    // The cinematic plays only in the state its location asks for, and not again once
    // SetCinematicSeen has run.
    return gameState == location.ShowNarrativeInGameState() && location.IsEnabled() &&
           !GetBool(CinematicSeenKey(location));
}

void AccountPrefs::SetCinematicSeen(const LocationData& location) {
    SetBool(CinematicSeenKey(location), true);
}

bool AccountPrefs::IsNewsArticleSeen(const IDataDictItem& news) {
    return GetBool(NewsSeenKey(news));
}

void AccountPrefs::SetNewsArticleSeen(const IDataDictItem& news) {
    SetBool(NewsSeenKey(news), true);
}

AccountPrefs::AntiExploitBattlePrefs AccountPrefs::GetAntiExploitBattlePrefs() {
    const AntiExploitBattlePrefs none;
    // With nothing saved this gives -1, -1 and 0, the same as a default-constructed struct.
    return {GetFloat(HpPercentKey, none.HpPercent), GetFloat(ArmourKey, none.Armour), GetInt(ReviveCountKey)};
}

void AccountPrefs::SetAntiExploitBattlePrefs(float hpPercent, float armour, int reviveCount) {
    // They are read with "none" (-1) as the default: a fallen hero's 0 must be stored though it is a float's default.
    const AntiExploitBattlePrefs none;
    // The third argument must be the default that the getter uses. With 0 saved over an absent
    // key, -1 differs from 0 and the value is stored; a comparison with the plain default would
    // find 0 equal to 0 and skip it.
    SetFloat(HpPercentKey, hpPercent, none.HpPercent);
    SetFloat(ArmourKey, armour, none.Armour);
    SetInt(ReviveCountKey, reviveCount);
}

void AccountPrefs::ClearAntiExploitBattlePrefs() {
    const AntiExploitBattlePrefs none;
    // A saved 0.5 is overwritten by -1, which reads as nothing saved. Absent keys stay absent,
    // because -1 is already what they give.
    SetAntiExploitBattlePrefs(none.HpPercent, none.Armour, none.ReviveCount);
}

void AccountPrefs::ForceSetAntiExploitBattlePrefs(float hpPercent, float armour, int reviveCount) {
    SetAntiExploitBattlePrefs(hpPercent, armour, reviveCount);
    // The setters only mark the change for storing; this flushes it now, so that closing the game
    // straight afterwards cannot lose it.
    Instance()->ForceDirty("ForceSetAntiExploitBattleValues");
}

bool AccountPrefs::DeleteKeyIfExists(std::string_view key) {
    if (!PlayerPrefs::HasGlobalKey(key)) return false;
    PlayerPrefs::DeleteGlobalKey(key);
    return true;
}
