#include "combat/projectiles/projectile_shape.h"

#include "combat/projectiles/projectile2.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"

QUOR_REGISTER(ProjectileShape) {
    type.Abstract();
}
QUOR_REGISTER(TrailShape) {}

void ProjectileShape::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    list.push_back(EXTENTS);
    list.push_back(IS_HORIZONTAL);
}

void TrailShape::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    ProjectileShape::AddEditorDefaultValues(list);
    list.push_back(PROJECTILE_ART);
    list.push_back(TRAIL_ART);
    list.push_back(DESPAWN_FX);
}

void TrailShape::SpawnArt(const SODefinableValues& values, Projectile2& projectile) {
    const Ref<engine::SceneObject> art = values.GetSceneObject(PROJECTILE_ART);
    if (!art || m_ArtInstance) return;
    m_ArtInstance = Instantiate(art, projectile.GetTransform());
    m_ArtInstance->GetTransform()->SetLocalPosition(Vector3{0});
    m_ArtInstance->GetTransform()->SetLocalRotation(engine::Euler(0, 0, 0));
}

void TrailShape::Play(const SODefinableValues& values, Projectile2& projectile) {
    if (m_ArtInstance) {
        for (const Ref<engine::MeshRenderer>& renderer :
             m_ArtInstance->GetComponentsInChildren<engine::MeshRenderer>(true))
            renderer->CastShadows = false;
    }
    if (const Ref<engine::SceneObject> trail = values.GetSceneObject(TRAIL_ART)) {
        const Vector2 extents = Extents(values);
        const Vector3 behind = engine::Axis::Back * (extents.y + extents.x / 2);
        m_TrailInstance =
            Core::FXManager::Spawn(trail, projectile.GetTransform(), behind, engine::Euler(0, 0, 0), false, this);
    }
}

void TrailShape::Stop(const SODefinableValues& values, Projectile2& projectile, bool kill) {
    if (m_TrailInstance) m_TrailInstance->Stop(kill);
    if (const Ref<engine::SceneObject> despawn = values.GetSceneObject(DESPAWN_FX)) {
        const Ref<engine::Transform>& at = projectile.GetTransform();
        Core::FXManager::Spawn(despawn, at->Position(), at->Rotation(), nullptr, true, this);
    }
}
