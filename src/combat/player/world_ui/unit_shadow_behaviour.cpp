/*
 * Builds, at unit setup, a second copy of the unit's model that renders nothing but shadows, and
 * stops the model from casting its own. Bones are matched by name into two parallel lists there,
 * so that each `LateUpdate` need only copy local poses across before it turns the copy towards the
 * light.
 */
#include "combat/player/world_ui/unit_shadow_behaviour.h"

#include <algorithm>

#include "combat/units/combat_unit.h"
#include "combat/units/presentation/unit_model_behaviour.h"
#include "core/services/director.h"
#include "engine/gfx/light.h"
#include "engine/gfx/quality_settings.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "run/chapter_director.h"

QUOR_REGISTER(UnitShadowBehaviour) {}

void UnitShadowBehaviour::OnInitializeUnit(CombatUnit& unit) {
    const Ref<engine::RenderPipelineSettings>& pipeline = engine::QualitySettings::Pipeline();
    if (!pipeline || !pipeline->SupportsMainLightShadows) return Destroy(this);
    m_Unit = &unit;
    const Ref<UnitModelBehaviour> model = unit.Model();
    if (!model) return;

    // Copied before the model's renderers stop casting, so that the copy keeps the casting flags
    // they had.
    const Ref<engine::SceneObject> copy = Instantiate(model->GetSceneObject(), unit.GetTransform());
    copy->SetName("ShadowModel");
    copy->GetTransform()->SetLocalPosition(Vector3(0));
    copy->GetTransform()->SetLocalRotation(Quaternion());
    for (const Ref<engine::Renderer>& renderer : copy->GetComponentsInChildren<engine::Renderer>(true)) {
        renderer->ShadowsOnly = true;
    }
    for (const Ref<engine::Renderer>& renderer : model->GetComponentsInChildren<engine::Renderer>(true)) {
        renderer->CastShadows = false;
    }
    m_ShadowModel = copy->GetComponent<UnitModelBehaviour>();
    // Strips the copy's own object, though not its children, down to its transform and model, so
    // that its other components do not act twice.
    for (const Ref<engine::Component>& component : copy->GetComponents<engine::Component>()) {
        if (component != m_ShadowModel && !Is<engine::Transform>(component)) engine::DestroyImmediate(component);
    }
    if (!m_ShadowModel) return;
    for (const auto& [name, bone] : m_ShadowModel->Bones()) {
        Ref<engine::Transform> source;
        // A bone without a namesake goes into neither list, which keeps the indices paired.
        if (!model->TryGetBone(name, source)) continue;
        m_ShadowBones.push_back(bone);
        m_SourceBones.push_back(source);
    }
}

void UnitShadowBehaviour::LateUpdate() {
    if (!m_ShadowModel) return;
    const size_t pairs = std::min(m_SourceBones.size(), m_ShadowBones.size());
    for (size_t i = 0; i < pairs; ++i) {
        const Ref<engine::Transform>& source = m_SourceBones[i];
        const Ref<engine::Transform>& shadow = m_ShadowBones[i];
        if (!source || !shadow) continue;
        shadow->SetLocalPosition(source->LocalPosition());
        shadow->SetLocalRotation(source->LocalRotation());
        shadow->SetLocalScale(source->LocalScale());
    }
    const Ref<ChapterDirector> director = Director::Get<ChapterDirector>();
    const Ref<engine::Light> light = director ? director->ShadowLight() : nullptr;
    if (!light) return;
    const Ref<engine::Transform> root = m_ShadowModel->GetTransform();
    // Starts from the parent's rotation again, since the turn below multiplies onto the current
    // one and would otherwise pile up. A light shining straight down gives no turn.
    root->SetLocalRotation(Quaternion());
    root->SetRotation(engine::FromToRotation(engine::Axis::Up, -light->GetTransform()->Forward()) * root->Rotation());
}
