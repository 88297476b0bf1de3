#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "support/allocations.h"

namespace {

constexpr int Count = 10'000;

struct Idle : engine::Behaviour {};

struct Ticking : engine::Behaviour {
    void Update() override { ++Ticks; }
    int Ticks = 0;
};

struct PlainTicking {
    virtual ~PlainTicking() = default;
    virtual void Update() { ++Ticks; }
    int Ticks = 0;
};

void SceneUpdate(benchmark::State& state) {
    for (int i = 0; i < Count; ++i) {
        const auto object = engine::SceneObject::Create("Object");
        object->AddComponent<Ticking>();
        for (int idle = 0; idle < 4; ++idle) object->AddComponent<Idle>();
    }
    engine::FrameLoop::Step(0.02f);

    const AllocationCounter allocations;
    for (auto _ : state) engine::FrameLoop::Step(0.02f);
    const auto allocated = static_cast<double>(allocations.Count());
    state.counters["allocations"] = allocated;
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
}

void VirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainTicking>> objects(Count);
    for (auto& object : objects) object = std::make_unique<PlainTicking>();
    benchmark::DoNotOptimize(objects.data());
    for (auto _ : state) {
        for (const auto& object : objects) object->Update();
    }
}

struct Record : virtual Object {
    std::string Id = "record_0001";
    std::string Title = "A title that is too long to be stored in place";
    int Level = 12;
    int Cost = 4500;
    int64_t Timestamp = 1'700'000'000;
    float Weight = 0.25f;
    float Speed = 3.5f;
    double Chance = 0.125;
    bool Unique = true;
    bool Hidden = false;
};

std::string RecordsText() {
    return engine::ToJson(std::vector(Count, New<Record>())).Dump();
}

void ReadRecords(benchmark::State& state) {
    const std::string text = RecordsText();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::FromJson<std::vector<Ref<Record>>>(engine::Json::Parse(text)));
}

void ParseRecords(benchmark::State& state) {
    const std::string text = RecordsText();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}

} // namespace

QUOR_REGISTER(Record) {
    QUOR_FIELDS(Id, Title, Level, Cost, Timestamp, Weight, Speed, Chance, Unique, Hidden);
}

// The peer makes 10,000 virtual calls from one array of objects made one after another. The game's side steps the
// engine's whole frame: the starts, fixed steps and every phase's hooks around the update pass, whose 10,000 members
// (each behind a scene object, wherever the heap put them) are called each under its own guard, so that one that
// throws does not stop the rest, and the pass's list is kept compact as members leave. Callgrind counts about 192 k
// instructions a frame, some 19 a member, and some 21 k first-level misses, two a member, each behind an object of its
// own.
BENCHMARK(SceneUpdate)->Name("SceneUpdate/quor");
BENCHMARK(VirtualCalls)->Name("SceneUpdate/peer");
BENCHMARK(ReadRecords)->Name("ReadJson/quor");
BENCHMARK(ParseRecords)->Name("ReadJson/peer");
