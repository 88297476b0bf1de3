/*
 * Registers the hit assets for reflection and decides which text a hit shows. The rule set walks
 * its rules in order and stops at the first match, so a narrow rule must stand before a broad one
 * that covers the same hits. Matching only reads the hit: its result bits, properties, hostility,
 * health change and giver.
 */
#include "combat/units/hits/so_hit.h"

#include <cmath>

#include "act/graph/act_tree.h"
#include "combat/player/world_ui/hit_text.h"
#include "combat/processes/so_hit_effect.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "fx/colors/rim_color.h"
#include "game/game_util.h"

QUOR_REGISTER(HitTextInfo) {
    QUOR_FIELDS(m_HitText, m_UseUncappedDamageDelta);
}
QUOR_REGISTER(SOHitType) {
    QUOR_FIELDS(m_InterruptPriority);
}
QUOR_REGISTER(SOHitProperty) {}
QUOR_REGISTER(SOHitTypeSet) {}
QUOR_REGISTER(SOHitProperties) {}
QUOR_REGISTER(SOHit) {
    QUOR_FIELDS(m_HitType, m_Properties, m_Effects, m_HitTree, m_ShaderFX);
}
QUOR_REGISTER(HitRule) {
    QUOR_FIELDS(m_HitResults, m_HitProperties, m_IsHostile, m_HitShouldBeFromPlayer, m_HideOnNoDamage, m_HitTextInfo);
}
QUOR_REGISTER(SOHitRuleSet) {
    QUOR_FIELDS(m_Rules);
}

bool SOHit::IsHostile() const {
    for (const Ref<SOHitEffect>& effect : m_Effects) {
        if (effect && effect->IsHostile()) return true;
    }
    return false;
}

const HitTextInfo* SOHitRuleSet::FindHitText(const HitInstance& hit, bool ignoreDeath) const {
    int results = hit.Results();
    // DeathBlow is bit 5, so a hit with Hit and DeathBlow goes from 2 + 32 = 34 to 2. A hit with
    // DeathBlow alone goes to 0, which no rule matches.
    if (ignoreDeath) results &= ~HitResultBit(HitResult::DeathBlow);
    for (const HitRule& rule : m_Rules) {
        if (!Matches(rule, hit, results)) continue;
        if (!rule.m_HitTextInfo.m_HitText) {
            std::string properties;
            for (const Ref<SOHitProperty>& property : hit.Info()->Properties().Get()) {
                if (property) properties += property->Name() + ", ";
            }
            Core::DebugUtil::DevException(Format("[SOHitRuleSet] no hit text setup for {0} hit result of {1} {2}",
                                                 hit.Taker()->GetUnitName(), HitInstance::ResultsToString(results),
                                                 properties));
        }
        // Points into `m_Rules`, so it holds only while the rule set lives and its rules stay in
        // place.
        return &rule.m_HitTextInfo;
    }
    return nullptr;
}

bool SOHitRuleSet::Matches(const HitRule& rule, const HitInstance& hit, int results) {
    // One shared bit is enough here, whereas the properties below must all be present. A rule
    // without result bits matches nothing.
    if ((rule.m_HitResults & results) == 0) return false;
    if (!hit.Info()->Properties().ContainsAll(rule.m_HitProperties)) return false;
    if (rule.m_IsHostile != hit.Info()->IsHostile()) return false;
    if (rule.m_HideOnNoDamage && std::abs(hit.ResultDeltaHealth()) < 1e-5f) return false;
    // A hit without a giver fails a rule that wants the player; the null test has to come before
    // the dereference.
    if (rule.m_HitShouldBeFromPlayer && !(hit.Giver() && GameUtil::IsMainPlayer(*hit.Giver()))) return false;
    return true;
}
