/*
 * Answers account creation, login and the A/B test query. Each command works out an assignment
 * from the account, the operator's test and a remembered wish; creation and login then settle
 * which variant's tables the account uses. Creation also hands out starting items, which must wait
 * until the variant is set, because they are read from the account's tables. Both end in one
 * shared step that gathers store, tasks and events, saves the account, opens a session and
 * assembles the reply, so what they change on the account beforehand needs no save of its own.
 */
#include "apps/server/commands/users.h"

#include "apps/server/commands/events.h"
#include "apps/server/commands/tasks.h"
#include "apps/server/controls.h"
#include "apps/server/store.h"
#include "apps/server/store_items.h"
#include "engine/base/numeric.h"
#include "engine/base/strings.h"

namespace server {
namespace {

constexpr size_t AccountIDBytes = 8;
constexpr const char* BannedKey = "Key_AccountBanned";

/// A variant and the test that chose it.
struct Assignment {
    Json ToJson() const {
        return Json::Object(
            {{"variant", Variant}, {"requirement_id", Audience}, {"test_name", Test}, {"test_group", Group}});
    }

    std::string Variant;
    std::string Test;
    std::string Audience;
    // Counts from 1, so the variant's index is one less; 0 means that no test is running, and the
    // test's name and audience are then empty.
    int Group = 0;
};

/// A development build may ask for a group; 0 is no wish.
int64_t WishedGroup(const Json& payload) {
    const Json* properties = payload.Find("client_properties");
    const Json* group = properties ? properties->Find("cheat_test_group") : nullptr;
    // A missing or non-integer value counts as no wish. The range is left to Assign, which knows
    // how many groups there are.
    return group && group->IsInteger() ? group->AsInt64() : 0;
}

// Reads the account's ID and, when no test runs, its IsTavorin, so both must be set before the
// call.
Assignment Assign(const World& world, const Account& account, int64_t wishedGroup) {
    const std::optional<Controls::ABTest>& test = world.Operator.Test;
    if (!test) {
        const char* variant = account.IsTavorin ? "Tavorin" : "FreeToPlay";
        // Not every server has a variant for each flavour, so an absent one falls back to "Base".
        return {world.Variants.Has(variant) ? variant : "Base"};
    }
    const int groups = CountOf(test->Variants);
    // A wish outside 1 to the number of groups is ignored. Otherwise the hash of test name and ID
    // decides, so an account stays in its group while the test keeps its name and number of
    // variants. With 3 variants, a wish of 2 gives group 2 at index 1, while a wish of 4 goes to
    // the hash, where a remainder of 2 gives group 3.
    const int group = wishedGroup >= 1 && wishedGroup <= groups
                          ? static_cast<int>(wishedGroup)
                          : 1 + engine::FloorMod(engine::NameHash(test->Name + account.ID), groups);
    return {At(test->Variants, group - 1), test->Name, test->Audience, group};
}

/// The wish is remembered, because a login carries none and must get the same answer.
Assignment AssignAsWished(const Call& call, Account& account) {
    Json& state = account.State("abtest");
    // Properties that come without a group store 0 and so clear an earlier wish; a request without
    // properties leaves the stored one alone.
    if (call.Payload().Find("client_properties")) state.Set("wished_group", WishedGroup(call.Payload()));
    const Json* wish = state.Find("wished_group");
    return Assign(call.GetWorld(), account, wish ? wish->AsInt64() : 0);
}

/// Commands must read the tables that the client plays with, which a development build may choose for itself.
void FollowClientVariant(const Call& call, Account& account, const Assignment& assignment) {
    const Json* named = call.Payload().Find("data_variant");
    const bool isKnown = named && named->IsString() && call.GetWorld().Variants.Has(named->AsString());
    // Only the account's variant follows the client; the assignment in the reply still names the
    // variant that the test chose.
    account.Variant = isKnown ? named->AsString() : assignment.Variant;
}

/// A version that the table lacks stands for the latest, which is the one that begins last in the table. The operator
/// may add items, such as a tutorial token for a player who is to start in the hub.
void GiveStartingItems(const World& world, Account& account, int64_t version) {
    // Keeps versions in the order in which they first appear, not by number: rows of versions 1,
    // 3, 2 make 2 the latest.
    OrderedMap<int64_t, std::vector<const Json*>> versions;
    for (const Json& row : account.GetTables().Rows("AccountInitInventoryData"))
        versions[row.At("VersionNum").AsInt64()].push_back(&row);
    if (!versions.empty()) {
        for (const Json* row : versions.contains(version) ? versions.at(version) : versions.back().second)
            account.Apply({{row->At("KeyID").AsString(), engine::Saturate<int32_t>(row->At("Quantity").AsInt64())}});
    }
    // Comes on top of the table's items, and is given even when the table has no rows.
    account.Apply(world.Operator.NewAccountItems);
    if (world.Operator.NewAccountProgress.empty()) return;
    Json& progress = account.State("chapters");
    for (const auto& [chapter, roomIndex] : world.Operator.NewAccountProgress) progress.Set(chapter, roomIndex);
}

/// The store's requirements of a country read what the device last said; an older client may say nothing.
void RememberCountry(const Call& call, Account& account) {
    // Without a location in the request, the country stored earlier stays.
    if (const Json* location = call.Payload().Find("location"); location && location->IsString())
        account.State("store").Set("country", location->AsString());
}

Json UserRecord(const Account& account, const std::string& password, bool isBanned, Json purchaseStats,
                int64_t validationFailures) {
    Json items = WriteInventory(account.Items());
    // Marks only the reply's copy of the items; the account's own inventory never receives this
    // key.
    if (isBanned) items.Set(BannedKey, 1);
    const Json* chapters = account.FindState("chapters");
    return Json::Object({{"user_id", account.ID},
                         {"user_name", ""},
                         {"title_player_id", account.ID},
                         {"password", password},
                         {"last_payload_ts", account.LastPayloadTimestamp},
                         {"chapters", chapters ? *chapters : Json::Object()},
                         {"campaigns_progress", Json::Object()},
                         {"items", std::move(items)},
                         {"timestamps", Json::Object({account.Timestamps.begin(), account.Timestamps.end()})},
                         {"validation_fail_count", validationFailures},
                         {"creation_ts", account.CreationTime},
                         {"creation_asset_version", account.CreationAssetVersion},
                         {"creation_build_version", account.CreationBuildVersion},
                         {"purchase_stats", std::move(purchaseStats)}});
}

// Expects an account whose variant is already settled. A ban does not stop the login here: it
// shows as a flag and as a key among the items.
Json LogIn(const World& world, Account& account, const std::string& password, const Assignment& assignment) {
    StoreItems store(world, account);
    Json storeItems = store.AllRecords();
    Json tasks = TasksForLogin(world, account);
    Json events = EventsForLogin(world, account);
    // Saved only after the calls above, since turning the tasks to their current periods changes
    // the account.
    world.Storage.SaveAccount(account);
    const std::string sessionID = world.Storage.OpenSession(account.ID, world.Operator.Conflicts);
    const bool isBanned = world.Operator.IsBanned(account.ID);
    return Json::Object({{"current_ts", world.Now},
                         {"new_account", false},
                         {"is_banned", isBanned},
                         {"session", Json::Object({{"session_id", sessionID},
                                                   {"encryption_key", world.Storage.SessionKey(sessionID)}})},
                         {"user", UserRecord(account, password, isBanned, store.PurchaseStats(),
                                             world.Storage.ValidationFailures(account.ID))},
                         {"store_items", std::move(storeItems)},
                         {"tasks", std::move(tasks)},
                         {"events", std::move(events)},
                         {"achievement", AchievementsForLogin(account)},
                         {"abtest", assignment.ToJson()}});
}

// The variant and the items are still missing; the ID is set here because the choice of a test
// group hashes it.
Account BlankAccount(const World& world, bool isTavorin) {
    Account account(world.Variants);
    account.ID = engine::ToUpper(RandomText(AccountIDBytes));
    account.IsTavorin = isTavorin;
    account.CreationTime = world.Now;
    return account;
}

} // namespace

Account NewAccount(const World& world, bool isTavorin) {
    Account account = BlankAccount(world, isTavorin);
    account.Variant = Assign(world, account, 0).Variant;
    // No version is known here, so -1 picks the latest one, provided that no row uses -1 as its
    // VersionNum.
    GiveStartingItems(world, account, -1);
    return account;
}

QUOR_SERVER_COMMAND(Plain, "user.create2") {
    const World& world = call.GetWorld();
    Account account = BlankAccount(world, call.Payload().At("is_tavorin").AsBool());
    account.CreationAssetVersion = engine::Saturate<int32_t>(call.Integer("asset_version"));
    account.CreationBuildVersion = call.Text("build_version");
    const Assignment assignment = AssignAsWished(call, account);
    // Must precede the starting items, or they would come from another variant's tables.
    FollowClientVariant(call, account, assignment);
    GiveStartingItems(world, account, call.Integer("version_num"));
    // Must precede LogIn, which collects the store's records and saves the account.
    RememberCountry(call, account);

    Json reply = LogIn(world, account, world.Storage.IssuePassword(account.ID), assignment);
    // LogIn reports false for every account, so creation overwrites it.
    reply.Set("new_account", true);
    return reply;
}

QUOR_SERVER_COMMAND(Plain, "user.login") {
    const World& world = call.GetWorld();
    // Checked before anything is loaded or changed; one refusal covers both an unknown account and
    // a wrong password.
    if (!world.Storage.IsPassword(call.Text("user_id"), call.Text("password")))
        throw Refusal("The account or the password is wrong", ErrorCode::BadCredentials);

    Account account = world.Storage.LoadAccount(world.Variants, call.Text("user_id"));
    // Refreshed at each login, and before the assignment, which chooses the variant by it when no
    // test runs.
    account.IsTavorin = call.Payload().At("is_tavorin").AsBool();
    const Assignment assignment = AssignAsWished(call, account);
    FollowClientVariant(call, account, assignment);
    RememberCountry(call, account);
    return LogIn(world, account, call.Text("password"), assignment);
}

QUOR_SERVER_COMMAND(Plain, "user.get_abtest") {
    const World& world = call.GetWorld();
    Account account = world.Storage.LoadAccount(world.Variants, call.Text("user_id"));
    const Assignment assignment = AssignAsWished(call, account);
    // The wish may just have been recorded, and LogIn, which would save it, is not called here.
    // The account's variant stays as it was.
    world.Storage.SaveAccount(account);
    return Json::Object({{"abtest", assignment.ToJson()}});
}

} // namespace server
