#include "combat/projectiles/projectile_shape.h"

#include "combat/projectiles/projectile2.h"
#include "core/logging/debug_util.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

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
    if (values.GetSceneObject(TRAIL_ART)) {
        // TODO(fx/effects): an attached trail effect, back by r + L/2 from the centre, owned by the shape.
        Core::DebugUtil::LogOnce("[TrailShape] No trail is drawn until the effect pool exists");
    }
}

void TrailShape::Stop(const SODefinableValues& values, Projectile2& projectile, bool kill) {
    if (values.GetSceneObject(DESPAWN_FX)) {
        // TODO(fx/effects): stop the trail with kill, and spawn "Despawn FX" where the projectile ends.
        Core::DebugUtil::LogOnce("[TrailShape] No despawn effect is shown until the effect pool exists");
    }
}
