/*
 * Keeps a set of stats, each a base value with optional modifiers, under small key numbers shared
 * by the whole process. m_Keys, m_Values and m_Mods run in parallel, and m_Slots leads from a key
 * number to the index in them, or to -1. Records come from a pool and are filled by Initialize,
 * which first empties what an earlier use left; Clear keeps the modifier sets for reuse, so m_Mods
 * may be longer than m_Keys. While m_SetsInUse is false no set holds a record or listener, and the
 * readers skip them. The public overloads turn a stat into a Key, its number and default, and pass
 * it to one shared implementation.
 */
#include "combat/stats/applied_stats.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "combat/stats/so_stat.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"

namespace {

/// Every key text met, numbered from 1 in the order of first use. Texts never move, so references to them last.
struct KeyTexts {
    // Held for each look at Ids or Texts, as both tables can grow on a first use of a key.
    std::mutex Guard;
    // The views point into Texts, so a text must never be erased or changed there.
    std::unordered_map<std::string_view, AppliedStats::KeyId> Ids;
    std::deque<std::string> Texts;

    static KeyTexts& Get() {
        // Never destroyed, so references to texts stay good even while other statics are torn down
        // at exit.
        static auto* texts = new KeyTexts();
        return *texts;
    }
};

constexpr size_t CORE_STATS = std::tuple_size_v<decltype(CoreUnitStatExtentions::ENUM_STRINGS)>;

/// The key numbers of the core stats' names, by value.
const std::array<AppliedStats::KeyId, CORE_STATS>& CoreKeyIds() {
    // Filled on the first call; after that a core stat finds its number by index, without the lock
    // or the hashing.
    static const std::array<AppliedStats::KeyId, CORE_STATS> ids = [] {
        std::array<AppliedStats::KeyId, CORE_STATS> made{};
        for (size_t i = 0; i < CORE_STATS; ++i)
            made[i] = AppliedStats::KeyIdOf(CoreUnitStatExtentions::ENUM_STRINGS[i]);
        return made;
    }();
    return ids;
}

} // namespace

// Equal texts give the same number for the life of the process, which lets one container's numbers
// be used in another.
AppliedStats::KeyId AppliedStats::KeyIdOf(std::string_view key) {
    KeyTexts& texts = KeyTexts::Get();
    const std::scoped_lock lock(texts.Guard);
    if (const auto found = texts.Ids.find(key); found != texts.Ids.end()) return found->second;
    const std::string& text = texts.Texts.emplace_back(key);
    // Taken after the text is appended, so the first text gets 1 and 0 is left to mean no key.
    const auto id = static_cast<KeyId>(texts.Texts.size());
    // The map must view the stored text, not `key`, whose characters belong to the caller and may
    // be gone after the call.
    texts.Ids.emplace(text, id);
    return id;
}

const std::string& AppliedStats::KeyText(KeyId key) {
    KeyTexts& texts = KeyTexts::Get();
    const std::scoped_lock lock(texts.Guard);
    if (key == 0 || key > texts.Texts.size()) {
        throw engine::ArgumentException(Concat("AppliedStats.KeyText() No key ", std::to_string(key)));
    }
    // The reference outlives the lock: a deque that grows only at its end leaves its elements
    // where they are.
    return texts.Texts[key - 1];
}

// With m_HasTables set from the start, a later Initialize takes the clearing branch and reserves
// nothing.
AppliedStats::AppliedStats(std::string id) : m_ID(std::move(id)), m_HasTables(true) {}

const PooledHandle<AppliedStats>& AppliedStats::EMPTY_STATS() {
    // Made once and never returned to the pool, so the handle stays valid.
    static const auto* empty = new PooledHandle<AppliedStats>(New<AppliedStats>("EmptyStats"));
    return *empty;
}

Ref<AppliedStats> AppliedStats::Create(const std::string& id, const std::vector<StatPair>& stats) {
    Ref<AppliedStats> created = Request();
    created->Initialize(id, &stats);
    return created;
}

// The core stats go in first, so where both lists name a stat, the core value stands.
Ref<AppliedStats> AppliedStats::Create(const std::string& id, std::span<const CoreStatPair> coreStats,
                                       const std::vector<StatPair>& stats) {
    Ref<AppliedStats> created = Request();
    created->Initialize(id, &stats, coreStats);
    return created;
}

// A record of the caller's own, unlike the shared EMPTY_STATS, though both carry the same id.
Ref<AppliedStats> AppliedStats::CreateEmpty() {
    Ref<AppliedStats> created = Request();
    created->Initialize("EmptyStats", nullptr);
    return created;
}

// Takes base values and modifier records with their handles, so a handle from the original also
// finds its record in the copy. Listeners stay behind.
Ref<AppliedStats> AppliedStats::Copy() const {
    Ref<AppliedStats> copy = Request();
    copy->Initialize(*this);
    return copy;
}

void AppliedStats::Initialize(const std::string& id, const std::vector<StatPair>* stats,
                              std::span<const CoreStatPair> coreStats) {
    if (m_HasTables) {
        Clear();
    } else {
        // A guess at the size, with a floor of 10: when both lists are given only the core stats
        // are counted, and the vectors grow as needed.
        const size_t n = !coreStats.empty() ? coreStats.size() : stats ? stats->size() : 0;
        m_Keys.reserve(std::max<size_t>(n, 10));
        m_Values.reserve(std::max<size_t>(n, 10));
        m_HasTables = true;
    }
    m_ID = id;
    for (const CoreStatPair& pair : coreStats) {
        if (pair.StatType == CoreUnitStat::None) continue;
        const KeyId key = KeyOf(pair.StatType).Id;
        // The first of several pairs for one stat wins. The test is needed because Add throws on a
        // key that is present.
        if (IndexOf(key) < 0) Add(key, TunableValueRT(pair.StatValue));
    }
    if (!stats) return;
    for (const StatPair& pair : *stats) {
        if (!pair.StatType) continue;
        const KeyId key = pair.StatType->StatKey();
        if (IndexOf(key) < 0) Add(key, TunableValueRT(pair.StatValue));
    }
}

void AppliedStats::Initialize(const AppliedStats& copyStats) {
    // Copying onto itself would clear the source before it is read.
    if (&copyStats == this) return;
    if (m_HasTables) {
        Clear();
    } else {
        m_Keys.reserve(copyStats.m_Values.size());
        m_Values.reserve(copyStats.m_Values.size());
        m_HasTables = true;
    }
    // A shot's record mostly copies the stats of the giver that it copied at its last flight: the name is kept.
    if (m_ID != copyStats.m_ID) m_ID = copyStats.m_ID;
    // A shot copies its shooter's stats at every flight: once the pooled record's tables have grown to the largest
    // set it held, a copy allocates nothing.
    m_Keys.assign(copyStats.m_Keys.begin(), copyStats.m_Keys.end());
    // The slots can be taken over whole, as key numbers mean the same in every container and the
    // keys keep their order, hence their indices.
    m_Slots.assign(copyStats.m_Slots.begin(), copyStats.m_Slots.end());
    // m_Values is empty at this point, so appending leaves exactly the source's values, in line
    // with m_Keys.
    m_Values.insert(m_Values.end(), copyStats.m_Values.begin(), copyStats.m_Values.end());
    // Most of a giver's stats carry no modifiers: their kept sets, emptied by the clear, stay as they are.
    const size_t kept = m_Mods.size();
    // Covers the source's whole table, which can reach past its stats when sets remain from an
    // earlier use.
    for (size_t i = 0; i < copyStats.m_Mods.size(); ++i) {
        const AppliedStatModSet* mods = copyStats.m_Mods[i].get();
        // A kept set takes nothing from an empty one, and is not visited for it.
        if (mods && mods->Count() == 0 && i < kept && m_Mods[i]) continue;
        // A missing set still needs its place when the table here is shorter; otherwise the later
        // sets would slide to the wrong stat.
        if (mods || i >= kept) AddMod(static_cast<int>(i), mods);
    }
}

// Empties the container for its next use but frees none of its tables. Listeners go along with the
// records and are not told.
void AppliedStats::Clear() {
    // Only the slots of held keys are reset, so the cost follows the stats held and not the
    // highest key number. It must run before m_Keys is emptied.
    for (const KeyId key : m_Keys) m_Slots[key] = -1;
    m_Keys.clear();
    m_Values.clear();
    // A shot's copy is cleared at the end of every flight, in a record that has gone cold meanwhile: its sets are
    // visited only when one of them may hold something.
    if (!m_SetsInUse) return;
    m_SetsInUse = false;
    for (const std::unique_ptr<AppliedStatModSet>& mods : m_Mods) {
        if (mods) mods->Clear();
    }
}

// Gives the stat at `index` its place in m_Mods, and a copy of `modsToCopy` if there is one. The
// index may be at most one past the end, since a new place is made by a single push_back.
void AppliedStats::AddMod(int index, const AppliedStatModSet* modsToCopy) {
    const auto slot = static_cast<size_t>(index);
    // An empty set does not raise the flag: readers may pass over it without changing the result.
    if (modsToCopy && modsToCopy->Count() > 0) m_SetsInUse = true;
    if (slot >= m_Mods.size()) {
        m_Mods.push_back(modsToCopy ? std::make_unique<AppliedStatModSet>(*modsToCopy) : nullptr);
    } else if (!modsToCopy) {
        // A set kept from an earlier use stays in place, already emptied by Clear.
        return;
    } else if (m_Mods[slot]) {
        // The kept set is empty, so appending amounts to a copy that reuses its capacity.
        m_Mods[slot]->AddRange(*modsToCopy);
    } else {
        m_Mods[slot] = std::make_unique<AppliedStatModSet>(*modsToCopy);
    }
}

int AppliedStats::Add(std::string_view key, const TunableValueRT& stat, const AppliedStatModSet* modsToCopy) {
    return Add(KeyIdOf(key), stat, modsToCopy);
}

// Appends a new stat and returns its index. A key that is already present is an error here, so
// callers that may meet one ask IndexOf first.
int AppliedStats::Add(KeyId key, const TunableValueRT& stat, const AppliedStatModSet* modsToCopy) {
    const int index = Count();
    if (IndexOf(key) >= 0) {
        throw engine::ArgumentException(Concat("AppliedStats.Add() ", KeyText(key), " is already present in ", m_ID));
    }
    // Slots hold an int16_t. The highest index given is 32766, so a container takes at most 32767
    // stats.
    if (index >= std::numeric_limits<int16_t>::max()) {
        throw engine::ArgumentException(Concat("AppliedStats.Add() Too many stats in ", m_ID));
    }
    // The new slots in between belong to keys this container does not hold, and must read -1.
    if (key >= m_Slots.size()) m_Slots.resize(key + 1, -1);
    m_Slots[key] = static_cast<int16_t>(index);
    m_Keys.push_back(key);
    m_Values.push_back(stat);
    AddMod(index, modsToCopy);
    return index;
}

// Numbers go on top of what is there, as Add modifiers; a stat not yet held first enters with its
// default as base. With a default of 1, a pair of 5 then reads as 6. Strings cannot be added up,
// so a string is taken only when the stat is absent.
void AppliedStats::AddStats(const std::vector<StatPair>& stats, ModSource source) {
    for (const StatPair& pair : stats) {
        if (!pair.StatType) continue;
        if (!pair.StatValue.IsString()) {
            ModifyStat(*pair.StatType, ModType::Add, pair.StatValue.FloatValue(), source);
        } else if (IndexOf(pair.StatType->StatKey()) < 0) {
            Add(pair.StatType->StatKey(), TunableValueRT(pair.StatValue));
        }
    }
}

// A stat held by both gets the other's final value as a single Add record: a base of 10 with an
// Add of 5 arrives as 15. A stat held only by the other is copied with its base and separate
// records, which keep their own sources.
void AppliedStats::AddAppliedStats(const AppliedStats& other, ModSource source) {
    // Walk a snapshot: merging a container into itself must not see its own new stats.
    const std::vector<KeyId> keys = other.m_Keys;
    for (const KeyId key : keys) {
        const int otherIndex = other.IndexOf(key);
        const TunableValueRT base = other.m_Values[static_cast<size_t>(otherIndex)];
        const AppliedStatModSet* otherMods = other.ModsAt(otherIndex);
        const int index = IndexOf(key);
        if (index >= 0) {
            // Worked out before the record is added, so that merging a container into itself reads
            // each stat's old value: a bare base of 10 ends as 20.
            const float value = otherMods ? otherMods->ApplyToFloat(base.FloatValue()) : base.FloatValue();
            // The stat is present, so the `base` passed along is not used as a value here.
            GetOrAddMods(Key{key, base}, base).Add(AppliedStatMod(ModType::Add, value, source));
        } else {
            Add(key, base, otherMods);
        }
    }
}

// In the order the stats were added.
std::vector<std::string> AppliedStats::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_Keys.size());
    for (const KeyId key : m_Keys) keys.push_back(KeyText(key));
    return keys;
}

// The default travels with the number, so a reader can fall back on it without going back to the
// stat.
AppliedStats::Key AppliedStats::KeyOf(const SOStat& stat) {
    return {stat.StatKey(), stat.GetDefaultValue()};
}

AppliedStats::Key AppliedStats::KeyOf(CoreUnitStat stat) {
    const auto value = static_cast<size_t>(stat);
    // A value outside the table, a negative one included since the cast makes it huge, gets its
    // number by name instead.
    const KeyId id = value < CORE_STATS ? CoreKeyIds()[value] : KeyIdOf(CoreUnitStatExtentions::GetName(stat));
    return {id, CoreUnitStatExtentions::GetDefaultValue(stat)};
}

// Null both for a place past the table and for a stat that never needed a set.
const AppliedStatModSet* AppliedStats::ModsAt(int index) const {
    const auto slot = static_cast<size_t>(index);
    return slot < m_Mods.size() ? m_Mods[slot].get() : nullptr;
}

// Gives the base value, or the modified one unless `baseOnly`. An absent stat yields 0 and false,
// not its default; falling back on that is left to GetFloat.
bool AppliedStats::TryGetFloat(const Key& key, float& value, bool baseOnly) const {
    const int index = IndexOf(key.Id);
    if (index < 0) {
        value = 0;
        return false;
    }
    value = m_Values[static_cast<size_t>(index)].FloatValue();
    // While no set may hold a record, none is visited (their table and each set are lines of their own, and a hit
    // reads several stats of its taker and of its shot's copy): an empty set gives the value back, but for the sign
    // of a zero.
    if (baseOnly || !m_SetsInUse) return true;
    if (const AppliedStatModSet* mods = ModsAt(index)) value = mods->ApplyToFloat(value);
    return true;
}

float AppliedStats::GetFloat(const Key& key, bool baseOnly) const {
    // May start unset, as TryGetFloat writes it on both outcomes.
    float value;
    return TryGetFloat(key, value, baseOnly) ? value : key.Default.FloatValue();
}

bool AppliedStats::TryGetInt(const Key& key, int& value, bool baseOnly) const {
    const int index = IndexOf(key.Id);
    if (index < 0) {
        value = 0;
        return false;
    }
    value = m_Values[static_cast<size_t>(index)].IntValue();
    // A set without records leaves an int as it is.
    if (baseOnly || !m_SetsInUse) return true;
    if (const AppliedStatModSet* mods = ModsAt(index)) value = mods->ApplyToInt(value);
    return true;
}

int AppliedStats::GetInt(const Key& key, bool baseOnly) const {
    int value;
    return TryGetInt(key, value, baseOnly) ? value : key.Default.IntValue();
}

// Modifiers play no part in strings; the base is the whole value.
bool AppliedStats::TryGetString(const Key& key, std::string& value) const {
    const int index = IndexOf(key.Id);
    if (index < 0) {
        value.clear();
        return false;
    }
    value = m_Values[static_cast<size_t>(index)].StringValue();
    return true;
}

std::string AppliedStats::GetString(const Key& key) const {
    std::string value;
    return TryGetString(key, value) ? value : key.Default.StringValue();
}

// The single way to a set that may be changed. `defaultValue` becomes the base only if the stat is
// absent, and is ignored otherwise.
AppliedStatModSet& AppliedStats::GetOrAddMods(const Key& key, const TunableValueRT& defaultValue) {
    int index = IndexOf(key.Id);
    if (index < 0) index = Add(key.Id, defaultValue);
    // The place exists, because Add extends m_Mods for each new stat even when it has no set.
    std::unique_ptr<AppliedStatModSet>& slot = m_Mods[static_cast<size_t>(index)];
    if (!slot) slot = std::make_unique<AppliedStatModSet>();
    // The caller may add records or listeners.
    m_SetsInUse = true;
    // The set lives on the heap, so the reference survives later growth of m_Mods.
    return *slot;
}

// Returns the handle that RemoveMod needs. The stat's listeners are called before this returns,
// with the new record already in the set.
int AppliedStats::ModifyStat(const Key& key, ModType mod, float modValue, ModSource modSource) {
    return GetOrAddMods(key, key.Default).Add(AppliedStatMod(mod, modValue, modSource));
}

// Unknown stats and handles are ignored. The stat itself stays with its base, and m_SetsInUse
// stays raised until the next Clear even if this was the last record.
void AppliedStats::RemoveMod(const Key& key, int modHandle) {
    const int index = IndexOf(key.Id);
    if (index < 0) return;
    if (AppliedStatModSet* mods = m_Mods[static_cast<size_t>(index)].get()) mods->Remove(modHandle);
}

bool AppliedStats::TryGetModValue(const Key& key, int modHandle, AppliedStatMod& appliedStatMod) const {
    const AppliedStatModSet* mods = nullptr;
    if (TryGetMods(key, mods)) return mods->TryGetValue(modHandle, appliedStatMod);
    // Both ways of failing leave a default record in the output, never an old one.
    appliedStatMod = AppliedStatMod();
    return false;
}

// True means that a set exists, not that it holds records: a listener or an earlier use may have
// left an empty one.
bool AppliedStats::TryGetMods(const Key& key, const AppliedStatModSet*& mods) const {
    const int index = IndexOf(key.Id);
    mods = index < 0 ? nullptr : ModsAt(index);
    return mods != nullptr;
}

// The listener lives in the stat's set, so an absent stat is added with its default. TryGetFloat
// then reports it as present, while GetFloat gives the same default as before.
void AppliedStats::RegisterStatChangedHandler(const Key& key, const Delegate<void()>& action) {
    GetOrAddMods(key, key.Default).RegisterListener(action);
}

// Needs an action equal to the registered one. Once Clear has dropped the listeners there is
// nothing to find, and the call does nothing.
void AppliedStats::DeregisterStatChangedHandler(const Key& key, const Delegate<void()>& action) {
    const int index = IndexOf(key.Id);
    if (index < 0) return;
    if (AppliedStatModSet* mods = m_Mods[static_cast<size_t>(index)].get()) mods->RemoveListener(action);
}

// Lists under each stat's name the final value, then the base, then one line per modifier. The
// numbers are read as floats, so bit modifiers are listed but do not show in the final value.
OrderedMap<std::string, std::vector<std::string>> AppliedStats::GetStatStrings() const {
    OrderedMap<std::string, std::vector<std::string>> strings;
    for (size_t index = 0; index < m_Keys.size(); ++index) {
        const float base = m_Values[index].FloatValue();
        const AppliedStatModSet* mods = ModsAt(static_cast<int>(index));
        std::vector<std::string> lines{engine::ToString(mods ? mods->ApplyToFloat(base) : base),
                                       Concat("=", base, "(Base)")};
        if (mods) mods->AddDebugStrings(lines);
        strings.emplace(KeyText(m_Keys[index]), std::move(lines));
    }
    return strings;
}

// The scale times one plus the attack speed, but at least 0.1. A scale of 1 with an attack speed
// of 0.5 gives 1.5; with -0.95 it gives 0.05, which is raised to 0.1.
float AppliedStats::ActSpeed() const {
    constexpr float SLOWEST = 0.1f;
    return std::max(SLOWEST, GetFloat(CoreUnitStat::AnimationSpeedScale) * (1 + GetFloat(CoreUnitStat::AttackSpeed)));
}

// Covers both stats that ActSpeed reads, so the action runs when a modifier of either is added or
// removed, even if the floor leaves the result unchanged.
void AppliedStats::RegisterActSpeedChangedHandler(const Delegate<void()>& action) {
    RegisterStatChangedHandler(CoreUnitStat::AnimationSpeedScale, action);
    RegisterStatChangedHandler(CoreUnitStat::AttackSpeed, action);
}

// The two kinds of key share one implementation.
#define QUOR_STAT_READERS(KeyType)                                                                         \
    bool AppliedStats::TryGetFloat(KeyType stat, float& value) const {                                     \
        return TryGetFloat(KeyOf(stat), value, false);                                                     \
    }                                                                                                      \
    float AppliedStats::GetFloat(KeyType stat) const {                                                     \
        return GetFloat(KeyOf(stat), false);                                                               \
    }                                                                                                      \
    float AppliedStats::GetBaseFloat(KeyType stat) const {                                                 \
        return GetFloat(KeyOf(stat), true);                                                                \
    }                                                                                                      \
    bool AppliedStats::TryGetInt(KeyType stat, int& value) const {                                         \
        return TryGetInt(KeyOf(stat), value, false);                                                       \
    }                                                                                                      \
    int AppliedStats::GetInt(KeyType stat) const {                                                         \
        return GetInt(KeyOf(stat), false);                                                                 \
    }                                                                                                      \
    bool AppliedStats::TryGetBaseInt(KeyType stat, int& value) const {                                     \
        return TryGetInt(KeyOf(stat), value, true);                                                        \
    }                                                                                                      \
    int AppliedStats::GetBaseInt(KeyType stat) const {                                                     \
        return GetInt(KeyOf(stat), true);                                                                  \
    }                                                                                                      \
    bool AppliedStats::TryGetString(KeyType stat, std::string& value) const {                              \
        return TryGetString(KeyOf(stat), value);                                                           \
    }                                                                                                      \
    std::string AppliedStats::GetString(KeyType stat) const {                                              \
        return GetString(KeyOf(stat));                                                                     \
    }                                                                                                      \
    int AppliedStats::ModifyStat(KeyType stat, ModType mod, float modValue, ModSource modSource) {         \
        return ModifyStat(KeyOf(stat), mod, modValue, modSource);                                          \
    }                                                                                                      \
    void AppliedStats::RemoveMod(KeyType stat, int modHandle) {                                            \
        RemoveMod(KeyOf(stat), modHandle);                                                                 \
    }                                                                                                      \
    bool AppliedStats::TryGetModValue(KeyType stat, int modHandle, AppliedStatMod& appliedStatMod) const { \
        return TryGetModValue(KeyOf(stat), modHandle, appliedStatMod);                                     \
    }                                                                                                      \
    bool AppliedStats::TryGetMods(KeyType stat, const AppliedStatModSet*& mods) const {                    \
        return TryGetMods(KeyOf(stat), mods);                                                              \
    }                                                                                                      \
    AppliedStatModSet& AppliedStats::GetOrAddMods(KeyType stat, const TunableValueRT& defaultValue) {      \
        return GetOrAddMods(KeyOf(stat), defaultValue);                                                    \
    }                                                                                                      \
    void AppliedStats::RegisterStatChangedHandler(KeyType stat, const Delegate<void()>& action) {          \
        RegisterStatChangedHandler(KeyOf(stat), action);                                                   \
    }                                                                                                      \
    void AppliedStats::DeregisterStatChangedHandler(KeyType stat, const Delegate<void()>& action) {        \
        DeregisterStatChangedHandler(KeyOf(stat), action);                                                 \
    }

// Expanded once per kind of key. Each member only calls KeyOf and hands over to the Key overload,
// where the closing true or false of the readers chooses between base and modified value.
QUOR_STAT_READERS(const SOStat&)
QUOR_STAT_READERS(CoreUnitStat)
#undef QUOR_STAT_READERS

bool AppliedStats::TryGetBaseFloat(const SOStat& stat, float& value) const {
    return TryGetFloat(KeyOf(stat), value, true);
}

// The counterpart of TryGetBaseFloat for core stats. The two names differ, so the macro, which
// varies only the key type, cannot produce the pair.
bool AppliedStats::TryBaseGetFloat(CoreUnitStat stat, float& value) const {
    return TryGetFloat(KeyOf(stat), value, true);
}
