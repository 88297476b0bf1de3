#pragma once

#include <string>
#include <string_view>

#include "combat/stats/stat_value.h"
#include "engine/base/math.h"
#include "engine/scene/asset.h"

class BaseLocator;
class BaseUnitLambda;
class CombatUnit;
class Trap;
class UnitParams;

/// The most traps or units that one count from the stats may ask for.
inline constexpr int MAX_DEPLOY_COUNT = 64;
/// The count, capped at `MAX_DEPLOY_COUNT` with a warning that names who asked.
int CapDeployCount(int count, std::string_view owner);

/// Places copies of a trap template around a point for a unit: all at once, or one every `m_Delay` seconds. The
/// deploy track makes a copy of the shape for each run.
class SOTrapDeploymentShape : public engine::DataAsset {
    QUOR_TYPE(SOTrapDeploymentShape);

public:
    virtual void RunDeployment(const Ref<Trap>& trapPrefab, const UnitParams& param,
                               const Ref<BaseUnitLambda>& unitLambda, const Ref<BaseLocator>& locator);
    /// Places the traps due now; once per track update.
    virtual void Update();
    bool FinishedDeployment() const { return m_FinishedDeployment; }
    int ToSpawn() const { return m_ToSpawn; }

    void SetCount(int count, float delay) {
        m_Count.SetDefaultValue(count);
        m_Delay.SetDefaultValue(delay);
    }

protected:
    virtual void DeploySingleTrap() {}
    /// A copy of the template at the ground point, facing `m_TargetDir`, laid by the unit.
    void PlaceTrap(Vector2 groundPoint);
    Vector2 Center() const { return {m_TargetPos.x, m_TargetPos.z}; }
    /// With a count below 1, as many traps as the gap fits in the span; the gap that shares the span among them.
    float SpreadOver(float span, float gap);
    Ref<AppliedStats> UnitStats() const;
    /// The shape and its unit, for warnings.
    std::string Owner() const;

    StatValue::Unit::Int m_Count{1};
    StatValue::Unit::Float m_Delay{-1};
    int m_Spawned = 0;
    int m_ToSpawn = 0;
    float m_DelayTimer = 0;
    Ref<CombatUnit> m_Unit;
    Vector3 m_TargetPos{};
    Vector3 m_TargetDir = engine::Axis::Forward;
    Ref<Trap> m_TrapPrefab;
    bool m_FinishedDeployment = false;
};

/// On an arc about the point, from world +z turning towards world -x; a count below 1 fills the arc at the gap.
class TrapArcDeployment : public SOTrapDeploymentShape {
    QUOR_TYPE(TrapArcDeployment);

public:
    void RunDeployment(const Ref<Trap>& trapPrefab, const UnitParams& param, const Ref<BaseUnitLambda>& unitLambda,
                       const Ref<BaseLocator>& locator) override;
    void SetArc(float spawnGap, float radius, float arcAngle) {
        m_SpawnGap = spawnGap;
        m_Radius.SetDefaultValue(radius);
        m_ArcAngle.SetDefaultValue(arcAngle);
    }

protected:
    void DeploySingleTrap() override;

    float m_SpawnGap = 5;
    StatValue::Unit::Float m_Radius{3};
    StatValue::Unit::Float m_ArcAngle{360};
    float m_ActualSpawnGap = 0;
};

/// Scattered near the point, on free ground.
class TrapCircleDeployment : public SOTrapDeploymentShape {
    QUOR_TYPE(TrapCircleDeployment);

protected:
    void DeploySingleTrap() override;

    StatValue::Unit::Float m_PlacementRandomnessRadius{1};
};

/// Along the direction from the point; a count below 1 fills the range at the gap.
class TrapLineDeployment : public SOTrapDeploymentShape {
    QUOR_TYPE(TrapLineDeployment);

public:
    void RunDeployment(const Ref<Trap>& trapPrefab, const UnitParams& param, const Ref<BaseUnitLambda>& unitLambda,
                       const Ref<BaseLocator>& locator) override;
    void SetLine(float spawnGap, float range) {
        m_SpawnGap = spawnGap;
        m_Range.SetDefaultValue(range);
    }

protected:
    void DeploySingleTrap() override;

    float m_SpawnGap = 1;
    StatValue::Unit::Float m_Range{3};
    float m_ActualSpawnGap = 0;
};

/// At random spots of the room.
class TrapRoomDeployment : public SOTrapDeploymentShape {
    QUOR_TYPE(TrapRoomDeployment);

protected:
    void DeploySingleTrap() override;
};
