/*
 * Runs a room's zone waves: `RoomActive` looks up the room's wave group, collects its press zones
 * and places the first wave, and `OnUpdate` ticks the timer of a timed wave and starts the next
 * one when it finishes. For each wave the spawner draws counts and press zones, reuses zone
 * objects made earlier in the room, makes the missing ones and sets them on press zones. The
 * selector, the wave dictionary and the current wave belong to one room and are dropped by
 * `ClearRoom`, while the spawner and the timer object outlast it.
 */
#include "rooms/zones/zone_wave_director.h"

#include <algorithm>

#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "core/logging/debug_util.h"
#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "rooms/current_room.h"
#include "rooms/encounters/encounter_director.h"
#include "rooms/encounters/room_properties.h"
#include "rooms/items/room_item_controller.h"
#include "rooms/puzzles/room_item_switch.h"
#include "rooms/room_controller.h"
#include "rooms/skins/room_item_skin.h"
#include "rooms/traps/trap_model.h"
#include "rooms/zones/zone_behaviour.h"
#include "rooms/zones/zone_data.h"
#include "rooms/zones/zone_settings.h"
#include "rooms/zones/zone_timers.h"
#include "run/battle_message.h"
#include "run/chapter_director.h"

QUOR_REGISTER(Rooms::ZoneWaveDirector) {}

namespace Rooms {

namespace {
void RouteZoneStart(std::vector<Ref<ZoneSettings>> kinds) {
    BattleMessage::Route(BattleMessage::Type::OnWaveZoneStart,
                         BattleMessage::StartZoneData{.ZoneSettingTypes = std::move(kinds)});
}
} // namespace

// The spawner.

void ZoneSpawner::Spawn(int waveNum, RoomItemSwitchZoneSelector& selector,
                        const std::vector<Ref<ZoneWaveData>>& waveItems) {
    // The order matters: the draw fills the wanted counts and rewards, recycling counts the zones
    // it reuses, making fills the gap between the two, and placing needs the final list of active
    // zones.
    DrawPositions(selector, waveItems);
    RecycleZones();
    MakeMissingZones(waveItems);
    PlaceZones(waveNum);
}

void ZoneSpawner::DrawPositions(RoomItemSwitchZoneSelector& selector, const std::vector<Ref<ZoneWaveData>>& waveItems) {
    m_TargetWaveTypeQuantity.clear();
    m_WaveTypeZoneRewardData.clear();
    m_WaveTypeSwitchPressZones.clear();
    for (const Ref<ZoneWaveData>& row : waveItems) {
        const Ref<ZoneRewardData> reward = row->ZoneReward();
        // A row without a reward or zone settings draws nothing and takes no press zone.
        if (!reward || !reward->ZoneSettings()) continue;
        int count = engine::Random::Range(row->MinZones(), row->MaxZones() + 1);
        // The insert runs just when the row asks for too much, and succeeds once per row ID, so a
        // looping group logs each such row one time until `Cleanup`.
        if (row->MaxZones() > m_RoomPressZoneCount && m_CutRows.insert(row->ID()).second)
            Core::DebugUtil::Error(
                Format("[ZoneSpawner] {0} MaxZones {1} is more than the {2} press zones of the room; it "
                       "places what fits",
                       row->ID(), row->MaxZones(), m_RoomPressZoneCount));
        count = std::min(count, m_RoomPressZoneCount);
        m_TargetWaveTypeQuantity[reward->ZoneSettings()] = count;
        m_WaveTypeZoneRewardData[reward->ZoneSettings()] = reward;
        for (int i = 0; i < count; ++i) {
            Ref<RoomItemSwitchPressZone> pressZone;
            // When the selector runs out, the list stays shorter than the wanted count, and
            // `PlaceZones` later switches off the zones left over.
            if (selector.TryGet(pressZone)) {
                m_WaveTypeSwitchPressZones.push_back(pressZone);
            } else if (!std::exchange(m_ShortOfPressZonesLogged, true)) {
                Core::DebugUtil::Warning("[ZoneSpawner] No available press zones was found; the wave places what fits");
            }
        }
    }
}

void ZoneSpawner::RecycleZones() {
    m_WaveTypeCounter.clear();
    for (const Ref<ZoneBehaviour>& zone : m_ZoneBehaviours) {
        const Ref<ZoneSettings>& kind = zone->ZoneSettings();
        const int used = m_WaveTypeCounter.contains(kind) ? m_WaveTypeCounter.at(kind) : 0;
        const int wanted = m_TargetWaveTypeQuantity.contains(kind) ? m_TargetWaveTypeQuantity.at(kind) : 0;
        // With 3 wanted and 5 zones of the kind in the room, the first 3 are set up again with
        // this wave's reward and switched on, and the other 2 are switched off but kept for a
        // later wave. A kind that the wave does not name wants 0, so its zones all go off.
        if (used < wanted) {
            m_WaveTypeCounter[kind] = used + 1;
            zone->SetUp(*m_WaveTypeZoneRewardData.at(kind));
            zone->GetSceneObject()->SetActive(true);
        } else {
            zone->GetSceneObject()->SetActive(false);
        }
    }
}

void ZoneSpawner::MakeMissingZones(const std::vector<Ref<ZoneWaveData>>&) {
    const Ref<SORoomItemSkin> skin = CurrentRoom::Skin();
    for (const auto& [kind, wanted] : m_TargetWaveTypeQuantity) {
        const int reused = m_WaveTypeCounter.contains(kind) ? m_WaveTypeCounter.at(kind) : 0;
        // Wanting 5 with 3 reused makes 2. New zones join the end of `m_ZoneBehaviours`, so later
        // waves can recycle them.
        for (int missing = std::max(wanted - reused, 0); missing > 0; --missing) {
            SORoomItemSkin::Template prefab;
            const std::string model = kind->Model() ? kind->Model()->Name() : std::string("none");
            if (!skin || !skin->TryGetTrapSkin(kind->Model(), prefab)) {
                Core::DebugUtil::DevException("[ZoneSpawner] Model " + model + " no prefab found");
                return;
            }
            const Ref<engine::SceneObject> instance = engine::Instantiate(prefab);
            const Ref<ZoneBehaviour> zone = instance->GetComponent<ZoneBehaviour>();
            if (!zone)
                throw engine::InvalidOperationException("[ZoneSpawner] Model " + model +
                                                        " does not have a ZoneBehaviour attached");
            zone->SetUp(*m_WaveTypeZoneRewardData.at(kind));
            m_ZoneBehaviours.push_back(zone);
        }
    }
}

void ZoneSpawner::PlaceZones(int waveNum) {
    size_t next = 0;
    for (const Ref<ZoneBehaviour>& zone : m_ZoneBehaviours) {
        // Press zones are handed out in list order, one per active zone, so `next` moves just when
        // a zone takes one.
        if (!zone->GetSceneObject()->ActiveInHierarchy()) continue;
        if (next >= m_WaveTypeSwitchPressZones.size()) {
            // A zone without a press zone of its own would sit nowhere: it waits for a later wave.
            zone->GetSceneObject()->SetActive(false);
            continue;
        }
        zone->Initialize(waveNum, m_WaveTypeSwitchPressZones[next++]);
    }
}

void ZoneSpawner::Cleanup() {
    for (const Ref<ZoneBehaviour>& zone : m_ZoneBehaviours)
        if (zone) engine::Destroy(zone->GetSceneObject());
    m_ZoneBehaviours.clear();
    m_WaveTypeSwitchPressZones.clear();
    m_TargetWaveTypeQuantity.clear();
    m_WaveTypeZoneRewardData.clear();
    m_WaveTypeCounter.clear();
    // Resets the once-per-room log guards, so the next room can report its own shortages.
    m_ShortOfPressZonesLogged = false;
    m_CutRows.clear();
}

// The director.

void ZoneWaveDirector::OnCreate() {
    BaseRoomDirector::OnCreate();
    Chrono::Register(this, 0);
}

void ZoneWaveDirector::OnDestroy() {
    Chrono::Deregister(this);
    BaseRoomDirector::OnDestroy();
}

void ZoneWaveDirector::Error(const std::string& text) const {
    Core::DebugUtil::Error(text);
}

void ZoneWaveDirector::ClearRoom() {
    m_ZoneWaveDictionary.clear();
    m_CurrentZoneWave = nullptr;
    m_RoomItemSwitchZoneSelector.reset();
}

void ZoneWaveDirector::RoomActive() {
    // Clearing first means that each early return below leaves no current wave, and `OnUpdate`
    // then does nothing.
    ClearRoom();
    const Ref<ChapterDirector> chapter = Director::Get<ChapterDirector>();
    if (!chapter) return Error("[ZoneWaveDirector] Failed to get ChapterDirector");
    const std::string roomID = chapter->CurrentRoom().RoomID();
    Ref<RoomProperties> properties;
    if (!chapter->TryGetRoomProperties(properties) || !properties)
        return Core::DebugUtil::DevException("[ZoneWaveDirector] " + roomID + " Failed to find RoomLayoutData");
    m_ZoneWaveGroupID = properties->ZoneWaveGroupID();
    if (m_ZoneWaveGroupID.empty()) {
        Core::DebugUtil::Log("[ZoneWaveDirector] ", roomID, " no ZoneWaveGroupData found in RoomLayoutData");
        // A room whose properties name no group may still have one under its room ID; failing
        // that, an empty start message goes out.
        if (!ZoneWaveGroupDB::TryGetByLegacyRoomID(roomID, m_ZoneWaveGroupID)) {
            Core::DebugUtil::Log("[ZoneWaveDirector] ", roomID, " no LegacyRoomID found in ZoneWaveGroupDB");
            return RouteZoneStart({});
        }
    }
    Ref<ZoneWaveCollection> group;
    if (!ZoneWaveDB::Exists() || !ZoneWaveDB::TryGetCollection(m_ZoneWaveGroupID, group))
        return Error("[ZoneWaveDirector] " + m_ZoneWaveGroupID + " Failed to find WaveGroupID in ZoneWaveData");
    m_NextWaveIndex = ZONE_WAVE_DEFAULT_INDEX;
    m_TotalWaveCounter = 0;
    m_ZoneWaveDictionary = group->GetWaves();
    if (m_ZoneWaveDictionary.empty()) return Error("[ZoneWaveDirector] " + roomID + " Does not have zone data");
    RouteZoneStart(group->GetAllZoneWaveTypes());
    std::vector<Ref<RoomItemSwitchPressZone>> pressZones;
    if (const auto controller = Director::Get<RoomController>(); controller && controller->RoomItems())
        controller->RoomItems()->GetItemsOfType(pressZones);
    // Set before the first spawn, which cuts each row's count down to this number.
    m_ZoneSpawner->SetRoomPressZoneCount(static_cast<int>(pressZones.size()));
    if (pressZones.empty()) {
        Error("[ZoneWaveDirector] " + roomID + " has zone waves but no press zones: no zones are placed");
        return;
    }
    // `GenerateNewZoneWave` dereferences the selector, so it must exist by then.
    m_RoomItemSwitchZoneSelector.emplace(std::move(pressZones));
    GenerateNewZoneWave();
}

void ZoneWaveDirector::OnUpdate(double) {
    if (!m_CurrentZoneWave) return;
    const auto encounter = Director::Get<EncounterDirector>();
    if (!encounter || !encounter->HasRoomBegun() || m_ZoneWaveDictionary.empty()) return;
    // An untimed wave stops here, as its timer always reads as finished and would bring a new wave
    // at each update.
    if (!m_CurrentZoneWave->IsTimedZone()) return;
    const auto units = CombatUnitManager::Get();
    const Ref<CombatUnit> hero = units ? units->GetMainPlayer() : nullptr;
    // The countdown stands still without a living hero, so no wave changes over a dead one.
    if (!hero || !hero->GetHealth() || hero->GetHealth()->IsDead()) return;
    m_ZoneTimer->Tick();
    if (m_ZoneTimer->Finished()) GenerateNewZoneWave();
}

void ZoneWaveDirector::GenerateNewZoneWave() {
    // Gives the last wave's press zones back before the draw, so the new wave can pick from them
    // again.
    m_RoomItemSwitchZoneSelector->ReturnAll();
    // With waves 1 to 3 the index runs 1, 2, 3, then 4 is missing and it starts again at 1. The
    // first missing index ends the cycle, so the keys must run without gaps from 1 for every wave
    // to be reached.
    if (!m_ZoneWaveDictionary.contains(m_NextWaveIndex)) m_NextWaveIndex = ZONE_WAVE_DEFAULT_INDEX;
    m_CurrentZoneWave = m_ZoneWaveDictionary.at(m_NextWaveIndex);
    // The spawner gets the running total, which starts at 0 in each room and does not wrap, while
    // the index picks the wave's data.
    m_ZoneSpawner->Spawn(m_TotalWaveCounter, *m_RoomItemSwitchZoneSelector, m_CurrentZoneWave->WaveItems());
    InitializeZoneTimer();
    ++m_NextWaveIndex;
    ++m_TotalWaveCounter;
}

void ZoneWaveDirector::InitializeZoneTimer() {
    // A timer of the wrong kind would place an untimed wave anew every frame, or never end a timed one.
    const bool timed = m_CurrentZoneWave->Duration() > 0;
    if (!m_ZoneTimer || timed != static_cast<bool>(Cast<RoomZoneTimer>(m_ZoneTimer))) {
        if (timed)
            m_ZoneTimer = New<RoomZoneTimer>();
        else
            m_ZoneTimer = New<NullZoneTimer>();
    }
    // `Setup` has to precede `Initialize`, which copies the duration into the running time and
    // announces the wave.
    if (const auto timed = Cast<RoomZoneTimer>(m_ZoneTimer)) timed->Setup(*m_CurrentZoneWave);
    m_ZoneTimer->Initialize();
}

void ZoneWaveDirector::RoomTeardown() {
    m_ZoneSpawner->Cleanup();
    ClearRoom();
}

} // namespace Rooms
