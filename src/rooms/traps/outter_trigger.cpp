#include "rooms/traps/outter_trigger.h"

#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

Ref<OutterTriggerBehavior> OutterTriggerCreator::CreateTrigger(const OutterTriggerData& data,
                                                               const std::string& triggerName) {
    const auto object = engine::SceneObject::Create(Concat("OuterTriggerBehavior[", triggerName, "]"));
    const auto transform = object->GetTransform();
    if (data.SourceCollider) transform->SetPosition(data.SourceCollider->GetTransform()->Position());
    transform->SetParent(data.TargetParent, true);
    const auto source = Cast<engine::BoxCollider>(data.SourceCollider);
    if (!source) {
        Core::DebugUtil::DevException(Concat("Was not possible to get a box collider from collider ",
                                             data.SourceCollider ? data.SourceCollider->Name() : std::string()));
        return nullptr;
    }
    const auto box = object->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(source->Size() * data.SizeMultiplier);
    box->SetCenter(source->Center());
    const auto behaviour = object->AddComponent<OutterTriggerBehavior>();
    behaviour->Setup(data, box);
    return behaviour;
}

void OutterTriggerBehavior::Setup(const OutterTriggerData& data, const Ref<engine::BoxCollider>& currentTrigger) {
    m_OutterTriggerData = data;
    m_Collider = currentTrigger;
}

void OutterTriggerBehavior::OnTriggerEnter(const Ref<engine::Collider>& other) {
    const OutterTriggerData& data = m_OutterTriggerData;
    // Colliders that came in together are all told in one frame, after the first has switched the trigger off.
    if (data.DisableOnTrigger && m_Collider && !m_Collider->Enabled()) return;
    if (!data.IsValidCollider || !data.IsValidCollider(other)) return;
    if (data.DisableOnTrigger && m_Collider) m_Collider->SetEnabled(false);
    const Delegate<void(const std::string&)> action = data.OnTriggerAction;
    if (action) action(data.NpcId);
    // A bound function has no name of its own here, so the line names the kind of object it was bound to.
    const std::string actionName = action && action.Target() ? action.Target()->GetType().Name() : std::string();
    engine::Log::Info(Concat("[Outter Trigger ", Name(), "] Receives OnTriggerEnter from ", other ? other->Name() : "",
                             " and dispatch [", actionName, "]"));
}

QUOR_REGISTER(OutterTriggerBehavior) {
    // Made around the box of the object that asks for an enlarged trigger.
    type.Mark(engine::MadeByCode{});
    QUOR_FIELDS(m_Collider);
}
