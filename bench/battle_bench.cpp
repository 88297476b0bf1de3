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
/// - Gnashers (radius 0.55, 3.5 a second) run to a free one of twelve spots beside the hero, six within their bite
///   and six behind those, and catch their breath when there is none; one at a time bites her, for 0.8 s. Spitters
///   (0.35, 3 a second) keep between 4 and 8 from her and spit a slow glob every second while within 9. A step that
///   would bring a mob within its model's width of another unit is tried turned a little to either side, and failing
///   those the mob rests for 0.2 s: so crowds jam where the game's do, and every mob stays inside the walls. Each mob
///   looks over every unit for its nearest enemy every ten frames.
/// - The hero's shots take the game's 97 lanes from either end of the room in turn, at 18 a second; each frame a shot
///   moves, then sweeps the band behind it with two rays (its width of 0.24, its length of 0.74 and the step), on
///   the mobs' hit layer and the walls' only, and a flight starts its sweep where the hero stands across its lane. A
///   shot ends at what it meets or on leaving the room with its door, and is fired again at the next frame.
/// - Objects enter the broadphase with their layer as their filter group and no pairing; a unit's three objects take
///   their new pose, one by one, only when it moved, and nothing else is refreshed, as the game's world does.
/// - A hit takes health, shows the bar of a mob at its first wound and makes a hit text, of which at most 40 float,
///   the oldest retired first; each frame the shown bars and the floating texts are placed on the screen.
/// It leaves out what the game's units are made of besides: behaviour and act trees, animation, move searches and the
/// controllers' collide-and-slide, stats and hit rules, particles, trails, sounds and drawing.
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

/// What a unit of each kind is: its model's radius (its hit box's; its path capsules' is 0.1 less), pace and blow.
struct Kind {
    float Radius;
    float Speed;
    float Damage;
};
constexpr Kind Gnasher{0.55f, 3.5f, 8};
constexpr Kind Spitter{0.35f, 3, 6};
constexpr float HeroRadius = 0.4f;

enum class Doing { Rest, Move, Strike };

struct Mob {
    const Kind* Type = &Gnasher;
    Vector3 Position;
    Doing State = Doing::Rest;
    float Timer = 0;
    float Passive[2] = {0, 0};
    float Health = 1e8f;
    float Wound = 0;
    bool Hurt = false;
    int Team = 1;
    /// The spot beside the hero that a Gnasher runs to, if it found one free.
    int Spot = -1;
    int Bonus = 0;
    int Slice = 0;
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
        // Spots beside the hero: six within a Gnasher's bite, six more a step behind them.
        for (int i = 0; i < 12; ++i) {
            const float angle = engine::Pi / 3 * static_cast<float>(i) + (i < 6 ? 0 : engine::Pi / 6);
            const float radius = i < 6 ? 1.35f : 2.4f;
            m_Spots.push_back(m_Hero + Vector3{std::sin(angle) * radius, 0, std::cos(angle) * radius});
        }
        m_Holders.assign(m_Spots.size(), -1);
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
        for (size_t i = 0; i < m_Mobs.size(); ++i) Think(i);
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

private:
    static constexpr float ShotSpeed = 18;
    static constexpr float ShotWidth = 0.24f;
    static constexpr float ShotDepth = 0.74f;
    static constexpr float SpitSpeed = 8;
    static constexpr float SpitWidth = 0.36f;
    static constexpr float SpitDepth = 0.66f;
    static constexpr float HeroDamage = 10;
    static constexpr size_t MaxTexts = 40;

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

    /// Whether a mob at `to` keeps its model's width from every other unit and stays inside the walls.
    bool Clear(size_t self, Vector3 to) const {
        const float radius = m_Mobs[self].Type->Radius;
        if (std::abs(to.x) > 5.5f - radius || to.z > 10.5f - radius || to.z < -10.5f + radius) return false;
        const float hero = radius + HeroRadius;
        if (engine::SqrMagnitude(to - m_Hero) < hero * hero) return false;
        for (size_t i = 0; i < m_Mobs.size(); ++i) {
            if (i == self) continue;
            const float apart = radius + m_Mobs[i].Type->Radius;
            if (engine::SqrMagnitude(to - m_Mobs[i].Position) < apart * apart) return false;
        }
        return true;
    }

    /// Steps a mob along `direction`, or turned up to 60 degrees to either side; false when every way is taken.
    bool Step(size_t index, Vector3 direction) {
        Mob& mob = m_Mobs[index];
        const float step = mob.Type->Speed * FrameSeconds;
        for (const float turn : {0.0f, 0.5f, -0.5f, 1.0f, -1.0f}) {
            const float c = std::cos(turn);
            const float s = std::sin(turn);
            const Vector3 way{direction.x * c + direction.z * s, 0, direction.z * c - direction.x * s};
            if (!Clear(index, mob.Position + way * step)) continue;
            mob.Position += way * step;
            Place(mob.Objects, mob.Position);
            return true;
        }
        return false;
    }

    void Think(size_t index) {
        Mob& mob = m_Mobs[index];
        mob.Timer += FrameSeconds;
        mob.Wound = std::max(mob.Wound - FrameSeconds, 0.0f);
        // Targeting: a look over every unit once every ten frames, for the nearest of the other team.
        if (--mob.Slice <= 0) {
            mob.Slice = 10;
            float nearest = engine::SqrMagnitude(m_Hero - mob.Position);
            mob.Nearest = -1;
            for (size_t i = 0; i < m_Mobs.size(); ++i) {
                const float apart = engine::SqrMagnitude(m_Mobs[i].Position - mob.Position);
                if (m_Mobs[i].Team != mob.Team && apart < nearest) nearest = apart, mob.Nearest = static_cast<int>(i);
            }
        }
        if (m_Passives) {
            // A stat change of up to three stacks, and a hit twice a second.
            if ((mob.Passive[0] += FrameSeconds) > 0.5f) mob.Passive[0] = 0, mob.Bonus = std::min(mob.Bonus + 1, 3);
            if ((mob.Passive[1] += FrameSeconds) > 0.5f) mob.Passive[1] = 0, Hit(mob);
        }
        const Vector3 to = m_Hero - mob.Position;
        const float distance = engine::Magnitude(to);
        const Vector3 toward = to / std::max(distance, 1e-5f);
        if (mob.Type == &Gnasher) {
            // One Gnasher at a time bites the hero; the others in reach wait their turn.
            const bool inReach = distance - mob.Type->Radius - HeroRadius <= 0.5f;
            if (mob.State == Doing::Strike) {
                if (mob.Timer >= 0.8f) {
                    mob.State = Doing::Rest, mob.Timer = 0, m_Biter = -1;
                    m_HeroHealth -= mob.Type->Damage + static_cast<float>(mob.Bonus);
                }
            } else if (inReach && m_Biter < 0) {
                mob.State = Doing::Strike, mob.Timer = 0, m_Biter = static_cast<int>(index);
            } else if (mob.State == Doing::Move || mob.Timer >= 0.2f) {
                // It runs to a free spot beside the hero, and catches its breath when there is none.
                if (mob.Spot < 0) mob.Spot = ClaimSpot(mob.Position, static_cast<int>(index));
                const Vector3 to = mob.Spot < 0 ? Vector3{} : m_Spots[static_cast<size_t>(mob.Spot)] - mob.Position;
                const bool there = engine::SqrMagnitude(to) < 0.01f;
                mob.State = mob.Spot >= 0 && !there && Step(index, engine::Normalized(to)) ? Doing::Move : Doing::Rest;
                if (mob.State == Doing::Rest) mob.Timer = 0;
            }
            return;
        }
        if (distance > 8 || distance < 4) {
            if (mob.State == Doing::Move || mob.Timer >= 0.2f) {
                mob.State = Step(index, distance > 8 ? toward : -toward) ? Doing::Move : Doing::Rest;
                if (mob.State == Doing::Rest) mob.Timer = 0;
            }
        } else if (mob.State == Doing::Move) {
            mob.State = Doing::Rest, mob.Timer = 0;
        }
        if (mob.State != Doing::Move && distance <= 9 && mob.Timer >= 1) {
            mob.Timer = 0;
            const auto free = std::ranges::find_if(m_Spits, [](const Flight& spit) { return spit.Ended; });
            if (free != m_Spits.end())
                *free = {mob.Position + Vector3{0, 1, 0}, toward, {toward.z, 0, -toward.x}, mob.Position, true, false};
        }
    }

    /// The nearest spot beside the hero that no other Gnasher holds, or -1.
    int ClaimSpot(Vector3 from, int claimer) {
        int best = -1;
        for (size_t i = 0; i < m_Spots.size(); ++i) {
            if (m_Holders[i] >= 0) continue;
            if (best < 0 || engine::SqrMagnitude(m_Spots[i] - from) <
                                engine::SqrMagnitude(m_Spots[static_cast<size_t>(best)] - from))
                best = static_cast<int>(i);
        }
        if (best >= 0) m_Holders[static_cast<size_t>(best)] = claimer;
        return best;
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
    std::vector<Vector3> m_Spots;
    /// Which Gnasher holds each spot.
    std::vector<int> m_Holders;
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
    for (int frame = 0; frame < 6 * 60; ++frame) room.Frame();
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

BENCHMARK(ArenaFrame)->Name("ArenaFrame/quor")->Unit(benchmark::kMillisecond);
BENCHMARK(ArenaFramePeer)->Name("ArenaFrame/peer")->Unit(benchmark::kMillisecond);
// The peer of MobAI is the plain room without shots: mobs that run to their spots and ranges, keep apart, bite and
// spit, and a nearest-enemy look. It leaves out all that a mob's frame is made of besides: its behaviour tree's act
// graphs and their conditions, its animation tree blending the skeleton's clips, the move searches over every unit and
// the navigation agent's path, each step's collide-and-slide through the collision world, and the health bars over
// it. It is the floor of what thinking can cost, not a frame.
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
// hit text, flash and reaction; and for each mob its act and animation trees and its move searches over every unit,
// which grow with the square of the crowd.
BENCHMARK(BattleFrame)->Name("BattleFrame/quor")->Apply(BattleSizes);
BENCHMARK(BattleFramePeer)->Name("BattleFrame/peer")->Apply(BattleSizes);
