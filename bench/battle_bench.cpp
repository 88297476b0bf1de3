// A frame of battle: the game's own units, trees, shots and world UI in a starter room, against the same work written
// plainly over arrays and the collision library.

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "combat/projectiles/projectile_trigger.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/storage/profile.h"
#include "run_end.h"
#include "support/allocations.h"
#include "support/battle_room.h"
#include "support/temp_folder.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60;

/// How many mobs have taken a hit: a bar makes its flash at its first wound, which a steady fight has behind it.
int HurtMobs(const test::BattleRoom& room) {
    return static_cast<int>(std::ranges::count_if(room.Mobs(), [](const Ref<CombatUnit>& mob) {
        return mob->GetHealth()->GetCurrentHealth() < mob->GetHealth()->GetMaxHealth();
    }));
}

/// Six seconds of the fight, and then, where shots fly, until the wounds stop spreading: every mob has been hit, or
/// none has been hit for the first time in five seconds (a crowd's middle is out of every lane's reach), a minute at
/// most. Then until the pools and lists stop growing: five seconds that allocate nothing, at most half a minute more
/// (the course of a fight decides when its largest fill comes; a fight with passives took 20 s).
void WarmUp(test::BattleRoom& room, const test::BattleRoom::Setup& setup) {
    constexpr int Quiet = 300;
    room.Play(6);
    if (setup.Shots > 0) {
        int hurt = HurtMobs(room);
        for (int frame = 0, since = 0; frame < 3600 && hurt < setup.Mobs && since < Quiet; ++frame, ++since) {
            room.Frame();
            if (const int now = HurtMobs(room); now > hurt) hurt = now, since = 0;
        }
    }
    for (int window = 0; window < 6; ++window) {
        const AllocationCounter allocations;
        for (int frame = 0; frame < Quiet; ++frame) room.Frame();
        if (allocations.Count() == 0) return;
    }
}

/// The room of this process's benchmark, warmed up at its first run and played on by the next: the library runs a
/// benchmark again for each trial of its iteration count and for each repetition, and a warm-up takes far longer than
/// the frames measured. Each benchmark runs in a process of its own, so one room serves every run of one size.
struct WarmRoom {
    test::BattleRoom::Setup Setup;
    std::unique_ptr<TempFolder> Profile;
    std::unique_ptr<test::BattleRoom> Room;
};

WarmRoom& Warm() {
    static WarmRoom warm;
    return warm;
}

void ReleaseWarmRoom() {
    WarmRoom& warm = Warm();
    if (!warm.Room) return;
    warm.Room.reset();
    engine::Log::SetConsoleMinimumLevel(engine::LogLevel::Info);
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
    engine::FrameLoop::Step(FrameSeconds);
    engine::Profile::Close();
    warm.Profile.reset();
}

/// The warm room of that setup, made and warmed up when this process has none yet.
test::BattleRoom& WarmRoomFor(const test::BattleRoom::Setup& setup) {
    WarmRoom& warm = Warm();
    const auto same = [&](const test::BattleRoom::Setup& other) {
        return other.Mobs == setup.Mobs && other.Shots == setup.Shots && other.Passives == setup.Passives &&
               other.Layout == setup.Layout;
    };
    // A benchmark of another kind that ran in this process since (under a filter that selects several) may have
    // unloaded the scenes, and the room with them.
    if (warm.Room && same(warm.Setup) && warm.Room->Stands()) return *warm.Room;
    if (!warm.Room) bench::AtEnd(ReleaseWarmRoom);
    ReleaseWarmRoom();
    warm.Setup = setup;
    warm.Profile = std::make_unique<TempFolder>();
    engine::Profile::Open(warm.Profile->Path());
    // The fight warns as it goes (a unit refused a target this frame, a tree offered many params): the lines are
    // written as in the game, but not printed.
    engine::Log::SetConsoleMinimumLevel(engine::LogLevel::Error);
    warm.Room = std::make_unique<test::BattleRoom>(setup);
    WarmUp(*warm.Room, setup);
    return *warm.Room;
}

/// Runs the room's frames; the time of each iteration is one frame of game logic. Reports the frame as a share of a
/// 60 Hz frame, and the allocations per frame once warm.
void RunBattle(benchmark::State& state, const test::BattleRoom::Setup& setup) {
    test::BattleRoom& room = WarmRoomFor(setup);
    int shots = 0;
    const int64_t fired = room.ShotsFired();
    const AllocationCounter allocations;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        room.Frame();
        shots += room.ShotsInFlight();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocations"] = static_cast<double>(allocations.Count()) / frames;
    state.counters["shots"] = shots / frames;
    state.counters["ended"] = static_cast<double>(room.ShotsFired() - fired) / frames;
    state.counters["frame%"] = spent.count() / frames / FrameSeconds * 100;
}

/// 30 mobs with two passives each, 150 straight shots, and the mobs' and hero's bars with the hit texts of the fight.
void ArenaFrame(benchmark::State& state) {
    RunBattle(state, {.Mobs = 30, .Shots = 150, .Passives = true});
}

/// The room of a run, and its stress case.
void BattleFrame(benchmark::State& state) {
    RunBattle(state, {.Mobs = static_cast<int>(state.range(0)), .Shots = static_cast<int>(state.range(1))});
}

/// What 30 mobs decide in a frame of an 11 x 21 room with the hero in it: targeting, their behaviour and animation
/// trees, move searches and walks, with no shots but their own.
void MobAI(benchmark::State& state) {
    RunBattle(state, {.Mobs = 30, .Shots = 0});
}

/// The same room written plainly over arrays and the collision library, laid out as the game's is (its walls, door
/// and floor, each unit's hit box and two path capsules, on their layers) and played by the same rules:
/// - Targets: each unit looks for the nearest enemy at most every ten frames, from a budget of ten looks a frame that
///   refuses while fewer than two are left. The budget is refilled every frame and handed out round the hero and the
///   mobs in turn, starting one unit further on each frame and with the hero at the first. The units look as they
///   join the fight, with what is left of the budget, and find nobody yet. A mob without a target does nothing, and
///   in the first frame the mobs' behaviours only start.
/// - Gnashers (radius 0.55, 3.5 a second) search for a free place on rings round the hero, within a step of her reach
///   on their side of her, or failing that within ten all round; they walk there, search again every five updates on
///   the way and take the new place if it rates no worse (the walk plus the distance from there to her). A chase ends
///   with its walk, or when a search finds nowhere new, and then they rest for 0.2 s; only then may one within 0.5 of
///   her, edge to edge, bite her: one at a time, for 0.8 s, and then it recovers for 0.6 s. No bite cuts a chase
///   short.
/// - Spitters (0.35, 3 a second) search for a free place 4 to 8 beyond her reach and theirs along a lane from her
///   that no other unit stands or is headed on, the lanes turned from the line to the mob by steps of 5 degrees up to
///   85 either way; they walk there (searching again every five updates and taking a shorter walk), and once there,
///   or finding nowhere, they spit a slow glob 0.4 s into a spit of a second while within 9 of her, edge to edge, and
///   search again.
/// - Each mob takes its step and then thinks before the next one's turn: it searches from where its step took it, sees
///   the mobs before it where theirs took them, and walks what it found from the next frame. A walk ends within 0.2
///   of the end of its path, which is its destination on the walkable floor (0.3 clear of the walls); the chase hears
///   of its end at the next update and ends there, unless a search due at the walk's last step sent it on.
/// - A place is free within the room's floor and beyond each other unit's move radius (its model's, 0.25 wider) from
///   where it stands or is headed, and from the end of the move that it holds between its walk's end and its chase's
///   hearing of it, for the searcher's own circle (its controller's, a hair narrower). A search whose candidates or
///   lanes were all blocked answers again as before while the mob and every unit that blocked them stand as they did.
/// - A walk moves a mob's controller (its model's radius, 0.1 narrower): pushed out of what it overlaps, it stops a
///   skin of 0.02 short of the first wall or other unit in its way and slides along it, up to five times, and stops
///   when caught between two. A controller meets every layer, so what stops it of another unit is the widest of that
///   unit's colliders, its hit box. So crowds jam where the game's do, and every mob stays inside the walls.
/// - The hero's shots take the game's 97 lanes from either end of the room in turn, at 18 a second; each frame a shot
///   moves, then sweeps the band behind it with two rays (its width of 0.24, its length of 0.74 and the step), on
///   the mobs' hit layer and the walls' only, and a flight starts its sweep where the hero stands across its lane. A
///   shot ends at what it meets or on leaving the room with its door, and is fired again at the next frame.
/// - Objects enter the broadphase with their layer as their filter group and no pairing; a unit's three objects take
///   their new pose, one by one, only when it moved, and nothing else is refreshed, as the game's world does.
/// - A hit takes health, shows the bar of a mob at its first wound and makes a hit text, of which at most 40 float,
///   the oldest retired first; each frame the shown bars and the floating texts are placed on the screen.
/// It leaves out what the game's units are made of besides: behaviour and act trees, animation, the navigation
/// agent's paths, the search grids, stats and hit rules, particles, trails, sounds and drawing.
namespace plain {

constexpr int WallLayer = 25;
constexpr int HeroHitLayer = 11;
constexpr int MobHitLayer = 12;
constexpr int PathLayer = 27;

constexpr int Bit(int layer) {
    return 1 << layer;
}

constexpr int ShotMask = Bit(MobHitLayer) | Bit(WallLayer);
constexpr int SpitMask = Bit(HeroHitLayer) | Bit(WallLayer);

/// What a unit of each kind is: its model's radius (its hit box's), pace and blow. Its controller and its path
/// capsules are `ControllerInset` narrower, and another's move search keeps `MoveOffset` more clear of it.
struct Kind {
    float Radius;
    float Speed;
    float Damage;
};
constexpr Kind Gnasher{0.55f, 3.5f, 8};
constexpr Kind Spitter{0.35f, 3, 6};
constexpr float HeroRadius = 0.4f;
constexpr float ControllerInset = 0.1f;
constexpr float MoveOffset = 0.25f;
constexpr float SkinWidth = 0.02f;
/// The room's floor inside its walls, around the origin.
constexpr float HalfWidth = 5.5f;
constexpr float HalfLength = 10.5f;

/// The circle that a mob's own move search places: its controller's, a hair narrower.
constexpr float SearchRadius(float model) {
    return model - ControllerInset - 0.01f;
}
constexpr float MoveRadius(float model) {
    return model + MoveOffset;
}

enum class Doing { Rest, Move, Strike };

/// The most units that a search remembers as the blockers of its candidates or lanes.
constexpr size_t RingBlockers = 128;
constexpr size_t LaneBlockers = 35;

struct Mob {
    const Kind* Type = &Gnasher;
    Vector3 Position;
    /// Resting, searching and walking (its chase or aim), or biting or spitting.
    Doing State = Doing::Rest;
    float Timer = 0;
    /// How long it rests before it searches again.
    float Wait = 0;
    bool Spat = false;
    float Passive[2] = {0, 0};
    float Health = 1e8f;
    float Wound = 0;
    bool Hurt = false;
    int Team = 1;
    /// Where its move ends, while it has one: from the moment it finds it, the others' searches see it headed there.
    Vector3 Destination;
    bool Moving = false;
    /// Where its walk ends: the destination, on the walkable floor.
    Vector3 PathEnd;
    /// A walk that has ended, and the frame of the step that ended it: its chase hears of it at the next update.
    bool Arrived = false;
    int64_t ArrivedAt = 0;
    /// Updates until it searches for a better destination while it walks.
    int Search = 0;
    /// Its last search that every blocker of which stood (or was headed) where it was then: asked the same while
    /// they still do, it answers the same. The mob and the hero stood where they stood too.
    struct Memo {
        bool Kept = false;
        bool Found = false;
        Vector3 Answer;
        Vector3 From;
        size_t Count = 0;
        std::array<int, RingBlockers> Units{};
        std::array<Vector3, RingBlockers> Places{};
        /// Whether it blocked by the end of the move that it still holds, rather than by where it stands or goes.
        std::array<bool, RingBlockers> Held{};
    } Searched;
    int Bonus = 0;
    /// Frames until it may look for its target again, and whether a look has found one.
    int Slice = 0;
    bool Targets = false;
    /// The enemy that it targets, or the hero.
    int Nearest = -1;
    /// The hit box, then the two path capsules.
    btCollisionObject* Objects[3] = {};
};

/// A shot in flight, the hero's or a Spitter's.
struct Flight {
    Vector3 Position;
    Vector3 Forward;
    Vector3 Right;
    /// Where the unit that fired it stood.
    Vector3 Giver;
    bool First = true;
    bool Ended = true;
};

struct Text {
    Vector3 Point;
    float Age = 0;
    Vector2 Screen;
    bool Live = false;
};

/// A ray that meets the objects of the layers of its mask, as the game's filter does.
struct LayerRay : btCollisionWorld::ClosestRayResultCallback {
    LayerRay(const btVector3& from, const btVector3& to, int mask) : ClosestRayResultCallback(from, to) {
        m_collisionFilterMask = mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0;
    }
};

class Room {
public:
    Room(int mobs, int shots, bool passives) : m_Passives(passives), m_Shots(static_cast<size_t>(shots)) {
        // The room's walls, its door beyond the far wall (the far wall itself is on a layer that shots pass), and its
        // floor, as the 11 x 21 room builds them.
        Box({12.5f, 5, 0}, {14, 20, 29}, WallLayer);
        Box({-12.5f, 5, 0}, {14, 20, 29}, WallLayer);
        Box({0, 5, 17.5f}, {29, 20, 14}, 23);
        Box({0, 5, 19.5f}, {29, 20, 14}, WallLayer);
        Box({0, 5, -17.5f}, {29, 20, 14}, WallLayer);
        Box({0, -10, 0}, {21, 20, 31}, 0);
        m_HeroObjects[0] = Capsule(HeroRadius, 5, HeroHitLayer);
        m_HeroObjects[1] = Capsule(HeroRadius - 0.1f, 2, PathLayer);
        m_HeroObjects[2] = Capsule(HeroRadius - 0.1f, 2, PathLayer);
        Place(m_HeroObjects, m_Hero);
        const std::vector<Vector3> places = test::BattleRoom::MobPlaces(mobs);
        m_Mobs.resize(static_cast<size_t>(mobs));
        for (size_t i = 0; i < m_Mobs.size(); ++i) {
            Mob& mob = m_Mobs[i];
            mob.Type = i % 2 == 0 ? &Gnasher : &Spitter;
            mob.Position = places[i];
            mob.Objects[0] = Capsule(mob.Type->Radius, 5, MobHitLayer);
            mob.Objects[1] = Capsule(mob.Type->Radius - 0.1f, 2, PathLayer);
            mob.Objects[2] = Capsule(mob.Type->Radius - 0.1f, 2, PathLayer);
            mob.Objects[0]->setUserIndex(static_cast<int>(i));
            Place(mob.Objects, mob.Position);
        }
        m_Spits.resize(m_Mobs.size());
        // Each unit looks as it joins the fight, the hero first, with what is left of the budget of looks; those of
        // the mobs find nobody yet, and wait out their slices.
        m_HeroSlice = TakeLook() ? Slices : 0;
        // The first frame's round starts with the hero.
        m_Round = m_Mobs.size();
        for (Mob& mob : m_Mobs) mob.Slice = TakeLook() ? Slices : 0;
        // A Gnasher's behaviour starts before its first look: without a target it rests.
        for (Mob& mob : m_Mobs) mob.Wait = mob.Type == &Gnasher ? RestTime : 0;
        m_Obstacles.reserve((m_Mobs.size() + 1) * 2);
        m_Seen.assign((m_Mobs.size() + 1) * 2, 0);
    }

    ~Room() {
        for (const auto& [object, shape] : m_Objects) {
            m_World.removeCollisionObject(object.get());
        }
    }

    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    void Frame() {
        for (Flight& shot : m_Shots) {
            if (shot.Ended) Fire(shot);
        }
        // The registry refills the budget of looks and starts its round of the units one further on than the last;
        // then the mobs think, and walk.
        m_Looks = Looks;
        m_Round = (m_Round + 1) % (m_Mobs.size() + 1);
        for (size_t k = 0; k <= m_Mobs.size(); ++k) Look((m_Round + k) % (m_Mobs.size() + 1));
        for (size_t i = 0; i < m_Mobs.size(); ++i) {
            if (m_Mobs[i].Slice > 0) --m_Mobs[i].Slice;
        }
        if (m_HeroSlice > 0) --m_HeroSlice;
        // Each mob takes its step and then thinks before the next one's turn; in the first frame the mobs'
        // behaviours only start.
        const bool started = m_Frames++ > 0;
        for (size_t i = 0; i < m_Mobs.size(); ++i) {
            Walk(i);
            if (started) Think(i);
        }
        for (Flight& shot : m_Shots) Fly(shot, ShotSpeed, ShotWidth, ShotDepth, ShotMask);
        for (Flight& spit : m_Spits) {
            if (!spit.Ended) Fly(spit, SpitSpeed, SpitWidth, SpitDepth, SpitMask);
        }
        Show();
    }

    int ShotsInFlight() const {
        return static_cast<int>(std::ranges::count_if(m_Shots, [](const Flight& shot) { return !shot.Ended; }));
    }
    int64_t Fired() const { return m_Fired; }
    /// How many mobs have taken a hit.
    int Hurt() const {
        return static_cast<int>(std::ranges::count_if(m_Mobs, [](const Mob& mob) { return mob.Hurt; }));
    }

private:
    static constexpr float ShotSpeed = 18;
    static constexpr float ShotWidth = 0.24f;
    static constexpr float ShotDepth = 0.74f;
    static constexpr float SpitSpeed = 8;
    static constexpr float SpitWidth = 0.36f;
    static constexpr float SpitDepth = 0.66f;
    static constexpr float HeroDamage = 10;
    static constexpr size_t MaxTexts = 40;
    /// The looks for a target that all units share in a frame, and the frames between the looks of one.
    static constexpr int Looks = 10;
    static constexpr int Slices = 10;
    /// How long a Gnasher catches its breath, and recovers from a bite, with the frame that its behaviour takes to
    /// pass on to the next of its steps.
    static constexpr float RestTime = 0.2f + FrameSeconds / 2;
    static constexpr float RecoverTime = 0.6f + FrameSeconds / 2;
    /// A Spitter's range, and the lanes from the hero that it looks along.
    static constexpr float MinRange = 4;
    static constexpr float MaxRange = 8;
    static constexpr float LaneRadius = 0.2f;
    static constexpr float LaneLength = 100;
    /// How far apart the edges of a mob and the hero may be for a bite, and for a spit.
    static constexpr float BiteRange = 0.5f;
    static constexpr float SpitRange = 9;
    /// What the paths keep from the walls: a walk ends on the floor within it.
    static constexpr float PathInset = 0.3f;

    btCollisionObject* Add(std::unique_ptr<btCollisionShape> shape, Vector3 at, int layer) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->getWorldTransform().setOrigin(engine::ToBullet(at));
        object->setUserIndex(-1);
        m_World.addCollisionObject(object.get(), Bit(layer), 0);
        m_Objects.emplace_back(std::move(object), std::move(shape));
        return m_Objects.back().first.get();
    }

    void Box(Vector3 at, Vector3 size, int layer) {
        auto box = std::make_unique<btBoxShape>(engine::ToBullet(size / 2.0f));
        box->setMargin(0);
        Add(std::move(box), at, layer);
    }

    btCollisionObject* Capsule(float radius, float height, int layer) {
        return Add(std::make_unique<btCapsuleShape>(radius, height - 2 * radius), {}, layer);
    }

    /// Stands a unit's objects upright at `at`, each centred at half its height.
    void Place(btCollisionObject* const (&objects)[3], Vector3 at) {
        for (int k = 0; k < 3; ++k) {
            const float half = k == 0 ? 2.5f : 1.0f;
            objects[k]->getWorldTransform().setOrigin(engine::ToBullet(at + Vector3{0, half, 0}));
            m_World.updateSingleAabb(objects[k]);
        }
    }

    /// Where a unit blocks another's move search: where it is headed while it walks, else where it stands.
    static Vector3 Headed(const Mob& mob) { return mob.Moving && !mob.Arrived ? mob.Destination : mob.Position; }
    /// Whether it holds a move whose walk has ended and whose chase has not yet heard so: its end blocks the searches
    /// of places too, until then.
    static bool Holds(const Mob& mob) { return mob.Moving && mob.Arrived; }

    /// Where a walk to `destination` ends: the nearest point of the walkable floor.
    static Vector3 OnFloor(Vector3 destination) {
        return {std::clamp(destination.x, -HalfWidth + PathInset, HalfWidth - PathInset), destination.y,
                std::clamp(destination.z, -HalfLength + PathInset, HalfLength - PathInset)};
    }

    static bool InRoom(Vector3 at, float radius) {
        return std::abs(at.x) <= HalfWidth - radius && std::abs(at.z) <= HalfLength - radius;
    }

    /// Calls `visit(unit, place, model radius, held)` for the hero (unit -1) and every mob but `self`, at their headed
    /// places, and at the end of the move that one holds after its walk.
    template <class Visit>
    void EachOther(size_t self, const Visit& visit) const {
        visit(-1, m_Hero, HeroRadius, false);
        for (size_t i = 0; i < m_Mobs.size(); ++i) {
            if (i == self) continue;
            const Mob& mob = m_Mobs[i];
            visit(static_cast<int>(i), Headed(mob), mob.Type->Radius, false);
            if (Holds(mob)) visit(static_cast<int>(i), mob.Destination, mob.Type->Radius, true);
        }
    }

    /// The other units that may block a search of that radius whose candidates lie within `area` of the hero, read
    /// once for all of them: nothing moves while it runs.
    void Gather(size_t self, float radius, float area) {
        m_Obstacles.clear();
        EachOther(self, [&](int unit, Vector3 place, float theirs, bool held) {
            const float reach = radius + MoveRadius(theirs) - 0.01f;
            const float limit = area + reach + 0.01f;
            if (engine::SqrMagnitude(place - m_Hero) <= limit * limit)
                m_Obstacles.push_back({place, reach * reach, unit, held});
        });
    }

    /// The gathered obstacle within whose reach `at` lies, the hinted one asked first, or -1.
    int Blocker(Vector3 at, int hint) const {
        const auto blocks = [&](size_t i) {
            return engine::SqrMagnitude(at - m_Obstacles[i].Place) < m_Obstacles[i].Reach2;
        };
        if (hint >= 0 && blocks(static_cast<size_t>(hint))) return hint;
        for (size_t i = 0; i < m_Obstacles.size(); ++i) {
            if (blocks(i)) return static_cast<int>(i);
        }
        return -1;
    }

    /// Whether a mob of search radius `radius` may stand at `at`, asked of the units as they are now.
    bool Free(size_t self, Vector3 at, float radius) const {
        if (!InRoom(at, radius)) return false;
        bool free = true;
        EachOther(self, [&](int, Vector3 place, float theirs, bool) {
            const float reach = radius + MoveRadius(theirs) - 0.01f;
            free = free && engine::SqrMagnitude(at - place) >= reach * reach;
        });
        return free;
    }

    /// Files a place of a unit that blocked a candidate or a lane into the memo, once; false when the memo is full.
    bool Remember(Mob::Memo& memo, int unit, bool held, size_t most) {
        char& seen = m_Seen[static_cast<size_t>(unit + 1) * 2 + (held ? 1 : 0)];
        if (seen) return true;
        seen = 1;
        if (memo.Count == most) return false;
        const Mob* mob = unit < 0 ? nullptr : &m_Mobs[static_cast<size_t>(unit)];
        memo.Units[memo.Count] = unit;
        memo.Held[memo.Count] = held;
        memo.Places[memo.Count++] = !mob ? m_Hero : held ? mob->Destination : Headed(*mob);
        return true;
    }

    /// Starts a new record of a mob's search; nothing is kept until it ends.
    void Forget(Mob::Memo& memo) {
        memo.Kept = false;
        memo.Count = 0;
        std::ranges::fill(m_Seen, 0);
    }

    /// Whether the mob stands where its kept search was made from and every unit that blocked it where it did: then
    /// the search would answer as before. The hero, round whom every search is made, never moves.
    bool Recall(const Mob& mob) const {
        const Mob::Memo& memo = mob.Searched;
        if (!memo.Kept || memo.From != mob.Position) return false;
        for (size_t i = 0; i < memo.Count; ++i) {
            const int unit = memo.Units[i];
            if (unit < 0) continue;
            const Mob& other = m_Mobs[static_cast<size_t>(unit)];
            if (memo.Held[i] ? !Holds(other) || other.Destination != memo.Places[i] : Headed(other) != memo.Places[i])
                return false;
        }
        return true;
    }

    /// The first free place on the rings from `inner` to `outer` around the hero, near rings first, each from the
    /// mob's side of her outward by turns to either side within `arc` degrees. What blocked its candidates goes into
    /// the memo while it holds them.
    bool SearchRings(size_t self, float radius, float inner, float outer, float arc, bool& memorable, Vector3& found) {
        Mob& mob = m_Mobs[self];
        Vector3 toward{mob.Position.x - m_Hero.x, 0, mob.Position.z - m_Hero.z};
        toward = engine::SqrMagnitude(toward) < 1e-5f ? Vector3{0, 0, 1} : engine::Normalized(toward);
        outer -= 0.01f;
        const int rings = engine::RoundToInt((outer - inner) / radius + 0.5f);
        if (rings < 0) return false;
        const int last = std::min(rings, 128);
        const float step = last == 0 ? 0 : (outer - inner) / static_cast<float>(last);
        int hint[2] = {-1, -1};
        int candidates = 0;
        const auto tryAt = [&](Vector3 at, int side) {
            if (!InRoom(at, radius)) return false;
            const int blocker = Blocker(at, hint[side]);
            if (blocker < 0) return true;
            if (blocker != hint[side] && memorable)
                memorable = Remember(mob.Searched, m_Obstacles[static_cast<size_t>(blocker)].Unit,
                                     m_Obstacles[static_cast<size_t>(blocker)].Held, RingBlockers);
            hint[side] = blocker;
            return false;
        };
        for (int i = 0; i <= last; ++i) {
            const float at = inner + step * static_cast<float>(i);
            const float angleStep = radius > at ? 360.0f : 2 * std::asin(radius / at) / engine::Deg2Rad;
            for (int k = 0; static_cast<float>(k) * angleStep < arc * 0.5f; ++k) {
                const float c = std::cos(static_cast<float>(k) * angleStep * engine::Deg2Rad);
                const float s = std::sin(static_cast<float>(k) * angleStep * engine::Deg2Rad);
                const Vector3 positive{toward.x * c - toward.z * s, 0, toward.x * s + toward.z * c};
                const Vector3 negative{toward.x * c + toward.z * s, 0, toward.z * c - toward.x * s};
                if (++candidates > 4096) return false;
                if (tryAt(m_Hero + positive * at, 0)) return found = m_Hero + positive * at, true;
                if (k > 0) {
                    if (++candidates > 4096) return false;
                    if (tryAt(m_Hero + negative * at, 1)) return found = m_Hero + negative * at, true;
                }
                if (radius > at) break;
            }
        }
        return false;
    }

    /// A Gnasher's search: a free place within a step of the hero on its side of her, or failing that within ten of
    /// her all round, as near as it comes.
    bool FindBitePlace(size_t self, Vector3& found) {
        Mob& mob = m_Mobs[self];
        const float radius = SearchRadius(mob.Type->Radius);
        const float reach = MoveRadius(HeroRadius) + radius;
        if (Recall(mob)) {
            if (!mob.Searched.Found) return false;
            if (Free(self, mob.Searched.Answer, radius)) return found = mob.Searched.Answer, true;
        }
        Gather(self, radius, reach + 10);
        Forget(mob.Searched);
        bool memorable = true;
        const bool any = SearchRings(self, radius, reach, reach + 1, 180, memorable, found) ||
                         SearchRings(self, radius, reach, reach + 10, 360, memorable, found);
        if (memorable) {
            mob.Searched.Kept = true, mob.Searched.Found = any;
            mob.Searched.Answer = found, mob.Searched.From = mob.Position;
        }
        return any;
    }

    /// A Spitter's search: a free place 4 to 8 beyond the hero's and its own reach, along a lane from her on which no
    /// other unit stands or is headed, the lanes turned from the line to the mob by steps of 5 degrees, up to 85 either
    /// way. A search that found every lane blocked fails again at once while the mob and its blockers stand.
    bool FindShootingPlace(size_t self, Vector3& found) {
        Mob& mob = m_Mobs[self];
        if (Recall(mob)) return false;
        Forget(mob.Searched);
        bool memorable = true;
        const float radius = SearchRadius(mob.Type->Radius);
        Vector3 away{mob.Position.x - m_Hero.x, 0, mob.Position.z - m_Hero.z};
        const float distance = engine::Magnitude(away);
        away = distance < 1e-5f ? Vector3{0, 0, 1} : away / distance;
        const float reach = MoveRadius(HeroRadius) + radius;
        const float preferred = std::clamp(distance, reach + MinRange, std::max(reach + MinRange, reach + MaxRange));
        int last[2] = {-1, -1};
        bool gathered = false;
        const auto inLane = [&](size_t i, Vector3 lane) {
            const Mob& other = m_Mobs[i];
            const Vector3 at = Headed(other);
            const float within = LaneRadius + other.Type->Radius;
            const float along = (at.x - m_Hero.x) * lane.x + (at.z - m_Hero.z) * lane.z;
            if (along < -within || along > LaneLength + within) return false;
            const Vector3 closest = m_Hero + lane * along;
            const float dx = at.x - closest.x, dz = at.z - closest.z;
            return dx * dx + dz * dz <= within * within;
        };
        for (int offset = 0; offset <= 85; offset += 5) {
            const float c = std::cos(static_cast<float>(offset) * engine::Deg2Rad);
            const float s = std::sin(static_cast<float>(offset) * engine::Deg2Rad);
            for (const int side : {1, -1}) {
                if (offset == 0 && side < 0) continue;
                const Vector3 lane = side > 0 ? Vector3{away.x * c - away.z * s, 0, away.x * s + away.z * c}
                                              : Vector3{away.x * c + away.z * s, 0, away.z * c - away.x * s};
                int& blocker = last[side > 0 ? 0 : 1];
                bool blocked = blocker >= 0 && inLane(static_cast<size_t>(blocker), lane);
                for (size_t i = 0; i < m_Mobs.size() && !blocked; ++i) {
                    if (i != self && static_cast<int>(i) != blocker && inLane(i, lane))
                        blocker = static_cast<int>(i), blocked = true;
                }
                if (blocked) {
                    if (memorable) memorable = Remember(mob.Searched, blocker, false, LaneBlockers);
                    continue;
                }
                // An open lane may be closed by where the units near it stand or go, which the memo leaves out.
                memorable = false;
                if (!gathered) Gather(self, radius, std::max(preferred, MinRange)), gathered = true;
                float length = preferred;
                for (int step = 0; step < 256 && length > MinRange; ++step, length -= radius + 0.5f) {
                    const Vector3 at = m_Hero + lane * length;
                    if (InRoom(at, radius) && Blocker(at, -1) < 0) return found = at, true;
                }
            }
        }
        if (memorable) mob.Searched.Kept = true, mob.Searched.Found = false, mob.Searched.From = mob.Position;
        return false;
    }

    bool Find(size_t self, Vector3& found) {
        return m_Mobs[self].Type == &Gnasher ? FindBitePlace(self, found) : FindShootingPlace(self, found);
    }

    /// Lower is better: a Gnasher weighs the walk and where it ends up from the hero, a Spitter the walk, squared.
    float Rating(const Mob& mob, Vector3 end) const {
        if (mob.Type == &Gnasher) return engine::Distance(mob.Position, end) + engine::Distance(end, m_Hero);
        return engine::SqrMagnitude(mob.Position - end);
    }

    /// A mob's chase or aim: searches, walks to what it found and searches again every five updates on the way,
    /// taking what it found if that rates no worse; false once it has found nowhere to go, or stands there. The end of
    /// a walk is heard at the next update, and the search comes at the one after.
    bool Chase(size_t index) {
        Mob& mob = m_Mobs[index];
        if (mob.State != Doing::Move) mob.State = Doing::Move, mob.Search = 5, mob.Moving = false;
        if (mob.Arrived && mob.ArrivedAt < m_Frames) {
            mob.Arrived = false, mob.Moving = false;
            mob.State = Doing::Rest, mob.Timer = 0, mob.Wait = mob.Type == &Gnasher ? RestTime : 0;
            return false;
        }
        if (mob.Moving) {
            if (--mob.Search <= 0) {
                mob.Search = 5;
                Vector3 better;
                if (Find(index, better) && engine::Distance(better, mob.Destination) >= 0.01f &&
                    Rating(mob, better) <= Rating(mob, mob.Destination))
                    mob.Destination = better, mob.PathEnd = OnFloor(better), mob.Arrived = false;
            }
            return true;
        }
        Vector3 found;
        if (!Find(index, found) || engine::SqrMagnitude(found - mob.Position) < 0.01f * 0.01f) {
            mob.State = Doing::Rest, mob.Timer = 0, mob.Wait = mob.Type == &Gnasher ? RestTime : 0;
            return false;
        }
        mob.Destination = found, mob.PathEnd = OnFloor(found), mob.Moving = true;
        return true;
    }

    /// A step of a mob's walk to the end of its path at its pace, from the frame after it found its move; it has
    /// arrived once within 0.2 of it.
    void Walk(size_t index) {
        Mob& mob = m_Mobs[index];
        if (!mob.Moving || mob.Arrived) return;
        const Vector3 to{mob.PathEnd.x - mob.Position.x, 0, mob.PathEnd.z - mob.Position.z};
        const float remaining = engine::Magnitude(to);
        if (remaining < 0.2f) {
            mob.Arrived = true, mob.ArrivedAt = m_Frames;
            return;
        }
        const float pace = mob.Type->Speed * FrameSeconds;
        const Vector3 moved = Slide(index, pace > remaining ? to : to * (pace / remaining));
        if (moved == mob.Position) return;
        mob.Position = moved;
        Place(mob.Objects, mob.Position);
    }

    /// Calls `visit(centre, radius)` for what stops a controller of the hero and of every other mob: the widest of
    /// their colliders, the hit box, as a controller meets every layer.
    template <class Visit>
    void EachController(size_t self, const Visit& visit) const {
        visit(m_Hero, HeroRadius);
        for (size_t i = 0; i < m_Mobs.size(); ++i) {
            if (i != self) visit(m_Mobs[i].Position, m_Mobs[i].Type->Radius);
        }
    }

    /// Where a mob's controller ends a move: pushed out of what it overlaps, then moved, stopping a skin's width
    /// short of the first controller or wall in its way and sliding along it, at most five times; caught between
    /// two, it stops.
    Vector3 Slide(size_t self, Vector3 motion) {
        const float radius = m_Mobs[self].Type->Radius - ControllerInset;
        const float wallX = HalfWidth - radius;
        const float wallZ = HalfLength - radius;
        Vector3 position = m_Mobs[self].Position;
        for (int pass = 0; pass < 2; ++pass) {
            Vector3 push{};
            EachController(self, [&](Vector3 centre, float theirs) {
                const Vector3 apart{position.x - centre.x, 0, position.z - centre.z};
                const float reach = radius + theirs;
                const float distance2 = engine::SqrMagnitude(apart);
                if (distance2 >= reach * reach || distance2 < 1e-12f) return;
                const float distance = std::sqrt(distance2);
                push += apart * ((reach - distance) / distance);
            });
            push.x -= std::max(position.x - wallX, 0.0f) + std::min(position.x + wallX, 0.0f);
            push.z -= std::max(position.z - wallZ, 0.0f) + std::min(position.z + wallZ, 0.0f);
            if (engine::SqrMagnitude(push) < 1e-12f) break;
            position += push;
        }
        Vector3 planes[2];
        int count = 0;
        for (int slide = 0; slide < 5; ++slide) {
            const float length = engine::Magnitude(motion);
            if (length < 1e-6f) break;
            const Vector3 direction = motion / length;
            float nearest = length + SkinWidth;
            Vector3 normal{};
            EachController(self, [&](Vector3 centre, float theirs) {
                const Vector3 apart{position.x - centre.x, 0, position.z - centre.z};
                const float reach = radius + theirs;
                const float b = engine::Dot(apart, direction);
                if (b >= 0) return;
                const float c = engine::SqrMagnitude(apart) - reach * reach;
                const float t = c <= 0 ? 0 : -b - std::sqrt(std::max(b * b - c, 0.0f));
                if (b * b - c < 0 || t >= nearest) return;
                nearest = t;
                normal = engine::Normalized(apart + direction * t);
            });
            const auto wall = [&](float along, float free, Vector3 facing) {
                if (along <= 0) return;
                const float t = std::max(free / along, 0.0f);
                if (t < nearest) nearest = t, normal = facing;
            };
            wall(direction.x, wallX - position.x, {-1, 0, 0});
            wall(-direction.x, wallX + position.x, {1, 0, 0});
            wall(direction.z, wallZ - position.z, {0, 0, -1});
            wall(-direction.z, wallZ + position.z, {0, 0, 1});
            if (nearest >= length + SkinWidth) {
                position += motion;
                break;
            }
            const float travel = std::clamp(nearest - SkinWidth, 0.0f, length);
            position += direction * travel;
            if (count == 2) planes[0] = planes[1], count = 1;
            planes[count++] = normal;
            motion -= direction * travel;
            motion -= normal * std::min(engine::Dot(motion, normal), 0.0f);
            // Upright walls meet in an upright crease: nothing of a motion on the ground is left along it.
            if (count == 2 && engine::Dot(motion, planes[0]) < 0) motion = {};
        }
        return position;
    }

    void Think(size_t index) {
        Mob& mob = m_Mobs[index];
        mob.Timer += FrameSeconds;
        mob.Wound = std::max(mob.Wound - FrameSeconds, 0.0f);
        if (m_Passives) {
            // A stat change of up to three stacks, and a hit twice a second.
            if ((mob.Passive[0] += FrameSeconds) > 0.5f) mob.Passive[0] = 0, mob.Bonus = std::min(mob.Bonus + 1, 3);
            if ((mob.Passive[1] += FrameSeconds) > 0.5f) mob.Passive[1] = 0, Hit(mob);
        }
        const Vector3 to = m_Hero - mob.Position;
        const float distance = engine::Magnitude(to);
        if (mob.Type == &Gnasher) {
            // One Gnasher at a time bites the hero; the others in reach chase on. After a bite it recovers a while.
            const bool inReach = distance < mob.Type->Radius + HeroRadius + BiteRange + 0.01f;
            if (mob.State == Doing::Strike) {
                if (mob.Timer >= 0.8f) {
                    mob.State = Doing::Rest, mob.Timer = 0, mob.Wait = RecoverTime, m_Biter = -1;
                    m_HeroHealth -= mob.Type->Damage + static_cast<float>(mob.Bonus);
                }
            } else if (mob.State == Doing::Move) {
                // A chase goes on until its search finds nowhere new, whoever comes within reach meanwhile.
                Chase(index);
            } else if (mob.Timer >= mob.Wait) {
                if (!mob.Targets) {
                    // Without a target it cannot chase, and rests.
                    mob.State = Doing::Rest, mob.Timer = 0, mob.Wait = RestTime;
                } else if (inReach && m_Biter < 0) {
                    mob.State = Doing::Strike, mob.Timer = 0, mob.Moving = false, m_Biter = static_cast<int>(index);
                } else {
                    Chase(index);
                }
            }
            return;
        }
        // A Spitter aims, then spits a slow glob 0.4 s into a spit of a second while within 9, and aims again.
        if (mob.State == Doing::Strike) {
            if (!mob.Spat && mob.Timer >= 0.4f) {
                mob.Spat = true;
                const Vector3 toward = to / std::max(distance, 1e-5f);
                const auto free = std::ranges::find_if(m_Spits, [](const Flight& spit) { return spit.Ended; });
                if (free != m_Spits.end())
                    *free = {
                        mob.Position + Vector3{0, 1, 0}, toward, {toward.z, 0, -toward.x}, mob.Position, true, false};
            }
            if (mob.Timer >= 1) mob.State = Doing::Rest, mob.Timer = 0, mob.Wait = 0;
            return;
        }
        if (mob.Targets && !Chase(index) && distance < mob.Type->Radius + HeroRadius + SpitRange + 0.01f)
            mob.State = Doing::Strike, mob.Timer = 0, mob.Spat = false;
    }

    /// Whether the budget of looks allows one more: it refuses while fewer than two are left.
    bool TakeLook() {
        if (m_Looks < 2) return false;
        --m_Looks;
        return true;
    }

    /// The look of the registry's unit in that slot, the hero's first: a mob whose slice has run out looks over every
    /// unit for the nearest of the other team, or the hero, if the budget allows.
    void Look(size_t slot) {
        if (slot == 0) {
            if (m_HeroSlice <= 0 && TakeLook()) m_HeroSlice = Slices;
            return;
        }
        Mob& mob = m_Mobs[slot - 1];
        if (mob.Slice > 0 || !TakeLook()) return;
        mob.Slice = Slices;
        mob.Targets = true;
        float nearest = engine::SqrMagnitude(m_Hero - mob.Position);
        mob.Nearest = -1;
        for (size_t i = 0; i < m_Mobs.size(); ++i) {
            const float apart = engine::SqrMagnitude(m_Mobs[i].Position - mob.Position);
            if (m_Mobs[i].Team != mob.Team && apart < nearest) nearest = apart, mob.Nearest = static_cast<int>(i);
        }
    }

    void Fire(Flight& shot) {
        const test::BattleRoom::Lane& lane = m_Lanes[m_NextLane];
        m_NextLane = (m_NextLane + 1) % m_Lanes.size();
        shot = {lane.From, lane.Direction, {lane.Direction.z, 0, -lane.Direction.x}, m_Hero, true, false};
        ++m_Fired;
    }

    /// Moves a flight on, then sweeps the band that it crossed: the nearest that either ray meets ends it.
    void Fly(Flight& flight, float speed, float width, float depth, int mask) {
        const float step = speed * FrameSeconds;
        const Vector3 previous = flight.Position;
        flight.Position += flight.Forward * step;
        Vector3 origin = previous - flight.Forward * (depth / 2);
        float reach = depth + step;
        if (std::exchange(flight.First, false)) {
            const float back = engine::Dot(flight.Forward, flight.Giver - previous);
            origin = previous + flight.Forward * back;
            reach = depth / 2 - back + step;
        }
        const btCollisionObject* met = nullptr;
        float nearest = 2;
        for (const float side : {-0.5f, 0.5f}) {
            if (reach <= 0) break;
            const Vector3 from = origin + flight.Right * (width * side);
            const btVector3 a = engine::ToBullet(from);
            const btVector3 b = engine::ToBullet(from + flight.Forward * reach);
            LayerRay ray(a, b, mask);
            m_World.rayTest(a, b, ray);
            if (ray.hasHit() && ray.m_closestHitFraction < nearest)
                nearest = ray.m_closestHitFraction, met = ray.m_collisionObject;
        }
        if (met) {
            flight.Ended = true;
            if (mask == ShotMask && met->getUserIndex() >= 0) Hit(m_Mobs[static_cast<size_t>(met->getUserIndex())]);
            if (mask == SpitMask && met == m_HeroObjects[0]) m_HeroHealth -= Spitter.Damage;
            return;
        }
        const Vector3 at = flight.Position;
        if (at.x < -5.5f || at.x >= 5.5f || at.z < -10.5f || at.z >= 12.5f) flight.Ended = true;
    }

    void Hit(Mob& mob) {
        mob.Health -= HeroDamage;
        mob.Wound = 0.2f;
        mob.Hurt = true;
        // A text that would start off the screen is never made.
        const Vector3 point = mob.Position + Vector3{0, 2, 0};
        const Vector2 screen = OnScreen(point);
        if (std::abs(screen.x) > 1.1f || std::abs(screen.y) > 1.1f) return;
        m_Texts[m_NextText] = {point, 0, screen, true};
        m_NextText = (m_NextText + 1) % MaxTexts;
    }

    Vector2 OnScreen(Vector3 point) const {
        const glm::vec4 clip = m_ViewProjection * glm::vec4(point, 1);
        return {clip.x / clip.w, clip.y / clip.w};
    }

    /// Places the hero's bar, the bars of the wounded mobs and the floating texts on the screen.
    void Show() {
        m_Bars.clear();
        m_Bars.push_back(OnScreen(m_Hero + Vector3{0, 2, 0}));
        for (const Mob& mob : m_Mobs) {
            if (mob.Hurt) m_Bars.push_back(OnScreen(mob.Position + Vector3{0, 2, 0}));
        }
        for (Text& text : m_Texts) {
            if (!text.Live) continue;
            text.Age += FrameSeconds;
            text.Point.y += FrameSeconds;
            text.Screen = OnScreen(text.Point);
            text.Live = text.Age < 1 && std::abs(text.Screen.x) < 1.1f && std::abs(text.Screen.y) < 1.1f;
        }
        benchmark::DoNotOptimize(m_Bars.data());
        benchmark::DoNotOptimize(m_Texts.data());
    }

    btDefaultCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher{&m_Configuration};
    btDbvtBroadphase m_Broadphase;
    btCollisionWorld m_World{&m_Dispatcher, &m_Broadphase, &m_Configuration};
    std::vector<std::pair<std::unique_ptr<btCollisionObject>, std::unique_ptr<btCollisionShape>>> m_Objects;
    bool m_Passives;
    Vector3 m_Hero = test::BattleRoom::HeroPlace();
    btCollisionObject* m_HeroObjects[3] = {};
    float m_HeroHealth = 1e8f;
    /// The Gnasher that holds the bite on the hero, if any.
    int m_Biter = -1;
    int m_Looks = Looks;
    size_t m_Round = 0;
    int m_HeroSlice = 0;
    int64_t m_Frames = 0;
    /// What a search reads of the other units, and which of them its memo has filed (the hero first).
    struct Obstacle {
        Vector3 Place;
        float Reach2;
        int Unit;
        bool Held;
    };
    std::vector<Obstacle> m_Obstacles;
    std::vector<char> m_Seen;
    std::vector<Mob> m_Mobs;
    std::vector<Flight> m_Shots;
    std::vector<Flight> m_Spits;
    std::vector<test::BattleRoom::Lane> m_Lanes = test::BattleRoom::ShotLanes();
    size_t m_NextLane = 0;
    int64_t m_Fired = 0;
    std::array<Text, MaxTexts> m_Texts{};
    size_t m_NextText = 0;
    std::vector<Vector2> m_Bars;
    glm::mat4 m_ViewProjection =
        glm::perspective(0.8f, 9.0f / 16, 0.3f, 100.0f) * glm::lookAt(glm::vec3{0, 14, -12}, {0, 0, 0}, {0, 1, 0});
};

} // namespace plain

/// The plain room of that size, played as the game's is warmed up, then measured with the game's counters.
void PlainBattle(benchmark::State& state, int mobs, int shots, bool passives) {
    plain::Room room(mobs, shots, passives);
    // Warmed up as the game's room is: six seconds, then, where shots fly, until every mob has been hit or none has
    // been hit for the first time in five seconds, a minute at most.
    for (int frame = 0; frame < 6 * 60; ++frame) room.Frame();
    if (shots > 0) {
        int hurt = room.Hurt();
        for (int frame = 0, since = 0; frame < 3600 && hurt < mobs && since < 300; ++frame, ++since) {
            room.Frame();
            if (const int now = room.Hurt(); now > hurt) hurt = now, since = 0;
        }
    }
    int flying = 0;
    const int64_t fired = room.Fired();
    for (auto _ : state) {
        room.Frame();
        flying += room.ShotsInFlight();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["shots"] = flying / frames;
    state.counters["ended"] = static_cast<double>(room.Fired() - fired) / frames;
}

/// The mobs' half of the plain frame.
void MobAIPeer(benchmark::State& state) {
    PlainBattle(state, 30, 0, false);
}

void ArenaFramePeer(benchmark::State& state) {
    PlainBattle(state, 30, 150, true);
}

void BattleFramePeer(benchmark::State& state) {
    PlainBattle(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
}

} // namespace

// The arena is the battle frame of 30 mobs and 150 shots (below) with two passives on each mob: beyond the peer it
// pays what that frame pays, and the passives' processes. Callgrind counts about 1.15 M instructions a frame, 30 k
// more than the battle frame of that size without them.
BENCHMARK(ArenaFrame)->Name("ArenaFrame/quor")->Unit(benchmark::kMillisecond);
BENCHMARK(ArenaFramePeer)->Name("ArenaFrame/peer")->Unit(benchmark::kMillisecond);
// The peer of MobAI is the plain room without shots: mobs that look for their targets, search for their places and
// walk there as the game's do, bite and spit. It leaves out all that a mob's frame is made of besides: its behaviour
// tree's act graphs and their conditions, its animation tree blending the skeleton's clips, the navigation agent's
// path, each step's collide-and-slide through the collision world, and the health bars over it. It is the floor of
// what thinking can cost, not a frame. Callgrind counts about 321 k instructions a frame for the game's 30 mobs, of
// which the skeletons' clips sampled and blended take 55 k, the moves' collide-and-slide 58 k, the behaviour trees'
// and act trees' graphs 55 k and the mesh renderers' bounds for the view 18 k; and 4.9 k last-level misses, of which
// the animation takes 0.92 k (a third of that writing the bones' transforms) and the trees 0.93 k.
BENCHMARK(MobAI)->Name("MobAI/quor")->Unit(benchmark::kMillisecond);
BENCHMARK(MobAIPeer)->Name("MobAI/peer")->Unit(benchmark::kMillisecond);
/// The room of a run at each size, from a quiet room to the stress case of a late build.
void BattleSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({30, 150});
    for (const int mobs : {25, 50, 100, 200}) {
        for (const int shots : {150, 500, 1000, 2000}) benchmark->Args({mobs, shots});
    }
    benchmark->Unit(benchmark::kMillisecond);
}

// The peer of BattleFrame does the room's work at the floor of its cost: the same units standing where the game's
// stand, the same flights, sweeps and hits, the same broadphase. Beyond it, the game's frame pays for each shot a
// tree of scene objects (its art, trail and sound) with their transforms, active flags and pool records, its trail's
// points and bounds, its renderers' visibility and its values resolved by name; for each hit the hit's rules, stats,
// hit text, flash and reaction; and for each mob its act and animation trees, and its move searches and walks
// through the game's own units and collision world.
BENCHMARK(BattleFrame)->Name("BattleFrame/quor")->Apply(BattleSizes);
BENCHMARK(BattleFramePeer)->Name("BattleFrame/peer")->Apply(BattleSizes);
