#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/format.h"

/// One modifier on one stat: how it combines, its operand, and who added it.
class AppliedStatMod {
    QUOR_TYPE(AppliedStatMod);

public:
    /// What callers ask for.
    enum class ModType { None, Add, MultiplySumIfPositive, BinaryAnd, BinaryOr, MultiplySum, Multiply };
    /// What is kept.
    enum class ModTypeInternal { None, Add, MultiplySum, MultiplyCompound, BinaryAnd, BinaryOr };
    /// For inspection only: it changes neither the arithmetic nor the removal.
    enum class ModSource {
        None,
        ChapterProgress,
        Gear,
        Track,
        Affix,
        Ability,
        Passive,
        HitEffect,
        Outfit,
        Talent,
        Cheat,
        EventMobModifier,
        Perk,
        TalentSet,
        Consumable
    };

    AppliedStatMod() = default;
    /// `MultiplySumIfPositive` is settled here, by the sign of the value.
    AppliedStatMod(ModType mod, float value, ModSource source);

    ModSource Source() const { return m_Source; }
    ModTypeInternal Mod() const { return m_ModType; }
    float Value() const { return m_Value; }

    static ModTypeInternal ToInternal(ModType mod, float value);

private:
    ModSource m_Source = ModSource::None;
    ModTypeInternal m_ModType = ModTypeInternal::None;
    float m_Value = 0;
};

/// Records under integer keys, in the order they were added, with one chain of listeners that hears of each single
/// add and remove. A key is a handle from `NextHandle` or an owner's instance id.
template <class T>
class RefSet {
public:
    RefSet() = default;
    /// Takes the keys and records, not the listeners.
    RefSet(const RefSet& other) : m_Keys(other.m_Keys), m_Values(other.m_Values) {}
    RefSet& operator=(const RefSet& other) {
        m_Keys = other.m_Keys;
        m_Values = other.m_Values;
        return *this;
    }

    /// The handles of all sets of one record class come from one counter: the first is 1, and none repeats.
    static int NextHandle() { return ++s_NextHandle; }

    int Count() const { return static_cast<int>(m_Values.size()); }
    const T& operator[](int index) const { return m_Values.at(static_cast<size_t>(index)); }
    auto begin() const { return m_Values.begin(); }
    auto end() const { return m_Values.end(); }
    const std::vector<int>& Keys() const { return m_Keys; }

    /// Appends the record under a new handle, and gives the handle.
    int Add(const T& item) {
        const int handle = NextHandle();
        m_Keys.push_back(handle);
        m_Values.push_back(item);
        m_OnValueChanged();
        return handle;
    }
    /// Keyed by the owner's instance id: a record that the owner has already is replaced quietly.
    void Add(int ownerID, const T& item) {
        for (size_t i = 0; i < m_Keys.size(); ++i) {
            if (m_Keys[i] == ownerID) {
                m_Values[i] = item;
                return;
            }
        }
        m_Keys.push_back(ownerID);
        m_Values.push_back(item);
        m_OnValueChanged();
    }
    /// An unknown key is ignored.
    void Remove(int key) {
        for (size_t i = 0; i < m_Keys.size(); ++i) {
            if (m_Keys[i] != key) continue;
            m_Keys.erase(m_Keys.begin() + static_cast<std::ptrdiff_t>(i));
            m_Values.erase(m_Values.begin() + static_cast<std::ptrdiff_t>(i));
            m_OnValueChanged();
            return;
        }
    }
    bool TryGetValue(int key, T& value) const {
        for (size_t i = 0; i < m_Keys.size(); ++i) {
            if (m_Keys[i] == key) {
                value = m_Values[i];
                return true;
            }
        }
        value = T();
        return false;
    }
    /// Appends the other set's keys and records, and tells nobody.
    void AddRange(const RefSet& other) {
        m_Keys.insert(m_Keys.end(), other.m_Keys.begin(), other.m_Keys.end());
        m_Values.insert(m_Values.end(), other.m_Values.begin(), other.m_Values.end());
    }
    /// Records and listeners alike; keeps the capacity.
    void Clear() {
        m_Keys.clear();
        m_Values.clear();
        m_OnValueChanged.Clear();
    }
    void RegisterListener(const Delegate<void()>& action) { m_OnValueChanged += action; }
    /// The most recent registration of that action; an unknown one is ignored.
    void RemoveListener(const Delegate<void()>& action) { m_OnValueChanged -= action; }

private:
    std::vector<int> m_Keys;
    std::vector<T> m_Values;
    Event<> m_OnValueChanged;

    static inline int s_NextHandle = 0;
};

/// The modifiers of one stat, and the order in which their kinds are applied.
class AppliedStatModSet : public RefSet<AppliedStatMod> {
public:
    using Kind = AppliedStatMod::ModTypeInternal;

    static constexpr Kind ORDER_OF_OPERATIONS[] = {Kind::BinaryAnd, Kind::BinaryOr, Kind::Add, Kind::MultiplySum,
                                                   Kind::MultiplyCompound};
    static constexpr float BASE_VALUE[] = {0, 0, 0, 1, 1};

    using RefSet::RefSet;

    float ApplyToFloat(float value) const;
    /// Every operand is truncated on its own; a set without records leaves the value alone.
    int ApplyToInt(int value) const;
    /// One line per record, grouped by kind in the order of operations.
    void AddDebugStrings(std::vector<std::string>& lines) const;
};
