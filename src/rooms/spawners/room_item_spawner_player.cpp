/*
 * Loads the hero once, places it at the spawner in each room set up, and replaces it on a revive.
 * Setup loads the unit and its gear; once setup and skinning are complete, SpawnMainPlayer either
 * moves the registered main player or spawns a new one from the loaded unit. A revive message only
 * sets a flag, which the next Update turns into a despawn and a fresh spawn at the same place. The
 * hold taken when the hero is placed is released when the room becomes active, and taken again at
 * teardown.
 */
#include "rooms/spawners/room_item_spawner_player.h"

#include <vector>

#include "combat/act/anim_tree_behaviour.h"
#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/player/world_ui/unit_world_ui_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/unit_data.h"
#include "combat/units/unit_hooks.h"
#include "content/bundles/content_abm.h"
#include "core/logging/debug_util.h"
#include "engine/base/random.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene.h"
#include "meta/gear/bundle_gear_handle.h"
#include "meta/gear/equip_gear_behaviour.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/bundle_unit_handle.h"

QUOR_REGISTER(Rooms::RoomItemSpawnerPlayer) {
    // The room builder makes the hero's spawner once for a run.
    type.Mark(engine::MadeByCode{});
}

namespace Rooms {
namespace {

constexpr float MAX_ENTRY_TURN_DEGREES = 20;
constexpr const char* BATTLE_SCENE = "Battle";
constexpr const char* REVIVE_NODE = "Revive";

/// The hero's unit row and starting stats for the run: the outfit's, with the gear, talents, perks and consumables of
/// the run's loadout on top.
bool TryGetHeroRow(Ref<Loadout>& loadout, Ref<ToonData>& row, Ref<AppliedStats>& stats) {
    // The loadout comes from the battle context when there is one, and is otherwise made here. The
    // caller also needs it afterwards, to load the gear.
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    if (battle && battle->Context()) {
        loadout = battle->Context()->GetLoadout();
    } else {
        // A room played outside a run has no context to have given the hero a weapon.
        loadout = Loadout::CreateForBattle();
        // Only a loadout without a weapon gets the default one, so a weapon that is already
        // equipped is kept.
        if (!loadout->Gear().contains(Loadout::WeaponID)) {
            Core::DebugUtil::LogOnce(
                "[RoomItemSpawnerPlayer] A room played outside a run: the hero takes the default weapon");
            loadout->EquipDefaultWeapon();
        }
    }
    stats = loadout->CreateGarbageItemInstancesAndApplyStats();
    row = loadout->GetToonData();
    if (!row) {
        Core::DebugUtil::LogOnce("[RoomItemSpawnerPlayer] No hero row is loaded: the rooms are played without a hero");
        return false;
    }
    return true;
}

} // namespace

void RoomItemSpawnerPlayer::OnEnable() {
    BattleMessage::RegisterAction(BattleMessage::Type::ReviveTriggered,
                                  Bind(this, &RoomItemSpawnerPlayer::OnTryRevive));
}

void RoomItemSpawnerPlayer::OnDisable() {
    // The binding has to name the same object and method as the one in OnEnable, as it stands for
    // that registration.
    BattleMessage::DeregisterAction(BattleMessage::Type::ReviveTriggered,
                                    Bind(this, &RoomItemSpawnerPlayer::OnTryRevive));
}

Routine RoomItemSpawnerPlayer::OnInternalSetup() {
    // A unit handle from an earlier setup is reused, so later rooms load nothing. If an earlier
    // setup stopped before loading, the handle is still empty and this one tries again.
    if (m_ActiveBundledUnit) co_return;
    if (!CombatUnitManager::Exists()) {
        Core::DebugUtil::LogOnce("[RoomItemSpawnerPlayer] No unit registry in the scene: no hero is spawned");
        co_return;
    }
    Ref<Loadout> loadout;
    Ref<ToonData> row;
    Ref<AppliedStats> stats;
    if (!TryGetHeroRow(loadout, row, stats)) co_return;
    m_ActiveBundledUnit = ContentABM::LoadUnitAsync(row, stats);
    // Both loads are started before the wait, so they can run side by side; setup ends only when
    // both are done, as spawning uses the unit and the gear together.
    m_GearContent = ContentABM::LoadGearAsync(loadout->Gear(), false);
    while (!m_ActiveBundledUnit->IsDone() || !m_GearContent->IsDone()) co_await engine::NextFrame{};
}

void RoomItemSpawnerPlayer::OnInternalSetupAndSkinningComplete() {
    SpawnMainPlayer(GetTransform()->Position(), GetTransform()->Rotation());
    const Ref<CombatUnit> hero = ActiveUnit();
    // Without a hero no hold is taken either.
    if (!hero) return;
    const auto transform = hero->GetTransform();
    const float turn = engine::Random::Range(-MAX_ENTRY_TURN_DEGREES, MAX_ENTRY_TURN_DEGREES);
    // The turn is multiplied on the left, so it is about the world's up axis. It lies within 20
    // degrees to either side of the spawner's rotation.
    transform->SetRotation(engine::AngleAxis(turn, engine::Axis::Up) * transform->Rotation());
    // A negative handle means that no hold is taken yet; the test avoids taking a second one.
    if (m_Handle < 0) TakeHold();
}

void RoomItemSpawnerPlayer::SpawnMainPlayer(Vector3 position, Quaternion rotation) {
    const Ref<CombatUnitManager> units = CombatUnitManager::Get();
    if (!units) return;
    // The registry is asked first, so a main player that already exists is moved, with its gear
    // left alone, and no second hero is made.
    m_ActiveUnit = units->GetMainPlayer();
    if (m_ActiveUnit) {
        m_ActiveUnit->GetTransform()->SetPositionAndRotation(position, rotation);
        return;
    }
    TrySpawnUnit(position, rotation, Team::TeamA);
    const Ref<CombatUnit> hero = ActiveUnit();
    if (!hero) return;
    if (const Ref<engine::Scene> battle = engine::Scene::Find(BATTLE_SCENE)) battle->Add(hero->GetSceneObject());
    // Reached only for a newly spawned hero, including one made by a revive, which needs the gear
    // hung on it again.
    if (m_GearContent) hero->GetOrAddSharedComponent<EquipGearBehaviour>()->EquipGearBundle(*m_GearContent, false);
}

void RoomItemSpawnerPlayer::OnTryRevive(const NullMessageData&) {
    m_ReviveNextUpdate = true;
}

void RoomItemSpawnerPlayer::Update() {
    if (!m_ReviveNextUpdate) return;
    // Cleared before the call, so that a revive asked for while Revive runs is kept for the next
    // update instead of being lost.
    m_ReviveNextUpdate = false;
    Revive();
}

void RoomItemSpawnerPlayer::Revive() {
    Vector3 position = GetTransform()->Position();
    Quaternion rotation = GetTransform()->Rotation();
    if (const Ref<CombatUnit> fallen = ActiveUnit()) {
        // The place is read before the despawn, so that the new hero stands where the old one
        // fell. Without a fallen hero, the spawner's own place is used and the revive still goes
        // on.
        position = fallen->GetTransform()->Position();
        rotation = fallen->GetTransform()->Rotation();
        if (const Ref<CombatUnitManager> units = CombatUnitManager::Get()) units->Despawn(fallen->GetID(), true);
    } else {
        Core::DebugUtil::Error(
            "RoomItemSpawnerPlayer.RespawnMainPlayer() We should not be reviving a destroyed player, "
            "have we started tearing down the room?");
    }
    // The flag covers the spawn, the hero's revive hooks and the routing of the message, and is
    // dropped after them.
    m_Reviving = true;
    SpawnMainPlayer(position, rotation);
    if (const Ref<CombatUnit> hero = ActiveUnit()) {
        if (const Ref<UnitWorldUIBehaviour>& worldUI = hero->GetWorldUI()) worldUI->ForceUpdateHealth();
        if (const auto& anim = hero->GetAnimController()) anim->PlayNode(REVIVE_NODE);
        std::vector<Ref<IOnRevive>> listeners;
        hero->GetSharedComponents(listeners);
        // The hero's own components are told first, and the Revived message is routed after they
        // have reacted.
        for (const Ref<IOnRevive>& listener : listeners) listener->OnRevive();
        BattleMessage::Route(BattleMessage::Type::Revived, hero);
    }
    m_Reviving = false;
}

void RoomItemSpawnerPlayer::OnRoomActive() {
    if (m_Handle >= 1) ReleaseHold();
}

void RoomItemSpawnerPlayer::OnRoomTeardown() {
    // This hold lasts until OnRoomActive releases it for the next room.
    if (m_Handle < 0) TakeHold();
}

} // namespace Rooms
