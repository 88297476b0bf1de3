/*
 * Runs the NPCs of a room, from the request to the NPC service to the reopened exit. A successful
 * request stores the NPC and locks the gate; a walk into the figure, or a delay for the figureless
 * kind, then queues the NPC's menu. The menu hands its outcome to OnRewardCollected, which records
 * it in the run and asks an NpcMenuGate to remove the lock once the menu is gone. A path that
 * finds it can open no menu must remove the lock itself, or the exit would stay shut.
 */
#include "rooms/spawners/room_item_npc.h"

#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/services/director.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/game_util.h"
#include "rooms/skins/room_item_skin.h"
#include "rooms/traps/outter_trigger.h"
#include "run/account_battle.h"
#include "run/chapter_director.h"
#include "run/npc/npc.h"
#include "run/npc/npc_behaviour.h"
#include "run/npc/npc_data.h"
#include "run/npc/npc_manager.h"
#include "run/npc/npc_menu.h"
#include "ui/menus/menu_manager.h"
#include "ui/menus/menu_message.h"

QUOR_REGISTER(Rooms::RoomItemNPCBase) {
    type.Abstract();
    QUOR_FIELDS(m_NpcEncounterID, m_OutterTriggerMultiplier, m_RequestNpcOnRoomEnd);
}

QUOR_REGISTER(Rooms::RoomItemNpc) {}

QUOR_REGISTER(Rooms::RoomItemNpcInstant) {
    QUOR_FIELDS(m_NpcEncounterID, m_MenuOpenDelay);
}

namespace Rooms {

namespace {

// Does nothing without a chapter director, as does its counterpart below, so an item can be set up
// and released outside a run.
void AddGateLock(const Ref<IGateLock>& lock) {
    if (const auto director = Director::Get<ChapterDirector>()) director->AddGateLock(lock);
}

void RemoveGateLock(const Ref<IGateLock>& lock) {
    if (const auto director = Director::Get<ChapterDirector>()) director->RemoveGateLock(lock);
}

// Books the outcome under the NPC's encounter group. The NPC must not be null, so callers test it
// first; without a battle the outcome is dropped.
void RecordOutcome(const Ref<NpcReward>& reward, const Ref<Npc>& npc) {
    if (const auto battle = Director::Get<AccountBattle>())
        battle->OnNpcOutcome(reward, npc->EncounterData()->EncounterGroupID());
}

// Also false when there is no main player or the player has no health component, so a missing
// player does not count as dead.
bool MainPlayerIsDead() {
    Ref<CombatUnit> player;
    return GameUtil::TryGetMainPlayer(player) && player->GetHealth() && player->GetHealth()->IsDead();
}

} // namespace

/// Opens an NPC item's exit once the NPC's outcome is in and its menu is gone. The lucky wheel hands back its outcome
/// and then offers the grand wheel in the same menu: the exit stays shut until the player closes it, or the run walks
/// on under the menu. The gate listens to the menus in its own name, so that its item need not.
class NpcMenuGate : public Object {
public:
    explicit NpcMenuGate(Delegate<void()> release) : m_Release(std::move(release)) {}

    /// Releases at once, unless the NPC's menu is still on screen: then when it closes, once.
    void ReleaseWhenMenuCloses(const Ref<Npc>& npc) {
        // Stored before the test, since both the test and the later closing message read the menu
        // type from it.
        m_Npc = npc;
        if (!MenuStaysOpen()) return m_Release();
        // A second outcome from the same open menu finds the gate already waiting and adds no
        // second listener, so the exit is released once.
        if (std::exchange(m_Waiting, true)) return;
        MenuMessage::RegisterAction(MenuMessage::Type::Closed, Bind(this, &NpcMenuGate::OnMenuClosed));
    }

    /// Forgets a release still waited for; the item is going.
    void Cancel() {
        // The flag is true just while the listener is registered; swapping it here makes a
        // repeated call harmless.
        if (std::exchange(m_Waiting, false))
            MenuMessage::DeregisterAction(MenuMessage::Type::Closed, Bind(this, &NpcMenuGate::OnMenuClosed));
    }

private:
    bool MenuStaysOpen() const {
        // Without an NPC, a menu type or a menu manager there is nothing to wait for, and the
        // answer is no: the exit then opens at once. A menu that is still closing counts as open,
        // because its closing message is yet to come.
        const engine::Type* menuType = m_Npc ? m_Npc->GetMenuType() : nullptr;
        return menuType && MenuManager::Exists() && MenuManager::Instance()->IsMenuOpenOrClosing(*menuType);
    }

    void OnMenuClosed(const GameMenu& menu) {
        const engine::Type* menuType = m_Npc ? m_Npc->GetMenuType() : nullptr;
        // News of other menus arrives here too, so the type is compared; a menu derived from the
        // NPC's menu type also counts.
        if (!menuType || !menu.GetType().IsA(*menuType) || !m_Waiting) return;
        // Stops listening before the release, so that whatever the release sets off finds the gate
        // idle.
        Cancel();
        m_Release();
    }

    Delegate<void()> m_Release;
    Ref<Npc> m_Npc;
    bool m_Waiting = false;
};

// This and OnRoomComplete split on the same flag, so the NPC is requested either before the room
// or at its end, not at both.
void RoomItemNPCBase::OnRoomPre() {
    if (!m_RequestNpcOnRoomEnd) NPCSetup();
}

void RoomItemNPCBase::OnRoomComplete() {
    if (m_RequestNpcOnRoomEnd) NPCSetup();
}

void RoomItemNPCBase::NPCSetup() {
    Ref<Npc> npc;
    // On failure m_Npc stays as it was and no lock is added, so a room whose request finds no NPC
    // is not held by this item.
    if (!Director::GetOrCreate<NpcManager>()->TryRequestNpc(m_NpcEncounterID, npc) || !npc) return;
    // Stored before the hook below, which reads it to find the skin and set up the figure.
    m_Npc = npc;
    AddGateLock(this);
    OnNPCSetup();
}

void RoomItemNPCBase::Trigger() {
    if (!m_Npc) return;
    const engine::Type* menuType = m_Npc->GetMenuType();
    if (!menuType) {
        engine::Log::Error(Format("Can't find Npc MenuType: {0}", m_Npc->DataID()));
        // No menu will hand an outcome back: let the room go on.
        ReleaseGate();
        return;
    }
    const auto menus = MenuManager::Instance();
    // With the debug option set no menu is queued: the menu object only draws a random reward,
    // which goes straight into OnRewardCollected within this call.
    if (QuorDebugOptions::SkipNPCSequence.IsSet()) {
        Ref<GameMenu> menu;
        if (menus->TryGetMenu(*menuType, menu)) {
            if (const auto npcMenu = Cast<NpcMenu>(menu)) OnRewardCollected(npcMenu->GetRandomNPCReward(m_Npc));
        }
    } else {
        menus->EnqueueMenu(*menuType, MenuManager::QueuePriority::Medium,
                           New<NpcMenuData>(m_Npc, Bind(this, &RoomItemNPCBase::OnRewardCollected),
                                            Bind(this, &RoomItemNPCBase::OnNpcAction)));
    }
    OnTriggered();
}

void RoomItemNPCBase::OnRewardCollected(const Ref<NpcReward>& reward) {
    // The outcome is recorded before the gate is asked, because the gate may open the exit within
    // that very call. The gate object is made at the first outcome and kept for later ones.
    if (m_Npc) RecordOutcome(reward, m_Npc);
    OnNPCOutcome();
    if (!m_MenuGate) m_MenuGate = New<NpcMenuGate>(Bind(this, &RoomItemNPCBase::ReleaseGate));
    m_MenuGate->ReleaseWhenMenuCloses(m_Npc);
}

void RoomItemNPCBase::OnDestroy() {
    // A gate still waiting would otherwise call ReleaseGate on an item that is being destroyed.
    if (m_MenuGate) m_MenuGate->Cancel();
    RoomItem::OnDestroy();
}

void RoomItemNPCBase::OnNpcAction(const std::string& action) {
    if (const auto battle = Director::Get<AccountBattle>()) battle->OnNpcAction(action);
}

void RoomItemNPCBase::ReleaseGate() {
    RemoveGateLock(this);
}

void RoomItemNpc::Awake() {
    RoomItemNPCBase::Awake();
    m_Collider = GetComponentInChildren<engine::Collider>();
    if (!m_Collider) {
        engine::Log::Error("RoomItemNpc does not have a Collider attached!");
        return;
    }
    m_Collider->SetIsTrigger(true);
    // Off until OnRoomComplete, so walking into the figure during the room opens nothing.
    m_Collider->SetEnabled(false);
    m_Collider->TriggerEntered += Bind(this, &RoomItemNpc::OnColliderEntered);
}

void RoomItemNpc::OnNPCSetup() {
    // Without a current skin, a look for this NPC or a prefab in it, neither figure nor reach box
    // is made. The NPC and its lock remain, and the item's own collider can still open the menu.
    const NpcSkin* skin = CurrentSkin() ? CurrentSkin()->GetNpcSkin(m_Npc->DataID()) : nullptr;
    if (!skin || !skin->Prefab()) {
        engine::Log::Error("NPC skin is null for ID " + m_Npc->DataID());
        return;
    }
    AttachArt(skin->Prefab(), false);
    if (m_Art) m_NpcBehaviour = m_Art->GetComponentInChildren<NpcBehaviour>();
    if (m_NpcBehaviour) m_NpcBehaviour->Setup(m_Npc);
    // The reach box: its first entry by the living hero tells the NPC service that she came near.
    OutterTriggerData reach;
    reach.SourceCollider = m_Collider;
    reach.SizeMultiplier = m_OutterTriggerMultiplier;
    reach.TargetParent = GetTransform()->Parent();
    reach.OnTriggerAction = Bind(this, &RoomItemNpc::OnOutterTriggerAction);
    reach.DisableOnTrigger = true;
    reach.NpcId = m_NpcEncounterID;
    reach.IsValidCollider = Bind(this, &RoomItemNpc::IsReachVisitor);
    m_Reach = OutterTriggerCreator::CreateTrigger(reach, m_Npc->DataID());
}

bool RoomItemNpc::IsOwnBox(const Ref<engine::Collider>& other) const {
    // The reach box is tested for null because it is unset until CreateTrigger has returned, while
    // the visitor test is handed over before that.
    return other && (other == m_Collider || (m_Reach && Ref<engine::Collider>(m_Reach->Collider()) == other));
}

bool RoomItemNpc::IsReachVisitor(const Ref<engine::Collider>& other) const {
    return !IsOwnBox(other) && NpcManager::IsValidCollider(other);
}

void RoomItemNpc::OnOutterTriggerAction(const std::string& npcId) {
    Director::GetOrCreate<NpcManager>()->AddNearNpcByPlayer(npcId);
}

void RoomItemNpc::OnRoomComplete() {
    // The base class's version is not called, so the late request is repeated here. It has to come
    // first: all that follows needs the NPC, and the figure if there is one.
    if (m_RequestNpcOnRoomEnd) NPCSetup();
    if (!m_Npc) return;
    if (QuorDebugOptions::SkipNPCSequence.IsSet()) {
        // Stands in for the hero's walk into the figure; the collider is then shut so that she
        // cannot trigger it again.
        FinishTriggering();
        if (m_Collider) {
            m_Collider->SetEnabled(false);
            m_Collider->SetIsTrigger(false);
        }
    } else if (m_Collider) {
        m_Collider->SetEnabled(true);
    }
    if (const auto npcs = Director::Get<NpcManager>()) npcs->AddNpcSpawn(m_Npc->DataID());
    if (m_NpcBehaviour) m_NpcBehaviour->SetActiveState();
}

void RoomItemNpc::OnColliderEntered(const Ref<engine::Collider>& other) {
    if (!other) {
        engine::Log::Error("[RoomItemNpc] Somehow collided with a Destroyed Object?");
        return;
    }
    // The hero's colliders may enter together: the first switches the collider off, which the others' news of the
    // same frame does not know yet.
    if (IsOwnBox(other) || !m_Collider->Enabled()) return;
    // Searches upward, so a collider on a child object still leads to its unit. A visitor turned
    // away here or below leaves the collider on, and the living hero can still trigger it later.
    const auto unit = other->GetComponentInParent<CombatUnit>();
    if (!unit) {
        engine::Log::Warning(Format("[RoomItemNpc] Triggered by Object that isn't a CombatUnit: {0}", other->Name()));
        return;
    }
    if (!GameUtil::IsMainPlayer(*unit)) {
        engine::Log::Warning(Format("[RoomItemNpc] Triggered by CombatUnit that isn't the player: {0}", other->Name()));
        return;
    }
    if (unit->GetHealth() && unit->GetHealth()->IsDead()) {
        engine::Log::Warning(Format("[RoomItemNpc] Triggered by dead player: {0}", other->Name()));
        return;
    }
    engine::Log::Info(Format("[RoomItemNpc] {0} triggered by {1}", GetSceneObject()->Name(), other->Name()));
    m_Collider->SetEnabled(false);
    FinishTriggering();
}

void RoomItemNpc::FinishTriggering() {
    // Must precede Trigger: with the debug option the outcome can arrive inside that call and set
    // the inactive state, which a later collect state would overwrite.
    if (m_NpcBehaviour) m_NpcBehaviour->SetCollectState();
    Trigger();
}

void RoomItemNpc::OnNPCOutcome() {
    if (m_NpcBehaviour) m_NpcBehaviour->SetInactiveState();
}

void RoomItemNpcInstant::OnRoomPre() {
    Ref<Npc> npc;
    // This kind has no late request: an NPC not granted here means no lock, and no menu when the
    // room completes.
    if (!Director::GetOrCreate<NpcManager>()->TryRequestNpc(m_NpcEncounterID, npc) || !npc) return;
    m_Npc = npc;
    AddGateLock(this);
}

void RoomItemNpcInstant::OnRoomComplete() {
    if (m_Npc) StartRoutine(OpenMenuDelay());
}

Routine RoomItemNpcInstant::OpenMenuDelay() {
    co_await engine::WaitRealSeconds(m_MenuOpenDelay);
    // Tested after the wait, since the hero may die during it. No menu will follow for a dead
    // hero, so the lock goes here.
    if (MainPlayerIsDead()) {
        ReleaseGate();
        co_return;
    }
    const engine::Type* menuType = m_Npc->GetMenuType();
    if (!menuType) {
        engine::Log::Error(Format("Can't find Npc MenuType: {0}", m_Npc->DataID()));
        ReleaseGate();
        co_return;
    }
    MenuManager::Instance()->EnqueueMenu(*menuType, MenuManager::QueuePriority::Medium,
                                         New<NpcMenuData>(m_Npc, Bind(this, &RoomItemNpcInstant::OnRewardCollected)));
}

void RoomItemNpcInstant::OnRewardCollected(const Ref<NpcReward>& reward) {
    // The exit first, then the outcome.
    if (!m_MenuGate) m_MenuGate = New<NpcMenuGate>(Bind(this, &RoomItemNpcInstant::ReleaseGate));
    // If the menu is still on screen this only starts the wait, and the outcome is recorded before
    // the exit opens. If it is already gone, the exit opens first.
    m_MenuGate->ReleaseWhenMenuCloses(m_Npc);
    if (m_Npc) RecordOutcome(reward, m_Npc);
}

void RoomItemNpcInstant::OnDestroy() {
    // Drops the wait for the menu, whose closing would otherwise call back into the destroyed
    // item.
    if (m_MenuGate) m_MenuGate->Cancel();
    RoomItem::OnDestroy();
}

void RoomItemNpcInstant::ReleaseGate() {
    RemoveGateLock(this);
}

} // namespace Rooms
