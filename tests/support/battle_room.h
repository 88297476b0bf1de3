#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "support/test_room.h"

class BaseProcess;
class BundleUnitHandle;
class CombatUnit;
class CombatUnitManager;
class Projectile2;
class SOHit;
class UnitLoader;

namespace test {

/// A starter room in battle, played by the game's own code: the hero "Vessa", Gnashers and Spitters that chase, bite
/// and spit at her, and the hero's straight shots in flight across the room (her own, and the ones that the room fires
/// in her name from either end). Nobody dies, so that every frame is like
/// the last: the units' health is out of reach of the fight. The shots that end are fired again at the start of the
/// next frame, so that the count in flight stays about the same.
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

    /// Fires the shots that ended, then steps one frame of 1/60 s.
    void Frame();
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
    int ShotsInFlight() const;
    /// False once a caller has unloaded the scenes under it, which took its units, walls and stage.
    bool Stands() const;
    /// How many shots the room has fired since it was built: as many as have ended, and the first of each slot.
    int64_t ShotsFired() const { return m_Fired; }

private:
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
    /// One slot per shot; a slot is fired again when its flight has ended.
    std::vector<Ref<Projectile2>> m_Flights;
    std::vector<Lane> m_Lanes;
    int m_NextLane = 0;
    int64_t m_Fired = 0;
};

} // namespace test
