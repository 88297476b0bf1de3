/*
 * Shares one presentation per tree among the owners of a status. The tree's "Start" node plays
 * when an owner joins an empty set, and its "Stop" node when the last one leaves. `Play` replaces
 * the running sequence, and `Update` advances it and drops it once it ends. An entry stays in the
 * map without owners, so a later start reuses its runtime tree.
 */
#include "combat/units/presentation/status_tree_behaviour.h"

#include "act/graph/act_tree.h"
#include "act/runtime/act_tree_rt.h"
#include "combat/act/unit_params.h"
#include "combat/units/combat_unit.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

QUOR_REGISTER(StatusTreeBehaviour) {}

namespace {

Ref<UnitParams> ParamsOf(const Ref<CombatUnit>& unit, const Ref<engine::SceneObject>& object) {
    return New<UnitParams>(object, unit, unit ? unit->GetTarget() : nullptr);
}

} // namespace

void StatusTreeBehaviour::Start(CombatUnit& unit, const Object& owner, const Ref<ActTree>& tree) {
    unit.GetOrAddSharedComponent<StatusTreeBehaviour>()->StartStatus(owner, tree);
}

void StatusTreeBehaviour::Stop(CombatUnit& unit, const Object& owner, const Ref<ActTree>& tree) {
    // Looks the component up without adding one: a unit that never had a status has nothing to
    // stop.
    if (const Ref<StatusTreeBehaviour> status = unit.GetSharedComponent<StatusTreeBehaviour>()) {
        status->StopStatus(owner, tree);
    }
}

void StatusTreeBehaviour::StartStatus(const Object& owner, const Ref<ActTree>& tree) {
    if (!tree) return;
    auto [found, added] = m_Players.try_emplace(tree);
    StatusPlayer& player = found.value();
    if (added) player.Tree = New<ActTreeRT>(tree, ParamsOf(m_Unit, GetSceneObject()));
    // Must be asked before the insert below. Owner A finds the set empty and plays "Start", and B
    // merely joins; when A leaves, B keeps the look alive. An owner that starts twice counts once,
    // so its first stop removes it.
    if (player.Owners.empty()) Play(player, "Start");
    player.Owners.insert(owner.InstanceId());
}

void StatusTreeBehaviour::StopStatus(const Object& owner, const Ref<ActTree>& tree) {
    auto found = m_Players.find(tree);
    // An owner that is not in the set ends here; past this point it could find the set empty and
    // play "Stop" a second time.
    if (found == m_Players.end() || !found.value().Owners.contains(owner.InstanceId())) return;
    StatusPlayer& player = found.value();
    player.Owners.erase(owner.InstanceId());
    if (player.Owners.empty()) Play(player, "Stop");
}

void StatusTreeBehaviour::Play(StatusPlayer& player, std::string_view node) {
    // The field is already null while the old sequence is being stopped.
    if (const Ref<ActSequencer> playing = std::exchange(player.Sequencer, nullptr)) playing->StopAndDispose();
    // This can yield null, and then nothing plays for the tree until the next `Play`.
    player.Sequencer =
        ActSequencer::TryCreateAndSequenceWithNodeName(player.Tree, ParamsOf(m_Unit, GetSceneObject()), this, node, 1);
    if (player.Sequencer) player.Sequencer->Play();
}

bool StatusTreeBehaviour::IsPlaying(const Ref<ActTree>& tree) const {
    const StatusPlayer* player = FindValue(m_Players, tree);
    return player && player->Sequencer && player->Sequencer->IsPlaying();
}

void StatusTreeBehaviour::Update() {
    const float deltaTime = engine::Time::DeltaTime();
    for (auto it = m_Players.begin(); it != m_Players.end(); ++it) {
        StatusPlayer& player = it.value();
        // False means that the sequence is over. Only the sequencer goes: the owners stay, since a
        // status can outlast its start sequence.
        if (player.Sequencer && !player.Sequencer->Update(deltaTime)) {
            std::exchange(player.Sequencer, nullptr)->StopAndDispose();
        }
    }
}
