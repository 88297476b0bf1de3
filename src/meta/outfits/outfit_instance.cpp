/*
 * Joins an outfit's row, level item and rank into one instance and works out its stats from them.
 * The constructor does the stat work up front, once for the current level and once for the level
 * above, and lays the rank's values over both. The stat getters hand out copies, so a reader
 * cannot change the held stats through them. Equip and unlock questions are answered afresh on
 * each call through account objects found in Director, and come out false when those are absent.
 */
#include "meta/outfits/outfit_instance.h"

#include <functional>

#include "account/account_inventory.h"
#include "combat/abilities/ability_data.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "engine/reflect/register.h"
#include "meta/outfits/account_outfits.h"
#include "meta/outfits/outfit_data.h"
#include "meta/outfits/outfit_perk_data.h"
#include "meta/outfits/outfit_upgrade_data.h"

QUOR_REGISTER(OutfitInstance) {
    type.Abstract();
}

namespace {

/// A copy of `stats` with the rank's value slots laid over the outfit's stats, position by position.
Ref<AppliedStats> RankStats(const AppliedStats& stats, const OutfitStatData& row, const IOutfitRankSetData& rank) {
    // The input stays untouched, since the constructor keeps m_BaseStats beside the ranked
    // m_Stats.
    Ref<AppliedStats> ranked = stats.Copy();
    const Ref<OutfitRankStatData> overrides = rank.StatDataOverride();
    if (!overrides) return ranked;
    const std::vector<StatData::StatPair>& pairs = row.Stats();
    const std::vector<OutfitRankStatData::Value> values = overrides->Values();
    // The shorter list sets the end: with three stats and two values, the third stat keeps its
    // level value. A slot without a stat type is skipped but still uses up its value, so later
    // slots stay aligned.
    for (size_t slot = 0; slot < std::min(pairs.size(), values.size()); ++slot) {
        if (!pairs[slot].StatType) continue;
        ranked->ModifyStat(*pairs[slot].StatType, values[slot].second, values[slot].first.FloatValue(),
                           AppliedStatMod::ModSource::Outfit);
    }
    return ranked;
}

size_t HashOf(const Object* part) {
    return part ? std::hash<const Object*>{}(part) : 0;
}

} // namespace

OutfitInstance::OutfitInstance(const Ref<BaseOutfitData>& outfit, const Ref<IOutfitUpgradeData>& upgrade,
                               const Ref<IOutfitRankSetData>& rank)
    : m_Data(outfit), m_Upgrade(upgrade), m_Rank(rank) {
    const Ref<OutfitStatData> row = outfit->ProgressionStatData();
    // Without a stat row every stat member stays empty, which is why FinalStats() and
    // UpgradeStats() can return none.
    if (!row) return;
    // Two progressions over the same row, because each is set to a level of its own.
    m_ProgressionStats = New<ProgressionStatsInstance>(row, AppliedStatMod::ModSource::Outfit);
    m_UpgradeProgression = New<ProgressionStatsInstance>(row, AppliedStatMod::ModSource::Outfit);
    m_BaseStats = m_ProgressionStats->Stats();
    if (m_Upgrade) {
        m_ProgressionStats->SetLevel(Level());
        // The preview runs one level ahead: a level 4 item sets it to 5, and without an item the
        // outfit is at level 1, so it goes to 2.
        m_UpgradeProgression->SetLevel(Level() + 1);
    } else {
        m_UpgradeProgression->SetLevel(2);
    }
    m_Stats = m_BaseStats;
    m_UpgradeStats = m_UpgradeProgression->Stats();
    if (m_Rank) {
        m_Stats = RankStats(*m_BaseStats, *row, *m_Rank);
        m_UpgradeStats = RankStats(*m_UpgradeStats, *row, *m_Rank);
    }
}

int OutfitInstance::Level() const {
    return m_Upgrade ? m_Upgrade->Level() : 1;
}

int OutfitInstance::Rank() const {
    return m_Rank ? m_Rank->Level() : 1;
}

Ref<IOutfitUpgradeData> OutfitInstance::NextUpgrade() const {
    if (m_Upgrade) return m_Upgrade->NextUpgrade();
    return m_Data->FirstUpgrade();
}

Ref<AppliedStats> OutfitInstance::FinalStats() const {
    return m_Stats ? m_Stats->Copy() : nullptr;
}

Ref<AppliedStats> OutfitInstance::UpgradeStats() const {
    return m_UpgradeStats ? m_UpgradeStats->Copy() : nullptr;
}

std::vector<Ref<OutfitPerkSetData>> OutfitInstance::AllPerks() const {
    std::vector<Ref<OutfitPerkSetData>> perks;
    // Rank() says 1 even when there is no rank, so the cap keeps GetRank() within the ranks that
    // the outfit has.
    const int ranks = std::min(Rank(), m_Data->MaxRank());
    for (int rank = 1; rank <= ranks; ++rank) {
        for (const Ref<OutfitPerkSetData>& perk : m_Data->GetRank(rank)->Perks()) perks.push_back(perk);
    }
    return perks;
}

std::vector<Ref<OutfitPerkSetData>> OutfitInstance::AllUnlockedPerks() const {
    std::vector<Ref<OutfitPerkSetData>> unlocked;
    for (const Ref<OutfitPerkSetData>& perk : AllPerks()) {
        if (perk->IsUnlocked()) unlocked.push_back(perk);
    }
    return unlocked;
}

std::vector<Ref<AbilityData>> OutfitInstance::GetAbilities() const {
    if (const Ref<AbilityData> ability = m_Data->AbilityData()) return {ability};
    return {};
}

bool OutfitInstance::IsEquipped() const {
    const Ref<AccountOutfits> outfits = Director::Get<AccountOutfits>();
    const Ref<OutfitInstance> equipped = outfits ? outfits->Equipped() : nullptr;
    // Only the row is compared, so an instance of the worn outfit at another level or rank counts
    // as equipped too.
    return equipped && equipped->Data() == m_Data;
}

bool OutfitInstance::IsUnlocked() const {
    const Ref<AccountOutfits> outfits = Director::Get<AccountOutfits>();
    return outfits && outfits->IsOutfitUnlocked(m_Data->ID());
}

bool OutfitInstance::IsMaxLevel() const {
    return Level() >= AccountOutfits::GetMaxOutfitLevel(*m_Data);
}

bool OutfitInstance::Equals(const OutfitInstance& other) const {
    return GetType() == other.GetType() && m_Data == other.m_Data && m_Upgrade == other.m_Upgrade &&
           m_Rank == other.m_Rank;
}

size_t OutfitInstance::Hash() const {
    // Uses the same three parts as Equals(), so equal instances hash alike. The type is left out,
    // which can only cost a collision.
    return ((HashOf(m_Data.Get()) * 397) ^ HashOf(m_Upgrade.Get())) * 397 ^ HashOf(m_Rank.Get());
}
