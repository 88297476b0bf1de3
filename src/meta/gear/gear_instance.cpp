/*
 * Resolves a held piece's IDs into its level, slot, rarity, abilities and stats by looking up
 * table rows on each call. The upgrade ID drives most of this: without a known upgrade row the
 * piece is at level 1, and the level picks the stats and abilities. Only the stats are cached,
 * keyed by level, so a read compares levels first and rebuilds both stat sets when they differ. A
 * kit has no level and takes its ID and rarity straight from its row.
 */
#include "meta/gear/gear_instance.h"

#include <charconv>

#include "combat/stats/applied_stats.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_upgrade_data.h"

QUOR_ENUM(GearFusionIngredientType, Gear, Kit);

QUOR_REGISTER(GearInstance) {
    QUOR_FIELD(m_DataID).Key("dataID");
    QUOR_FIELD(m_UpgradeDataID).Key("upgradeDataID");
    QUOR_FIELD(m_EquippedSlotDataID).Key("equippedSlotDataID");
    QUOR_FIELD(m_InstanceID).Key("instanceID");
}

GearInstance::GearInstance(std::string dataID, std::string upgradeDataID, std::string equippedSlotDataID,
                           int32_t instanceID)
    : m_DataID(std::move(dataID)),
      m_UpgradeDataID(std::move(upgradeDataID)),
      m_EquippedSlotDataID(std::move(equippedSlotDataID)),
      m_InstanceID(instanceID) {}

GearInstance::GearInstance(const ::GearData& gear, const GearUpgradeData* upgrade)
    : m_DataID(gear.ID()), m_UpgradeDataID(upgrade ? upgrade->ID() : std::string()) {}

Ref<GearInstance> GearInstance::CreateTemp(const ::GearData& gear) {
    return New<GearInstance>(gear, nullptr);
}

Ref<GearInstance> GearInstance::CreateTemp(const ::GearData& gear, const GearUpgradeData& upgrade) {
    return New<GearInstance>(gear, &upgrade);
}

// Splits at the last underscore, so a gear ID may hold underscores itself: Ring_Fire_12 gives the
// row Ring_Fire and 12. The number must fill the whole rest, so Ring_Fire_12a and Ring_Fire_ fail
// and leave 0. A minus sign is read too, so a temporary piece's Ring_Fire_-1 succeeds with -1.
bool GearInstance::TryGetInstanceIDFromBreadcrumbID(std::string_view breadcrumbID, int32_t& instanceID) {
    instanceID = 0;
    const size_t underscore = breadcrumbID.rfind('_');
    if (breadcrumbID.empty() || underscore == std::string_view::npos) return false;
    if (!GearDB::Contains(breadcrumbID.substr(0, underscore))) return false;
    const std::string_view digits = breadcrumbID.substr(underscore + 1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    instanceID = value;
    return true;
}

Ref<GearData> GearInstance::GearData() const {
    return GearDB::Get(m_DataID);
}

Ref<GearUpgradeData> GearInstance::UpgradeData() const {
    return m_UpgradeDataID.empty() ? nullptr : GearUpgradeDB::GetOrDefault(m_UpgradeDataID);
}

// An unknown upgrade ID counts as level 1, just like an empty one.
int GearInstance::Level() const {
    const Ref<GearUpgradeData> upgrade = UpgradeData();
    return upgrade ? upgrade->Level() : 1;
}

int GearInstance::MaxLevel() const {
    const Ref<GearRarityData> rarity = Rarity();
    return rarity ? rarity->MaxGearLevel() : 1;
}

// Tolerates an unknown gear ID, unlike GearData(), which needs the row to exist.
GearSlot GearInstance::Slot() const {
    const Ref<::GearData> gear = GearDB::GetOrDefault(m_DataID);
    return gear ? gear->Slot() : GearSlot::None;
}

Ref<GearSlotData> GearInstance::EquippedSlot() const {
    return m_EquippedSlotDataID.empty() ? nullptr : GearSlotDB::GetOrDefault(m_EquippedSlotDataID);
}

std::string GearInstance::BreadcrumbID() const {
    return Format("{0}_{1}", m_DataID, m_InstanceID);
}

Ref<GearRarityData> GearInstance::Rarity() const {
    const Ref<::GearData> gear = GearDB::GetOrDefault(m_DataID);
    return gear ? gear->Rarity() : nullptr;
}

void GearInstance::EquipToSlot(const GearSlotData* slot) {
    if (slot && slot->Slot() == Slot()) m_EquippedSlotDataID = slot->ID();
}

// The maximum is checked before the lookup. A piece whose rarity can't be found has a maximum of
// 1, so it never levels up.
bool GearInstance::IncrementLevel() {
    const Ref<::GearData> gear = GearDB::GetOrDefault(m_DataID);
    Ref<GearUpgradeData> next;
    if (!gear || IsMaxLevel() || !GearUpgradeDB::TryGetUpgradeData(*gear, Level() + 1, next)) return false;
    SetUpgradeDataID(next->ID());
    return true;
}

void GearInstance::SetUpgradeDataID(std::string upgradeDataID) {
    m_UpgradeDataID = std::move(upgradeDataID);
    // Levels start at 1, so 0 matches none and forces the next GetStats to rebuild.
    m_CachedLevel = 0;
}

Ref<ProgressionStatsInstance> GearInstance::StatsAt(int level) const {
    const Ref<::GearData> gear = GearDB::GetOrDefault(m_DataID);
    const Ref<ProgressionStatData> row = gear ? gear->Stats() : nullptr;
    if (!row) return nullptr;
    auto stats = New<ProgressionStatsInstance>(row, AppliedStatMod::ModSource::Gear);
    stats->SetLevel(level);
    return stats;
}

// The stats for the level above are made even at the maximum level; GetUpgradeStats is what
// withholds them there. The level is stored even when no stats were found, so a gear without a
// stat row isn't looked up again on each read.
void GearInstance::UpdateStats() const {
    const int level = Level();
    m_CachedStats = StatsAt(level);
    m_CachedUpgradedStats = StatsAt(level + 1);
    m_CachedLevel = level;
}

Ref<AppliedStats> GearInstance::GetStats() const {
    if (m_CachedLevel != Level()) UpdateStats();
    return m_CachedStats ? m_CachedStats->Stats() : nullptr;
}

Ref<AppliedStats> GearInstance::GetUpgradeStats() const {
    // Called only to refresh both cached stat sets; its result isn't needed.
    GetStats();
    return IsMaxLevel() || !m_CachedUpgradedStats ? nullptr : m_CachedUpgradedStats->Stats();
}

std::vector<Ref<BaseAbilityData>> GearInstance::GetAbilities() const {
    return GearData()->GetAbilities(Level());
}

std::vector<ItemAbility> GearInstance::GetItemAbilities() const {
    return GearData()->GetItemAbilities(Level());
}

std::string GearInstance::ToString() const {
    Ref<AccountGear> gear;
    const bool fuse = Director::TryGet(gear) && gear->IsFusionAvailable(*GearData());
    return Format("{0} Lvl: {1}\r\nEquipped: {2}\r\nFuse: {3}\r\nInstanceID: {4}", m_DataID, Level(), IsEquipped(),
                  fuse, m_InstanceID);
}

std::string GearKitInstance::ID() const {
    return m_GearData->ID();
}

Ref<GearRarityData> GearKitInstance::Rarity() const {
    return m_GearData->Rarity();
}
