#pragma once

#include "act/runtime/act_sequencer.h"
#include "combat/units/unit_hooks.h"
#include "engine/base/containers.h"
#include "engine/scene/behaviour.h"

class ActTree;
class ActTreeRT;

/// Plays the look of a status (burning, frozen, shielded) on a unit. Owners share one presentation: it starts with
/// the first owner and stops with the last.
class StatusTreeBehaviour : public engine::Behaviour, public IInitializeUnit, public IActSequenceOwner {
    QUOR_TYPE(StatusTreeBehaviour);

public:
    struct StatusPlayer {
        Ref<ActTreeRT> Tree;
        Ref<ActSequencer> Sequencer;
        /// By instance id.
        OrderedSet<int32_t> Owners;
    };

    static void Start(CombatUnit& unit, const Object& owner, const Ref<ActTree>& tree);
    static void Stop(CombatUnit& unit, const Object& owner, const Ref<ActTree>& tree);

    void OnInitializeUnit(CombatUnit& unit) override { m_Unit = &unit; }
    void StartStatus(const Object& owner, const Ref<ActTree>& tree);
    void StopStatus(const Object& owner, const Ref<ActTree>& tree);
    const std::string& OwnerName() const override { return Name(); }
    /// Whether a sequence of the tree plays now.
    bool IsPlaying(const Ref<ActTree>& tree) const;

private:
    void Update() override;
    void Play(StatusPlayer& player, std::string_view node);

    OrderedMap<Ref<ActTree>, StatusPlayer> m_Players;
    Ref<CombatUnit> m_Unit;
};
