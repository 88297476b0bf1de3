#pragma once

#include "engine/reflect/enum.h"
#include "engine/scene/asset.h"

class HitInstance;

/// One piece of the work of a hit on the unit that takes it. Effects are shared assets and keep nothing of a hit; a
/// caller that needs to change one for a single hit asks the hit for a private copy.
class SOHitEffect : public engine::DataAsset {
    QUOR_TYPE(SOHitEffect);

public:
    enum class HitEffectType { None = 1, Damage = 2, Process = 4, CCProcess = 8 };

    virtual bool IsHostile() const = 0;
    virtual void Apply(HitInstance& hit) = 0;
    /// Lower runs earlier; see `HitEffectPriority`.
    virtual int Priority() const { return 0; }

    HitEffectType EffectType() const { return m_EffectType; }
    /// The flags share a bit with this effect's.
    bool HasEffectType(int types) const { return (types & static_cast<int>(m_EffectType)) != 0; }

protected:
    HitEffectType m_EffectType = HitEffectType::None;
};
QUOR_FLAG_OPERATORS(SOHitEffect::HitEffectType);
