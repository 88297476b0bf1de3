#pragma once

#include <string>
#include <vector>

#include "engine/base/containers.h"
#include "engine/scene/routine.h"
#include "rooms/base_room_director.h"

class AppliedEncounter;
class EncounterCollection;
class EncounterData;
class RoomLayoutData;
class RoomLegacyData;
class MobData;

namespace Rooms {
class RoomItemSpawnerMobBase;
}

/// What a room's encounter is made of: the mobs it may need, so that they can be loaded, and which spawner spawns
/// which of them in each wave.
class IEncounterController : public virtual Object {
public:
    /// Seconds a wave may run before the next may be released.
    virtual int WaveTime() const = 0;
    virtual int WaveCount() const = 0;
    /// Repeats allowed.
    virtual std::vector<std::string> GetAllMobIDs() const = 0;
    /// Gives the room's mob spawners their mob of each wave, once the mobs are loaded.
    virtual void Apply(const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& enemySpawners) = 0;
};

/// An encounter built from the layout's designed encounters and a mob set.
class EncounterControllerFromLayout : public IEncounterController {
public:
    EncounterControllerFromLayout(const RoomLayoutData& layout, const std::vector<Ref<MobData>>& mobSet,
                                  const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& enemySpawners,
                                  float mobBudgetPercent);

    int WaveTime() const override;
    int WaveCount() const override;
    std::vector<std::string> GetAllMobIDs() const override;
    /// The applied waves hold their spawners already; the list is not read.
    void Apply(const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& enemySpawners) override;
    const Ref<AppliedEncounter>& Encounter() const { return m_Encounter; }

private:
    Ref<AppliedEncounter> m_Encounter;
};

/// An encounter of a hand-made room, rolled from the legacy encounter tables: per wave, one mob per spawner ID, for
/// at most as many spawners of that ID as the row allows.
class EncounterControllerFromLegacyData : public IEncounterController {
public:
    struct ActiveEncounter {
        std::string m_MobID;
        /// How many more spawners of the ID may still receive the mob in this wave.
        int m_SpawnCounter = 0;
    };
    struct Wave {
        /// By spawner ID.
        OrderedMap<std::string, ActiveEncounter> m_Spawns;
    };

    explicit EncounterControllerFromLegacyData(const RoomLegacyData& roomData);

    int WaveTime() const override { return m_WaveTime; }
    int WaveCount() const override { return CountOf(m_Waves); }
    std::vector<std::string> GetAllMobIDs() const override;
    /// Only legacy spawners take part; each costs one draw per wave, whether it receives a mob or not.
    void Apply(const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& enemySpawners) override;
    const OrderedMap<int, Wave>& Waves() const { return m_Waves; }

    /// Draws, for each spawner ID of the collection, one of its rows by weight.
    static Wave RollWave(const EncounterCollection& collection);
    /// The first row whose running sum of weights exceeds the draw; none when the draw reaches the total.
    static Ref<EncounterData> ChooseByWeight(const std::vector<Ref<EncounterData>>& rows, float draw);

private:
    OrderedMap<int, Wave> m_Waves;
    int m_WaveTime = 0;
};

/// Decides which mobs a room releases in which wave. At each room's setup it builds the room's encounter, has its
/// mobs loaded, gives each mob spawner its mob per wave and hands the spawners to the wave controller; it passes the
/// room's Active and Complete on to it. Its setup is complete only once the wave controller has the room's waves, or
/// the room has been given none because its encounter could not be built.
class EncounterDirector : public BaseRoomDirector {
    QUOR_TYPE(EncounterDirector);

public:
    /// Stops a setup that is still under way.
    void OnDestroy() override { m_Routine.Stop(); }
    void RoomSetup() override;
    bool IsSetupComplete() const override { return m_SetupComplete; }
    void RoomActive() override;
    void RoomComplete() override;
    void RoomTeardown() override;

    /// From the room's Active state until its teardown.
    bool HasRoomBegun() const { return m_HasRoomBegun; }
    const Ref<IEncounterController>& EncounterController() const { return m_EncounterController; }

private:
    Routine RoomSetupRoutine();
    Ref<IEncounterController> BuildController(const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& spawners) const;
    void StartWaveController();
    /// The room runs without waves.
    void FailSetup(std::string_view reason);

    Ref<IEncounterController> m_EncounterController;
    bool m_HasRoomBegun = false;
    bool m_SetupComplete = true;
    RoutineHandle m_Routine;
};
