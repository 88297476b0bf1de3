/*
 * Prepares the fights of a room and passes its phases on to the wave controller. Setup is a
 * coroutine: it builds an encounter controller, from the room's layout when there is a mob set and
 * from the legacy tables otherwise, starts loading the mobs that this one names, waits for the
 * loader, and then assigns mobs to spawners and gives the wave controller its timing. Which mobs
 * appear is settled when the encounter controller is constructed, because loading needs their IDs;
 * the spawners change only when it is applied. A failed setup still completes, with no waves.
 */
#include "rooms/encounters/encounter_director.h"

#include "combat/enemies/mob_data.h"
#include "combat/units/loading/unit_loader.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/pools/collection_pool.h"
#include "core/tasks/task_manager.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "rooms/current_room.h"
#include "rooms/encounters/applied_encounter.h"
#include "rooms/encounters/encounter_data.h"
#include "rooms/encounters/room_data.h"
#include "rooms/encounters/room_layout_data.h"
#include "rooms/encounters/wave_controller.h"
#include "rooms/items/room_item_controller.h"
#include "rooms/room_controller.h"
#include "rooms/spawners/room_item_spawner_mob_legacy.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_room_list.h"
#include "run/seed_director.h"

QUOR_REGISTER(EncounterDirector) {}

namespace {

Ref<ChapterRoomListData> CurrentRoomListRow() {
    const auto chapter = Director::Get<ChapterDirector>();
    return chapter ? chapter->GetChapterRoomListData() : nullptr;
}

// The index is checked against the picked rooms before the current room is read; outside them, or
// without a chapter director, the result is null.
Ref<IRoomData> CurrentRoomRow() {
    const auto chapter = Director::Get<ChapterDirector>();
    if (!chapter || chapter->CurrentRoomIndex() < 0 || chapter->CurrentRoomIndex() >= CountOf(chapter->PickedRooms()))
        return nullptr;
    return chapter->CurrentRoom().m_RoomData;
}

/// The room as logs name it: its row's ID in a run, else its layout.
std::string RoomName() {
    if (const auto row = CurrentRoomRow()) return RoomDB::IDOf(*row);
    const auto layout = Rooms::CurrentRoom::Layout();
    return layout ? layout->Name() : std::string("(no room)");
}

// Collects the spawners anew at each call and gives an empty list while there is no room
// controller or it has no items. Setup calls it twice, before and after the loading wait.
std::vector<Ref<Rooms::RoomItemSpawnerMobBase>> RoomSpawners() {
    std::vector<Ref<Rooms::RoomItemSpawnerMobBase>> spawners;
    if (const auto controller = Director::Get<Rooms::RoomController>(); controller && controller->RoomItems())
        controller->RoomItems()->GetItemsOfType(spawners);
    return spawners;
}

Ref<UnitLoader> Loader() {
    return Director::GetOrCreate<UnitLoader>();
}

/// The mob set of the room, in the set's order; false when there is none.
bool TryChooseMobSet(std::vector<Ref<MobData>>& mobs) {
    // The debug option comes first, then the chapter's room list row, then the forced conversion,
    // which offers the whole mob table. An option set without an argument is passed over, but an
    // unknown ID throws, which ends the setup in FailSetup.
    const auto& option = QuorDebugOptions::BattleTestMobSet;
    if (option.IsSet() && !DebugOption::GetArg(option).empty()) {
        const std::string& id = DebugOption::GetArg(option);
        Ref<MobSetCollection> set;
        if (!MobSetDB::TryGetCollection(id, set))
            throw engine::InvalidOperationException(
                Concat("Debug Option: ", option.Name(), " was not given valid Mob Set ID ", id));
        mobs = set->GetMobs();
        return true;
    }
    Ref<MobSetCollection> set;
    if (const auto row = CurrentRoomListRow(); row && row->TryGetMobSet(set)) {
        mobs = set->GetMobs();
        return true;
    }
    if (QuorDebugOptions::ForceLegacyEncounterConversion.IsSet()) {
        mobs = MobDB::GetValues();
        return true;
    }
    // Without a mob set, BuildController turns to the legacy tables.
    return false;
}

} // namespace

// From a layout.

EncounterControllerFromLayout::EncounterControllerFromLayout(
    const RoomLayoutData& layout, const std::vector<Ref<MobData>>& mobSet,
    const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& enemySpawners, float mobBudgetPercent)
    : m_Encounter(
          AppliedEncounter::CreateRandom(layout.GetEncounterSettings(), mobSet, enemySpawners, mobBudgetPercent)) {}

int EncounterControllerFromLayout::WaveTime() const {
    return m_Encounter->WaveTime();
}

int EncounterControllerFromLayout::WaveCount() const {
    return CountOf(m_Encounter->Waves());
}

// Lists the mob of each role, even one whose count came out as 0, so it covers at least what Apply
// assigns. An ID can appear more than once when several waves use the mob.
std::vector<std::string> EncounterControllerFromLayout::GetAllMobIDs() const {
    std::vector<std::string> ids;
    for (const auto& wave : m_Encounter->Waves()) {
        for (const auto& [role, applied] : wave->Roles) {
            if (applied.Mob) ids.push_back(applied.Mob->ID());
        }
    }
    return ids;
}

// The spawner argument is ignored: the applied waves already hold the spawners they were built
// with.
void EncounterControllerFromLayout::Apply(const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>&) {
    const auto loader = Loader();
    for (int index = 0; index < CountOf(m_Encounter->Waves()); ++index) {
        for (const auto& [spawner, mobID] : m_Encounter->Waves()[index]->SpawnableWave)
            spawner->AssignMobToWave(loader->GetUnitHandle(mobID), index);
    }
}

// From the legacy tables.

EncounterControllerFromLegacyData::EncounterControllerFromLegacyData(const RoomLegacyData& roomData)
    : m_WaveTime(roomData.WaveTime()) {
    // Indices run from 0 without gaps, which Apply relies on when it looks waves up. A missing
    // collection becomes an empty wave, so the later ones keep their numbers.
    for (const Ref<EncounterCollection>& collection : roomData.GetEncounterCollections()) {
        const int index = CountOf(m_Waves);
        m_Waves[index] = collection ? RollWave(*collection) : Wave{};
    }
}

// Groups the rows by spawner ID and makes one weighted draw for each group, so a wave has at most
// one kind of mob per spawner ID.
EncounterControllerFromLegacyData::Wave EncounterControllerFromLegacyData::RollWave(
    const EncounterCollection& collection) {
    struct SpawnGroup {
        std::vector<Ref<EncounterData>> m_Datas;
        float m_TotalWeight = 0;
    };
    OrderedMap<std::string, SpawnGroup> groups;
    for (const Ref<EncounterData>& row : collection.List()) {
        SpawnGroup& group = groups[row->SpawnerID()];
        group.m_Datas.push_back(row);
        group.m_TotalWeight += row->Weight();
    }
    Wave wave;
    const auto seeds = Director::GetOrCreate<SeedDirector>();
    for (const auto& [spawnerID, group] : groups) {
        const float draw = seeds->Range(0.0f, group.m_TotalWeight, SeedDirector::SeedSources::MobSelect);
        const Ref<EncounterData> row = ChooseByWeight(group.m_Datas, draw);
        if (!row) continue;
        if (wave.m_Spawns.contains(spawnerID)) {
            engine::Log::Error("SpawnID rolled twice for some reason");
        } else {
            // The row's maximum becomes a counter that Apply uses up.
            wave.m_Spawns[spawnerID] = ActiveEncounter{.m_MobID = row->EnemyID(), .m_SpawnCounter = row->Max()};
        }
    }
    return wave;
}

Ref<EncounterData> EncounterControllerFromLegacyData::ChooseByWeight(const std::vector<Ref<EncounterData>>& rows,
                                                                     float draw) {
    float sum = 0;
    for (const Ref<EncounterData>& row : rows) {
        sum += row->Weight();
        if (draw < sum) return row;
    }
    return nullptr;
}

std::vector<std::string> EncounterControllerFromLegacyData::GetAllMobIDs() const {
    std::vector<std::string> ids;
    for (const auto& [index, wave] : m_Waves) {
        for (const auto& [spawnerID, entry] : wave.m_Spawns) ids.push_back(entry.m_MobID);
    }
    return ids;
}

// Counts the rolled maximums down in place, so a second call would find only what the first left
// over.
void EncounterControllerFromLegacyData::Apply(const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& enemySpawners) {
    const auto seeds = Director::GetOrCreate<SeedDirector>();
    const auto loader = Loader();
    for (int index = 0; index < CountOf(m_Waves); ++index) {
        Wave& wave = m_Waves.at(index);
        // Refilled for each wave, so one spawner can serve in several. Spawners that are not of
        // the legacy type are left out.
        ListPool<Ref<Rooms::RoomItemSpawnerMobLegacy>>::Lease remaining;
        for (const auto& spawner : enemySpawners) {
            if (auto legacy = Cast<Rooms::RoomItemSpawnerMobLegacy>(spawner)) remaining->push_back(std::move(legacy));
        }
        while (!remaining->empty()) {
            // Visiting the spawners in drawn order decides which ones get a mob when there are
            // more than the maximum: with a maximum of 2 and three spawners of that ID, the first
            // two drawn get it.
            const int32_t drawn = seeds->Range(0, CountOf(*remaining), SeedDirector::SeedSources::MobSelect);
            const Ref<Rooms::RoomItemSpawnerMobLegacy> spawner = At(*remaining, drawn);
            remaining->erase(remaining->begin() + drawn);
            auto found = wave.m_Spawns.find(spawner->SpawnerID());
            // A spawner without an entry or with its counter used up has still cost a draw, so the
            // number of draws per wave depends only on the number of legacy spawners.
            if (found == wave.m_Spawns.end() || found.value().m_SpawnCounter <= 0) continue;
            --found.value().m_SpawnCounter;
            spawner->AssignMobToWave(loader->GetUnitHandle(found->second.m_MobID), index);
        }
    }
}

// The director.

void EncounterDirector::RoomSetup() {
    // The flag is cleared before the task starts because the routine sets it at its end; clearing
    // it later could undo that. The previous routine is stopped first, so that a wait left from an
    // earlier setup cannot go on beside the new one.
    m_SetupComplete = false;
    m_Routine.Stop();
    m_Routine = Core::TaskManager::Instance()->StartTask(RoomSetupRoutine(), nullptr);
}

// Throws when neither source can serve the room; RoomSetupRoutine catches that. Without a room
// list row, as with a debug mob set outside a run, the mob budget stays at 100 percent.
Ref<IEncounterController> EncounterDirector::BuildController(
    const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& spawners) const {
    std::vector<Ref<MobData>> mobSet;
    if (TryChooseMobSet(mobSet)) {
        const auto layout = Rooms::CurrentRoom::Layout();
        if (!layout) throw engine::InvalidOperationException("EncounterDirector.RoomSetupRoutine() There is no layout");
        const auto row = CurrentRoomListRow();
        return New<EncounterControllerFromLayout>(*layout, mobSet, spawners, row ? row->MobBudgetPercent() : 1.0f);
    }
    const auto legacy = Cast<RoomLegacyData>(CurrentRoomRow());
    if (!legacy) {
        throw engine::InvalidOperationException(
            Concat("EncounterDirector.RoomSetupRoutine() Cannot use legecy or new system to build encounter for ",
                   RoomName()));
    }
    return New<EncounterControllerFromLegacyData>(*legacy);
}

Routine EncounterDirector::RoomSetupRoutine() {
    // Held in the coroutine's frame, so the director stays alive while the routine waits between
    // frames.
    const Ref<EncounterDirector> self(this);
    try {
        m_EncounterController = BuildController(RoomSpawners());
        // Loading starts before the wait below, so that the loader already has this room's mobs to
        // finish.
        Loader()->StartLoadingUnits(m_EncounterController->GetAllMobIDs());
    } catch (const std::exception& error) {
        FailSetup(error.what());
        co_return;
    }
    while (!Loader()->IsSetupComplete()) co_await engine::NextFrame{};
    try {
        // Runs only after loading has ended, because it asks the loader for the handles of the
        // units.
        StartWaveController();
    } catch (const std::exception& error) {
        FailSetup(error.what());
        co_return;
    }
    m_SetupComplete = true;
}

// The order matters: the wave controller must have the spawners before Apply reads them back from
// it, and the mobs are assigned before OnRoomSetup announces the waves. Without a room list row
// the start delay is 0.
void EncounterDirector::StartWaveController() {
    const auto waves = Director::GetOrCreate<Rooms::WaveController>();
    waves->SetEnemySpawners(RoomSpawners());
    m_EncounterController->Apply(waves->EnemySpawners());
    const auto row = CurrentRoomListRow();
    waves->OnRoomSetup(static_cast<float>(m_EncounterController->WaveTime()), m_EncounterController->WaveCount(),
                       row ? row->StartEncounterRoomDelay() : 0.0f);
}

// Leaves the wave controller with no spawners and no waves, in place of those of an earlier room,
// and marks the setup complete so that whatever waits for it can go on. The reason is read only
// during the call, so it may point into the caught exception's text.
void EncounterDirector::FailSetup(std::string_view reason) {
    engine::Log::Error(Concat("[EncounterDirector] Room ", RoomName(), " runs without waves: ", reason));
    m_EncounterController = nullptr;
    const auto waves = Director::GetOrCreate<Rooms::WaveController>();
    waves->SetEnemySpawners({});
    waves->OnRoomSetup(0, 0, 0);
    m_SetupComplete = true;
}

void EncounterDirector::RoomActive() {
    Director::GetOrCreate<Rooms::WaveController>()->OnRoomActive();
    m_HasRoomBegun = true;
}

void EncounterDirector::RoomComplete() {
    Director::GetOrCreate<Rooms::WaveController>()->OnRoomComplete();
}

// Resets only the begun flag. The encounter controller stays until the next setup replaces or
// clears it.
void EncounterDirector::RoomTeardown() {
    m_HasRoomBegun = false;
}
