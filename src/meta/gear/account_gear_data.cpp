#include "meta/gear/account_gear_data.h"

#include <algorithm>

#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_instance.h"
#include "meta/gear/gear_upgrade_data.h"

QUOR_REGISTER(AccountGearData) {
    QUOR_FIELD(m_LastInstanceID).Key("lastInstanceID");
    QUOR_FIELD(m_Instances).Key("instances");
}

namespace {

using UpgradeLists = OrderedMap<std::string, std::vector<std::string>>;

int LevelOf(std::string_view upgradeID) {
    const Ref<GearUpgradeData> upgrade = GearUpgradeDB::GetOrDefault(upgradeID);
    return upgrade ? upgrade->Level() : 1;
}

/// The held upgrade items of each gear that no piece has taken, highest first.
UpgradeLists RemainingUpgrades(const Inventory& upgradeCounts) {
    UpgradeLists lists;
    for (const auto& [id, count] : upgradeCounts) {
        const Ref<GearUpgradeData> upgrade = GearUpgradeDB::GetOrDefault(id);
        std::vector<std::string>& list = lists[upgrade->GearDataID()];
        for (int32_t copy = 0; copy < count; ++copy) list.push_back(id);
    }
    for (auto entry = lists.begin(); entry != lists.end(); ++entry) AccountGearData::SortHighestFirst(entry.value());
    return lists;
}

} // namespace

void AccountGearData::SortHighestFirst(std::vector<std::string>& upgrades) {
    std::ranges::stable_sort(
        upgrades, [](const std::string& x, const std::string& y) { return CompareGearUpgradeData(x, y) < 0; });
}

int AccountGearData::CompareGearUpgradeData(std::string_view x, std::string_view y) {
    const int levelX = LevelOf(x);
    const int levelY = LevelOf(y);
    return levelY < levelX ? -1 : (levelY > levelX ? 1 : 0);
}

// The inventory is the truth. Each instance takes one held count of its gear item and, above level 1, one of its
// upgrade item; an instance whose gear count is used up goes. One whose upgrade item is no longer held (an upgrade
// whose reply was lost moved the count to the next level) keeps its place and its slot, and takes the highest upgrade
// item of its gear that no other piece will own, or level 1. An upgrade item that would be left over likewise goes to
// a level-1 piece of its gear. Then every held gear count that no instance took becomes a new piece, with the highest
// upgrade items first.
bool AccountGearData::CreateGearInstances(const Inventory& counts,
                                          const std::vector<std::pair<std::string, std::string>>& initialEquipment) {
    Inventory gearCounts;
    Inventory upgradeCounts;
    for (const auto& [id, count] : counts) {
        if (count < 1) continue;
        if (GearDB::Contains(id))
            gearCounts[id] = count;
        else if (GearUpgradeDB::Contains(id))
            upgradeCounts[id] = count;
    }
    const int startingCount = InstanceCount();
    bool changed = false;

    std::vector<Ref<GearInstance>> removed;
    std::vector<Ref<GearInstance>> unlinked;
    std::vector<Ref<GearInstance>> plain;
    for (const auto& [id, instance] : m_Instances) {
        int32_t* gearCount = FindValue(gearCounts, instance->DataID());
        if (!gearCount || *gearCount < 1) {
            removed.push_back(instance);
            continue;
        }
        --*gearCount;
        if (!instance->UpgradeData()) {
            plain.push_back(instance);
            continue;
        }
        int32_t* upgradeCount = FindValue(upgradeCounts, instance->RawUpgradeDataID());
        if (upgradeCount && *upgradeCount >= 1)
            --*upgradeCount;
        else
            unlinked.push_back(instance);
    }
    for (const Ref<GearInstance>& instance : removed) {
        engine::Log::Info(Concat("[AccountGear] Removing gear instance that's no longer valid for this account: ",
                                 instance->ToString()));
        m_Instances.erase(instance->InstanceID());
        changed = true;
    }

    UpgradeLists remaining = RemainingUpgrades(upgradeCounts);
    // Upgrade items beyond what new pieces of the gear can take belong to pieces that exist already.
    const auto takeSpare = [&](const GearInstance& instance, std::string& upgrade) {
        std::vector<std::string>* list = FindValue(remaining, instance.DataID());
        if (!list || CountOf(*list) <= gearCounts.Quantity(instance.DataID())) return false;
        upgrade = list->front();
        list->erase(list->begin());
        return true;
    };
    for (const Ref<GearInstance>& instance : unlinked) {
        std::string upgrade;
        takeSpare(*instance, upgrade);
        engine::Log::Info(Concat("[AccountGear] Re-linking gear instance whose upgrade is no longer held to '", upgrade,
                                 "': ", instance->ToString()));
        instance->SetUpgradeDataID(upgrade);
        changed = true;
    }
    for (const Ref<GearInstance>& instance : plain) {
        std::string upgrade;
        if (!takeSpare(*instance, upgrade)) continue;
        engine::Log::Info(
            Concat("[AccountGear] Raising gear instance to the held upgrade '", upgrade, "': ", instance->ToString()));
        instance->SetUpgradeDataID(upgrade);
        changed = true;
    }

    for (const auto& [gearID, count] : gearCounts) {
        std::vector<std::string>* list = FindValue(remaining, gearID);
        const bool hadUpgrades = list && !list->empty();
        for (int32_t copy = 0; copy < count; ++copy) {
            std::string upgrade;
            if (list && !list->empty()) {
                upgrade = list->front();
                list->erase(list->begin());
            }
            const Ref<GearInstance> instance = CreatePersistentInstance(gearID, upgrade);
            if (startingCount != 0)
                engine::Log::Info(Concat("[AccountGear] Adding new gear instance to account: ", instance->ToString()));
            changed = true;
        }
        if (hadUpgrades && !list->empty()) {
            engine::Log::Error(
                Format("[AccountGear] Found {0} extra GearUpgrades for GearData {1}", CountOf(*list), gearID));
        }
    }
    if (startingCount != 0) return changed;

    // The first creation: put on the starting equipment.
    for (const auto& [gearID, slotID] : initialEquipment) {
        const Ref<GearSlotData> slot = GearSlotDB::GetOrDefault(slotID);
        if (!slot || !GearDB::Contains(gearID)) continue;
        const bool worn = std::ranges::any_of(
            m_Instances, [&](const auto& entry) { return entry.second->EquippedSlotID() == slotID; });
        if (worn) continue;
        for (const auto& [id, instance] : m_Instances) {
            if (instance->IsEquipped() || instance->DataID() != gearID) continue;
            instance->EquipToSlot(slot.Get());
            break;
        }
    }
    return true;
}

Ref<GearInstance> AccountGearData::CreatePersistentInstance(std::string dataID, std::string upgradeDataID) {
    const int32_t id = NextInstanceID();
    auto instance = New<GearInstance>(std::move(dataID), std::move(upgradeDataID), std::string(), id);
    m_Instances.emplace(id, instance);
    return instance;
}

const Ref<GearInstance>& AccountGearData::GetInstance(int32_t id) const {
    const Ref<GearInstance>* instance = FindValue(m_Instances, id);
    if (!instance) throw engine::KeyNotFoundException(Format("No gear instance {0}", id));
    return *instance;
}

bool AccountGearData::TryGetInstance(int32_t id, Ref<GearInstance>& instance) const {
    const Ref<GearInstance>* found = FindValue(m_Instances, id);
    instance = found ? *found : nullptr;
    return found != nullptr;
}

bool AccountGearData::AddInstance(const Ref<GearInstance>& instance) {
    if (m_Instances.contains(instance->InstanceID())) return false;
    m_Instances.emplace(instance->InstanceID(), instance);
    m_LastInstanceID = std::max(m_LastInstanceID, instance->InstanceID());
    return true;
}

bool AccountGearData::RemoveInstance(const GearInstance& instance) {
    return RemoveInstance(instance.InstanceID());
}

bool AccountGearData::RemoveInstance(int32_t id) {
    return m_Instances.erase(id) > 0;
}
