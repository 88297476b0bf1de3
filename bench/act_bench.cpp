#include <benchmark/benchmark.h>

#include "act/graph/act_track.h"
#include "act/hosts/act_tree_behaviour.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "support/allocations.h"

using engine::Json;

namespace {

constexpr int Hosts = 200;
constexpr int Nodes = 30;
constexpr int RunningTracks = 4;
constexpr float FrameSeconds = 1.0f / 60;

struct BenchTrack : ActTrack {
    bool OnUpdate(float time) override {
        Sum += time;
        return true;
    }
    float Sum = 0;
};

/// A ring of nodes that last a second each.
Ref<ActTree> MakeTree() {
    Json source = Json::Object();
    for (int i = 0; i < Nodes; ++i) {
        Json tracks = Json::Array({Json::Parse(R"({"BenchTrack": {"Master": true, "EndTime": 1}})")});
        for (int track = 1; track < RunningTracks; ++track) tracks.Append("BenchTrack");
        source.Set(Concat("/N", i),
                   Json::Object({{"Tracks", tracks}, {"Next", Json::Array({Concat("N", (i + 1) % Nodes)})}}));
    }
    return engine::FromJson<Ref<ActTree>>(Json::Object({{"GOTree", source}}), engine::ReadOptions::Authored());
}

/// Out of line, so that a profiler can tell the measured frames from the set-up.
[[gnu::noinline]] void StepMeasuredFrame() {
    engine::FrameLoop::Step(FrameSeconds);
}

void ActGraphs(benchmark::State& state) {
    const Ref<ActTree> tree = MakeTree();
    for (int i = 0; i < Hosts; ++i) {
        const auto object = engine::SceneObject::CreateDormant("Host", TypeOf<engine::Transform>());
        const auto host = object->AddComponent<ActTreeBehaviour>();
        host->GetType().FindField("m_Tree")->Of(engine::Value::Of(*host)).SetTarget(tree);
        engine::Scene::Active()->Add(object);
    }
    for (int frame = 0; frame < 70 * Nodes; ++frame) engine::FrameLoop::Step(FrameSeconds);

    const AllocationCounter allocations;
    for (auto _ : state) StepMeasuredFrame();
    const auto allocated = static_cast<double>(allocations.Count());
    state.counters["allocations"] = allocated;

    for (const auto& host : engine::FindObjectsOfType<ActTreeBehaviour>()) host->SafeDestroy();
    engine::FrameLoop::Step(FrameSeconds);
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
}

void DirectUpdates(benchmark::State& state) {
    std::vector<std::unique_ptr<BenchTrack>> tracks(Hosts * RunningTracks);
    for (auto& track : tracks) track = std::make_unique<BenchTrack>();
    benchmark::DoNotOptimize(tracks.data());
    for (auto _ : state) {
        for (const auto& track : tracks) track->OnUpdate(FrameSeconds);
    }
}

} // namespace

QUOR_REGISTER(BenchTrack) {}

// The peer calls the 800 tracks' updates from one array. The game's side steps the engine's frame: 200 tree
// behaviours, each with a sequencer that times its node, ends it and enters the next, and finds which of its tracks
// run in the moment, around the same track updates: callgrind counts about 346 instructions a host a frame, around
// the four track updates: the walk over the node's four slots, the chain that reaches them (the host's controller,
// its root sequencer and the playing node's) and the nodes' ends and entries.
BENCHMARK(ActGraphs)->Name("ActGraphs/quor");
BENCHMARK(DirectUpdates)->Name("ActGraphs/peer");
