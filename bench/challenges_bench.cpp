#include <benchmark/benchmark.h>

#include "account/account_property_context.h"
#include "account/account_property_data.h"
#include "data/tables/db_manager.h"
#include "data/tables/raw_data.h"
#include "engine/base/format.h"
#include "liveops/challenges/challenge_condition_data.h"
#include "liveops/challenges/challenge_info.h"
#include "liveops/challenges/challenge_progress.h"
#include "support/allocations.h"
#include "support/content.h"

namespace {

constexpr int Challenges = 200;

struct Record : IChallengeInfo {
    explicit Record(std::string id) : Id(std::move(id)) {}
    std::string ID() const override { return Id; }
    int Target() const override { return 1'000'000'000; }
    int Progress() const override { return 0; }
    bool Claimed() const override { return false; }
    std::string FeatureId() const override { return "Bench"; }
    std::string Id;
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
            if (entry.Key.Key() == key) return entry.Challenge;
        }
        return nullptr;
    }
    void SendChallengeUpdate(const ChallengeDeltas&, const std::string&) override {}
    void RouteProgressChanged(const ChallengeDeltas&) override {}

    struct Entry {
        ChallengeKey Key;
        Ref<Record> Challenge;
        Ref<Row> Data;
    };
    std::vector<Entry> Entries;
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
        owner->Entries.push_back({ChallengeKey(key), New<Record>(key), New<Row>("WonOrDone", "Done", hits)});
    }
    const auto update = [&] {
        for (Owner::Entry& entry : owner->Entries) {
            const Record& record = *entry.Challenge;
            if (record.Claimed() || record.Progress() >= record.Target() || entry.Data->Property != hits) continue;
            progress->ProgressChallenge(entry.Key, entry.Challenge, *entry.Data,
                                        BaseChallengeData::PropertyProgress::Add, hits, context);
        }
    };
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

} // namespace

BENCHMARK(ChallengeProgressOfHits)->Name("ChallengeProgress/quor");
BENCHMARK(PlainChallengeLoop)->Name("ChallengeProgress/peer");
