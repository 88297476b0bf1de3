/*
 * Checks that `MonoEvent` subscriptions end with their owner or on request.
 */
#include "core/messaging/mono_event.h"

#include "engine/scene/scene_object.h"
#include "support/engine_test.h"

namespace {

using MonoEventTest = EngineTest;

TEST_F(MonoEventTest, SubscriptionsEndWithTheirOwnerAndTheirSlotsAreReused) {
    std::string trace;
    const auto note = [&](char name) { return MonoEvent<int>::Action([&trace, name](int) { trace += name; }); };
    const auto doomed = engine::SceneObject::Create("Doomed");
    const auto owner = engine::SceneObject::Create("Owner");
    MonoEvent<int> event;
    event.Register(note('a'), doomed);
    event.Register(note('b'), owner);

    DestroyImmediate(doomed);
    const auto unowned = note('u');
    event.Register(unowned, doomed);
    // `u` survives this, as a destroyed owner does not claim it. In the trace `c` precedes `b`
    // despite its later registration: calls follow the slots.
    event.Deregister(doomed);
    event.Register(note('c'), owner);
    event.Invoke(0);
    EXPECT_EQ(trace, "ucb");

    event.Deregister(owner);
    event.Deregister(unowned);
    event.Invoke(0);
    EXPECT_EQ(trace, "ucb");
}

} // namespace
