/*
 * Decides whether a dying unit's health orb is shot, and lets ShootAtTrack do the shooting. The
 * tests run from the parameters and the unit through the battle to the health director, and any of
 * them can refuse the start. The director is asked last because its answer changes the running
 * sum.
 */
#include "combat/processes/health_orb_track.h"

#include "combat/act/unit_params.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "core/services/director.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "run/account_battle.h"
#include "run/battle_result.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_data.h"

QUOR_REGISTER(HealthOrbTrack) {}

bool HealthOrbTrack::TryStart(const Ref<ActParams>& params) {
    const Ref<UnitParams> unitParams = Cast<UnitParams>(params);
    if (unitParams && unitParams->GetUnit() && !unitParams->GetTarget()) return false;
    if (!m_Unit) return false;
    const Ref<AppliedStats> stats = m_Unit->Stats();
    const int weight = engine::Random::Range(stats->GetInt(CoreUnitStat::HealthOrbWeightMin),
                                             stats->GetInt(CoreUnitStat::HealthOrbWeightMax));
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    if (!battle || !battle->ContextIsValid()) return false;
    const Ref<ChapterDirector> chapter = Director::Get<ChapterDirector>();
    // Without chapter data the weight counts unscaled; a weight of 10 at a scale of 1.5 becomes
    // 15.
    const float scale = chapter && chapter->GetChapterData() ? chapter->GetChapterData()->HealthOrbScale() : 1;
    const int value = engine::ToInt(scale * static_cast<float>(weight));
    if (!Director::GetOrCreate<HealthDirector>()->CanSpawnHealthOrb(value)) return false;
    // A start that fails now spends the threshold without an orb.
    if (!ShootAtTrack::TryStart(params)) return false;
    // Counted only once the shot has started, so refused or failed starts leave the battle's count
    // alone.
    battle->AddHealingOrbCount();
    return true;
}
