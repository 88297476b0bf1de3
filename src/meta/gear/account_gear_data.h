#pragma once

#include <string>
#include <vector>

#include "account/account_substate.h"
#include "engine/base/containers.h"
#include "items/inventory.h"

class GearInstance;

/// The account's gear pieces by instance id. Ids are handed out once: the last one only grows.
class AccountGearData : public DiskDirectorData {
    QUOR_TYPE(AccountGearData);

public:
    using InstanceMap = OrderedMap<int32_t, Ref<GearInstance>>;

    AccountGearData() = default;
    explicit AccountGearData(int32_t lastInstanceID) : m_LastInstanceID(lastInstanceID) {}

    int InstanceCount() const { return CountOf(m_Instances); }
    int32_t LastInstanceID() const { return m_LastInstanceID; }

    /// Makes the instances match the counts, which are the truth: see the source. True when the record changed.
    /// `initialEquipment` (slot row ID by gear ID, in order) is worn by the pieces of a record that was empty.
    bool CreateGearInstances(const Inventory& counts,
                             const std::vector<std::pair<std::string, std::string>>& initialEquipment);

    Ref<GearInstance> CreatePersistentInstance(std::string dataID, std::string upgradeDataID);
    int32_t NextInstanceID() { return ++m_LastInstanceID; }
    /// An unknown id is the caller's error.
    const Ref<GearInstance>& GetInstance(int32_t id) const;
    bool TryGetInstance(int32_t id, Ref<GearInstance>& instance) const;
    /// False, with nothing changed, when the id is taken.
    bool AddInstance(const Ref<GearInstance>& instance);
    bool RemoveInstance(const GearInstance& instance);
    bool RemoveInstance(int32_t id);
    const InstanceMap& GetInstances() const { return m_Instances; }

    /// Highest level first.
    static int CompareGearUpgradeData(std::string_view x, std::string_view y);
    /// Sorts upgrade item IDs with `CompareGearUpgradeData`, keeping the order of equal levels.
    static void SortHighestFirst(std::vector<std::string>& upgrades);

private:
    int32_t m_LastInstanceID = 0;
    InstanceMap m_Instances;
};
