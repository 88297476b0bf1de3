/*
 * Drives the account's substates through creation, initialisation, server updates and saving.
 * OnCreate collects them into one map, which the other methods walk: initialisation goes in
 * priority order, while updates and writes follow the map's order. Changes reach the disk later,
 * when the late update writes the dirty substates and then flushes once. A flag shared by the
 * initialising and writing paths keeps the two from overlapping.
 */
#include "account/quor_account.h"

#include "account/account_message.h"
#include "account/account_substate.h"
#include "account/server/login_response.h"
#include "app/states/game_state_manager.h"
#include "core/logging/debug_util.h"
#include "core/player_prefs.h"
#include "core/pools/collection_pool.h"
#include "core/time/chrono.h"
#include "core/types/type_utility.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/base/scoped_value.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(QuorUserData) {
    QUOR_FIELD(m_ServerValidationFailCount).Key("server_validation_fail_count");
    QUOR_FIELD(m_CreationTS).Key("creation_ts");
}

QUOR_REGISTER(QuorAccount) {}

namespace {

// True means refused: the caller must return at once, since this only logs an error and does not
// throw.
bool RefuseInGame(std::string_view operation) {
    if (!GameStateManager::IsInGame()) return false;
    engine::Log::Error(Concat("QuorAccount.", operation, "() Cannot call this function while in game, it's not safe"));
    return true;
}

} // namespace

QuorUserData::QuorUserData(const LoginResponse& login)
    : AccountStateData(login.user.user_id),
      m_ServerValidationFailCount(login.user.validation_fail_count),
      m_CreationTS(login.user.creation_ts) {}

DateTime QuorUserData::CreationDate() const {
    return Chrono::TimestampToDateTime(static_cast<double>(m_CreationTS));
}

// Counts whole days: 1.9 gives 1. A difference of -0.01 floors to -1, which the clamp raises to 0.
int QuorUserData::DaysSinceAccountCreation() const {
    // The corrected clock runs a little behind the server's, so a new account can seem to be from the future.
    return std::max(0, engine::FloorToInt((Chrono::UtcNow() - CreationDate()).TotalDays()));
}

Ref<QuorUserData> QuorAccount::User() {
    const auto account = Director::Get<QuorAccount>();
    if (!account) throw engine::ArgumentNullException("QuorAccount should never be null");
    return account->UserData();
}

void QuorAccount::ThrowMissing(const char* name) {
    throw engine::ArgumentNullException(Concat("QuorAccount.", name, " should never be null"));
}

void QuorAccount::OnCreate() {
    AccountState::OnCreate();
    // Substates are found by their interface, so a new type that implements it joins without a
    // change here. Registering for late updates comes last, when the map is full.
    for (const engine::Type* type : TypeUtility::GetTypesImplementingInterface(TypeOf<IAccountSubstate>())) {
        const auto substate = Cast<IAccountSubstate>(Director::GetOrCreate(*type));
        m_Substates[type] = substate;
    }
    Chrono::RegisterLate(this);
}

void QuorAccount::OnDestroy() {
    Chrono::DeregisterLate(this);
}

void QuorAccount::InitializeNewAccount() {
    if (RefuseInGame("NewAccount")) return;
    // The old preferences must go before the new account is set up; deleting them later would also
    // remove what the initialisation stores.
    PlayerPrefs::DeleteAll();
    OnNewAccount();
    InitializeFromDisk(true);
}

void QuorAccount::InitializeFromDisk(bool firstInit) {
    ForEachByPriority([&](IAccountSubstate& substate) { substate.InitializeFromDisk(firstInit); });
}

void QuorAccount::InitializeFromServer(const Ref<LoginResponse>& login) {
    if (RefuseInGame("ChangeAccount")) return;
    // The user data is replaced first, so substates initialise under the new account. The second
    // pass starts only after every substate has finished the first, so a substate's
    // post-initialisation can rely on the others' login data. Listeners hear of the login last.
    OnUpdateAccount(New<QuorUserData>(*login));
    ForEachByPriority([&](IAccountSubstate& substate) { substate.InitializeFromServer(*login); });
    ForEachByPriority([&](IAccountSubstate& substate) { substate.PostInitializeFromServer(*login); });
    AccountMessage::Route(AccountMessage::Type::LoginComplete, login);
}

// Holding "A", a login to "A" passes and one to "B" does not, unless the held account is still
// new.
bool QuorAccount::Accepts(const LoginResponse& login) const {
    return UserData()->IsNewAccount() || UserData()->ID() == login.user.user_id;
}

void QuorAccount::UpdateFromServer(const Ref<LoginResponse>& login) {
    if (!Accepts(*login)) {
        return Core::DebugUtil::DevException(Concat("QuorAccount.UpdateFromServer() Trying to update ",
                                                    UserData()->ID(), " server but we logged into the wrong account ",
                                                    login->user.user_id));
    }
    const auto data = New<QuorUserData>(*login);
    // This must come before the update below, because RegisterAccount refuses an account that is
    // no longer new. It also marks every substate dirty, so that they are all written under the
    // new identity.
    if (UserData()->IsNewAccount()) RegisterAccount(data);
    OnUpdateAccount(data);
    for (const auto& [type, substate] : m_Substates) substate->UpdateFromServer(*login);
    AccountMessage::Route(AccountMessage::Type::LoginComplete, login);
}

void QuorAccount::RegisterAccount(const Ref<QuorUserData>& data) {
    if (!UserData()->IsNewAccount()) {
        return engine::Log::Error(TypeName() +
                                  ".RegisterAccount() Cannot create account, we already have a proper one on disk");
    }
    OnUpdateAccount(data);
    for (const auto& [type, substate] : m_Substates) substate->Dirty("QuorAccount.RegisterAccount()");
}

bool QuorAccount::CompareSubstateByPriority(const Ref<IAccountSubstate>& x, const Ref<IAccountSubstate>& y) {
    // The greater number goes first: priorities 0, 10 and 5 run as 10, 5, 0. The comparison must
    // stay strict, as sorting requires; with >= equal priorities would break it.
    return x->InitializationPriority() > y->InitializationPriority();
}

void QuorAccount::ForEachByPriority(const std::function<void(IAccountSubstate&)>& initialize) {
    // Holds the flag for the whole pass, so a call to WriteDirtySubstates from inside an
    // initialiser writes nothing.
    const engine::ScopedValue initializing(m_Initializing, true);
    const ListPool<Ref<IAccountSubstate>>::Lease sorted;
    for (const auto& [type, substate] : m_Substates) sorted->push_back(substate);
    // A stable sort leaves substates of equal priority in the map's order.
    std::ranges::stable_sort(*sorted, CompareSubstateByPriority);
    for (const Ref<IAccountSubstate>& substate : *sorted) initialize(*substate);
}

void QuorAccount::OnLateUpdate(double) {
    // All substates are written before the single flush, and a frame in which none wrote costs no
    // flush.
    if (WriteDirtySubstates()) PlayerPrefs::Save();
}

bool QuorAccount::WriteDirtySubstates() {
    if (m_Initializing) return false;
    std::string log;
    std::string json;
    for (const auto& [type, substate] : m_Substates) {
        // The log doubles as the record of whether anything was written: each successful write
        // adds text, so an empty log means none did. The json string is reused from one substate
        // to the next.
        if (substate->WriteToDisk(json)) log += Concat("\n[Account] ", type->Name(), ".WriteToDisk()\n", json, "\n");
    }
    if (log.empty()) return false;
    engine::Log::Info(Concat(AccountLogTag("[Account]"), " Writing state to disk", log));
    return true;
}
