#pragma once

#include <vector>

#include "combat/units/blocking/so_block.h"
#include "combat/units/hits/hit_text_info.h"
#include "core/util/assets/so_set.h"

class ActTree;
class HitInstance;
class SOHitEffect;
class SORimColorHit;

/// A kind of hit, with the priority that decides whether a taker that ignores hits or interruptions lets it through.
class SOHitType : public Core::SOCacheName {
    QUOR_TYPE(SOHitType);

public:
    const SOBlock& InterruptPriority() const { return m_InterruptPriority; }

private:
    SOBlock m_InterruptPriority;
};

/// A tag of hits.
class SOHitProperty : public Core::SOCacheName {
    QUOR_TYPE(SOHitProperty);
};

class SOHitTypeSet : public Core::SOSet<SOHitType> {
    QUOR_TYPE(SOHitTypeSet);
};

class SOHitProperties : public Core::SOSet<SOHitProperty> {
    QUOR_TYPE(SOHitProperties);
};

/// What a hit does: its type, its tags, its effects in order, a tree played on the taker and a flash.
class SOHit : public Core::SOCacheName {
    QUOR_TYPE(SOHit);

public:
    const Ref<SOHitType>& HitType() const { return m_HitType; }
    const SOHitProperties& Properties() const { return m_Properties; }
    const std::vector<Ref<SOHitEffect>>& Effects() const { return m_Effects; }
    const Ref<ActTree>& HitTree() const { return m_HitTree; }
    const Ref<SORimColorHit>& ShaderColorFX() const { return m_ShaderFX; }
    /// Any of its effects is; a hit without effects is not.
    bool IsHostile() const;

    /// Appends each effect of class `T`, in order.
    template <class T>
    void GetEffects(std::vector<Ref<T>>& effects) const {
        for (const Ref<SOHitEffect>& effect : m_Effects) {
            if (Ref<T> match = Cast<T>(effect)) effects.push_back(std::move(match));
        }
    }
    template <class T>
    bool TryGetEffect(Ref<T>& effect) const {
        for (const Ref<SOHitEffect>& candidate : m_Effects) {
            if ((effect = Cast<T>(candidate))) return true;
        }
        effect = nullptr;
        return false;
    }

    void SetEffects(std::vector<Ref<SOHitEffect>> effects) { m_Effects = std::move(effects); }
    void SetHitType(const Ref<SOHitType>& type) { m_HitType = type; }
    void SetShaderColorFX(const Ref<SORimColorHit>& flash) { m_ShaderFX = flash; }
    SOHitProperties& EditProperties() { return m_Properties; }

private:
    Ref<SOHitType> m_HitType;
    SOHitProperties m_Properties;
    std::vector<Ref<SOHitEffect>> m_Effects;
    Ref<ActTree> m_HitTree;
    Ref<SORimColorHit> m_ShaderFX;
};

/// When a hit text is shown: for which results and properties, hostile or not, and from whom.
struct HitRule {
    int HitResults() const { return m_HitResults; }
    const SOHitProperties& HitProperties() const { return m_HitProperties; }
    bool IsHostile() const { return m_IsHostile; }
    bool HitShouldBeFromPlayer() const { return m_HitShouldBeFromPlayer; }
    bool HideOnNoDamage() const { return m_HideOnNoDamage; }
    const HitTextInfo& GetHitTextInfo() const { return m_HitTextInfo; }

    /// Bits of `HitResult`.
    int m_HitResults = 0;
    SOHitProperties m_HitProperties;
    bool m_IsHostile = false;
    bool m_HitShouldBeFromPlayer = false;
    bool m_HideOnNoDamage = true;
    HitTextInfo m_HitTextInfo;
};

/// The rules that choose a hit's text, first match first.
class SOHitRuleSet : public engine::DataAsset {
    QUOR_TYPE(SOHitRuleSet);

public:
    /// The text of the first rule that the hit matches, or null; `ignoreDeath` matches a killing blow by its other
    /// results. The rule set keeps it: a hit past the cap of texts reads it and copies nothing of it.
    const HitTextInfo* FindHitText(const HitInstance& hit, bool ignoreDeath) const;
    const std::vector<HitRule>& Rules() const { return m_Rules; }

private:
    static bool Matches(const HitRule& rule, const HitInstance& hit, int results);

    std::vector<HitRule> m_Rules;
};
