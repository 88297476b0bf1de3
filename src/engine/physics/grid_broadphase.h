#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class btBroadphaseInterface;
struct btBroadphaseProxy;
class btVector3;

namespace engine {

/// The collision world's broadphase: the boxes of its objects in a uniform grid of square cells over the level plane,
/// for a world that never pairs its objects and only asks where they are. A room holds a few hundred small boxes that
/// move (units and their capsules) and a few dozen that stand (walls, props); a query asks about a short stretch of
/// it. A box goes into the list of every cell that it covers, and a box that moves within its cells only changes its
/// numbers; a box that covers more than `WideCells` cells (a plane under the whole level) is tried by every query
/// instead. Each cell also keeps the filter groups of the boxes it lists, so that a gather on other groups passes over
/// it without reading its boxes (a shot over open floor reads no box at all). A room's floor and the bounds around it
/// are listed in their cells: a query in the middle of the room does not try the bounds.
///
/// A query hands over every proxy whose box meets it once, in an order that follows the history of the grid (the same
/// adds and moves give the same order), not the order the objects were made in. The boxes tried are those the world
/// set, exactly: Bullet's tree keeps them widened, so it hands over a few more, which the shapes' own tests then miss.
/// A callback must not ask this broadphase again while it is being handed proxies.
class GridBroadphase {
public:
    /// Boxes that cover more cells than this are kept apart and tried by every query.
    static constexpr int64_t WideCells = 1024;

    /// What a gather hands over of a proxy: its box as the cell listed it (the proxy's own, exactly), and its number,
    /// for a caller that keeps what it needs of each proxy by number and tests the box without reading the proxy.
    struct Found {
        float Low[3];
        float High[3];
        uint32_t Number;
    };

    /// `cellSize` is the side of a cell, in metres.
    explicit GridBroadphase(float cellSize);
    GridBroadphase(const GridBroadphase&) = delete;
    GridBroadphase& operator=(const GridBroadphase&) = delete;
    ~GridBroadphase();

    /// What a collision world is given. Its box query hands over the proxies whose boxes meet the box, borders
    /// included; its ray test those whose boxes, widened by the moving shape's box about its centre, the ray meets
    /// within the callback's reach, as Bullet's tree would test them.
    btBroadphaseInterface& Interface();
    /// The proxies whose boxes meet this one and whose filter groups share a bit with `groups`, and not those marked
    /// unless `takeMarked`, added to a list without a call for each: a box that is turned away costs no read of its
    /// proxy.
    void Gather(const btVector3& low, const btVector3& high, int groups, bool takeMarked, std::vector<Found>& found);
    /// A proxy's number: it stays the same for as long as the proxy lives, and is below the count of the proxies that
    /// ever lived at once.
    static uint32_t NumberOf(const btBroadphaseProxy* proxy);
    /// Moves the box of the proxy of that number, as the interface's `setAabb` would.
    void MoveBox(uint32_t number, const btVector3& low, const btVector3& high);
    /// The box of the proxy of that number, as the interface's `getAabb` gives it.
    void BoxOf(uint32_t number, btVector3& low, btVector3& high) const;
    /// A proxy's filter group, and a mark that a gather may turn away (the world marks its triggers): set here, not
    /// on the proxy, so that the cells' copies follow. A new proxy is not marked.
    void SetFilter(btBroadphaseProxy* proxy, int group, bool marked);
    /// Gathers once what meets this box with this filter, for the gathers that follow within it: each of those with the
    /// same filter then takes what it meets from the kept list (the same proxies, maybe in another order) until a box
    /// joins, leaves, moves or changes its group or mark, or `Forget` is called. The proxies of the numbers passed over
    /// are left out of it, for gathers that would turn them away themselves.
    void Keep(const btVector3& low, const btVector3& high, int groups, bool takeMarked,
              std::span<const uint32_t> passOver = {});
    void Forget();
    /// Asks for what a gather about this place on the level plane reads first, the cell's head and the start of its
    /// list, for a caller that will ask soon and has other work before: it changes nothing but timing.
    void Fetch(float x, float z) const;
    /// Whether every box is listed in each of its cells once, with its numbers as they stand, and nothing else is; and
    /// whether each cell keeps the groups of its boxes.
    bool IsSound() const;

private:
    class Grid;
    std::unique_ptr<Grid> m_Grid;
};

} // namespace engine
