#pragma once

#include <string>
#include <vector>

#include "account/account_state.h"
#include "core/time/updatable.h"
#include "engine/base/containers.h"
#include "engine/base/date_time.h"

class AccountAchievements;
class AccountBattle;
class AccountBattleStats;
class AccountBreadcrumbs;
class AccountDash;
class AccountEvents;
class AccountGear;
class AccountInventory;
class AccountItemGenerator;
class AccountOutfits;
class AccountPersonalOffers;
class AccountPrefs;
class AccountProgress;
class AccountProperties;
class AccountSession;
class AccountSessionAnalytics;
class AccountStore;
class AccountTasks;
namespace Harnvik::Mail {
class AccountMails;
}
class IAccountSubstate;
class ItemService;
class LoginResponse;
class TalentManager;

/// What the server has said about the account itself.
class QuorUserData : public AccountStateData {
    QUOR_TYPE(QuorUserData);

public:
    static constexpr std::string_view DEFAULT_BUILD_VERSION = "na";

    QuorUserData() = default;
    explicit QuorUserData(const LoginResponse& login);

    int32_t ServerValidationFailCount() const { return m_ServerValidationFailCount; }
    int64_t CreationTS() const { return m_CreationTS; }
    DateTime CreationDate() const;
    int DaysSinceAccountCreation() const;

    /// A hook for the cheat pages, which changes nothing.
    void DebugSetCreationTS(const Object& response) {}

private:
    int32_t m_ServerValidationFailCount = 0;
    int64_t m_CreationTS = 0;
};

/// The player's account on the device. It creates and initialises every substate, and writes the dirty ones once a
/// frame.
class QuorAccount : public AccountState<QuorUserData>, public ILateUpdatable {
public:
    // These throw `ArgumentNullException` while the service does not exist. They are templates so that a caller
    // includes only the services that it uses.
    static Ref<QuorUserData> User();
    template <class T = AccountInventory>
    static Ref<T> Inventory() {
        return Require<T>("Inventory");
    }
    template <class T = AccountProgress>
    static Ref<T> Progress() {
        return Require<T>("Progress");
    }
    template <class T = AccountSession>
    static Ref<T> Session() {
        return Require<T>("Session");
    }
    template <class T = AccountSessionAnalytics>
    static Ref<T> SessionAnalytics() {
        return Require<T>("SessionAnalytics");
    }
    template <class T = AccountPrefs>
    static Ref<T> Prefs() {
        return Require<T>("Prefs");
    }
    template <class T = AccountBattle>
    static Ref<T> Battle() {
        return Require<T>("Battle");
    }
    template <class T = AccountBattleStats>
    static Ref<T> BattleStats() {
        return Require<T>("BattleStats");
    }
    template <class T = AccountItemGenerator>
    static Ref<T> Generator() {
        return Require<T>("Generator");
    }
    template <class T = AccountGear>
    static Ref<T> Gear() {
        return Require<T>("Gear");
    }
    template <class T = AccountBreadcrumbs>
    static Ref<T> Breadcrumbs() {
        return Require<T>("Breadcrumbs");
    }
    template <class T = AccountStore>
    static Ref<T> Store() {
        return Require<T>("Store");
    }
    template <class T = AccountProperties>
    static Ref<T> Properties() {
        return Require<T>("Properties");
    }
    template <class T = AccountDash>
    static Ref<T> Dash() {
        return Require<T>("DailyDash");
    }
    template <class T = TalentManager>
    static Ref<T> Talents() {
        return Require<T>("Talents");
    }
    template <class T = ItemService>
    static Ref<T> Items() {
        return Require<T>("Items");
    }
    template <class T = AccountOutfits>
    static Ref<T> Outfits() {
        return Require<T>("Outfits");
    }
    template <class T = AccountEvents>
    static Ref<T> Events() {
        return Require<T>("AccountEvents");
    }
    template <class T = AccountTasks>
    static Ref<T> Tasks() {
        return Require<T>("AccountTasks");
    }
    template <class T = AccountAchievements>
    static Ref<T> Achievements() {
        return Require<T>("AccountAchievements");
    }
    template <class T = AccountPersonalOffers>
    static Ref<T> PersonalOffers() {
        return Require<T>("AccountPersonalOffers");
    }
    template <class T = Harnvik::Mail::AccountMails>
    static Ref<T> Mails() {
        return Require<T>("AccountMails");
    }

    /// These two belong to the login state, and refuse to run in the game.
    void InitializeNewAccount();
    void InitializeFromServer(const Ref<LoginResponse>& login);
    void InitializeFromDisk(bool firstInit);
    /// Refreshes the account after a reconnect. A login to another account is a developer error, and changes nothing.
    void UpdateFromServer(const Ref<LoginResponse>& login);
    /// Gives a new local account its identity on the server.
    void RegisterAccount(const Ref<QuorUserData>& data);

    /// Whether the login is to the held account, or that one is new and will become it.
    bool Accepts(const LoginResponse& login) const;
    /// Stores every dirty substate without flushing, so that the next flush finds them in step with each other.
    /// False when none wrote.
    bool WriteDirtySubstates();

    /// A hook for the cheat pages, which changes nothing.
    void DebugSetDaysSinceAccountCreation(int days) {}

    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate(double deltaTime) override;

private:
    template <class T>
    static Ref<T> Require(const char* name) {
        Ref<T> service = Director::Get<T>();
        if (!service) ThrowMissing(name);
        return service;
    }
    [[noreturn]] static void ThrowMissing(const char* name);

    static bool CompareSubstateByPriority(const Ref<IAccountSubstate>& x, const Ref<IAccountSubstate>& y);
    void ForEachByPriority(const std::function<void(IAccountSubstate&)>& initialize);

    OrderedMap<const engine::Type*, Ref<IAccountSubstate>> m_Substates;
    /// Meanwhile some substates still hold the previous account's records, which must not reach the new one's keys.
    bool m_Initializing = false;
};
