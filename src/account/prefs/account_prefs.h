/*
 * Gives each feature's flags and counters a named accessor over the string-keyed store in
 * AccountBasePrefs. The accessors are static and go through the logged-in account's instance, so
 * they throw before the login. Setters skip a value that the plain getter already returns, and
 * otherwise mark the substate dirty. The battle values form a group of their own, with a variant
 * that flushes at once.
 */
#pragma once

#include "account/prefs/account_base_prefs.h"
#include "core/states/game_state_message.h"

// Used only by reference in this header, so declarations are enough.
class AccountBattleState;
class IDataDictItem;
class LocationData;

/// The flags, counters and values that features keep for an account on this device, each under keys of its own.
class AccountPrefs : public AccountBasePrefs<AccountPrefs> {
public:
    /// What an interrupted battle resumes with, so that closing the game heals nobody.
    struct AntiExploitBattlePrefs {
        /// Below 0 when nothing was saved.
        float HpPercent = -1;
        // Below 0 when nothing was saved, as above: 0 is a real value here, a hero with no armour
        // left.
        float Armour = -1;
        // Needs no such marker, because no revives and nothing saved mean the same.
        int ReviveCount = 0;
    };

    // AccountBattleStats reads this when a battle starts and keeps its statistics if it is true.
    static bool Resumed() { return GetBool("Resumed"); }
    // Setting false over an absent key stores nothing, since the getter gives false anyway; it
    // does overwrite a stored true. The other flags work the same way.
    static void SetResumed(bool value) { SetBool("Resumed", value); }
    // The key differs from the method's name. The getter and the setter must keep using the same
    // one, or a stored flag would no longer be found.
    static bool DidSeeAllDailyDashRewardsCollectSequence() { return GetBool("DidSeeAllDailyRewardCollectSequence"); }
    static void SetDidSeeAllDailyDashRewardsCollectSequence(bool value) {
        SetBool("DidSeeAllDailyRewardCollectSequence", value);
    }
    static bool DidSeeDashHowTo() { return GetBool("DidSeeDashHowTo"); }
    static void SetDidSeeDashHowTo(bool value) { SetBool("DidSeeDashHowTo", value); }
    static bool DidSeeWorkshopLogin() { return GetBool("DidSeeWorkshopLogin"); }
    static void SetDidSeeWorkshopLogin(bool value) { SetBool("DidSeeWorkshopLogin", value); }
    static bool DidSeeEventMilestoneHowTo() { return GetBool("DidSeeEventMilestoneHowTo"); }
    static void SetDidSeeEventMilestoneHowTo(bool value) { SetBool("DidSeeEventMilestoneHowTo", value); }
    // Each of the three attribution events has its own flag, so sending one does not mark the
    // others as sent.
    static bool DidSendD1AttributionEvent() { return GetBool("DidSendD1AttributionEvent"); }
    static void SetDidSendD1AttributionEvent(bool value) { SetBool("DidSendD1AttributionEvent", value); }
    static bool DidSendD3AttributionEvent() { return GetBool("DidSendD3AttributionEvent"); }
    static void SetDidSendD3AttributionEvent(bool value) { SetBool("DidSendD3AttributionEvent", value); }
    static bool DidSendD7AttributionEvent() { return GetBool("DidSendD7AttributionEvent"); }
    static void SetDidSendD7AttributionEvent(bool value) { SetBool("DidSendD7AttributionEvent", value); }
    // Rises by one with each completed campaign battle, through OnBattleComplete.
    static int CountCompletedBattle() { return GetInt("CountCompletedBattle"); }
    static void SetCountCompletedBattle(int value) { SetInt("CountCompletedBattle", value); }
    static int LastEarnedReward() { return GetInt("LastEarnedReward"); }
    static void SetLastEarnedReward(int value) { SetInt("LastEarnedReward", value); }
    static int LastLoginDay() { return GetInt("LastLoginDay", -999); }
    static void SetLastLoginDay(int value) { SetInt("LastLoginDay", value); }
    static int ConsecutiveLoginDays() { return GetInt("ConsecutiveLoginDays"); }
    static void SetConsecutiveLoginDays(int value) { SetInt("ConsecutiveLoginDays", value); }
    static bool AdWheelWatchedInRoom() { return GetBool("AdWheelWatchedInRoom"); }
    static void SetAdWheelWatchedInRoom(bool value) { SetBool("AdWheelWatchedInRoom", value); }

    static std::string GetIntroPopupSeenKey(std::string_view eventID);
    static bool IsEventIntroPopupSeen(std::string_view eventID) { return GetBool(GetIntroPopupSeenKey(eventID)); }
    static void SetEventIntroPopupSeen(std::string_view eventID);

    static std::string GetEventStoreOfferSeenCountKey(std::string_view eventID, std::string_view componentID);
    static int GetEventStoreOfferSeenCount(std::string_view eventID, std::string_view componentID);
    // Reads and writes under the key from the function above, and stops at the largest int instead
    // of wrapping.
    static void IncrementEventStoreOfferSeenCount(std::string_view eventID, std::string_view componentID);

    static std::string GetStoreOfferSeenCountKey(std::string_view offerUniqueID);
    static int GetStoreOfferSeenCount(std::string_view offerUniqueID);
    static void IncrementStoreOfferSeenCount(std::string_view offerUniqueID);

    // True only if the location is enabled, the state is the one it names, and the cinematic is
    // unseen. It changes nothing, so the caller has to report the showing with SetCinematicSeen.
    static bool CanShowCinematic(const LocationData& location, GameState gameState);
    static void SetCinematicSeen(const LocationData& location);
    static bool IsNewsArticleSeen(const IDataDictItem& news);
    static void SetNewsArticleSeen(const IDataDictItem& news);

    static AntiExploitBattlePrefs GetAntiExploitBattlePrefs();
    static void SetAntiExploitBattlePrefs(float hpPercent, float armour, int reviveCount);
    // Puts the struct's defaults back, so a later read looks as if nothing had been saved.
    static void ClearAntiExploitBattlePrefs();
    // Flushes even when all three values are unchanged.
    static void ForceSetAntiExploitBattlePrefs(float hpPercent, float armour, int reviveCount);

    /// Deletes one of the device's own keys, not a value of this substate. False when there is none.
    static bool DeleteKeyIfExists(std::string_view key);

    void OnCreate() override;
    void OnDestroy() override;

private:
    // Reached through the bindings that OnCreate makes and OnDestroy removes.
    void OnBattleComplete(const AccountBattleState& battle);
    void OnGameStateChanged(const GameStateMessage::StateChange& change);
};
