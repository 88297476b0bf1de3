#pragma once

#include "combat/units/hits/so_hit.h"
#include "combat/units/unit_hooks.h"
#include "data/values/so_value.h"
#include "engine/base/containers.h"
#include "engine/scene/behaviour.h"

/// Turns the hits that come from in front of a blocking unit into `Blocked`, and those with an ignore-block property
/// into `BlockBreak`. Whoever asks the unit to block holds a handle; the block has no meter to spend.
class BlockMeterBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(BlockMeterBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override { m_Unit = &unit; }

    void SetBlock(int handle) { m_Block.insert(handle); }
    void RemoveBlock(int handle) { m_Block.erase(handle); }
    bool IsBlocking() const { return !m_Block.empty(); }
    bool CanBlock() const { return true; }
    bool UseMeter() const { return false; }
    float GetMeterPercent() const { return 1; }

    /// Adds the block's result to the hit, if any.
    void OnAppyHit(HitInstance& hit);

private:
    SOFloat m_BlockArcDegrees{360};
    SOHitProperties m_IgnoreBlock;
    OrderedSet<int> m_Block;
    Ref<CombatUnit> m_Unit;
};
