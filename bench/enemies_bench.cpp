/*
 * Times two jobs of enemy movement, the search for a free position and the path of a mob through a
 * walled room, each beside a plain peer. The search pair shares BlockedBand, which holds the same
 * pillars twice: as scene objects for MoveManager and as circles for the plain loop. The path pair
 * shares the measures of WalledRoom: one side builds a navigation mesh from them, while GridPath
 * turns the constants into a blocked grid and needs no scene. Both fixtures change the engine's
 * global scene, so their destructors clear it again.
 */
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include <benchmark/benchmark.h>

#include "combat/enemies/movement/move_manager.h"
#include "combat/space/circle_world_collider.h"
#include "core/services/director.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/allocations.h"

namespace {

/// A pillar on every tile from -11 to 11, so that every candidate of the search is tried and refused: the worst case
/// of a search over a band of 0 to 10.
struct BlockedBand {
    BlockedBand() {
        // The pillars stand 1 apart, so a point inside the grid is at most about 0.71 from the
        // nearest centre, while the plain loop refuses anything closer than 0.5 + 0.5 - 0.01 =
        // 0.99. Reaching out to 11 covers the outermost ring at 9.99 too.
        for (int x = -11; x <= 11; ++x) {
            for (int z = -11; z <= 11; ++z) Add({static_cast<float>(x), 0, static_cast<float>(z)}, 0.5f);
        }
    }
    ~BlockedBand() {
        for (const Ref<engine::SceneObject>& object : Objects) engine::DestroyImmediate(object);
    }
    void Add(Vector3 position, float radius) {
        const auto object = engine::SceneObject::Create("Pillar");
        object->GetTransform()->SetPosition(position);
        object->AddComponent<CircleWorldCollider>();
        Objects.push_back(object);
        // The radius is recorded for the plain loop alone; the collider above keeps its own size,
        // and the two must agree for both searches to meet the same pillars.
        Circles.push_back({Vector2{position.x, position.z}, radius});
    }

    struct Circle {
        Vector2 Position;
        float Radius;
    };
    std::vector<Ref<engine::SceneObject>> Objects;
    std::vector<Circle> Circles;
};

constexpr float SearchRadius = 0.5f;

void FindPositionQuor(benchmark::State& state) {
    const BlockedBand band;
    const MoveSearch search{.Position = {0, 0}, .Radius = SearchRadius, .Mask = MoveCollision::Wall};
    Vector2 found;
    // Counting starts once the band stands, so the allocations for its 529 pillars stay out of the
    // figure.
    const AllocationCounter allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MoveManager::FindPosition({0, 0}, {0, 1}, 0, 10, 360, true, search, found));
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

/// The same rings and candidates by a plain loop over a flat list of circles.
void FindPositionPeer(benchmark::State& state) {
    const BlockedBand band;
    for (auto _ : state) {
        bool free = false;
        const float outer = 10 - 0.01f;
        // Rings lie about one search radius apart: 9.99 / 0.5 + 0.5 = 20.48 rounds to 20, which
        // puts them 0.4995 apart, with ring 0 at the centre itself.
        const int rings = static_cast<int>(std::lround(outer / SearchRadius + 0.5f));
        for (int i = 0; i <= rings && !free; ++i) {
            const float radius = outer * static_cast<float>(i) / static_cast<float>(rings);
            // The angle whose chord on this ring is 1, twice the search radius, so neighbouring
            // candidates just touch. At radius 9.99 it is about 5.74 degrees, which makes 32
            // angles and 63 candidates. Below the search radius the arcsine has no value (and ring
            // 0 would divide by zero), so 360 leaves angle 0 alone.
            const float step = radius < SearchRadius ? 360 : 2 * std::asin(SearchRadius / radius) / engine::Deg2Rad;
            for (float angle = 0; angle < 180 && !free; angle += step) {
                for (const float side : {1.0f, -1.0f}) {
                    const float a = side * angle * engine::Deg2Rad;
                    // Angle 0 points along +y, the direction {0, 1} that the other benchmark
                    // passes, and the two sides fan out from it symmetrically.
                    const Vector2 point{-std::sin(a) * radius, std::cos(a) * radius};
                    bool blocked = false;
                    for (const BlockedBand::Circle& circle : band.Circles) {
                        const float reach = circle.Radius + SearchRadius - 0.01f;
                        const Vector2 d = point - circle.Position;
                        if (d.x * d.x + d.y * d.y < reach * reach) blocked = true;
                    }
                    free = !blocked;
                    // A free candidate must leave the loop at once, or the mirrored side would
                    // overwrite the result. At angle 0 both sides are the same point, so one test
                    // is enough.
                    if (free || angle == 0) break;
                }
                if (radius < SearchRadius) break;
            }
        }
        benchmark::DoNotOptimize(free);
    }
}

/// An 11 x 21 room with its four walls and two inner walls that leave a gap at alternate sides, so that a path from
/// the south end to the north end winds round both.
struct WalledRoom {
    static constexpr float Width = 11;
    static constexpr float Length = 21;
    static constexpr float AgentRadius = 0.5f;

    struct Wall {
        Vector2 Center;
        Vector2 Size;
    };
    // The outer walls are 1 thick and centred 0.5 beyond the floor, so their inner faces lie on
    // its edges. The first inner wall spans x from -5.5 to 2.5 and leaves a gap of 3 on the right;
    // the second mirrors it and leaves its gap on the left.
    static constexpr Wall Walls[] = {
        {{0, -Length / 2 - 0.5f}, {Width + 2, 1}},
        {{0, Length / 2 + 0.5f}, {Width + 2, 1}},
        {{-Width / 2 - 0.5f, 0}, {1, Length}},
        {{Width / 2 + 0.5f, 0}, {1, Length}},
        {{-1.5f, -3.5f}, {8, 1}},
        {{1.5f, 3.5f}, {8, 1}},
    };
    static constexpr Vector3 Start{-3, 0, -9};
    static constexpr Vector3 End{3, 0, 9};

    WalledRoom() {
        for (const Wall& wall : Walls) {
            const auto object = engine::SceneObject::Create("Wall");
            // The plan's y is the world's z, here and in the obstacle's size below.
            object->GetTransform()->SetPosition({wall.Center.x, 0, wall.Center.y});
            const auto obstacle = object->AddComponent<engine::NavMeshObstacle>();
            obstacle->Size = {wall.Size.x, 2, wall.Size.y};
            obstacle->Carve = true;
        }
        // The mesh is built after the loop, when all six carving obstacles are in place.
        const engine::NavMeshFloor floor{{0, 0, 0}, {Width, Length}};
        engine::NavMesh::BuildCurrent({.AgentRadius = AgentRadius}, std::span(&floor, 1));
    }
    ~WalledRoom() {
        engine::NavMesh::SetCurrent(nullptr);
        engine::Scene::UnloadAll();
        engine::FrameLoop::RequestRelease();
    }
};

/// A mob's path: its navigation agent asked for the way from one end of the room to the other, as a move starts.
void MobPathQuor(benchmark::State& state) {
    // Declared first and so destroyed last: the references to the mob and its agent are gone by
    // the time the room unloads the scene.
    const WalledRoom room;
    const auto mob = engine::SceneObject::Create("Mob");
    mob->GetTransform()->SetPosition(WalledRoom::Start);
    const auto agent = mob->AddComponent<engine::NavMeshAgent>();
    agent->Radius = WalledRoom::AgentRadius;
    // This first request gives the path whose corners and length are reported, and keeps the cost
    // of a first call out of the loop and the allocation count.
    agent->SetDestination(WalledRoom::End);
    state.counters["corners"] = static_cast<double>(agent->Path().Corners.size());
    state.counters["length"] = agent->Path().Length();
    const AllocationCounter allocations;
    for (auto _ : state) benchmark::DoNotOptimize(agent->SetDestination(WalledRoom::End));
    state.counters["allocations"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

/// A plain A* over a grid of quarter-unit cells of the same room, eight neighbours and the octile distance, with the
/// walls and the room's edges grown by the agent's radius.
class GridPath {
public:
    static constexpr float Cell = 0.25f;
    static constexpr int Columns = static_cast<int>(WalledRoom::Width / Cell);
    static constexpr int Rows = static_cast<int>(WalledRoom::Length / Cell);

    GridPath() : m_Blocked(Columns * Rows), m_Cost(Columns * Rows), m_From(Columns * Rows), m_Closed(Columns * Rows) {
        m_Open.reserve(Columns * Rows);
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < Columns; ++column) {
                const Vector2 point = Centre(column, row);
                // An agent's centre must keep its radius from the edges, so cells with |x| above 5
                // or |y| above 10 are blocked. Growing the inner walls by the same 0.5 narrows
                // their gaps from 3 to 2, or 8 cells.
                bool blocked = std::abs(point.x) > WalledRoom::Width / 2 - WalledRoom::AgentRadius ||
                               std::abs(point.y) > WalledRoom::Length / 2 - WalledRoom::AgentRadius;
                for (const WalledRoom::Wall& wall : WalledRoom::Walls) {
                    const Vector2 half = wall.Size * 0.5f + Vector2(WalledRoom::AgentRadius);
                    if (std::abs(point.x - wall.Center.x) < half.x && std::abs(point.y - wall.Center.y) < half.y)
                        blocked = true;
                }
                m_Blocked[Index(column, row)] = blocked;
            }
        }
    }

    /// The number of cells along the path, 0 when there is none.
    int Find(Vector3 from, Vector3 to) {
        const int start = CellOf(from);
        const int goal = CellOf(to);
        // Costs and closed marks start afresh for each search. m_From may keep old entries, since
        // Length follows only cells reached in this search, and each of those had its entry
        // written when its cost was set.
        std::fill(m_Cost.begin(), m_Cost.end(), std::numeric_limits<float>::max());
        std::fill(m_Closed.begin(), m_Closed.end(), false);
        m_Open.clear();
        m_Cost[start] = 0;
        Push(start, Heuristic(start, goal));
        while (!m_Open.empty()) {
            std::pop_heap(m_Open.begin(), m_Open.end(), std::greater<>());
            const int current = m_Open.back().second;
            m_Open.pop_back();
            // A cell is pushed again whenever a cheaper way to it turns up, and the older entry
            // stays in the heap. The cheapest comes out first and closes the cell, so later ones
            // are dropped here.
            if (m_Closed[current]) continue;
            if (current == goal) return Length(start, goal);
            m_Closed[current] = true;
            const int column = current % Columns;
            const int row = current / Columns;
            for (int dz = -1; dz <= 1; ++dz) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int c = column + dx;
                    const int r = row + dz;
                    if ((dx == 0 && dz == 0) || c < 0 || r < 0 || c >= Columns || r >= Rows) continue;
                    const int next = Index(c, r);
                    if (m_Blocked[next] || m_Closed[next]) continue;
                    const float cost = m_Cost[current] + (dx != 0 && dz != 0 ? 1.41421356f : 1.0f);
                    if (cost >= m_Cost[next]) continue;
                    m_Cost[next] = cost;
                    m_From[next] = current;
                    Push(next, cost + Heuristic(next, goal));
                }
            }
        }
        // The heap ran dry without reaching the goal, which also happens when the goal's own cell
        // is blocked, as blocked cells are not pushed.
        return 0;
    }

private:
    static int Index(int column, int row) { return row * Columns + column; }
    static Vector2 Centre(int column, int row) {
        return {(static_cast<float>(column) + 0.5f) * Cell - WalledRoom::Width / 2,
                (static_cast<float>(row) + 0.5f) * Cell - WalledRoom::Length / 2};
    }
    static int CellOf(Vector3 point) {
        // Points outside the room are clamped to its border cells. The start (-3, -9) falls in
        // column 10, row 6, which is index 6 * 44 + 10 = 274.
        const int column = std::clamp(static_cast<int>((point.x + WalledRoom::Width / 2) / Cell), 0, Columns - 1);
        const int row = std::clamp(static_cast<int>((point.z + WalledRoom::Length / 2) / Cell), 0, Rows - 1);
        return Index(column, row);
    }
    // The cost of the way over an empty grid: 7 columns and 3 rows apart give 7 + 0.414 * 3, about
    // 8.24. It does not exceed the true cost, so the first time the goal is taken from the heap
    // its path is a shortest one.
    static float Heuristic(int from, int to) {
        const float dx = static_cast<float>(std::abs(from % Columns - to % Columns));
        const float dz = static_cast<float>(std::abs(from / Columns - to / Columns));
        return std::max(dx, dz) + 0.41421356f * std::min(dx, dz);
    }
    void Push(int cell, float priority) {
        m_Open.emplace_back(priority, cell);
        // With std::greater the heap has its smallest priority on top; the pop in Find must use
        // the same order.
        std::push_heap(m_Open.begin(), m_Open.end(), std::greater<>());
    }
    int Length(int start, int goal) const {
        int cells = 1;
        // Walks back from the goal and counts both ends, so a start equal to the goal gives 1 and
        // 0 stays free to mean no path.
        for (int cell = goal; cell != start; cell = m_From[cell]) ++cells;
        return cells;
    }

    std::vector<bool> m_Blocked;
    std::vector<float> m_Cost;
    std::vector<int> m_From;
    std::vector<bool> m_Closed;
    std::vector<std::pair<float, int>> m_Open;
};

void MobPathPeer(benchmark::State& state) {
    GridPath grid;
    // The untimed search also lets the open list grow to the size it needs before timing starts.
    state.counters["cells"] = grid.Find(WalledRoom::Start, WalledRoom::End);
    for (auto _ : state) benchmark::DoNotOptimize(grid.Find(WalledRoom::Start, WalledRoom::End));
}

} // namespace

BENCHMARK(FindPositionQuor)->Name("FindPosition/quor");
BENCHMARK(FindPositionPeer)->Name("FindPosition/peer");
BENCHMARK(MobPathQuor)->Name("MobPath/quor")->Unit(benchmark::kMicrosecond);
BENCHMARK(MobPathPeer)->Name("MobPath/peer")->Unit(benchmark::kMicrosecond);
