/*
 * Sets up an account for a test in one of two ways. One writes the account's records to the player
 * prefs and then has the account start from disk; the other routes a login reply, starts the
 * account from that reply and scripts the server's answer. Both load the tables first if none are
 * there, and both stamp the item generators with the current time. The request bodies counted at
 * the end of a login mark where the test's own commands begin.
 */
#include "support/account_test.h"

#include "account/account_message.h"
#include "account/account_record.h"
#include "account/account_session.h"
#include "core/player_prefs.h"
#include "core/time/chrono.h"
#include "data/values/global_tunables.h"
#include "items/generators/account_item_generator.h"

namespace {

// The tunables table stands for the whole set: a test that has loaded tables with this one among
// them keeps its own, and nothing is loaded over them.
void LoadTablesUnlessLoaded() {
    Ref<DBBase> table;
    if (!DBManager::TryGet(TypeOf<GlobalTunableDB>(), table)) test::LoadAccountTables();
}

/// A generator that an account has not seen before would fill its item up in the first frame.
OrderedMap<std::string, int64_t> FreshGeneratorTimes() {
    OrderedMap<std::string, int64_t> times;
    if (!ItemGeneratorDB::Exists()) return times;
    for (const auto& row : ItemGeneratorDB::GetValues()) times[row->ID()] = Chrono::UtcNowTimestamp();
    return times;
}

void Store(std::string_view key, const Object& record) {
    PlayerPrefs::SetGlobalString(key, engine::ToJson(record, {.Tags = engine::TypeTags::None}).Dump());
}

} // namespace

void test::LoadAccountTables(SheetTexts replacements) {
    // A sheet of a header and no rows leaves no generators. A caller that passes its own
    // "ItemGeneratorData" keeps it, as try_emplace does not overwrite.
    replacements.try_emplace("ItemGeneratorData", "ID");
    LoadStarterTables(replacements);
}

Ref<LoginResponse> test::MakeLogin(Inventory items) {
    const auto login = New<LoginResponse>();
    login->current_ts = Chrono::UtcNowTimestamp();
    login->session = {.session_id = "session-1234", .encryption_key = "a-session-key-of-some-length"};
    login->user.user_id = AccountID;
    login->user.password = "a-password";
    login->user.last_payload_ts = 100;
    login->user.creation_ts = login->current_ts;
    login->user.items = std::move(items);
    return login;
}

Ref<QuorAccount> test::CreateAccount(const Inventory& items) {
    // The clock comes first, as the generator times further down are read from it.
    Chrono::Initialize();
    LoadTablesUnlessLoaded();

    // An empty inventory would be given the initial one, so a test that wants none holds nothing of something.
    AccountInventoryState inventory;
    inventory.Inventory = items.empty() ? Inventory{{"Nothing", 0}} : items;
    AccountSessionData session;
    session.InitAccountDataVersion = 1;
    AccountItemGeneratorData generators;
    generators.LastTimeCollected = FreshGeneratorTimes();
    // All four records have to be stored before the account is initialised from disk below.
    Store(AccountSubstateBase::KeyFor(AccountID, TypeOf<AccountItemGenerator>()), generators);
    Store(QuorAccount::KEY, QuorUserData(*MakeLogin()));
    Store(AccountSubstateBase::KeyFor(AccountID, TypeOf<AccountInventory>()), inventory);
    Store(AccountSubstateBase::KeyFor(AccountID, TypeOf<AccountSession>()), session);

    const auto account = Director::GetOrCreate<QuorAccount>();
    account->InitializeFromDisk(false);
    return account;
}

// Each entry is filled in on its own and a given count stays: {"Fit_Default_rankKey", 3} keeps its
// 3 and gains the other two at 1.
Inventory test::Wearing(Inventory items) {
    items.try_emplace("Fit_Default", 1);
    items.try_emplace("Fit_Default_rankKey", 1);
    items.try_emplace("Wpn_Pistol_Default", 1);
    return items;
}

Ref<QuorAccount> AccountTest::LogIn(const Ref<LoginResponse>& login) {
    LoadTablesUnlessLoaded();
    // This changes the caller's login object. A time that the test has already set for a generator
    // stays, as insert skips keys that are present.
    for (const auto& time : FreshGeneratorTimes()) login->user.timestamps.insert(time);
    Director::Create<AccountRecordDirector>();
    AccountMessage::Route(AccountMessage::Type::Login, login);
    const auto account = Director::GetOrCreate<QuorAccount>();

    Answer(R"({"payload":{"properties":{},"raw_properties":{}}})");
    account->InitializeFromServer(login);
    Settle();
    // Counted only once things have settled, so that the requests of the login itself fall before
    // the mark. With 3 bodies by now, Commands starts at index 3.
    m_LoginRequests = Bodies().size();
    return account;
}

std::vector<engine::Json> AccountTest::Commands() const {
    const std::vector<std::string> bodies = Bodies();
    std::vector<engine::Json> commands;
    for (size_t i = m_LoginRequests; i < bodies.size(); ++i) commands.push_back(engine::Json::Parse(bodies[i]));
    return commands;
}

// Filters a fresh copy, so the commands keep the order in which they were received.
std::vector<engine::Json> AccountTest::Sent(std::string_view command) const {
    std::vector<engine::Json> sent = Commands();
    std::erase_if(sent, [command](const engine::Json& body) { return body.At("cmd").AsString() != command; });
    return sent;
}
