#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 4> AreaNames{"Walkable", "Not Walkable", "Jump", "flying"};
constexpr int MaxPolygons = 512;
constexpr int MaxCorners = 256;
constexpr int MaxSearchNodes = 2048;
/// How far from a point, on the ground plane and up or down, a query looks for the mesh.
constexpr float SearchReach = 2.0f;
constexpr float SearchHeight = 4.0f;
/// A path that ends this near its goal on the ground plane has reached it.
constexpr float ArrivalTolerance = 0.1f;
constexpr int VerticesPerPolygon = 6;

Ref<NavMesh> s_Current;

uint16_t FlagsOf(int32_t areaMask) {
    return static_cast<uint16_t>(static_cast<uint32_t>(areaMask) & 0xffffu);
}

/// Recast's grid and the box of floor that it covers.
struct Grid {
    rcConfig Config{};
    float FloorHeight = 0;
};

bool MakeGrid(const NavMeshBuildSettings& settings, std::span<const NavMeshFloor> floors, Grid& grid) {
    rcConfig& config = grid.Config;
    Bounds box(floors[0].Center, {floors[0].Size.x, 0, floors[0].Size.y});
    for (const NavMeshFloor& floor : floors) box.Encapsulate(Bounds(floor.Center, {floor.Size.x, 0, floor.Size.y}));
    // A margin keeps every polygon off the tile's border, where Detour would link the two surfaces.
    const float margin = settings.AgentRadius + 4 * settings.CellSize;
    const Vector3 min = box.Min() - Vector3(margin, settings.AgentHeight, margin);
    const Vector3 max = box.Max() + Vector3(margin, settings.AgentHeight, margin);
    config.cs = settings.CellSize;
    config.ch = settings.CellHeight;
    config.walkableSlopeAngle = 45;
    config.walkableHeight = static_cast<int>(std::ceil(settings.AgentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(0.2f / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.AgentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12 / config.cs);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 8;
    config.mergeRegionArea = 20;
    config.maxVertsPerPoly = VerticesPerPolygon;
    rcVcopy(config.bmin, &min.x);
    rcVcopy(config.bmax, &max.x);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    grid.FloorHeight = box.Center.y;
    return config.width > 0 && config.height > 0 && config.width * config.height < 4096 * 4096;
}

void RasteriseFloors(rcContext& context, std::span<const NavMeshFloor> floors, rcHeightfield& field) {
    for (const NavMeshFloor& floor : floors) {
        const Vector3 half(floor.Size.x / 2, 0, floor.Size.y / 2);
        const Vector3 a = floor.Center - half;
        const Vector3 c = floor.Center + half;
        // Wound so that Recast sees the floor's face upwards.
        const float vertices[] = {a.x, a.y, a.z, a.x, a.y, c.z, c.x, a.y, c.z, c.x, a.y, a.z};
        const int triangles[] = {0, 1, 2, 0, 2, 3};
        const unsigned char areas[] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
        rcRasterizeTriangles(&context, vertices, 4, triangles, areas, 2, field);
    }
}

void MarkFootprint(rcContext& context, const std::vector<Vector3>& corners, float top, float agentHeight,
                   rcCompactHeightfield& field) {
    float vertices[12];
    for (size_t i = 0; i < 4; ++i) rcVcopy(vertices + 3 * i, &corners[i].x);
    rcMarkConvexPolyArea(&context, vertices, 4, corners[0].y - agentHeight, top, RC_NULL_AREA, field);
}

/// Leaves out what carves this surface.
void MarkObstacles(rcContext& context, const NavMeshBuildSettings& settings, bool air, rcCompactHeightfield& field) {
    for (const Ref<NavMeshObstacle>& obstacle : NavMeshObstacle::All()) {
        if (!obstacle->Carve) continue;
        const Transform& transform = *obstacle->GetTransform();
        const Vector3 scale = glm::abs(transform.WorldScale());
        if (obstacle->Shape == NavMeshObstacleShape::Box) {
            const float top = transform.Position().y + (obstacle->Center.y + obstacle->Size.y / 2) * scale.y;
            MarkFootprint(context, obstacle->FootprintCorners(), top, settings.AgentHeight, field);
        } else {
            const Vector3 center = transform.TransformPoint(obstacle->Center);
            const float height = obstacle->Height * scale.y;
            const Vector3 bottom = center - Vector3(0, height / 2 + settings.AgentHeight, 0);
            rcMarkCylinderArea(&context, &bottom.x, obstacle->Radius * std::max(scale.x, scale.z),
                               height + settings.AgentHeight, RC_NULL_AREA, field);
        }
    }
    for (const Ref<NavMeshModifierVolume>& volume : NavMeshModifierVolume::All()) {
        if (volume->Area == NavMesh::Walkable || (air && volume->Area == NavMesh::Flying)) continue;
        const Transform& transform = *volume->GetTransform();
        const float top =
            transform.Position().y + (volume->Center.y + volume->Size.y / 2) * std::abs(transform.WorldScale().y);
        MarkFootprint(context, volume->FootprintCorners(), top, settings.AgentHeight, field);
    }
}

/// The polygons of one surface, ready for Detour; empty when Recast fails.
struct Surface {
    rcPolyMesh* Polygons = rcAllocPolyMesh();
    ~Surface() { rcFreePolyMesh(Polygons); }
};

/// The sampled floor, which both surfaces start from, as Recast's compact heightfield. It depends only on the floors
/// and the grid, so it is kept from one build to the next: the rooms of one size (most rooms are 11 by 21) share it,
/// and a build samples its floor only when those change. A build puts back what the surfaces change (the areas, the
/// regions) before each surface, so each starts from the field as it was sampled.
class Samples {
public:
    Samples() = default;
    Samples(const Samples&) = delete;
    Samples& operator=(const Samples&) = delete;
    ~Samples() { Forget(); }

    /// Samples the floors on the grid, unless they are what the kept field was sampled from.
    bool Take(rcContext& context, const Grid& grid, std::span<const NavMeshFloor> floors);
    /// The field as it was sampled.
    rcCompactHeightfield& Restored();
    /// Takes out of the walkable area of the restored field, once what carves it is marked, what lies within the
    /// agent's radius of its edges, as Recast's erosion does.
    bool Erode(rcContext& context, const NavMeshBuildSettings& settings, rcCompactHeightfield& compact);

private:
    bool Holds(const Grid& grid, std::span<const NavMeshFloor> floors) const;
    void Forget();
    /// Whether the field is one span in each column of a rectangle, row by row, each linked to its four neighbours
    /// within it; if so, that rectangle is kept.
    bool FindPlain();

    rcCompactHeightfield* m_Compact = nullptr;
    std::vector<rcCompactSpan> m_Spans;
    std::vector<unsigned char> m_Areas;
    unsigned short m_MaxRegions = 0;
    int m_BorderSize = 0;
    /// The columns that hold the spans of a plain field.
    int m_Low[2] = {1, 1};
    int m_High[2] = {0, 0};
    /// The areas of a plain field eroded by Recast, with nothing marked on it.
    std::vector<unsigned char> m_Eroded;
    /// What a build's marks took out, and the steps within the agent's radius of one of those or its neighbours.
    std::vector<int> m_Carved;
    std::vector<std::pair<int, int>> m_Reach;
    /// What the field was sampled from.
    rcConfig m_Config{};
    std::vector<NavMeshFloor> m_Floors;
};

/// Main thread only, as every mesh is.
Samples s_Samples;

bool SameConfig(const rcConfig& a, const rcConfig& b) {
    return a.width == b.width && a.height == b.height && a.cs == b.cs && a.ch == b.ch &&
           a.walkableHeight == b.walkableHeight && a.walkableClimb == b.walkableClimb &&
           a.walkableRadius == b.walkableRadius && a.bmin[0] == b.bmin[0] && a.bmin[1] == b.bmin[1] &&
           a.bmin[2] == b.bmin[2] && a.bmax[0] == b.bmax[0] && a.bmax[1] == b.bmax[1] && a.bmax[2] == b.bmax[2];
}

bool Samples::Holds(const Grid& grid, std::span<const NavMeshFloor> floors) const {
    return m_Compact && SameConfig(m_Config, grid.Config) &&
           std::ranges::equal(m_Floors, floors, [](const NavMeshFloor& a, const NavMeshFloor& b) {
               return a.Center == b.Center && a.Size == b.Size;
           });
}

void Samples::Forget() {
    if (m_Compact) rcFreeCompactHeightfield(m_Compact);
    m_Compact = nullptr;
    m_Floors.clear();
}

bool Samples::Take(rcContext& context, const Grid& grid, std::span<const NavMeshFloor> floors) {
    if (Holds(grid, floors)) return true;
    Forget();
    const rcConfig& config = grid.Config;
    rcHeightfield* field = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    bool sampled = rcCreateHeightfield(&context, *field, config.width, config.height, config.bmin, config.bmax,
                                       config.cs, config.ch);
    if (sampled) {
        RasteriseFloors(context, floors, *field);
        sampled = rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *field, *compact);
    }
    rcFreeHeightField(field);
    if (!sampled) {
        rcFreeCompactHeightfield(compact);
        return false;
    }
    m_Compact = compact;
    m_Spans.assign(compact->spans, compact->spans + compact->spanCount);
    m_Areas.assign(compact->areas, compact->areas + compact->spanCount);
    m_MaxRegions = compact->maxRegions;
    m_BorderSize = compact->borderSize;
    m_Config = config;
    m_Floors.assign(floors.begin(), floors.end());
    m_Eroded.clear();
    if (FindPlain()) {
        rcErodeWalkableArea(&context, config.walkableRadius, *compact);
        m_Eroded.assign(compact->areas, compact->areas + compact->spanCount);
        std::ranges::copy(m_Areas, compact->areas);
    }
    return true;
}

bool Samples::FindPlain() {
    const rcCompactHeightfield& compact = *m_Compact;
    int low[2] = {compact.width, compact.height};
    int high[2] = {-1, -1};
    for (int y = 0; y < compact.height; ++y) {
        for (int x = 0; x < compact.width; ++x) {
            const rcCompactCell& cell = compact.cells[x + y * compact.width];
            if (cell.count == 0) continue;
            if (cell.count != 1) return false;
            low[0] = std::min(low[0], x);
            low[1] = std::min(low[1], y);
            high[0] = std::max(high[0], x);
            high[1] = std::max(high[1], y);
        }
    }
    if (low[0] > high[0] || (high[0] - low[0] + 1) * (high[1] - low[1] + 1) != compact.spanCount) return false;
    for (int y = low[1]; y <= high[1]; ++y) {
        for (int x = low[0]; x <= high[0]; ++x) {
            const unsigned int index = compact.cells[x + y * compact.width].index;
            if (index != static_cast<unsigned int>((y - low[1]) * (high[0] - low[0] + 1) + x - low[0])) return false;
            const rcCompactSpan& span = compact.spans[index];
            for (int direction = 0; direction < 4; ++direction) {
                const int nx = x + rcGetDirOffsetX(direction);
                const int ny = y + rcGetDirOffsetY(direction);
                const bool inside = nx >= low[0] && nx <= high[0] && ny >= low[1] && ny <= high[1];
                const int link = rcGetCon(span, direction);
                if (inside ? link != 0 : link != RC_NOT_CONNECTED) return false;
            }
        }
    }
    std::ranges::copy(low, m_Low);
    std::ranges::copy(high, m_High);
    return true;
}

bool Samples::Erode(rcContext& context, const NavMeshBuildSettings& settings, rcCompactHeightfield& compact) {
    const int radius = m_Config.walkableRadius;
    if (m_Eroded.empty() || settings.ErodeWholeFloor) return rcErodeWalkableArea(&context, radius, compact);
    // Recast's erosion gives a span that is out of the walkable area, or lacks one of its four walkable neighbours, a
    // distance of 0, spreads the distances by 2 a step along an axis and 3 a step along a diagonal, and takes out what
    // lies nearer than twice the radius. Over a plain rectangle a span's distance is the cost of the cheapest steps
    // from the nearest of those: the floor's own edges give what was eroded when the field was sampled, and each span
    // that a mark took out, with its four neighbours, takes out what lies within those steps of it.
    const int threshold = radius * 2;
    // A step along an axis costs 2.
    const int reach = (threshold - 1) / 2;
    m_Reach.clear();
    for (int dy = -reach - 1; dy <= reach + 1; ++dy) {
        for (int dx = -reach - 1; dx <= reach + 1; ++dx) {
            const auto cost = [&](int x, int y) {
                const int near = std::min(std::abs(x), std::abs(y));
                const int far = std::max(std::abs(x), std::abs(y));
                return 3 * near + 2 * (far - near);
            };
            const bool within = cost(dx, dy) < threshold || cost(dx - 1, dy) < threshold ||
                                cost(dx + 1, dy) < threshold || cost(dx, dy - 1) < threshold ||
                                cost(dx, dy + 1) < threshold;
            if (within && threshold > 0) m_Reach.push_back({dx, dy});
        }
    }
    const int columns = m_High[0] - m_Low[0] + 1;
    const int rows = m_High[1] - m_Low[1] + 1;
    m_Carved.clear();
    for (int i = 0; i < compact.spanCount; ++i) {
        if (compact.areas[i] == RC_NULL_AREA && m_Areas[static_cast<size_t>(i)] != RC_NULL_AREA) m_Carved.push_back(i);
    }
    for (int i = 0; i < compact.spanCount; ++i) {
        if (m_Eroded[static_cast<size_t>(i)] == RC_NULL_AREA) compact.areas[i] = RC_NULL_AREA;
    }
    for (const int span : m_Carved) {
        const int x = span % columns;
        const int y = span / columns;
        for (const auto [dx, dy] : m_Reach) {
            if (x + dx < 0 || x + dx >= columns || y + dy < 0 || y + dy >= rows) continue;
            compact.areas[span + dx + dy * columns] = RC_NULL_AREA;
        }
    }
    return true;
}

rcCompactHeightfield& Samples::Restored() {
    rcCompactHeightfield& compact = *m_Compact;
    std::ranges::copy(m_Spans, compact.spans);
    std::ranges::copy(m_Areas, compact.areas);
    compact.maxRegions = m_MaxRegions;
    compact.borderSize = m_BorderSize;
    return compact;
}

bool BuildSurface(rcContext& context, const Grid& grid, const NavMeshBuildSettings& settings, bool air,
                  Samples& samples, Surface& surface) {
    const rcConfig& config = grid.Config;
    rcCompactHeightfield& compact = samples.Restored();
    MarkObstacles(context, settings, air, compact);
    rcContourSet* contours = rcAllocContourSet();
    const bool built =
        samples.Erode(context, settings, compact) &&
        // Monotone regions cost a fraction of the watershed's, and a flat floor needs no better.
        rcBuildRegionsMonotone(&context, compact, 0, config.minRegionArea, config.mergeRegionArea) &&
        rcBuildContours(&context, compact, config.maxSimplificationError, config.maxEdgeLen, *contours) &&
        rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *surface.Polygons);
    rcFreeContourSet(contours);
    return built;
}

/// Detour's data of one surface, at layer 0 for the ground and 1 for the air.
bool MakeTileData(const Grid& grid, const NavMeshBuildSettings& settings, Surface& surface, int layer,
                  unsigned char*& data, int& size) {
    rcPolyMesh& polygons = *surface.Polygons;
    if (polygons.npolys == 0) return false;
    const int area = layer == 0 ? NavMesh::Walkable : NavMesh::Flying;
    for (int i = 0; i < polygons.npolys; ++i) {
        polygons.areas[i] = static_cast<unsigned char>(area);
        polygons.flags[i] = static_cast<unsigned short>(1u << area);
    }
    dtNavMeshCreateParams params{};
    params.verts = polygons.verts;
    params.vertCount = polygons.nverts;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = polygons.flags;
    params.polyCount = polygons.npolys;
    params.nvp = polygons.nvp;
    // The floor is flat, so the polygons need no detail of their heights.
    params.tileLayer = layer;
    rcVcopy(params.bmin, polygons.bmin);
    rcVcopy(params.bmax, polygons.bmax);
    params.walkableHeight = settings.AgentHeight;
    params.walkableRadius = settings.AgentRadius;
    params.walkableClimb = static_cast<float>(grid.Config.walkableClimb) * grid.Config.ch;
    params.cs = grid.Config.cs;
    params.ch = grid.Config.ch;
    params.buildBvTree = true;
    return dtCreateNavMeshData(&params, &data, &size);
}

} // namespace

struct NavMesh::State {
    NavMeshBuildSettings Settings;
    dtNavMesh* Mesh = dtAllocNavMesh();
    dtNavMeshQuery* Query = dtAllocNavMeshQuery();
    std::array<dtPolyRef, MaxPolygons> Polygons{};
    std::array<float, MaxCorners * 3> Corners{};

    ~State() {
        dtFreeNavMeshQuery(Query);
        dtFreeNavMesh(Mesh);
    }
};

float NavMeshPath::Length() const {
    float length = 0;
    for (size_t i = 1; i < Corners.size(); ++i) length += Distance(Corners[i - 1], Corners[i]);
    return length;
}

void NavMeshPath::Clear() {
    Status = NavMeshPathStatus::PathInvalid;
    Corners.clear();
}

int NavMesh::GetAreaFromName(std::string_view name) {
    for (size_t i = 0; i < AreaNames.size(); ++i) {
        if (AreaNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}

const Ref<NavMesh>& NavMesh::Current() {
    return s_Current;
}

void NavMesh::SetCurrent(Ref<NavMesh> mesh) {
    s_Current = std::move(mesh);
}

NavMesh::NavMesh() : m_State(std::make_unique<State>()) {}

NavMesh::~NavMesh() = default;

const NavMeshBuildSettings& NavMesh::Settings() const {
    return m_State->Settings;
}

Ref<NavMesh> NavMesh::Build(const NavMeshBuildSettings& settings, std::span<const NavMeshFloor> floors) {
    Grid grid;
    if (floors.empty() || !(settings.CellSize > 0) || !(settings.CellHeight > 0) || !(settings.AgentRadius >= 0) ||
        !MakeGrid(settings, floors, grid)) {
        Log::Error("[NavMesh] There is no floor to build a navigation mesh on, so units move straight");
        return nullptr;
    }
    rcContext context(false);
    const auto mesh = New<NavMesh>();
    State& state = *mesh->m_State;
    state.Settings = settings;
    dtNavMeshParams params{};
    rcVcopy(params.orig, grid.Config.bmin);
    params.tileWidth = static_cast<float>(grid.Config.width) * grid.Config.cs;
    params.tileHeight = static_cast<float>(grid.Config.height) * grid.Config.cs;
    params.maxTiles = 2;
    params.maxPolys = 1 << 16;
    Samples& samples = s_Samples;
    bool built = dtStatusSucceed(state.Mesh->init(&params)) && samples.Take(context, grid, floors);
    // Only a volume of the air's own area carves the ground and not the air: without one, the air's polygons are the
    // ground's, built once.
    const bool airDiffers = std::ranges::any_of(NavMeshModifierVolume::All(),
                                                [](const auto& volume) { return volume->Area == NavMesh::Flying; });
    Surface ground;
    Surface air;
    for (int layer = 0; built && layer < 2; ++layer) {
        const bool same = layer == 1 && !airDiffers;
        Surface& surface = layer == 1 && airDiffers ? air : ground;
        unsigned char* data = nullptr;
        int size = 0;
        built = (same || BuildSurface(context, grid, settings, layer == 1, samples, surface)) &&
                MakeTileData(grid, settings, surface, layer, data, size) &&
                dtStatusSucceed(state.Mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr));
        if (!built && data) dtFree(data);
    }
    if (!built || !dtStatusSucceed(state.Query->init(state.Mesh, MaxSearchNodes))) {
        Log::Error("[NavMesh] The floor left no room to walk, so units move straight");
        return nullptr;
    }
    return mesh;
}

bool NavMesh::BuildCurrent(const NavMeshBuildSettings& settings, std::span<const NavMeshFloor> floors) {
    SetCurrent(Build(settings, floors));
    return Current() != nullptr;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, int32_t areaMask, NavMeshPath& path) const {
    path.Clear();
    State& state = *m_State;
    dtQueryFilter filter;
    filter.setIncludeFlags(FlagsOf(areaMask));
    const float extents[3] = {SearchReach, SearchHeight, SearchReach};
    dtPolyRef start = 0;
    dtPolyRef goal = 0;
    float startPoint[3];
    float goalPoint[3];
    state.Query->findNearestPoly(&from.x, extents, &filter, &start, startPoint);
    if (!start) return false;
    state.Query->findNearestPoly(&to.x, extents, &filter, &goal, goalPoint);
    if (!goal) {
        // Far from the mesh: head for the reachable point nearest to the goal.
        rcVcopy(goalPoint, &to.x);
    }
    int polygonCount = 0;
    const dtPolyRef end = goal ? goal : start;
    state.Query->findPath(start, end, startPoint, goalPoint, &filter, state.Polygons.data(), &polygonCount,
                          MaxPolygons);
    if (polygonCount == 0) return false;
    const dtPolyRef last = state.Polygons[static_cast<size_t>(polygonCount - 1)];
    float endPoint[3];
    rcVcopy(endPoint, goalPoint);
    if (last != goal) state.Query->closestPointOnPoly(last, goalPoint, endPoint, nullptr);
    int cornerCount = 0;
    state.Query->findStraightPath(startPoint, endPoint, state.Polygons.data(), polygonCount, state.Corners.data(),
                                  nullptr, nullptr, &cornerCount, MaxCorners);
    for (int i = 0; i < cornerCount; ++i) {
        const float* corner = &state.Corners[static_cast<size_t>(3 * i)];
        path.Corners.emplace_back(corner[0], corner[1], corner[2]);
    }
    const Vector3 reached = path.Corners.empty() ? from : path.Corners.back();
    const bool arrived = Distance(Vector2(reached.x, reached.z), Vector2(to.x, to.z)) <= ArrivalTolerance;
    path.Status = last == goal && arrived ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return !path.Corners.empty();
}

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, int32_t areaMask, NavMeshHit& hit) const {
    dtQueryFilter filter;
    filter.setIncludeFlags(FlagsOf(areaMask));
    const float extents[3] = {maxDistance, SearchHeight, maxDistance};
    dtPolyRef polygon = 0;
    float nearest[3];
    m_State->Query->findNearestPoly(&point.x, extents, &filter, &polygon, nearest);
    if (!polygon) return false;
    const Vector3 position(nearest[0], nearest[1], nearest[2]);
    const float distance = Distance(Vector2(position.x, position.z), Vector2(point.x, point.z));
    if (distance > maxDistance) return false;
    unsigned short flags = 0;
    m_State->Mesh->getPolyFlags(polygon, &flags);
    hit = {position, distance, flags};
    return true;
}

void NavMesh::GetEdges(int32_t areaMask, std::vector<std::pair<Vector3, Vector3>>& edges) const {
    edges.clear();
    const dtNavMesh& mesh = *m_State->Mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if ((poly.flags & FlagsOf(areaMask)) == 0) continue;
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* a = &tile->verts[poly.verts[v] * 3];
                const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
                edges.emplace_back(Vector3(a[0], a[1], a[2]), Vector3(b[0], b[1], b[2]));
            }
        }
    }
}

const dtNavMesh& NavMesh::GetDetourMesh() const {
    return *m_State->Mesh;
}

int NavMesh::PolygonCount(int32_t areaMask) const {
    int count = 0;
    const dtNavMesh& mesh = *m_State->Mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) count += (tile->polys[p].flags & FlagsOf(areaMask)) != 0;
    }
    return count;
}

} // namespace engine

QUOR_ENUM(engine::NavMeshPathStatus, PathComplete, PathPartial, PathInvalid);
