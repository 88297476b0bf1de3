/*
 * Times one message per iteration delivered to ten Scoreboard handlers, once through Messaging's
 * static routing and once through a sigc++ signal, and reports the allocations per delivery. The
 * RouteMessage pair sends a fresh Scored by value through Measure, while the RouteSharedMessage
 * pair delivers one Struck again and again. Handlers on the Messaging side are registered on the
 * message type itself, so those benchmarks must deregister them before their boards go out of
 * scope; a signal is local and takes its connections with it.
 */
#include <benchmark/benchmark.h>
#include <sigc++/sigc++.h>

#include "core/messaging/messaging.h"
#include "support/allocations.h"

namespace {

constexpr int HandlerCount = 10;

struct ScoreMessage : Messaging<ScoreMessage> {
    enum class Type { Scored, Struck };

    struct Scored : IMessageData {
        int64_t Points = 0;
    };

    /// Shared, as a hit is: every handler sees the one record.
    struct Struck : Object, IMessageData {
        int64_t Points = 1;
    };
};

struct Scoreboard : virtual Object {
    void OnScored(const ScoreMessage::Scored& scored) { Total += scored.Points; }
    void OnStruck(ScoreMessage::Struck& struck) { Total += struck.Points; }

    int64_t Total = 0;
};

template <class Send>
void Measure(benchmark::State& state, Send send) {
    const AllocationCounter allocations;
    for (auto _ : state) send(ScoreMessage::Scored{.Points = 1});
    // Read before the counter is stored, as inserting into the counters map can itself allocate.
    // kAvgIterations then divides by the iterations: 2000 allocations over 1000 iterations are
    // reported as 2.
    const auto count = static_cast<double>(allocations.Count());
    state.counters["allocations"] = benchmark::Counter(count, benchmark::Counter::kAvgIterations);
}

void RouteMessageQuor(benchmark::State& state) {
    constexpr auto kind = ScoreMessage::Type::Scored;
    std::array<Scoreboard, HandlerCount> boards;
    for (Scoreboard& board : boards) ScoreMessage::RegisterAction(kind, Bind(&board, &Scoreboard::OnScored));
    Measure(state, [](ScoreMessage::Scored scored) { ScoreMessage::Route(kind, scored); });
    // The bindings point at boards on this stack, and the benchmark library may call the function
    // again with another iteration count, so a handler left registered would run on a dead board.
    for (Scoreboard& board : boards) ScoreMessage::DeregisterAction(kind, Bind(&board, &Scoreboard::OnScored));
}

void RouteMessagePeer(benchmark::State& state) {
    std::array<Scoreboard, HandlerCount> boards;
    // Declared after the boards, so it is destroyed before them and needs no disconnecting.
    sigc::signal<void(const ScoreMessage::Scored&)> signal;
    for (Scoreboard& board : boards) signal.connect(sigc::mem_fun(board, &Scoreboard::OnScored));
    Measure(state, [&](ScoreMessage::Scored scored) { signal.emit(scored); });
}

/// A shared record, routed by pointer as a hit is, to handlers that take it by reference.
void RouteSharedMessageQuor(benchmark::State& state) {
    constexpr auto kind = ScoreMessage::Type::Struck;
    std::array<Scoreboard, HandlerCount> boards;
    for (Scoreboard& board : boards) ScoreMessage::RegisterAction(kind, Bind(&board, &Scoreboard::OnStruck));
    // Keeps the record alive for the whole loop, since Route is handed just the raw pointer.
    const Ref<ScoreMessage::Struck> struck = New<ScoreMessage::Struck>();
    const AllocationCounter allocations;
    for (auto _ : state) ScoreMessage::Route(kind, struck.Get());
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    for (Scoreboard& board : boards) ScoreMessage::DeregisterAction(kind, Bind(&board, &Scoreboard::OnStruck));
}

void RouteSharedMessagePeer(benchmark::State& state) {
    std::array<Scoreboard, HandlerCount> boards;
    sigc::signal<void(ScoreMessage::Struck&)> signal;
    for (Scoreboard& board : boards) signal.connect(sigc::mem_fun(board, &Scoreboard::OnStruck));
    const Ref<ScoreMessage::Struck> struck = New<ScoreMessage::Struck>();
    const AllocationCounter allocations;
    for (auto _ : state) signal.emit(*struck);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}

BENCHMARK(RouteMessageQuor)->Name("RouteMessage/quor");
BENCHMARK(RouteMessagePeer)->Name("RouteMessage/peer");
BENCHMARK(RouteSharedMessageQuor)->Name("RouteSharedMessage/quor");
BENCHMARK(RouteSharedMessagePeer)->Name("RouteSharedMessage/peer");

} // namespace
