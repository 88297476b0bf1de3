#pragma once

#include <string>

#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/stats/stat_value.h"

class BaseDirectionLambda;
class BaseLocator;
class BasePositionLambda;
class BaseUnitLambda;
class SOMoveCollision;
class SOTrapDeploymentShape;
class Trap;
namespace Core {
class FXInstance;
}
namespace engine {
class ParticleSystem;
}

/// Summons units of team B near the unit when it starts, each on a free spot inside the room.
class SpawnUnitBaseTrack : public UnitTrack<> {
    QUOR_TYPE(SpawnUnitBaseTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    virtual void GetLocation(Vector3& position, Vector3& forward) = 0;
    virtual void OnSpawn(CombatUnit& spawned) {}
    std::string NodeName() const;

    StatValue::Unit::String m_UnitToSpawn;
    Ref<SOMoveCollision> m_SearchCollision;
    float m_MaxSearchDistance = 1;
    StatValue::Unit::Int m_SpawnCount{3};
    int32_t m_RandomLocationRadius = 1;

private:
    void SpawnOne(const std::string& unitID, Vector3 position, Vector3 forward);
};

/// Spawns at a locator of the unit.
class SpawnUnitTrack : public SpawnUnitBaseTrack {
    QUOR_TYPE(SpawnUnitTrack);

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void GetLocation(Vector3& position, Vector3& forward) override;

    Ref<BaseLocator> m_Locator;
};

/// Spawns at an offset from a position of the graph, and may turn what it spawns.
class SpawnUnitAtTrack : public SpawnUnitBaseTrack {
    QUOR_TYPE(SpawnUnitAtTrack);

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void GetLocation(Vector3& position, Vector3& forward) override;
    void OnSpawn(CombatUnit& spawned) override;

    Ref<BasePositionLambda> m_Origin;
    Ref<BaseDirectionLambda> m_OffsetDirection;
    StatValue::Unit::Float m_OffsetDistance{1};
    Ref<BaseDirectionLambda> m_OverrideSpawnFacing;
};

/// Lays traps in the pattern of a deployment shape while its node plays, until the shape has placed them all.
class DeployTrapTrack : public UnitTrack<> {
    QUOR_TYPE(DeployTrapTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    Color _EditorGetColor() const override { return {0.8f, 0.3f, 0.1f, 1}; }
    const Ref<SOTrapDeploymentShape>& ShapeInstance() const { return m_ShapeInstance; }

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    bool OnUpdate(float time) override;

    Ref<Trap> m_TrapPrefab;
    Ref<BaseUnitLambda> m_UnitLambda;
    Ref<BaseLocator> m_Locator;
    Ref<SOTrapDeploymentShape> m_Shape;
    Ref<SOTrapDeploymentShape> m_ShapeInstance;
};

/// Drops a trap each time the unit has moved two trail radii from the last one, while that one lasts, and shows a
/// trail behind the unit.
class DeployTrailTrapTrack : public UnitTrack<> {
    QUOR_TYPE(DeployTrailTrapTrack);

public:
    Color _EditorGetColor() const override { return {0.8f, 0.3f, 0.1f, 1}; }
    float TrailRadius() const { return m_TrailRadius; }
    const Ref<Trap>& LastTrap() const { return m_LastTrapTransform; }
    void ResetLifeTime();

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    bool OnUpdate(float time) override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }
    void InitializeTrailTrap();

    Ref<Trap> m_TrapPrefab;
    Ref<engine::SceneObject> m_FXTrail;
    Ref<Core::FXInstance> m_Instance;
    Ref<Trap> m_LastTrapTransform;
    float m_TrailRadius = 1;
    Ref<engine::ParticleSystem> m_Emitter;
    float m_OriginalLifeTime = 0;
};
