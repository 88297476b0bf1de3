#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ref.h"

class dtNavMesh;

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

/// The corners of a path, from its start to where it ends.
struct NavMeshPath {
    NavMeshPathStatus Status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> Corners;

    /// Along the corners.
    float Length() const;
    void Clear();
};

/// The point of a mesh nearest to the one asked about.
struct NavMeshHit {
    Vector3 Position;
    float Distance = 0;
    /// The areas of the polygon it lies on, one bit each.
    int32_t Mask = 0;
};

/// A flat rectangle of walkable floor, at the height of its centre.
struct NavMeshFloor {
    Vector3 Center;
    /// Along x and z.
    Vector2 Size;
};

struct NavMeshBuildSettings {
    /// Paths keep this far from obstacles and from the edges of the floor.
    float AgentRadius = 0.5f;
    float AgentHeight = 2.0f;
    /// The grid on which the floor is sampled.
    float CellSize = 0.1f;
    float CellHeight = 0.1f;
    /// Erodes the floor by the agent's radius with Recast's own pass of the whole floor, also where the floor is one
    /// plain rectangle and the build erodes only round what carves it (the same areas, as a test shows).
    bool ErodeWholeFloor = false;
};

/// Where units may walk, and for flyers where they may fly: built at run time from floors, the enabled
/// `NavMeshObstacle`s that carve and the enabled `NavMeshModifierVolume`s.
///
/// It has two surfaces of the same floor. The ground's polygons are of the area "Walkable" and leave out the
/// obstacles and every volume; the air's are of the area "flying" and leave out the obstacles and the volumes of other
/// areas than "flying". A mask decides which polygons a query may use, so a walker that leaves out "flying" stays on
/// the ground, and a flyer that keeps only "flying" crosses the volumes that walkers must go around.
///
/// Queries allocate nothing once their path has room. Objects of this class belong to the main thread.
class NavMesh : public virtual Object {
public:
    static constexpr int32_t AllAreas = -1;
    static constexpr int Walkable = 0;
    static constexpr int NotWalkable = 1;
    static constexpr int Flying = 3;

    /// "Walkable", "Not Walkable", "Jump" and "flying" are areas 0 to 3; another name gives -1.
    static int GetAreaFromName(std::string_view name);

    /// The mesh that agents use; empty when the room has none, and then they go straight.
    static const Ref<NavMesh>& Current();
    static void SetCurrent(Ref<NavMesh> mesh);

    /// Empty, with a logged error, when there is no floor or Recast cannot make a mesh of it.
    static Ref<NavMesh> Build(const NavMeshBuildSettings& settings, std::span<const NavMeshFloor> floors);
    /// Builds and makes it current; on failure there is none.
    static bool BuildCurrent(const NavMeshBuildSettings& settings, std::span<const NavMeshFloor> floors);

    NavMesh();
    ~NavMesh() override;

    const NavMeshBuildSettings& Settings() const;

    /// Complete when it reaches the nearest point of the mesh to `to` and that lies within a tenth of `to` on the
    /// ground plane; partial when it ends elsewhere, at the reachable point nearest to `to`; invalid, with no
    /// corners, when `from` is not near the mesh. Gives whether there are corners.
    bool CalculatePath(Vector3 from, Vector3 to, int32_t areaMask, NavMeshPath& path) const;
    /// The nearest point of the mesh within `maxDistance` on the ground plane.
    bool SamplePosition(Vector3 point, float maxDistance, int32_t areaMask, NavMeshHit& hit) const;
    /// The edges of every polygon, for debug drawing.
    void GetEdges(int32_t areaMask, std::vector<std::pair<Vector3, Vector3>>& edges) const;
    int PolygonCount(int32_t areaMask) const;
    /// Detour's own mesh, for tools and benchmarks that call Detour directly.
    const dtNavMesh& GetDetourMesh() const;

private:
    struct State;

    std::unique_ptr<State> m_State;
};

} // namespace engine
