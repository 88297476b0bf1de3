/*
 * Turns elapsed time into batches of items. A generator counts whole periods, limits the result to
 * the room left and raises an event, which its collection passes on to the owner. The held
 * quantity is read through the query each time, so the room depends on the owner having applied
 * earlier batches.
 */
#include "items/generators/item_generator.h"

#include "core/logging/debug_util.h"
#include "core/pools/collection_pool.h"
#include "core/time/chrono.h"
#include "engine/base/exception.h"
#include "engine/base/numeric.h"

namespace {

/// The product, or the nearest value that fits.
int64_t Times(int64_t a, int64_t b) {
    // Multiplying as doubles avoids integer overflow, at the price of rounding in products above
    // 2^53.
    return engine::ToInt64(static_cast<double>(a) * static_cast<double>(b));
}

} // namespace

ItemGeneratorBase::ItemGeneratorBase(Ref<IItemGenerationData> data, Ref<IInventoryQuery> query)
    : m_Query(std::move(query)), m_Data(std::move(data)) {
    if (!m_Data || !m_Query) throw engine::NullReferenceException("data");
}

int64_t ItemGeneratorBase::GetRemainingTimeToFull() const {
    const int64_t room = Room();
    const int64_t quantity = m_Data->Quantity();
    if (room == 0 || quantity <= 0) return 0;
    // The next batch is already covered by the remaining time, so only those after it are counted.
    // With room for 10, 3 per batch, a period of 60 and 20 seconds left, (10 - 1) / 3 gives 3 more
    // batches and 200 seconds in all.
    const int64_t laterBatches = (room - 1) / quantity;
    return engine::SaturatingAdd(GetRemainingTime(), Times(laterBatches, m_Data->Duration()));
}

int64_t ItemGeneratorBase::Room() const {
    // Widened to 64 bits before subtracting, so that extreme counts cannot overflow.
    return std::max<int64_t>(int64_t{m_Data->Max()} - HeldQuantity(), 0);
}

void ItemGeneratorBase::OnGenerated(int32_t quantity) {
    Core::DebugUtil::Log("[ItemGeneration] ",
                         Format("Generated {0} of {1} at {2}", quantity, m_Data->ItemID(), Chrono::UtcNowTimestamp()));
    Generated(ItemGenerationEventArg{quantity, m_Data});
}

ItemGenerator::ItemGenerator(Ref<IItemGenerationData> data, Ref<IInventoryQuery> query, SafeStopwatch stopwatch)
    : ItemGeneratorBase(std::move(data), std::move(query)), m_Stopwatch(std::move(stopwatch)) {}

int64_t ItemGenerator::GetRemainingTime() const {
    return GetDuration() - m_Stopwatch.GetElapsedTime();
}

void ItemGenerator::Update() {
    Update(m_Stopwatch.GetUpdatedElapsedTime());
}

void ItemGenerator::Update(int64_t elapsed) {
    const int64_t duration = GetDuration();
    // Also keeps a zero period from reaching the divisions below.
    if (duration <= 0 || elapsed < duration) return;
    // Carries the unfinished period over: 150 seconds at a period of 60 leave 30 on the stopwatch
    // and give 2 periods. Resetting first lets a listener that asks for the remaining time see the
    // new period.
    m_Stopwatch.Reset(elapsed % duration);
    TryGenerate(Times(elapsed / duration, m_Data->Quantity()));
}

void ItemGenerator::TryGenerate(int64_t quantity) {
    OnGenerated(engine::Saturate<int32_t>(std::min(quantity, Room())));
}

ItemGeneratorCollectionBase::ItemGeneratorCollectionBase(Ref<IInventoryQuery> query) : m_Query(std::move(query)) {
    if (!m_Query) throw engine::NullReferenceException("query");
}

bool ItemGeneratorCollectionBase::TryGetRemainingTime(std::string_view id, int64_t& seconds) const {
    const auto* generator = FindValue(m_Generators, id);
    seconds = generator ? (*generator)->GetRemainingTime() : 0;
    return generator != nullptr;
}

bool ItemGeneratorCollectionBase::TryGetRemainingTimeToFull(std::string_view id, int64_t& seconds) const {
    const auto* generator = FindValue(m_Generators, id);
    seconds = generator ? (*generator)->GetRemainingTimeToFull() : 0;
    return generator != nullptr;
}

void ItemGeneratorCollectionBase::Update() {
    // A copy, because a listener may refill the collection.
    ListPool<Ref<ItemGeneratorBase>>::Lease generators;
    for (const auto& entry : m_Generators) generators->push_back(entry.second);
    // The copied references keep each generator alive through the loop, even if a listener clears
    // the collection.
    for (const Ref<ItemGeneratorBase>& generator : *generators) generator->Update();
}

void ItemGeneratorCollectionBase::Clear() {
    for (const auto& entry : m_Generators) {
        // Takes the same binding that AddGenerator made; a generator still held elsewhere then no
        // longer reports here.
        entry.second->Generated -= Bind(this, &ItemGeneratorCollectionBase::OnGenerated);
    }
    m_Generators.clear();
}

void ItemGeneratorCollectionBase::AddGenerator(const std::string& id, const Ref<ItemGeneratorBase>& generator) {
    generator->Generated += Bind(this, &ItemGeneratorCollectionBase::OnGenerated);
    // Does not replace an existing ID, so callers check ContainsGenerator first, before the
    // handler is bound.
    m_Generators.emplace(id, generator);
}

void ItemCollectionGenerator::Add(const Ref<IItemGenerationData>& data, int64_t elapsedTimeSinceLastCollect) {
    if (ContainsGenerator(data->ID())) return;
    AddGenerator(data->ID(), New<ItemGenerator>(data, m_Query, SafeStopwatch(elapsedTimeSinceLastCollect)));
}
