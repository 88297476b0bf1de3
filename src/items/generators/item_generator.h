#pragma once

#include "core/util/timers.h"
#include "engine/base/event.h"
#include "items/generators/item_generator_data.h"
#include "items/inventory_query.h"

/// One batch of a generator. The quantity is 0 when the holder is full.
struct ItemGenerationEventArg {
    int32_t Quantity = 0;
    Ref<IItemGenerationData> GenerationData;
};

/// Counts the periods of one row and announces each batch. Applying a batch is its owner's job.
class ItemGeneratorBase : public virtual Object {
public:
    virtual void Update() = 0;
    /// Seconds to the next batch.
    virtual int64_t GetRemainingTime() const = 0;
    /// Seconds until the holder is full, if nothing is spent meanwhile.
    int64_t GetRemainingTimeToFull() const;

    Event<const ItemGenerationEventArg&> Generated;

protected:
    ItemGeneratorBase(Ref<IItemGenerationData> data, Ref<IInventoryQuery> query);

    int32_t HeldQuantity() const { return m_Query->GetCurrentQuantity(m_Data->ItemID()); }
    /// How many more the holder can take; never negative.
    int64_t Room() const;
    void OnGenerated(int32_t quantity);

    Ref<IInventoryQuery> m_Query;
    Ref<IItemGenerationData> m_Data;
};

/// A generator that the client runs by itself. It goes on counting while the holder is full.
class ItemGenerator : public ItemGeneratorBase {
public:
    /// The stopwatch holds the time since the last batch.
    ItemGenerator(Ref<IItemGenerationData> data, Ref<IInventoryQuery> query, SafeStopwatch stopwatch);

    int64_t GetDuration() const { return m_Data->Duration(); }
    int64_t GetRemainingTime() const override;
    void Update() override;
    /// Gives all the whole periods in that time as one batch.
    void Update(int64_t elapsed);
    /// Announces as much of it as there is room for.
    void TryGenerate(int64_t quantity);

private:
    SafeStopwatch m_Stopwatch;
};

/// The generators of one owner, by ID. They keep it alive until it is cleared.
class ItemGeneratorCollectionBase : public virtual Object {
public:
    bool ContainsGenerator(std::string_view id) const { return m_Generators.contains(id); }
    /// These give false and 0 for an unknown ID.
    bool TryGetRemainingTime(std::string_view id, int64_t& seconds) const;
    bool TryGetRemainingTimeToFull(std::string_view id, int64_t& seconds) const;

    void Update();
    void Clear();

    /// The batches of all its generators.
    Event<const ItemGenerationEventArg&> Generated;

protected:
    explicit ItemGeneratorCollectionBase(Ref<IInventoryQuery> query);

    void AddGenerator(const std::string& id, const Ref<ItemGeneratorBase>& generator);

    Ref<IInventoryQuery> m_Query;

private:
    void OnGenerated(const ItemGenerationEventArg& batch) { Generated(batch); }

    OrderedMap<std::string, Ref<ItemGeneratorBase>> m_Generators;
};

/// The offline generators of one owner.
class ItemCollectionGenerator : public ItemGeneratorCollectionBase {
public:
    explicit ItemCollectionGenerator(Ref<IInventoryQuery> query) : ItemGeneratorCollectionBase(std::move(query)) {}

    /// Ignores an ID that it already has.
    void Add(const Ref<IItemGenerationData>& data, int64_t elapsedTimeSinceLastCollect);
};
