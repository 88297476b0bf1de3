#include "apps/server/campaign_progress.h"
#include "apps/server/command.h"
#include "apps/server/commands/event_menus.h"
#include "engine/base/format.h"

namespace server {

namespace {

/// Every item that a run may hand out or take is a key of the game's tables.
void RefuseUnknownItems(const Tables& tables, const Inventory& delta) {
    for (const auto& entry : delta) {
        if (!tables.Find("KeyCatalogData", entry.first))
            throw Refusal(Concat("A run cannot change '", entry.first, "', which the tables do not know"));
    }
}

/// The run's one transaction, from the device's battle result.
Inventory RunDelta(const Call& call) {
    const std::vector<Json>& transactions = call.Payload().At("transactions").Items();
    if (transactions.size() != 1)
        throw Refusal(Concat("A run sends one transaction, not ", transactions.size()), ErrorCode::Malformed);
    const Json& transaction = transactions.front();
    if (transaction.At("src").AsString() != "Battle")
        throw Refusal(Concat("A run's transaction comes from battle, not '", transaction.At("src").AsString(), "'"));
    return ReadInventory(transaction.At("delta"));
}

} // namespace

QUOR_SERVER_COMMAND(Offline, "battle.complete") {
    const std::string& chapter = call.Text("chapter");
    if (!call.GetTables().Find("ChapterData", chapter)) throw Refusal(Concat("There is no chapter '", chapter, "'"));
    const int64_t roomIndex = call.Integer("room_index");
    if (roomIndex < 0) throw Refusal(Concat("A run cannot end in room ", roomIndex), ErrorCode::Malformed);

    Inventory delta = RunDelta(call);
    RefuseUnknownItems(call.GetTables(), delta);

    Account& account = call.GetAccount();
    DeriveEventBestRuns(call.GetTables(), account, delta);
    account.Apply(delta);
    CampaignProgress::RecordRun(account, chapter, roomIndex);
    return {};
}

} // namespace server
