/*
 * Checks that a trap whose effect is a room trigger passes that trigger's name to the enabled
 * listeners in the scene. The same two listeners serve a persisting trap and one that goes after
 * firing, and each round builds a fresh trap from the same templates.
 */
#include "rooms/traps/room_triggerable.h"

#include "engine/scene/scene_object.h"
#include "rooms/exits/room_endcap.h"
#include "rooms/traps/trap_effects_shoot.h"
#include "support/trap_test.h"

namespace {

/// Writes down every trigger that reaches it.
class TriggerLog : public RoomTriggerable {
    QUOR_TYPE(TriggerLog);

public:
    void OnTrigger(std::string_view trigger) override { Heard.emplace_back(trigger); }
    std::vector<std::string> Heard;
};

class RoomTriggerTest : public test::TrapTest {};

TEST_F(RoomTriggerTest, ASignalTrapTellsEveryEnabledTriggerableOnEachUpdateItPersists) {
    const Ref<TriggerLog> listening = engine::SceneObject::Create("Door")->AddComponent<TriggerLog>();
    const Ref<TriggerLog> disabled = engine::SceneObject::Create("Gate")->AddComponent<TriggerLog>();
    // Stays disabled through both rounds and is checked once at the end, so a single call in
    // either would fail the test.
    disabled->SetEnabled(false);
    const Ref<SORoomEndcapTrigger> open = New<SORoomEndcapTrigger>();
    open->SetName("OpenDoor");
    const Ref<TrapEffectRoomTrigger> signal = New<TrapEffectRoomTrigger>();
    signal->SetTrigger(open);
    const Ref<test::ScriptedTrigger> trigger = New<test::ScriptedTrigger>();
    trigger->On = true;
    for (const bool persists : {true, false}) {
        SCOPED_TRACE(persists);
        listening->Heard.clear();
        const auto object = engine::SceneObject::Create("Signal");
        object->SetActive(false);
        const Ref<Trap> trap = object->AddComponent<Trap>();
        trap->SetTemplates(trigger, signal);
        trap->SetPersistsAfterTrigger(persists);
        object->SetActive(true);
        trap->Initialize();
        Room(RoomStates::Active);
        // Three updates with the trigger held on reach the listener three times if the trap
        // persists; otherwise the first signal ends the trap, leaving 1.
        Step(3);
        EXPECT_EQ(listening->Heard.size(), persists ? 3u : 1u);
        EXPECT_THAT(listening->Heard, testing::Each(std::string("OpenDoor")));
        EXPECT_EQ(static_cast<bool>(object), persists) << "a trap that does not persist goes with its signal";
        Destroy(object);
        Step();
    }
    EXPECT_TRUE(disabled->Heard.empty());
}

} // namespace

QUOR_REGISTER(TriggerLog) {}
