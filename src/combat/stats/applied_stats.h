#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "combat/stats/applied_stat_mod.h"
#include "combat/stats/stat_data.h"
#include "core/pools/object_pool.h"
#include "engine/base/containers.h"
#include "engine/base/prefetch.h"

/// The live stats of one unit, hit giver, trap or item bundle: a base value per stat, and per stat the modifiers that
/// owners add and later remove by handle. Containers are pooled: take one from a creator, and dispose it when done.
class AppliedStats final : public PooledObject<AppliedStats> {
public:
    using ModType = AppliedStatMod::ModType;
    using ModSource = AppliedStatMod::ModSource;
    using StatPair = StatData::StatPair;
    using CoreStatPair = StatData::CoreStatPair;

    /// The number of a key text for the whole process, given at its first use: containers find their stats by it, so
    /// a reader that keeps it (as each stat asset and core stat does) hashes no text. Never 0.
    using KeyId = uint32_t;
    static KeyId KeyIdOf(std::string_view key);
    static const std::string& KeyText(KeyId key);

    /// One shared container without stats, which is never pooled.
    static const PooledHandle<AppliedStats>& EMPTY_STATS();

    AppliedStats() = default;
    explicit AppliedStats(std::string id);

    static Ref<AppliedStats> Create(const std::string& id, const std::vector<StatPair>& stats);
    static Ref<AppliedStats> Create(const std::string& id, std::span<const CoreStatPair> coreStats,
                                    const std::vector<StatPair>& stats);
    static Ref<AppliedStats> CreateEmpty();
    Ref<AppliedStats> Copy() const;

    /// The first pair of a key wins, and core pairs come first.
    void Initialize(const std::string& id, const std::vector<StatPair>* stats,
                    std::span<const CoreStatPair> coreStats = {});
    /// Keys, base values, modifiers and their handles; not the listeners.
    void Initialize(const AppliedStats& copyStats);
    /// Empties the container but keeps its modifier sets for the next use.
    void Clear();
    /// Notes the tables that a clear or a copy into the container writes.
    void NoteTables(engine::FetchAhead& ahead) const {
        ahead.Note(m_Keys.data());
        ahead.Note(m_Slots.data());
        ahead.Note(m_Values.data());
    }

    /// Appends a new stat. The key must be new.
    int Add(std::string_view key, const TunableValueRT& stat, const AppliedStatModSet* modsToCopy = nullptr);
    int Add(KeyId key, const TunableValueRT& stat, const AppliedStatModSet* modsToCopy = nullptr);
    void AddStats(const std::vector<StatPair>& stats, ModSource source);
    /// Another container's fully modified values as `Add` modifiers where this one has the stat; its stats with their
    /// modifiers where not.
    void AddAppliedStats(const AppliedStats& appliedStats, ModSource source);

    int Count() const { return static_cast<int>(m_Values.size()); }
    const std::string& ID() const { return m_ID; }
    /// The key texts, in the order they were added.
    std::vector<std::string> Keys() const;

    // Readers: a missing stat gives false and zero, or the key's default.
    bool TryGetFloat(const SOStat& stat, float& value) const;
    bool TryGetFloat(CoreUnitStat stat, float& value) const;
    float GetFloat(const SOStat& stat) const;
    float GetFloat(CoreUnitStat stat) const;
    /// The rate at which the unit's acts and clips play: its animation-speed stat, quickened by its attack speed (a
    /// fraction added to 1, so 0.15 plays them 15% faster). Never below a tenth, so that no stat stops a unit.
    float ActSpeed() const;
    /// Calls `action` whenever either stat that `ActSpeed` reads changes.
    void RegisterActSpeedChangedHandler(const Delegate<void()>& action);
    bool TryGetBaseFloat(const SOStat& stat, float& value) const;
    bool TryBaseGetFloat(CoreUnitStat stat, float& value) const;
    float GetBaseFloat(const SOStat& stat) const;
    float GetBaseFloat(CoreUnitStat stat) const;
    bool TryGetInt(const SOStat& stat, int& value) const;
    bool TryGetInt(CoreUnitStat stat, int& value) const;
    int GetInt(const SOStat& stat) const;
    int GetInt(CoreUnitStat stat) const;
    bool TryGetBaseInt(const SOStat& stat, int& value) const;
    bool TryGetBaseInt(CoreUnitStat stat, int& value) const;
    int GetBaseInt(const SOStat& stat) const;
    int GetBaseInt(CoreUnitStat stat) const;
    bool TryGetString(const SOStat& stat, std::string& value) const;
    bool TryGetString(CoreUnitStat stat, std::string& value) const;
    std::string GetString(const SOStat& stat) const;
    std::string GetString(CoreUnitStat stat) const;

    /// Adds the stat with its default when it is missing. Gives the handle with which to remove the modifier.
    int ModifyStat(const SOStat& stat, ModType mod, float modValue, ModSource modSource);
    int ModifyStat(CoreUnitStat stat, ModType mod, float modValue, ModSource modSource);
    /// An unknown handle is ignored.
    void RemoveMod(const SOStat& stat, int modHandle);
    void RemoveMod(CoreUnitStat stat, int modHandle);
    /// False and a zeroed record when the stat or the handle is unknown.
    bool TryGetModValue(const SOStat& stat, int modHandle, AppliedStatMod& appliedStatMod) const;
    bool TryGetModValue(CoreUnitStat stat, int modHandle, AppliedStatMod& appliedStatMod) const;
    /// False when the stat is missing or has no modifier set.
    bool TryGetMods(const SOStat& stat, const AppliedStatModSet*& mods) const;
    bool TryGetMods(CoreUnitStat stat, const AppliedStatModSet*& mods) const;
    /// Makes the stat, with that base value, and its set when missing.
    AppliedStatModSet& GetOrAddMods(const SOStat& stat, const TunableValueRT& defaultValue);
    AppliedStatModSet& GetOrAddMods(CoreUnitStat stat, const TunableValueRT& defaultValue);

    /// Registering on a missing stat makes it with its default. Listeners hear of each single add and remove.
    void RegisterStatChangedHandler(const SOStat& stat, const Delegate<void()>& action);
    void RegisterStatChangedHandler(CoreUnitStat stat, const Delegate<void()>& action);
    /// The most recent registration of that action.
    void DeregisterStatChangedHandler(const SOStat& stat, const Delegate<void()>& action);
    void DeregisterStatChangedHandler(CoreUnitStat stat, const Delegate<void()>& action);

    /// Per key: the modified value, "=" with the base value, then one line per modifier.
    OrderedMap<std::string, std::vector<std::string>> GetStatStrings() const;

private:
    /// A key with its default, as both kinds of key give them.
    struct Key {
        KeyId Id;
        const TunableValueRT& Default;
    };
    static Key KeyOf(const SOStat& stat);
    static Key KeyOf(CoreUnitStat stat);

    void OnDispose() override { Clear(); }

    int IndexOf(KeyId key) const { return key < m_Slots.size() ? m_Slots[key] : -1; }
    const AppliedStatModSet* ModsAt(int index) const;
    void AddMod(int index, const AppliedStatModSet* modsToCopy);

    bool TryGetFloat(const Key& key, float& value, bool baseOnly) const;
    float GetFloat(const Key& key, bool baseOnly) const;
    bool TryGetInt(const Key& key, int& value, bool baseOnly) const;
    int GetInt(const Key& key, bool baseOnly) const;
    bool TryGetString(const Key& key, std::string& value) const;
    std::string GetString(const Key& key) const;
    int ModifyStat(const Key& key, ModType mod, float modValue, ModSource modSource);
    void RemoveMod(const Key& key, int modHandle);
    bool TryGetModValue(const Key& key, int modHandle, AppliedStatMod& appliedStatMod) const;
    bool TryGetMods(const Key& key, const AppliedStatModSet*& mods) const;
    AppliedStatModSet& GetOrAddMods(const Key& key, const TunableValueRT& defaultValue);
    void RegisterStatChangedHandler(const Key& key, const Delegate<void()>& action);
    void DeregisterStatChangedHandler(const Key& key, const Delegate<void()>& action);

    /// The key of each stat, in the order they were added.
    std::vector<KeyId> m_Keys;
    /// By key number, the index of its stat or -1; as long as the largest key held so far needs. A pooled record
    /// filled again with the keys it held before allocates nothing.
    std::vector<int16_t> m_Slots;
    std::vector<TunableValueRT> m_Values;
    /// May be longer than the stats: slots past `Count` are leftovers of an earlier use, kept to be refilled.
    std::vector<std::unique_ptr<AppliedStatModSet>> m_Mods;
    std::string m_ID;
    bool m_HasTables = false;
    /// False while every set is empty and heard by nobody, as after a clear: the next clear has no set to visit.
    bool m_SetsInUse = false;
};
