// Tasks and achievements. The server offers every enabled task of "TaskControllerData" with every challenge of its set;
// a daily task's period lasts a day and a weekly one's a week, both turning at "TasksResetTime" (UTC). At a turn the
// task's progress and claims start again, and the next "task.get_state" takes back the task's points currency and
// milestone key, giving the change as "rewards". Progress comes as deltas: each is applied once per batch ID, only
// upwards, and never past the challenge's target.

#include "apps/server/commands/tasks.h"

#include "apps/server/dispensers.h"
#include "apps/server/recent_batches.h"
#include "engine/base/date_time.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"

namespace server {

namespace {

constexpr int64_t SecondsPerDay = 86400;
// Must equal the used key prefix of the task family in milestones.cpp. The guard there counts a
// track's claimed rows under this key, and a turn can clear them only under the same name.
constexpr const char* TaskUsedKeyPrefix = "TaskMilestoneDspUsed_";

// Unix seconds, with the end left out: a moment equal to End belongs to the next period already.
struct Period {
    int64_t Start = 0;
    int64_t End = 0;
};

// Any one past or future turn will do as the reference, since periods are counted from it both
// ways. Without a readable tunable it is 0, the Unix epoch, so that days turn at midnight UTC and
// weeks on Thursdays.
int64_t ResetReference(const Tables& tables) {
    const Json* tunable = tables.Find("GlobalTunableData", "TasksResetTime");
    engine::DateTime time;
    if (!tunable || !engine::DateTime::TryParse(tunable->At("StringValue").AsString(), time)) return 0;
    return static_cast<int64_t>((time - engine::DateTime::UnixEpoch()).TotalSeconds());
}

// A refresh type other than "Weekly" counts as daily.
Period CurrentPeriod(const Json& task, int64_t reference, int64_t now) {
    const int64_t length = task.At("RefreshType").AsString() == "Weekly" ? 7 * SecondsPerDay : SecondsPerDay;
    const int64_t elapsed = now - reference;
    // Rounds down also before the reference, where plain division would round towards zero and
    // give a period that starts after now. For a daily task with reference 1000 and now 900,
    // elapsed is -100 and turns is -1, so the period runs from -85400 to 1000.
    const int64_t turns = elapsed >= 0 ? elapsed / length : -((-elapsed + length - 1) / length);
    const int64_t start = reference + turns * length;
    return {start, start + length};
}

// The pointers lead into the tables and keep the sheet's order, on which the achievement tiers
// rely.
std::vector<const Json*> RowsOf(const Tables& tables, std::string_view sheet, std::string_view column,
                                std::string_view value) {
    std::vector<const Json*> rows;
    for (const Json& row : tables.Rows(sheet)) {
        if (row.At(column).AsString() == value) rows.push_back(&row);
    }
    return rows;
}

// Searches only the task's own set, so a challenge of another task gives null just as an unknown
// one does.
const Json* FindChallenge(const Tables& tables, const Json& task, std::string_view challengeID) {
    for (const Json* row : RowsOf(tables, "TaskChallengeData", "SetID", task.At("ChallengeSetID").AsString())) {
        if (row->At("ID").AsString() == challengeID) return row;
    }
    return nullptr;
}

// Progress and claims get an entry for every challenge that the set has at this moment. The
// commands take a missing progress entry as "not offered", so a challenge added to the sheet
// during a period can be played only from the next one.
Json NewPeriod(const Tables& tables, const Json& task, const Period& period) {
    Json progress = Json::Object();
    Json claimed = Json::Object();
    for (const Json* row : RowsOf(tables, "TaskChallengeData", "SetID", task.At("ChallengeSetID").AsString())) {
        progress.Set(row->At("ID").AsString(), 0);
        claimed.Set(row->At("ID").AsString(), false);
    }
    return Json::Object(
        {{"start_ts", period.Start}, {"end_ts", period.End}, {"progress", progress}, {"claimed", claimed}});
}

/// Each enabled task in its current period; a task that turned is noted for its reset.
void TurnTasks(Account& account, int64_t now) {
    const Tables& tables = account.GetTables();
    const int64_t reference = ResetReference(tables);
    // Built anew from the sheet instead of edited in place, so a task that was disabled or removed
    // drops out of the account's state.
    Json tasks = Json::Object();
    // Resets noted by an earlier turn are carried over, because a login also turns the tasks but
    // does not take anything back.
    Json resets = account.State("task_resets").Find("tasks") ? account.State("task_resets").At("tasks") : Json::Array();
    const Json previous = account.State("tasks");
    for (const Json& task : tables.Rows("TaskControllerData")) {
        if (!task.At("Enabled").AsBool()) continue;
        const std::string& id = task.At("ID").AsString();
        const Period period = CurrentPeriod(task, reference, now);
        const Json* kept = previous.Find(id);
        // The start stands for the whole period. An account that was away for several periods
        // therefore sees one turn, and a changed reset time that moves the start counts as a turn
        // too.
        if (kept && kept->At("start_ts").AsInt64() == period.Start) {
            tasks.Set(id, *kept);
            continue;
        }
        // A task with no stored period is new to the account and begins without a reset.
        if (kept) resets.Append(id);
        tasks.Set(id, NewPeriod(tables, task, period));
    }
    account.State("tasks") = tasks;
    account.State("task_resets").Set("tasks", resets);
}

/// Takes back the points and milestone keys of the tasks that turned since the last call.
Inventory TakeBackResets(Account& account) {
    Json& pending = account.State("task_resets");
    const Json* resets = pending.Find("tasks");
    Inventory taken;
    if (!resets) return taken;
    for (const Json& id : resets->Items()) {
        const Json* task = account.GetTables().Find("TaskControllerData", id.AsString());
        // The names of the points and the key come from the task's row, so nothing can be taken
        // back for a task that has left the sheet.
        if (!task) continue;
        // Both must go together: the milestone guard pays row k only while the used key holds k -
        // 1 and the points reach the row. With both at zero, the track starts again from row 1.
        for (const std::string& key :
             {task->At("PointsID").AsString(), TaskUsedKeyPrefix + task->At("MilestoneSetID").AsString()}) {
            if (const int32_t count = account.Count(key); count > 0) taken.Increase(key, -int64_t{count});
        }
    }
    account.Apply(taken);
    // Emptied only after the loop, since resets points into this same state, and emptied at all so
    // that the next call does not take back what was earned since.
    pending.Set("tasks", Json::Array());
    return taken;
}

// Turns the flat stored state into the client's form. The milestone state is sent empty; the
// claimed milestones are counted by the used key among the account's items.
Json TaskRecord(const std::string& id, const Json& state) {
    return Json::Object({{"task_id", id},
                         {"start_ts", state.At("start_ts")},
                         {"end_ts", state.At("end_ts")},
                         {"challenge_state", Json::Object({{"current_progress", state.At("progress")},
                                                           {"current_claimed", state.At("claimed")}})},
                         {"milestone_state", Json::Object()}});
}

// Shows the stored periods as they are. A caller that needs the current ones must run TurnTasks
// first.
Json TaskMap(Account& account) {
    Json map = Json::Object();
    for (const auto& [id, state] : account.State("tasks").Members()) map.Set(id, TaskRecord(id, state));
    return map;
}

/// The account's state of the task; a task that the server does not run is refused.
Json& TaskState(Account& account, const std::string& taskID) {
    // Does not turn the tasks, so the state found may be of a period that is over, and callers
    // compare its end with the time themselves. The reference leads into the account, so a write
    // through it changes the account's state.
    Json* state = account.State("tasks").Find(taskID);
    if (!state) throw Refusal(Concat("There is no task '", taskID, "'"));
    return *state;
}

// A batch ID that is absent or not a string becomes an empty one and is not refused here.
std::string BatchID(const Call& call) {
    const Json* batch = call.Payload().Find("batch_id");
    return batch && batch->IsString() ? batch->AsString() : std::string();
}

// A negative delta counts as 0 and the sum stops at the target: from 8 with target 10, a delta of
// 5 gives 10 and one of -3 leaves 8. If the sheet's target is lowered below the stored progress,
// the result is the new target.
int32_t Raised(int64_t progress, int64_t delta, int64_t target) {
    return engine::Saturate<int32_t>(std::min(progress + std::max<int64_t>(delta, 0), std::max<int64_t>(target, 0)));
}

// Achievements: one progress and one claim count per set.

std::vector<const Json*> Tiers(const Tables& tables, std::string_view setID) {
    // Sheet order is tier order: the claim count is used as an index into these rows, and the last
    // row's target caps the progress, so the rows must stand by rising target.
    return RowsOf(tables, "AchievementChallengeData", "SetID", setID);
}

// Reads without creating the state, so it works on a const account; parts that are not there yet
// come out as empty objects.
Json AchievementState(const Account& account) {
    const Json* state = account.FindState("achievements");
    const Json* progress = state ? state->Find("progress") : nullptr;
    const Json* claims = state ? state->Find("claims") : nullptr;
    return Json::Object({{"current_progress", progress ? *progress : Json::Object()},
                         {"current_claim_count", claims ? *claims : Json::Object()}});
}

int64_t CountIn(const Json& counts, std::string_view key) {
    const Json* count = counts.Find(key);
    return count ? count->AsInt64() : 0;
}

} // namespace

// Turns the tasks but leaves the old points and keys with the account. They stay noted until
// "task.get_state", whose reply can tell the client of the change.
Json TasksForLogin(const World& world, Account& account) {
    TurnTasks(account, world.Now);
    return TaskMap(account);
}

Json AchievementsForLogin(const Account& account) {
    return AchievementState(account);
}

QUOR_SERVER_COMMAND(Online, "task.get_state") {
    Account& account = call.GetAccount();
    // The turn comes first, so that a period that ended just now is taken back in this same call
    // and the map below shows the new one.
    TurnTasks(account, call.Now());
    const Inventory taken = TakeBackResets(account);
    return Json::Object({{"tasks", TaskMap(account)},
                         {"updated", Json::Object({{"items", Json::Object()}})},
                         {"rewards", Json::Object({{"items", WriteInventory(taken)}})}});
}

QUOR_SERVER_COMMAND(Online, "task.challenge_update") {
    Account& account = call.GetAccount();
    const std::string& taskID = call.Text("task_id");
    const Json& task = call.GetTables().Get("TaskControllerData", taskID);
    const Inventory deltas = call.Counts("current_deltas");
    // A repeated or late batch is no error: nothing is applied, and the reply gives the stored
    // progress, so a client that lost the first answer can send it again.
    const bool isNew = RecentBatches(account, "tasks").TakeNew(BatchID(call));
    Json& state = TaskState(account, taskID);
    // Counts of a period that has ended are not carried into the next one.
    if (isNew && call.Now() < state.At("end_ts").AsInt64()) {
        Json& progress = state.At("progress");
        for (const auto& [challengeID, delta] : deltas) {
            const Json* row = FindChallenge(call.GetTables(), task, challengeID);
            // Null when the challenge was not in the set as this period began, even if the sheet
            // has it now.
            Json* current = progress.Find(challengeID);
            if (!row || !current) {
                engine::Log::Warning(Concat("task.challenge_update: ", taskID, " does not offer ", challengeID));
                continue;
            }
            *current = Raised(current->AsInt64(), delta, row->At("TargetValue").AsInt64());
        }
    }
    return Json::Object({{"current_progress", state.At("progress")}});
}

QUOR_SERVER_COMMAND(Online, "task.challenge_claim") {
    Account& account = call.GetAccount();
    const std::string& taskID = call.Text("task_id");
    const std::string& challengeID = call.Text("challenge_id");
    const Json& task = call.GetTables().Get("TaskControllerData", taskID);
    Json& state = TaskState(account, taskID);
    const Json* row = FindChallenge(call.GetTables(), task, challengeID);
    Json* progress = state.At("progress").Find(challengeID);
    if (!row || !progress) throw Refusal(Concat(taskID, " does not offer ", challengeID));
    // A finished challenge must be claimed before its period ends, as the turn sets its progress
    // back to 0.
    if (call.Now() >= state.At("end_ts").AsInt64()) throw Refusal(Concat("The period of ", taskID, " has ended"));
    // The target is read from the sheet at the claim, so raising it there makes an unclaimed
    // challenge incomplete again.
    if (progress->AsInt64() < row->At("TargetValue").AsInt64()) throw Refusal(Concat(challengeID, " is not complete"));
    Json& claimed = state.At("claimed");
    if (const Json* done = claimed.Find(challengeID); done && done->AsBool())
        throw Refusal(Concat(challengeID, " is claimed already"));
    claimed.Set(challengeID, true);
    const Json& dispenser = call.GetTables().Get("ItemDispenserData", row->At("RewardDispenserID").AsString());
    const Inventory changes = GrantDispenser(account, call.Now(), dispenser);
    return Json::Object({{"rewards", Json::Object({{"items", WriteInventory(changes)}})}});
}

QUOR_SERVER_COMMAND(Online, "dev.reset_task") {
    Account& account = call.GetAccount();
    const std::string& taskID = call.Text("task_id");
    const Json& task = call.GetTables().Get("TaskControllerData", taskID);
    Json& state = TaskState(account, taskID);
    // The times are copied out before the state is overwritten. Keeping the same period means that
    // TurnTasks sees no turn, so this resets progress and claims but leaves the points and the
    // milestone key.
    const Period period{state.At("start_ts").AsInt64(), state.At("end_ts").AsInt64()};
    state = NewPeriod(call.GetTables(), task, period);
    return Json::Object({{"tasks", TaskMap(account)}});
}

QUOR_SERVER_COMMAND(Online, "achievement.get_state") {
    return AchievementState(call.GetAccount());
}

QUOR_SERVER_COMMAND(Online, "achievement.challenge_update") {
    Account& account = call.GetAccount();
    const Inventory deltas = call.Counts("current_deltas");
    if (RecentBatches(account, "achievements").TakeNew(BatchID(call))) {
        Json& state = account.State("achievements");
        if (!state.Find("progress")) state.Set("progress", Json::Object());
        Json& progress = state.At("progress");
        for (const auto& [setID, delta] : deltas) {
            const std::vector<const Json*> tiers = Tiers(call.GetTables(), setID);
            // An unknown set is logged and skipped, so that the other deltas of the batch still
            // count.
            if (tiers.empty()) {
                engine::Log::Warning(Concat("achievement.challenge_update: there is no achievement ", setID));
                continue;
            }
            // The set's progress is shared by its tiers: it goes no further than the last one's target.
            progress.Set(setID, Raised(CountIn(progress, setID), delta, tiers.back()->At("TargetValue").AsInt64()));
        }
    }
    return Json::Object({{"current_progress", AchievementState(account).At("current_progress")}});
}

QUOR_SERVER_COMMAND(Online, "achievement.challenge_claim") {
    Account& account = call.GetAccount();
    const std::string& setID = call.Text("challenge_id");
    const std::vector<const Json*> tiers = Tiers(call.GetTables(), setID);
    if (tiers.empty()) throw Refusal(Concat("There is no achievement '", setID, "'"));
    Json& state = account.State("achievements");
    if (!state.Find("claims")) state.Set("claims", Json::Object());
    const int64_t claims = CountIn(state.At("claims"), setID);
    // Also keeps the index below in range if the sheet has lost tiers since the last claim.
    if (claims >= static_cast<int64_t>(tiers.size())) throw Refusal(Concat(setID, " is fully claimed"));
    // The client names only the set; the number of claims made picks the tier. With targets 10, 50
    // and 100 and one claim made, this is the tier of 50, and a fourth claim is refused. Progress
    // is not used up, so at 60 the first two tiers can be claimed one after the other.
    const Json& tier = *tiers[static_cast<size_t>(claims)];
    const Json* progress = state.Find("progress");
    if (!progress || CountIn(*progress, setID) < tier.At("TargetValue").AsInt64())
        throw Refusal(Concat(setID, " has not reached the target of tier ", claims + 1));
    state.At("claims").Set(setID, claims + 1);
    const Json& dispenser = call.GetTables().Get("ItemDispenserData", tier.At("RewardDispenserID").AsString());
    const Inventory changes = GrantDispenser(account, call.Now(), dispenser);
    return Json::Object({{"rewards", Json::Object({{"items", WriteInventory(changes)}})}});
}

QUOR_SERVER_COMMAND(Online, "dev.reset_achievement") {
    // Progress and claim counts go together, so the tiers start again from the first; items that
    // were already granted stay with the account.
    call.GetAccount().State("achievements") = Json::Object();
    return AchievementState(call.GetAccount());
}

} // namespace server
