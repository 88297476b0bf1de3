#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

/// The collision world's broadphase: the boxes of its objects in a uniform grid of square cells over the level plane,
/// for a world that never pairs its objects and only asks where they are. A room holds a few hundred small boxes that
/// move (units and their capsules) and a few dozen that stand (walls, props); a query asks about a short stretch of
/// it. A box goes into the list of every cell that it covers, and a box that moves within its cells only changes its
/// numbers; a box that covers more than `WideCells` cells (a plane under the whole level) is tried by every query
/// instead. A room's floor and the bounds around it are listed in their cells: a query in the middle of the room
/// does not try the bounds.
///
/// A query hands over every proxy whose box meets it once, in an order that follows the history of the grid (the same
/// adds and moves give the same order), not the order the objects were made in. The boxes tried are those the world
/// set, exactly: Bullet's tree keeps them widened, so it hands over a few more, which the shapes' own tests then miss.
/// A callback must not ask this broadphase again while it is being handed proxies.
class GridBroadphase final : public btBroadphaseInterface {
public:
    /// Boxes that cover more cells than this are kept apart and tried by every query.
    static constexpr int64_t WideCells = 1024;

    /// `cellSize` is the side of a cell, in metres.
    explicit GridBroadphase(float cellSize);
    GridBroadphase(const GridBroadphase&) = delete;
    GridBroadphase& operator=(const GridBroadphase&) = delete;
    ~GridBroadphase() override;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    /// The proxies whose boxes, widened by the moving shape's box from `aabbMin` to `aabbMax` about its centre, the
    /// ray meets within the callback's reach, as Bullet's tree would test them.
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    /// The proxies whose boxes meet this one, borders included.
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    /// The same proxies added to a list, without a call for each.
    void Gather(const btVector3& aabbMin, const btVector3& aabbMax, std::vector<btBroadphaseProxy*>& found);
    /// Nothing: no pair is ever made.
    void calculateOverlappingPairs(btDispatcher*) override {}
    btOverlappingPairCache* getOverlappingPairCache() override { return &m_Pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &m_Pairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

    /// Whether every box is listed in each of its cells once, with its numbers as they stand, and nothing else is.
    bool IsSound() const;

private:
    struct Cells {
        int32_t X0;
        int32_t Z0;
        int32_t X1;
        int32_t Z1;
    };
    struct Proxy;
    /// A box as a cell lists it, beside its proxy, so that a query reads the boxes of a cell in a row.
    struct Entry {
        float Low[3];
        float High[3];
        Proxy* Owner;
    };

    int32_t CellOf(double coordinate) const;
    Cells CellsOf(const btVector3& low, const btVector3& high) const;
    /// Within the cells that ever held a box; empty (`X0 > X1`) when they meet none.
    Cells Clip(Cells cells) const;
    uint32_t BucketOf(int32_t x, int32_t z) const;
    std::vector<Entry>& Bucket(int32_t x, int32_t z) { return m_Buckets[BucketOf(x, z)]; }
    void Insert(Proxy& proxy);
    void Take(Proxy& proxy);
    /// A mark that no proxy carries yet, for a query to tell those it has handed over.
    uint32_t NextStamp();
    template <class Take>
    void ForEachMeeting(const btVector3& aabbMin, const btVector3& aabbMax, Take&& take);

    float m_CellSize;
    double m_InverseCellSize;
    btNullPairCache m_Pairs;
    std::deque<Proxy> m_Proxies;
    std::vector<Proxy*> m_FreeProxies;
    std::vector<std::vector<Entry>> m_Buckets;
    std::vector<Entry> m_Wide;
    /// The cells that ever held a box, so that a long ray walks only those.
    Cells m_Used{1, 1, 0, 0};
    uint32_t m_Stamp = 0;
    int m_NextId = 1;
};

} // namespace engine
