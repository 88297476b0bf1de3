#include <benchmark/benchmark.h>

#include <cmath>
#include <span>

#include "account/account_message.h"
#include "account/account_property_context.h"
#include "account/account_property_data.h"
#include "combat/enemies/mob_data.h"
#include "combat/projectiles/projectile2.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/unit_data.h"
#include "data/tables/db_manager.h"
#include "data/tables/raw_data.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/storage/profile.h"
#include "liveops/challenges/challenge_check.h"
#include "liveops/challenges/challenge_condition_data.h"
#include "liveops/challenges/challenge_index.h"
#include "liveops/challenges/challenge_info.h"
#include "liveops/challenges/challenge_progress.h"
#include "liveops/events/components/event_component_challenges.h"
#include "liveops/events/event_state.h"
#include "run/battle_message.h"
#include "support/allocations.h"
#include "support/battle_room.h"
#include "support/content.h"
#include "support/running_event.h"
#include "support/tables.h"
#include "support/temp_folder.h"

namespace {

constexpr int Challenges = 200;

/// Keeps its state and its key as a task's challenge does, and answers whether it is in progress without a virtual
/// call.
struct Record : IChallengeInfo {
    explicit Record(std::string id) : Id(id), m_Key(std::move(id)) {}
    std::string ID() const override { return Id; }
    int Target() const override { return TargetValue; }
    int Progress() const override { return ProgressValue; }
    bool Claimed() const override { return IsClaimed; }
    std::string FeatureId() const override { return "Bench"; }
    bool IsInProgress() const { return !IsClaimed && ProgressValue < TargetValue; }
    ChallengeKey& Key() { return m_Key; }
    std::string Id;
    int32_t TargetValue = 1'000'000'000;
    int32_t ProgressValue = 0;
    bool IsClaimed = false;
    ChallengeKey m_Key;
};

struct Row : BaseChallengeData {
    Row(std::string first, std::string second, Ref<AccountPropertyData> property) : Property(std::move(property)) {
        m_Condition01 = std::move(first);
        m_Condition02 = std::move(second);
    }
    Ref<AccountPropertyData> Property;
};

/// Keeps its challenges as tasks do, and sends nothing.
struct Owner : IChallengeProgressOwner {
    Ref<IChallengeInfo> FindChallengeInfo(std::string_view key) const override {
        for (const Entry& entry : Entries) {
            if (entry.Challenge->Id == key) return entry.Challenge;
        }
        return nullptr;
    }
    void SendChallengeUpdate(const ChallengeDeltas&, const std::string&) override {}
    void RouteProgressChanged(const ChallengeDeltas&) override {}

    /// Counts an update as a task's handler does: the index laid out again when it is not current, then walked.
    void Count(ChallengeProgress& progress, const Ref<AccountPropertyData>& property,
               const Ref<IAccountPropertyContext>& context) {
        if (!Index.IsCurrent()) {
            Index.Clear();
            Slots.clear();
            for (Entry& entry : Entries) {
                const Row& row = *entry.Data;
                Index.Add(row, row.Property.Get(), BaseChallengeData::PropertyProgress::Add,
                          static_cast<uint32_t>(Slots.size()));
                Slots.push_back(entry.Challenge.Get());
            }
            Index.Finish();
        }
        Index.Count(Slots, progress, property, context);
    }

    struct Entry {
        Ref<Record> Challenge;
        Ref<Row> Data;
    };
    std::vector<Entry> Entries;
    ChallengeIndex Index;
    /// What `Entries` hold, as a task's slots keep their records.
    std::vector<Record*> Slots;
};

/// Conditions as a task of hits might have them: "either this item was won, or a chapter is done", and "a chapter is
/// done". The first part of the OR looks at the update's property and fails.
void LoadConditions() {
    const auto transaction = DataBin::Create<ChallengeConditionDataTransaction>("Won");
    test::SetField(*transaction, "m_ItemID1", std::string("Cur_Soft"));
    const auto either = DataBin::Create<ChallengeConditionDataOR>("WonOrDone");
    test::SetField(*either, "m_ConditionID1", std::string("Won"));
    test::SetField(*either, "m_ConditionID2", std::string("Done"));
    const RowList rows{transaction, either, DataBin::Create<ChallengeConditionDataChapterIsComplete>("Done")};
    const Ref<ChallengeConditionDB> table = New<ChallengeConditionDB>();
    table->EditorSetRawData(New<RawTableData>(rows));
    DBManager::Initialize("Base", {table});
}

void ChallengeProgressOfHits(benchmark::State& state) {
    LoadConditions();
    const auto hits = DataBin::Create<AccountPropertyData>("Hits");
    const auto context = New<AccountPropertyContext<int>>(1);
    const auto owner = New<Owner>();
    const auto progress = New<ChallengeProgress>(owner);
    for (int i = 0; i < Challenges; ++i) {
        const std::string key = Format("Challenge{0}", i);
        owner->Entries.push_back({New<Record>(key), New<Row>("WonOrDone", "Done", hits)});
    }
    const Ref<IAccountPropertyContext> counted = context;
    const auto update = [&] { owner->Count(*progress, hits, counted); };
    update();
    const AllocationCounter allocations;
    update();
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    for (auto _ : state) update();
    benchmark::DoNotOptimize(progress->PendingDelta("Challenge0"));
    DBManager::Clear();
}

/// The same work as plain data: a struct for each challenge, a switch for each condition.
void PlainChallengeLoop(benchmark::State& state) {
    enum class Kind { WonOrDone, Done };
    struct Plain {
        int Progress = 0;
        int Target = 1'000'000'000;
        bool Claimed = false;
        int Property = 0;
        Kind First = Kind::WonOrDone;
        Kind Second = Kind::Done;
        int Pending = 0;
    };
    constexpr int hits = 7;
    constexpr int won = 3;
    std::vector<Plain> challenges(Challenges, Plain{.Property = hits});
    const auto met = [](Kind kind, int property, int& delta) {
        delta = kind == Kind::WonOrDone && property == won ? 2 : 1;
        return true;
    };
    benchmark::DoNotOptimize(challenges.data());
    for (auto _ : state) {
        for (Plain& challenge : challenges) {
            if (challenge.Claimed || challenge.Progress >= challenge.Target || challenge.Property != hits) continue;
            int first = 0;
            int second = 0;
            if (!met(challenge.First, hits, first) || !met(challenge.Second, hits, second)) continue;
            challenge.Pending += std::max(first, second);
        }
        benchmark::ClobberMemory();
    }
}

// The hit kinds, over the challenges that a run counts: every hit of the hero on a mob is offered to each active task,
// dash and event challenge of "Hits", whose conditions are the starter rows of a tagged hit, a hit on a Gnasher and a
// heavy hit, in turn.

constexpr int HitChallenges = 60;
constexpr const char* HitKinds[] = {"Cond_TaggedHit", "Cond_OnGnasher", "Cond_HeavyHit"};

/// The event's challenges as the table has them: all on the starter festival's first day. The other tables stay the
/// starter ones; the room's units keep what they were spawned with.
void LoadEventChallenges() {
    std::string sheet = "ID,ScheduleID,PlayerProperty,OnPropertyProgress,Condition01\n";
    for (int i = 0; i < HitChallenges; ++i)
        sheet += Format("EvC_Bench_{0},EvChS_Harvest_Day1,Hits,Add,{1}\n", i, HitKinds[i % 3]);
    test::LoadStarterTables({{"EventChallengeData", sheet}});
}

/// A room of the starter battle until the hero's first shot lands on a Gnasher; `onHit` runs inside that hit, as the
/// challenges count it.
template <class OnHit>
void InsideAHitOnAGnasher(OnHit onHit) {
    const TempFolder profile;
    engine::Profile::Open(profile.Path());
    engine::Log::SetConsoleMinimumLevel(engine::LogLevel::Error);
    {
        test::BattleRoom room({.Mobs = 2, .Shots = 40});
        bool done = false;
        const auto listener = [&](const Ref<HitInstance>& hit) {
            const Ref<UnitData>& mob = hit->Taker()->Data();
            if (done || !mob || mob->ID() != "Gnasher" || !hit->Context().Projectile()) return;
            done = true;
            onHit(hit);
        };
        BattleMessage::RegisterAction(BattleMessage::Type::UnitHit, listener);
        for (int frame = 0; frame < 600 && !done; ++frame) room.Frame();
        BattleMessage::DeregisterAction(BattleMessage::Type::UnitHit, listener);
        if (!done) throw engine::Exception("No shot of the hero landed on a Gnasher");
    }
    engine::Log::SetConsoleMinimumLevel(engine::LogLevel::Info);
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
    engine::FrameLoop::Step(1.0f / 60);
    engine::Profile::Close();
}

void ChallengeProgressOfHitKinds(benchmark::State& state) {
    InsideAHitOnAGnasher([&state](const Ref<HitInstance>& hit) {
        LoadEventChallenges();
        const Ref<EventState> festival = test::MakeRunningEvent("Starter_Harvest", {{"EvCh_Harvest", "{}"}});
        const Ref<AccountPropertyData> hits = AccountPropertyData::Hits();
        // Tasks and the dash count through the one scheme of pending deltas, each under its own owner.
        const auto tasks = New<Owner>();
        const auto dash = New<Owner>();
        const auto taskProgress = New<ChallengeProgress>(tasks);
        const auto dashProgress = New<ChallengeProgress>(dash);
        for (int i = 0; i < HitChallenges; ++i) {
            for (const auto& [owner, prefix] : {std::pair{tasks, "TC_Bench_"}, std::pair{dash, "Dash_Bench_"}}) {
                const std::string key = Format("{0}{1}", prefix, i);
                owner->Entries.push_back({New<Record>(key), New<Row>(HitKinds[i % 3], "", hits)});
            }
        }
        const auto update =
            New<AccountMessage::PropertyUpdate>(hits, 1.0f, New<AccountPropertyContext<Ref<HitInstance>>>(hit));
        const auto offer = [&] {
            tasks->Count(*taskProgress, update->Property, update->Context);
            dash->Count(*dashProgress, update->Property, update->Context);
            AccountMessage::Route(AccountMessage::Type::PropertyUpdated, update);
        };
        offer();
        const AllocationCounter allocations;
        offer();
        state.counters["allocations"] = static_cast<double>(allocations.Count());
        for (auto _ : state) offer();
        Ref<EventComponentChallengesController> event;
        festival->TryGetController(event);
        int moved = 0;
        for (int i = 0; i < HitChallenges; ++i) {
            Ref<EventChallengeInfo> info;
            if (event && event->TryGetChallengeInfo(Format("EvC_Bench_{0}", i), info) && info->Progress() > 0) ++moved;
            if (taskProgress->PendingDelta(Format("TC_Bench_{0}", i)) > 0) ++moved;
            if (dashProgress->PendingDelta(Format("Dash_Bench_{0}", i)) > 0) ++moved;
        }
        // The shot is tagged and lands on a Gnasher, but is no heavy hit: two thirds of the challenges move.
        state.counters["moved"] = moved;
        festival->OnDestroy();
    });
}

/// The same work as plain data: a struct for each challenge and for the hit, a switch for each kind.
void PlainHitKindsLoop(benchmark::State& state) {
    enum class Kind { Tagged, OnMob, Heavy };
    struct Hit {
        std::vector<int32_t> Tags;
        std::string MobID;
        float HealthChange = 0;
    };
    struct Plain {
        int Property = 0;
        Kind Condition = Kind::Tagged;
        int32_t Progress = 0;
        int32_t Target = 2147483647;
        int32_t Pending = 0;
    };
    constexpr int hits = 7;
    constexpr int32_t shotTag = 12345;
    const Hit hit{{shotTag}, "Gnasher", -10};
    const std::string wanted = "Gnasher";
    std::vector<Plain> counted(static_cast<size_t>(HitChallenges * 2));
    std::vector<Plain> event(static_cast<size_t>(HitChallenges));
    for (size_t i = 0; i < counted.size(); ++i) counted[i] = {.Property = hits, .Condition = Kind(i / 2 % 3)};
    for (size_t i = 0; i < event.size(); ++i) event[i] = {.Property = hits, .Condition = Kind(i % 3)};
    const auto met = [&](Kind kind, int32_t& delta) {
        switch (kind) {
            case Kind::Tagged: delta = 1; return std::find(hit.Tags.begin(), hit.Tags.end(), shotTag) != hit.Tags.end();
            case Kind::OnMob: delta = 1; return hit.MobID == wanted;
            case Kind::Heavy:
                delta = static_cast<int32_t>(std::floor(std::fabs(hit.HealthChange)));
                return hit.HealthChange < -50;
        }
        return false;
    };
    benchmark::DoNotOptimize(counted.data());
    benchmark::DoNotOptimize(event.data());
    for (auto _ : state) {
        for (Plain& challenge : counted) {
            int32_t delta = 0;
            if (challenge.Property == hits && challenge.Progress < challenge.Target && met(challenge.Condition, delta))
                challenge.Pending += delta;
        }
        // Event challenges keep absolute values, raised to the target at most.
        for (Plain& challenge : event) {
            int32_t delta = 0;
            if (challenge.Property == hits && challenge.Progress < challenge.Target && met(challenge.Condition, delta))
                challenge.Progress = std::min(challenge.Target, challenge.Progress + delta);
        }
        benchmark::ClobberMemory();
    }
}

} // namespace

// The peer's pending count sits in each challenge's own struct, beside its state, 28 bytes a challenge. The game keeps
// the pending deltas in the progress's map by challenge key, apart from the records, to store them and send them in
// batches: for each challenge the walk reads its entry of the index (which remembers the key's place in the map), the
// check that it shares with others (answered once an update), the record through the owner's slot for whether it is
// in progress, and the map's entry, checked against the map's layout before the saturated sum is written. That is
// about 60 instructions a challenge (callgrind: 12,560 an update of 200) over four arrays and the records, some
// 29 KB where the peer walks 5.6 KB; warm, an update misses the first-level cache about 25 times.
BENCHMARK(ChallengeProgressOfHits)->Name("ChallengeProgress/quor");
BENCHMARK(PlainChallengeLoop)->Name("ChallengeProgress/peer");
BENCHMARK(ChallengeProgressOfHitKinds)->Name("ChallengeProgress/quor/hit_kinds");
BENCHMARK(PlainHitKindsLoop)->Name("ChallengeProgress/peer/hit_kinds");
