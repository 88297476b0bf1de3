#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "combat/abilities/weighted_item.h"
#include "core/util/range.h"
#include "core/util/seed_director_base.h"
#include "engine/base/exception.h"
#include "engine/base/object.h"
#include "engine/base/ref.h"

class SeedDirector;

/// The draws that promotion makes, so that a choice can be replayed from the run's seed or scripted in a test.
class IRandom : public virtual Object {
public:
    /// From `range.Min` to `range.Max`, both included.
    virtual int32_t GetRange(const Range& range) = 0;
    /// In [start, end).
    virtual int32_t GetRange(int32_t startInclusive, int32_t endExclusive) = 0;
    /// In [0, 1], both ends possible.
    virtual float Value() = 0;
};

/// One stream of the run's seed director. Every draw is made with the custom state at 0, so all draws of the
/// source come from one stream for the whole run, whatever room is current.
class SeededRandom : public IRandom {
public:
    /// Refuses a missing director.
    SeededRandom(const Ref<SeedDirector>& director, SeedSource source);

    int32_t GetRange(const Range& range) override;
    int32_t GetRange(int32_t startInclusive, int32_t endExclusive) override;
    float Value() override;

private:
    Ref<SeedDirector> m_Director;
    SeedSource m_Source;
};

/// The same draws from the engine's unseeded generator.
class GlobalRandom : public IRandom {
public:
    int32_t GetRange(const Range& range) override;
    int32_t GetRange(int32_t startInclusive, int32_t endExclusive) override;
    float Value() override;
};

/// Draws items by weight. `T` has an integer `Weight()`; the lightest item is favoured by one in the draw, as the
/// walk takes it for a roll of 0 too. Items of equal weight keep the order they were given in.
template <class T>
class WeightedRandomList {
    static_assert(std::is_base_of_v<IWeightedItem, T>, "a weighted draw picks weighted items");

public:
    /// Refuses an empty list and a missing random source.
    WeightedRandomList(const std::vector<Ref<T>>& items, const Ref<IRandom>& random)
        : m_Random(random), m_Items(items) {
        if (m_Items.empty()) throw engine::InvalidOperationException("items can not be empty!");
        if (!m_Random) throw engine::ArgumentNullException("random");
        Sort();
    }

    int Count() const { return static_cast<int>(m_Items.size()); }
    void Add(const Ref<T>& item) {
        m_Items.push_back(item);
        Sort();
    }
    bool Remove(const Ref<T>& item) {
        const auto found = std::ranges::find(m_Items, item);
        if (found == m_Items.end()) return false;
        m_Items.erase(found);
        Sum();
        return true;
    }
    /// None once the walk runs past the last item, which only an empty list does.
    Ref<T> Get() {
        int32_t roll = m_Random->GetRange(0, m_WeightSum + 1);
        for (const Ref<T>& item : m_Items) {
            roll -= item->Weight();
            if (roll < 1) return item;
        }
        return nullptr;
    }

private:
    void Sort() {
        std::ranges::stable_sort(m_Items, [](const Ref<T>& a, const Ref<T>& b) { return a->Weight() < b->Weight(); });
        Sum();
    }
    void Sum() {
        m_WeightSum = 0;
        for (const Ref<T>& item : m_Items) m_WeightSum += item->Weight();
    }

    Ref<IRandom> m_Random;
    std::vector<Ref<T>> m_Items;
    int32_t m_WeightSum = 0;
};
