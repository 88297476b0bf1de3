/*
 * Turns an NPC's presentation state into a trigger on its art. Setup binds the NPC and starts the
 * idle state, and the other state methods pick a trigger name and pass it to SetTrigger. Idle and
 * active look at the room again on each call, so they follow its current properties.
 */
#include "run/npc/npc_behaviour.h"

#include "act/hosts/act_tree_behaviour.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/anim/animator.h"
#include "engine/reflect/register.h"
#include "rooms/encounters/room_properties.h"
#include "run/chapter_director.h"
#include "run/npc/npc.h"

QUOR_REGISTER(NpcBehaviour) {
    QUOR_FIELDS(m_ActTree, m_Animator, m_EmptyRoomIdleTriggerName, m_EmptyRoomActiveTriggerName,
                m_NonEmptyRoomIdleTriggerName, m_NonEmptyRoomActiveTriggerName, m_CollectTriggerName,
                m_InactiveTriggerName);
}

void NpcBehaviour::Awake() {
    // References already set are kept; the children are searched just for missing ones.
    if (!m_ActTree) m_ActTree = GetComponentInChildren<ActTreeBehaviour>();
    if (!m_Animator) m_Animator = GetComponentInChildren<engine::Animator>();
}

void NpcBehaviour::Setup(const Ref<Npc>& npc) {
    Core::DebugUtil::ArgumentNullCheck(npc, "npc");
    if (!npc) return;
    m_Npc = npc;
    SetTrigger(IsRoomEmpty() ? m_EmptyRoomIdleTriggerName : m_NonEmptyRoomIdleTriggerName);
}

void NpcBehaviour::SetActiveState() {
    SetTrigger(IsRoomEmpty() ? m_EmptyRoomActiveTriggerName : m_NonEmptyRoomActiveTriggerName);
}

void NpcBehaviour::SetCollectState() {
    SetTrigger(m_CollectTriggerName);
}

void NpcBehaviour::SetInactiveState() {
    SetTrigger(m_InactiveTriggerName);
}

bool NpcBehaviour::IsRoomEmpty() {
    const auto director = Director::Get<ChapterDirector>();
    Ref<RoomProperties> properties;
    // Without a run or room properties the room counts as not empty, so the ordinary triggers
    // play.
    return director && director->TryGetRoomProperties(properties) && properties && !properties->HasMobs();
}

void NpcBehaviour::SetTrigger(const std::string& name) {
    // Clears the other states first, so a trigger still pending on the animator cannot fire after
    // the new one. An empty name therefore still clears them.
    ResetTriggers();
    if (name.empty()) return;
    if (m_ActTree) {
        m_ActTree->PlayNode(name);
    } else if (m_Animator) {
        m_Animator->SetTrigger(name);
    }
}

void NpcBehaviour::ResetTriggers() {
    if (!m_Animator) return;
    for (const std::string* trigger :
         {&m_EmptyRoomIdleTriggerName, &m_EmptyRoomActiveTriggerName, &m_NonEmptyRoomIdleTriggerName,
          &m_NonEmptyRoomActiveTriggerName, &m_CollectTriggerName, &m_InactiveTriggerName}) {
        if (!trigger->empty()) m_Animator->ResetTrigger(*trigger);
    }
}
