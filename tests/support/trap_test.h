#pragma once

#include <string>
#include <vector>

#include "combat/units/hits/so_hit.h"
#include "rooms/traps/trap.h"
#include "run/battle_message.h"
#include "support/combat_arena.h"

namespace test {

/// A trigger that reports what the test sets.
class ScriptedTrigger : public TrapTrigger {
    QUOR_TYPE(ScriptedTrigger);

public:
    bool TryTrigger(Ref<CombatUnit>& triggerer) override {
        ++Polls;
        triggerer = nullptr;
        return On;
    }
    bool On = false;
    int Polls = 0;
};

/// An effect that counts its calls; it finishes when `Finishes` is set.
class CountingEffect : public SOTrapEffect, public IUpdatable {
    QUOR_TYPE(CountingEffect);

public:
    void OnUpdate(double) override { ++Frames; }
    void OnInitialize() override { ++Initialized; }
    void OnTerminate() override { ++Terminated; }
    void OnStart() override { ++Starts; }
    bool OnUpdateEffect() override {
        ++Updates;
        return !Finishes;
    }
    void OnStop() override { ++Stops; }

    bool Finishes = false;
    int Initialized = 0, Terminated = 0, Starts = 0, Updates = 0, Stops = 0, Frames = 0;
};

/// Traps made in code in the combat arena, whose room state the test announces.
class TrapTest : public CombatArenaTest {
protected:
    static void Room(RoomStates state) {
        BattleMessage::Route(BattleMessage::Type::RoomStateChanged,
                             BattleMessage::RoomStateChangedData{.State = state, .Index = 1, .ID = "Room"});
    }
    /// An active trap of these templates at the position, not yet initialised.
    static Ref<Trap> MakeTrap(const Ref<TrapTrigger>& trigger, const Ref<SOTrapEffect>& effect, Vector3 position = {},
                              Quaternion rotation = {});
    /// A dormant trap template of these, as content holds one.
    static Ref<Trap> MakeTemplate(const Ref<TrapTrigger>& trigger, const Ref<SOTrapEffect>& effect,
                                  float lifeTime = -1);
    /// Every live trap in the scene.
    static std::vector<Ref<Trap>> LiveTraps();
    /// The copies the trap made of its templates.
    template <class T>
    static Ref<T> EffectOf(const Ref<Trap>& trap) {
        return Cast<T>(trap->Effect());
    }
    /// A hit that does 10 damage, written down in `ArenaHealthEffect::Applied`.
    static Ref<SOHit> Damage() { return CombatArena::MakeHit("Sting", {CombatArena::MakeEffect("Sting", -10)}); }
    static size_t Hits() { return ArenaHealthEffect::Applied.size(); }
};

} // namespace test
