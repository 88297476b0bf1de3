/*
 * Links the zone tables to each other, gathers wave rows into waves and checks the authored
 * values. A wave row finds its reward row by ID, and the reward row finds its kind through the
 * settings loader; either step can come back with nothing, so callers test the result. A group's
 * waves and kinds are built from its rows on first request and then kept. Validation returns the
 * first problem as text, or an empty string when there is none, and the databases list the tables
 * their rows' checks read as dependencies.
 */
#include "rooms/zones/zone_data.h"

#include <algorithm>

#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/asset.h"
#include "rooms/encounters/room_data.h"
#include "rooms/zones/zone_settings.h"

QUOR_REGISTER(ZoneWaveGroupData) {
    QUOR_FIELDS(m_LegacyRoomID);
}
QUOR_REGISTER(ZoneWaveGroupDB) {}
QUOR_REGISTER(ZoneRewardData) {
    // A blank is allowed because ZoneSettings() treats an empty ID as having no kind.
    QUOR_FIELD(m_ZoneSettingsID).Mark(Data::Validate::String::AssetExists<engine::Asset>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_DurationPerPeriod);
}
QUOR_REGISTER(ZoneRewardDB) {}
QUOR_REGISTER(Services::ZoneSettingsLoader) {
    type.Mark(GameStateDirectorCreate{GameState::BattleOrSandbox});
}
QUOR_REGISTER(ZoneWaveData) {
    QUOR_FIELDS(m_WaveGroupID, m_WaveNum, m_ZoneRewardID, m_MinZones, m_MaxZones, m_Timed, m_Duration,
                m_DisableAnticTime);
}
QUOR_REGISTER(ZoneWaveCollection) {}
QUOR_REGISTER(ZoneWaveDB) {}
QUOR_REGISTER(ZoneWaveBonusMultiplierData) {
    QUOR_FIELDS(m_ZoneWaveMultiplierGroupID, m_Wave, m_Multiplier);
}
QUOR_REGISTER(ZoneWaveBonusMultiplierDB) {}

// Groups.

std::string ZoneWaveGroupData::OnDataValidate() {
    // A group need not belong to a hand-made room, so an empty ID passes.
    if (m_LegacyRoomID.empty() || RoomLegacyDB::Contains(m_LegacyRoomID)) return {};
    return Concat(ID(), " contains an invalid ", m_LegacyRoomID);
}

void ZoneWaveGroupDB::OnInitialize() {
    // Cleared first so that running this again leaves no old links. If two groups name the same
    // room, the one visited last wins.
    m_LegacyToWaveGroup.clear();
    for (const Ref<ZoneWaveGroupData>& row : GetValues())
        if (!row->LegacyRoomID().empty()) m_LegacyToWaveGroup[row->LegacyRoomID()] = row->ID();
}

bool ZoneWaveGroupDB::TryGetByLegacyRoomID(const std::string& roomID, std::string& groupID) {
    // Emptied up front, so a caller that gets false never sees an earlier group ID.
    groupID.clear();
    if (!Exists()) return false;
    const auto& map = Instance()->m_LegacyToWaveGroup;
    const auto found = map.find(roomID);
    if (found == map.end()) return false;
    groupID = found->second;
    return true;
}

void ZoneWaveGroupDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<RoomLegacyDB>());
}

// Rewards and wave rows.

std::string ZoneRewardData::OnDataValidate() {
    // ZoneBehaviour pays once its timer reaches this period, so 0 or less would pay on every
    // counted update. The default of -1 makes a row with no period fail here.
    if (m_DurationPerPeriod > 0) return {};
    return Concat("[RoomZoneRewardData] ", ID(), " Must have a DurationPerPeriod greater than 0");
}

Ref<ZoneSettings> ZoneRewardData::ZoneSettings() const {
    Ref<::ZoneSettings> settings;
    // Naming no kind is legitimate and stays silent; only a named kind that cannot be found is
    // logged.
    if (m_ZoneSettingsID.empty()) return settings;
    const auto loader = Director::Get<Services::ZoneSettingsLoader>();
    if (!loader || !loader->TryGet(m_ZoneSettingsID, settings))
        Core::DebugUtil::Error("[ZoneRewardData] ", ID(), " zone kind ", m_ZoneSettingsID, " is not loaded");
    return settings;
}

std::vector<std::string> Services::ZoneSettingsLoader::GetAssetNames() {
    std::vector<std::string> names;
    if (!ZoneRewardDB::Exists()) return names;
    // Adds one name per reward row, so a kind shared by several rows is listed more than once.
    for (const Ref<ZoneRewardData>& row : ZoneRewardDB::GetValues()) names.push_back(row->ZoneSettingsID());
    return names;
}

Ref<ZoneRewardData> ZoneWaveData::ZoneReward() const {
    Ref<ZoneRewardData> reward;
    if (ZoneRewardDB::Exists()) ZoneRewardDB::TryGet(m_ZoneRewardID, reward);
    return reward;
}

std::string ZoneWaveData::OnDataValidate() {
    const std::string head = Concat("[RoomZoneControlData] ", ID());
    if (!ZoneReward()) return Concat(head, " ZoneRewardID ", m_ZoneRewardID, " is not contained in ZoneRewardDB");
    // The minimum may be 0 but the maximum must be at least 1, so 0 to 1 passes and 0 to 0 does
    // not. Both default to -1, so a row that leaves them unset is reported.
    if (m_MinZones < 0) return Concat(head, " MinZones must be equal or greater than 0");
    if (m_MaxZones < 1) return Concat(head, " MaxZones must be greater than 0");
    if (m_MaxZones < m_MinZones) return Concat(head, " MaxZones must be greater or equal than MinZones");
    if (!ZoneWaveGroupDB::Contains(m_WaveGroupID))
        return Concat("[ZoneWaveDB] ", ID(), " the WaveGroupID does not exist in ZoneWaveGroupDB");
    // The group as a whole is reported once, at its first row.
    const Ref<ZoneWaveCollection> group = ZoneWaveDB::GetCollection(m_WaveGroupID);
    // A first row that fails its own checks has already returned, so the group's report appears
    // only once that row passes.
    if (group->List().front().Get() != this) return {};
    return group->ValidateWaves();
}

void ZoneWaveDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ZoneRewardDB>());
    dependencies.push_back(&TypeOf<ZoneWaveGroupDB>());
}

// Waves of a group.

ZoneWave::ZoneWave(float duration, float disableAnticTime)
    : m_Duration(std::max(duration, -1.0f)), m_DisableAnticTime(disableAnticTime) {}

const OrderedMap<int, Ref<ZoneWave>>& ZoneWaveCollection::GetWaves() const {
    // The flag is set before building, so later calls return the kept map and rows added
    // afterwards would not show up.
    if (std::exchange(m_WavesMade, true)) return m_Waves;
    for (const Ref<ZoneWaveData>& row : List()) {
        Ref<ZoneWave>& wave = m_Waves[row->WaveNum()];
        // The first row of a wave number fixes the wave's times: after a row with duration 30,
        // another row of that wave with 0 still leaves it at 30.
        if (!wave) wave = New<ZoneWave>(row->Duration(), row->DisableAnticTime());
        wave->AddItem(row);
    }
    return m_Waves;
}

const std::vector<Ref<ZoneSettings>>& ZoneWaveCollection::GetAllZoneWaveTypes() const {
    // The result is kept even if kinds were skipped, so the first call must come while the kinds
    // are loaded. They are listed once each, in order of first appearance.
    if (std::exchange(m_TypesMade, true)) return m_ZoneWaveTypes;
    for (const Ref<ZoneWaveData>& row : List()) {
        const Ref<ZoneRewardData> reward = row->ZoneReward();
        if (!reward || !reward->ZoneSettings()) continue;
        if (std::ranges::find(m_ZoneWaveTypes, reward->ZoneSettings()) == m_ZoneWaveTypes.end())
            m_ZoneWaveTypes.push_back(reward->ZoneSettings());
    }
    return m_ZoneWaveTypes;
}

std::string ZoneWaveCollection::ValidateWaves() const {
    const OrderedMap<int, Ref<ZoneWave>>& waves = GetWaves();
    const int count = static_cast<int>(waves.size());
    // The count is of distinct numbers, so a gap always shows: waves 1, 2 and 4 give a count of 3,
    // and 3 is missing.
    for (int number = 1; number <= count; ++number)
        if (!waves.contains(number))
            return Format("[ZoneWaveDB] {0} the WaveGroupID's WavNum is not properly enumerated 1-{1}", CollectionID(),
                          count);
    // The numbering check ensures that a group with rows has a wave 1. That wave decides for the
    // group: if it is untimed, the later waves' times are not examined.
    if (!waves.at(1)->IsTimedZone()) return {};
    for (int number = 1; number <= count; ++number) {
        const ZoneWave& wave = *waves.at(number);
        if (number >= 2 && wave.Duration() < 1)
            return Format(
                "[ZoneWaveDB] {0} wave 1 has a duration while wave {1} has no set duration\n"
                " [NOTE: Only first WaveGroupID in a Wave should have a Duration]",
                CollectionID(), number);
        if (wave.DisableAnticTime() < 1)
            return Format("[ZoneWaveDB] {0} wave {1} is timed, but it has no DisableAnticTime", CollectionID(), number);
    }
    return {};
}

// Bonus multipliers.

bool ZoneWaveBonusMultiplierDB::TryGetWaveMultiplier(const std::string& groupID, int wave, float& multiplier) {
    multiplier = 1;
    Ref<Collection> group;
    if (!Exists() || !TryGetCollection(groupID, group)) {
        Core::DebugUtil::Error("GroupID ", groupID, " was not found in ZoneWaveBonusMultiplierData");
        return false;
    }
    bool first = true;
    for (const Ref<ZoneWaveBonusMultiplierData>& row : group->List()) {
        // Rows must be in ascending wave order, since the search stops at the first one above the
        // wave. With rows at 5, 10 and 20, wave 12 takes the row at 10 and returns true, and wave
        // 3 takes the row at 5 because the first row skips the test. Wave 25 takes the row at 20
        // and returns false, so false alone does not mean failure.
        if (!std::exchange(first, false) && row->Wave() > wave) return true;
        multiplier = row->Multiplier();
    }
    return false;
}
