#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/scene/behaviour.h"
#include "support/test_room.h"

class BaseProcess;
class BundleUnitHandle;
class CombatUnit;
class CombatUnitManager;
class Projectile2;
class SOHit;
class UnitLoader;

namespace test {

class BattleRoom;

/// The part on each of a battle room's shots that tells the room when the flight that it fired ends. It is on the
/// shot's template, so every clone has one; a clone that the room switches on takes the slot that it fires.
class FlightEnd : public engine::Behaviour {
    QUOR_TYPE(FlightEnd);

public:
    /// The room's slot of the flight under way, or -1.
    int Slot() const { return m_Slot; }
    /// Tells nobody of the end of the flight under way.
    void Forget();

private:
    void OnEnable() override;
    void OnDisable() override;

    BattleRoom* m_Room = nullptr;
    int m_Slot = -1;
};

/// A starter room in battle, played by the game's own code: the hero "Vessa", Gnashers and Spitters that chase, bite
/// and spit at her, and the hero's straight shots in flight across the room (her own, and the ones that the room fires
/// in her name from either end). Nobody dies, so that every frame is like
/// the last: the units' health is out of reach of the fight. The shots that end are fired again at the start of the
/// next frame, so that the count in flight stays about the same. Each of the room's shots carries a `FlightEnd`, which
/// tells the room as its flight ends, so that the room reads nothing of the flights that go on.
///
/// It steps frames as the tests do, so it needs the packed starter content, like `StartContent`.
class BattleRoom {
public:
    struct Setup {
        int Mobs = 30;
        int Shots = 150;
        /// Each mob carries two timed passives of the processor: a stat change and a hit over time.
        bool Passives = false;
        std::string Layout = "RoomLayout_11x21";
    };

    explicit BattleRoom(const Setup& setup);
    ~BattleRoom();

    /// Fires the shots that ended, then steps one frame of 1/60 s. Out of line even where the benchmark is optimised as
    /// a whole, so that a profile finds each frame under this name.
    [[gnu::noinline]] void Frame();
    /// Frames for that long.
    void Play(float seconds);

    /// Where the hero and `count` mobs stand at the start: every place inside the room's walls and clear of the others.
    static Vector3 HeroPlace() { return {0, 0, -7}; }
    static std::vector<Vector3> MobPlaces(int count);
    /// Where the room's shots start and which way they fly: 97 lanes across its width and fanned, from either end in
    /// turn, so that some meet mobs and some a wall.
    struct Lane {
        Vector3 From;
        Vector3 Direction;
    };
    static std::vector<Lane> ShotLanes();

    const std::vector<Ref<CombatUnit>>& Mobs() const { return m_Mobs; }
    const Ref<CombatUnit>& Hero() const { return m_Hero; }
    /// The shots of this room in flight.
    int ShotsInFlight() const { return m_Setup.Shots - static_cast<int>(m_Ended.size()); }
    /// False once a caller has unloaded the scenes under it, which took its units, walls and stage.
    bool Stands() const;
    /// How many shots the room has fired since it was built: as many as have ended, and the first of each slot.
    int64_t ShotsFired() const { return m_Fired; }

private:
    friend class FlightEnd;
    /// The room and slot of the shot that is being fired, which the part on its clone takes.
    struct Firing {
        BattleRoom* Room = nullptr;
        int Slot = -1;
    };
    static Firing s_Firing;

    void SpawnHero();
    void SpawnMobs(int count);
    void GiveMobsPassives();
    void FireEndedShots();

    Setup m_Setup;
    TestRoom m_Room;
    Ref<CombatUnitManager> m_Units;
    Ref<UnitLoader> m_Loader;
    Ref<BundleUnitHandle> m_HeroHandle;
    Ref<CombatUnit> m_Hero;
    std::vector<Ref<CombatUnit>> m_Mobs;
    std::vector<Ref<BaseProcess>> m_Passives;
    Ref<Projectile2> m_Shot;
    Ref<SOHit> m_ShotHit;
    /// One slot per shot, with the part on the flight that it fired last; a slot is fired again when its flight has
    /// ended, and `m_Ended` lists those slots, as their parts told of them.
    std::vector<Ref<FlightEnd>> m_Parts;
    std::vector<int> m_Ended;
    std::vector<int> m_Firing;
    std::vector<Lane> m_Lanes;
    int m_NextLane = 0;
    int64_t m_Fired = 0;
};

} // namespace test
