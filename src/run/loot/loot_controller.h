#pragma once

#include <vector>

#include "engine/base/containers.h"
#include "engine/base/ref.h"

class InventoryTransaction;

/// How a run keeps the loot that its units earn, by unit ID, until it reaches the run's result.
class ILootController : public virtual Object {
public:
    using Transactions = std::vector<Ref<InventoryTransaction>>;

    /// Whether pickups may fly to the player now.
    virtual bool CanCollectLoot() const = 0;
    /// Refills the list with every stored transaction.
    virtual void GetAllLoot(Transactions& loot) = 0;
    /// Refills the list with the unit's transactions; false when it has none.
    virtual bool GetLootForUnit(int unitID, Transactions& loot) = 0;
    virtual void AddLootForUnit(int unitID, const Ref<InventoryTransaction>& loot) = 0;
    virtual void ClearLoot() = 0;
    /// Empties the store for good.
    virtual void DestroyLoot() = 0;
};

/// Holds every transaction until the room's teardown banks them; what is still held when the run ends is lost. The
/// policy of every run but live-event runs.
class PendingLootController : public ILootController {
public:
    /// Once the room has completed.
    bool CanCollectLoot() const override;
    void GetAllLoot(Transactions& loot) override;
    bool GetLootForUnit(int unitID, Transactions& loot) override;
    void AddLootForUnit(int unitID, const Ref<InventoryTransaction>& loot) override;
    void ClearLoot() override { m_PendingLoots.clear(); }
    void DestroyLoot() override { m_PendingLoots.clear(); }

protected:
    OrderedMap<int, Transactions> m_PendingLoots;
};

/// Banks each transaction the moment it arrives, and keeps it only to spawn its pickups. The policy of live-event
/// runs, which lose nothing.
class InstantLootController : public PendingLootController {
public:
    bool CanCollectLoot() const override { return true; }
    /// Leaves the list as it is: everything was banked on arrival.
    void GetAllLoot(Transactions&) override {}
    /// Hands the unit's transactions out once, and forgets only those.
    bool GetLootForUnit(int unitID, Transactions& loot) override;
    void AddLootForUnit(int unitID, const Ref<InventoryTransaction>& loot) override;
};
