#include "apps/server/campaign_progress.h"
#include "apps/server/command.h"
#include "apps/server/commands/event_menus.h"
#include "apps/server/dispensers.h"
#include "apps/server/run_tokens.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"

// A run is played on the device, so the server cannot know what it earned; it can know what the tables let a run of
// that chapter and length earn at most, and refuses a result beyond that. Such a refusal is counted for the account:
// the login reports the count.
namespace server {

namespace {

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

const std::string& Text(const Json& row, std::string_view column) {
    return row.At(column).AsString();
}

constexpr const char* AccountLevelID = "Account_Level";

/// The dispensers that a room of the chapter names, each with how many times a room may use it.
constexpr std::string_view RoomDispenserColumns[] = {"MobDispenser", "MiniBossDispenser", "FinalBossDispenser",
                                                     "PuzzleDispenser", "RoomCompleteDispenser"};

/// How many mobs a room can hold at most: every budget of an encounter, room and wave that the tunables give, spent
/// on the cheapest mob of the tables.
int64_t MostMobsInARoom(const Tables& tables) {
    int64_t budget = 0;
    for (const Json& tunable : tables.Rows("GlobalTunableData")) {
        const std::string& id = Text(tunable, "ID");
        if (id.starts_with("MaxEncounterCost") || id.starts_with("MaxRoomCost"))
            budget += std::max<int64_t>(tunable.At("IntValue").AsInt64(), 0);
    }
    double cheapest = 0;
    for (const Json& mob : tables.Rows("MobData")) {
        const double cost = mob.At("EncounterCost").AsDouble();
        if (cost > 0 && (cheapest == 0 || cost < cheapest)) cheapest = cost;
    }
    return cheapest > 0 ? static_cast<int64_t>(std::ceil(static_cast<double>(budget) / cheapest)) : budget;
}

/// What a run of the chapter that ended in the room can have earned, its cost aside: each room that it reached pays
/// its own dispensers, the mobs' once for each mob that the room can hold, and one encounter's reward; the chapter
/// pays its first completion once, and each account level that the run says it reached pays its reward.
class RunBounds {
public:
    RunBounds(const Account& account, const Json& chapter, int64_t roomIndex, int64_t levelsGained)
        : m_Tables(account.GetTables()), m_Dispensers(account, 0, m_Random) {
        const int64_t mobs = MostMobsInARoom(m_Tables);
        std::vector<std::vector<const Json*>> lists;
        for (const char* column : {"ChapterRoomListID", "FirstPlayRoomListID"}) {
            const std::string& list = Text(chapter, column);
            if (list.empty()) continue;
            std::vector<const Json*> rows;
            for (const Json& row : m_Tables.Rows("ChapterRoomListData"))
                if (Text(row, "ChapterID") == list) rows.push_back(&row);
            lists.push_back(std::move(rows));
        }
        Inventory encounter;
        for (const Json& row : m_Tables.Rows("NpcEncounterData"))
            KeepHigher(encounter, Use(Text(row, "RewardDispenserID")));
        for (int64_t room = 0; room <= roomIndex; ++room) {
            // The first play of a chapter has rooms of its own; either list may be the run's.
            Inventory listedBest;
            for (const std::vector<const Json*>& rows : lists) {
                if (room >= CountOf(rows)) continue;
                Inventory listed;
                for (const std::string_view column : RoomDispenserColumns) {
                    const Inventory once = Use(Text(*rows[room], column));
                    const int64_t uses = column == "RoomCompleteDispenser" ? 1 : mobs;
                    for (const auto& [id, count] : once) listed.Increase(id, engine::Saturate<int32_t>(uses * count));
                }
                KeepHigher(listedBest, listed);
            }
            m_Most.Combine(listedBest).Combine(encounter);
        }
        m_Most.Combine(Use(Text(chapter, "FirstCompleteBonusDispenser")));
        // The device sends a level's reward within the run that reached it (the third level's gives energy, so a run
        // that levels up may even end with more than it paid). An account counts its levels above the first; how
        // many levels a run may claim is bounded by the table, below.
        const std::vector<Json>& levels = m_Tables.Rows("AccountLevelData");
        const int64_t first = account.Count(AccountLevelID) + 1;
        for (int64_t level = first; level < first + levelsGained && level < CountOf(levels); ++level)
            m_Most.Combine(Use(Text(levels[static_cast<size_t>(level)], "LevelUpDispenserID")));
    }

    int64_t Most(const std::string& itemID) const { return m_Most.Quantity(itemID); }

private:
    Inventory Use(const std::string& dispenserID) {
        const Json* dispenser = dispenserID.empty() ? nullptr : m_Tables.Find("ItemDispenserData", dispenserID);
        return dispenser ? m_Dispensers.Most(*dispenser) : Inventory();
    }

    const Tables& m_Tables;
    engine::RandomGenerator m_Random;
    Dispensers m_Dispensers;
    Inventory m_Most;
};

/// Holding a zone-control event's zones earns its points by the period, at rates that the zones' own settings give and
/// no table does; a run of the event's chapter may carry them, and no other run may.
bool IsZonePoints(const Tables& tables, const std::string& chapterID, const std::string& itemID) {
    return std::ranges::any_of(tables.Rows("EventComponentZoneControlData"), [&](const Json& zone) {
        return Text(zone, "ChapterID") == chapterID && Text(zone, "EventPointsID") == itemID;
    });
}

/// A chapter of a campaign opens once the campaign before it is complete; the others open by their own features.
bool IsUnlocked(const Account& account, const std::string& chapterID) {
    const std::vector<Json>& campaigns = account.GetTables().Rows("CampaignData");
    for (int index = 0; index < CountOf(campaigns); ++index) {
        if (Text(campaigns[index], "ChapterID") == chapterID)
            return index <= CampaignProgress(account).CurrentCampaignIndex();
    }
    return true;
}

void CheckRun(const Call& call, const Json& chapter, int64_t roomIndex, const Inventory& delta) {
    const Account& account = call.GetAccount();
    const Tables& tables = call.GetTables();
    const std::string& chapterID = Text(chapter, "ID");
    if (!IsUnlocked(account, chapterID))
        throw Refusal(Concat("The chapter '", chapterID, "' is not open to the account"));
    const int64_t rooms = chapter.At("RoomCount").AsInt64();
    if (roomIndex >= rooms)
        throw Refusal(Concat("A run of '", chapterID, "' cannot reach room ", roomIndex, ": it has ", rooms));

    for (const auto& entry : delta) {
        if (!tables.Find("KeyCatalogData", entry.first))
            throw Refusal(Concat("A run cannot change '", entry.first, "', which the tables do not know"));
    }
    engine::RandomGenerator random;
    Dispensers dispensers(account, call.Now(), random);
    const std::string& costID = Text(chapter, "CostID");
    const Inventory cost = costID.empty() ? Inventory() : dispensers.ExpandSet(costID);
    const RunBounds bounds(account, chapter, roomIndex, std::max<int64_t>(delta.Quantity(AccountLevelID), 0));
    for (const auto& [id, count] : cost) {
        if (delta.Quantity(id) > bounds.Most(id) - count)
            throw Refusal(Concat("A run of '", chapterID, "' costs ", count, " '", id, "', which it did not pay"));
    }
    for (const auto& [id, count] : delta) {
        if (IsBestRunToken(id) || IsZonePoints(tables, chapterID, id)) continue;
        // The experience that a run earns may take the account up levels, as far as the level table reaches.
        const int64_t most = id == AccountLevelID
                                 ? CountOf(tables.Rows("AccountLevelData")) - account.Count(AccountLevelID)
                                 : bounds.Most(id) - cost.Quantity(id);
        if (count > most)
            throw Refusal(Concat("A run of '", chapterID, "' to room ", roomIndex, " cannot change '", id, "' by ",
                                 count, ", only by ", most, " at most"));
    }
}

/// Whatever the client says of the run; throws a `Refusal` for what no honest run could have sent.
void ApplyRun(const Call& call) {
    const std::string& chapterID = call.Text("chapter");
    const Json* chapter = call.GetTables().Find("ChapterData", chapterID);
    if (!chapter) throw Refusal(Concat("There is no chapter '", chapterID, "'"));
    const int64_t roomIndex = call.Integer("room_index");
    if (roomIndex < 0) throw Refusal(Concat("A run cannot end in room ", roomIndex), ErrorCode::Malformed);

    Account& account = call.GetAccount();
    Inventory delta = RunDelta(call);
    CheckRun(call, *chapter, roomIndex, delta);
    DeriveEventBestRuns(call.GetTables(), account, delta);
    account.Apply(delta);
    CampaignProgress::RecordRun(account, chapterID, roomIndex);
    RunTokens::Owe(account, chapterID);
}

} // namespace

QUOR_SERVER_COMMAND(Offline, "battle.complete") {
    try {
        ApplyRun(call);
    } catch (Refusal& refusal) {
        throw refusal.CountedAgainst(call.GetAccount().ID);
    }
    return {};
}

} // namespace server
