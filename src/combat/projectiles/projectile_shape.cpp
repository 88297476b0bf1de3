#include "combat/projectiles/projectile_shape.h"

#include "combat/projectiles/projectile2.h"
#include "core/util/vector_util.h"
#include "engine/gfx/renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"

QUOR_REGISTER(ProjectileShape) {
    type.Abstract();
}
QUOR_REGISTER(TrailShape) {}
QUOR_REGISTER(ExpandingShape) {}
QUOR_REGISTER(BeamShape) {}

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
    // The art made at the first flight serves every later one: those read no value.
    if (m_ArtInstance) return;
    const Ref<engine::SceneObject> art = values.GetSceneObject(PROJECTILE_ART);
    if (!art) return;
    m_ArtInstance = Instantiate(art, projectile.GetTransform());
    m_ArtInstance->GetComponentsInChildren(true, m_ArtRenderers);
    // Nothing turns a shot's shadows on again, so the art is told once, as it is made, rather than at every flight,
    // which would visit each of its renderers while they are cold.
    for (const Ref<engine::MeshRenderer>& renderer : m_ArtRenderers) {
        if (renderer) renderer->CastShadows = false;
    }
    m_ArtInstance->GetTransform()->SetLocalPosition(Vector3{0});
    m_ArtInstance->GetTransform()->SetLocalRotation(engine::Euler(0, 0, 0));
}

void TrailShape::Play(const SODefinableValues& values, Projectile2& projectile) {
    ReadValues(values);
    const Ref<engine::SceneObject>& trail = m_TrailArt;
    if (!trail) return;
    const Vector3 behind = m_TrailOffset;
    const Quaternion none{1, 0, 0, 0};
    const Ref<engine::Transform>& at = projectile.GetTransform();
    const int32_t pool = Core::FXManager::Instance().InstanceId();
    // Under the pools' holder at the identity the world scale is the local one, to the bit.
    const Vector3 scale = ProjectileMotion::StandsAsLocal(*at) ? at->LocalScale() : at->WorldScale();
    if (KeptTrailIsFree(trail.InstanceId(), at, pool)) {
        Core::FXInstance& kept = *KeptTrail();
        const Ref<engine::Transform>& placed = kept.GetTransform();
        if (placed->LocalPosition() == m_TrailLocalPosition && placed->LocalRotation() == m_TrailLocalRotation &&
            scale == m_TrailPlacedScale) {
            // Placed again at the same offset from the same shot, it would stay where it hangs.
            kept.Restart(false, this);
        } else {
            // What the pool would do with it, placed as its spawn at an offset places it.
            const Quaternion rotation = at->Rotation();
            kept.Start(at->Position() + rotation * behind, rotation * none, at, false, this);
            NotePlacedTrail(scale);
        }
    } else {
        SpawnTrail(at, pool, scale);
    }
    const Core::FXInstance* played = KeptTrail();
    m_TrailUseID = played ? played->UseID() : 0;
}

void TrailShape::SpawnTrail(const Ref<engine::Transform>& at, int32_t pool, Vector3 scale) {
    const Ref<engine::SceneObject>& trail = m_TrailArt;
    m_TrailInstance = Core::FXManager::Spawn(trail, at, m_TrailOffset, Quaternion{1, 0, 0, 0}, false, this);
    m_KeptTrail.Forget();
    m_TrailTemplateID = trail.InstanceId();
    m_TrailPoolID = pool;
    m_TrailPlace = nullptr;
    if (const Core::FXInstance* spawned = m_TrailInstance.Get()) {
        m_TrailPlace = spawned->GetTransform().Get();
        NotePlacedTrail(scale);
    }
}

void TrailShape::NoteNext(engine::FetchAhead& ahead, bool stopping) const {
    ahead.Note(this);
    ahead.Note(&m_TrailInstance);
    // As last seen: one that has gone since is noted only by its reference.
    const Core::FXInstance* trail = m_KeptTrail.Seen();
    if (!trail) return;
    ahead.Note(trail);
    // A start asks whether the trail still hangs from the shot as it was left: its local pose and its parent. Only
    // the addresses are taken, which read nothing of the transform.
    if (const engine::Transform* placed = stopping ? nullptr : m_TrailPlace) {
        ahead.Note(placed->ChainFields());
        ahead.Note(&placed->Parent());
    }
    trail->NoteLines(ahead);
}

void TrailShape::NotePlacedTrail(Vector3 scale) {
    const Ref<engine::Transform>& placed = KeptTrail()->GetTransform();
    m_TrailLocalPosition = placed->LocalPosition();
    m_TrailLocalRotation = placed->LocalRotation();
    m_TrailPlacedScale = scale;
}

bool TrailShape::KeptTrailIsFree(int32_t trail, const Ref<engine::Transform>& at, int32_t pool) {
    // Its use is still the one that this shot gave it, it hangs where this shot left it, in the pool of today, and
    // it has played out; a trail that another spawn took, that the pool recalled or that still plays is not ours.
    if (m_TrailTemplateID != trail || m_TrailPoolID != pool) return false;
    Core::FXInstance* const kept = KeptTrail();
    return kept && kept->UseID() == m_TrailUseID && kept->IsValid() && kept->GetTransform()->Parent() == at &&
           kept->IsFreeToRestart();
}

void TrailShape::Stop(const SODefinableValues& values, Projectile2& projectile, bool kill) {
    if (Core::FXInstance* kept = KeptTrail()) kept->Stop(kill);
    ReadValues(values);
    if (m_DespawnFX) {
        const Ref<engine::Transform>& at = projectile.GetTransform();
        Core::FXManager::Spawn(m_DespawnFX, at->Position(), at->Rotation(), nullptr, true, this);
    }
}

void TrailShape::ReadValues(const SODefinableValues& values) {
    if (m_ValuesRead) return;
    m_ValuesRead = true;
    m_TrailArt = values.GetSceneObject(TRAIL_ART);
    m_DespawnFX = values.GetSceneObject(DESPAWN_FX);
    const Vector2 extents = Extents(values);
    m_TrailOffset = engine::Axis::Back * (extents.y + extents.x / 2);
}

void ExpandingShape::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    ProjectileShape::AddEditorDefaultValues(list);
    list.insert(list.end(), {CAP_ART, SCALING_ART, SCALE_FACTOR, MAX_SCALE});
}

void ExpandingShape::SpawnArt(const SODefinableValues& values, Projectile2& projectile) {
    const Quaternion none = engine::Euler(0, 0, 0);
    if (const Ref<engine::SceneObject> cap = values.GetSceneObject(CAP_ART)) {
        m_CapInstance1 = Core::FXManager::Spawn(cap, projectile.GetTransform(), Vector3{0}, none, false, this);
        m_CapInstance2 = Core::FXManager::Spawn(cap, projectile.GetTransform(), Vector3{0}, none, false, this);
    }
    if (const Ref<engine::SceneObject> scaling = values.GetSceneObject(SCALING_ART))
        m_ScalingInstance = Core::FXManager::Spawn(scaling, projectile.GetTransform(), Vector3{0}, none, false, this);
}

Vector2 ExpandingShape::Extents(const SODefinableValues& values) const {
    return ProjectileShape::Extents(values) * m_CurrentScaleFactor;
}

void ExpandingShape::Play(const SODefinableValues& values, Projectile2&) {
    m_CurrentScaleFactor = {1, 1};
    PlaceArt(values);
}

void ExpandingShape::UpdateShape(const SODefinableValues& values, Projectile2&) {
    const Vector2 grown = m_CurrentScaleFactor + values.GetVector2(SCALE_FACTOR) * engine::Time::DeltaTime();
    m_CurrentScaleFactor = glm::min(grown, values.GetVector2(MAX_SCALE));
    PlaceArt(values);
}

void ExpandingShape::PlaceArt(const SODefinableValues& values) {
    const Vector2 extents = Extents(values);
    if (m_CapInstance1) m_CapInstance1->GetTransform()->SetLocalPosition({extents.x / 2, 0, 0});
    if (m_CapInstance2) m_CapInstance2->GetTransform()->SetLocalPosition({-extents.x / 2, 0, 0});
    if (m_ScalingInstance && m_CapInstance1 && m_CapInstance2) {
        const float between = engine::Distance(m_CapInstance1->GetTransform()->LocalPosition(),
                                               m_CapInstance2->GetTransform()->LocalPosition());
        m_ScalingInstance->GetTransform()->SetLocalScale({between, 1, extents.y});
    }
}

void ExpandingShape::Stop(const SODefinableValues&, Projectile2&, bool kill) {
    for (const Ref<Core::FXInstance>& effect : {m_CapInstance1, m_CapInstance2, m_ScalingInstance}) {
        if (!effect) continue;
        effect->GetTransform()->SetParent(nullptr);
        effect->Stop(kill);
    }
}

void BeamShape::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    ProjectileShape::AddEditorDefaultValues(list);
    list.push_back(BEAM_FX);
}

void BeamShape::SpawnArt(const SODefinableValues& values, Projectile2& projectile) {
    if (const Ref<engine::SceneObject> beam = values.GetSceneObject(BEAM_FX)) {
        const Ref<engine::Transform>& at = projectile.GetTransform();
        m_BeamInstance = Core::FXManager::Spawn(beam, at->Position(), at->Rotation(), nullptr, false, this);
    }
}

Vector2 BeamShape::Extents(const SODefinableValues& values) const {
    return {m_TargetDistance, ProjectileShape::Extents(values).y};
}

void BeamShape::UpdateShape(const SODefinableValues& values, Projectile2& projectile) {
    if (m_TimeSlice-- >= 2) return;
    const float width = 2 * Extents(values).y;
    const Ref<engine::Transform>& transform = projectile.GetTransform();
    const Vector3 forward = transform->Forward();
    engine::RaycastHit hit;
    if (CollisionTrigger::RunCollisionChecks(hit, projectile.LayerMask(), forward, transform->Right(),
                                             transform->Position(), width, 100)) {
        m_TargetDistance = Core::Util::DistanceXZ(transform->Position(), hit.Collider->GetTransform()->Position());
        if (m_BeamInstance) {
            m_BeamInstance->GetTransform()->SetLocalScale({width, 1, m_TargetDistance});
            m_BeamInstance->GetTransform()->SetRotation(Core::Util::SafeLookRotation(forward));
        }
    }
    m_TimeSlice = 2;
}

void BeamShape::Stop(const SODefinableValues&, Projectile2&, bool kill) {
    if (!m_BeamInstance) return;
    m_BeamInstance->Stop(kill);
    m_BeamInstance = nullptr;
}
