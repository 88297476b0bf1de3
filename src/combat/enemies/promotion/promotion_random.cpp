/*
 * Implements the promotion draws over the seed director and over the engine's generator. In both,
 * an inclusive range becomes a half-open one and goes through the other `GetRange`.
 */
#include "combat/enemies/promotion/promotion_random.h"

#include "engine/base/random.h"
#include "run/seed_director.h"

namespace {

/// The end past `max`, without overflow at the top of the range.
int32_t EndAfter(int32_t max) {
    // An inclusive 2 to 5 becomes [2, 6), so 5 can be drawn. INT32_MAX stays as it is, since
    // adding 1 would overflow.
    return max == INT32_MAX ? max : max + 1;
}

/// Clears the custom state for the draw and puts it back afterwards.
class CustomStateCleared {
public:
    explicit CustomStateCleared(SeedDirector& director) : m_Director(director) { m_Director.ClearCustom(); }
    ~CustomStateCleared() { m_Director.RecoverCustom(); }
    // A copy would recover the custom state a second time.
    CustomStateCleared(const CustomStateCleared&) = delete;
    CustomStateCleared& operator=(const CustomStateCleared&) = delete;

private:
    SeedDirector& m_Director;
};

} // namespace

SeededRandom::SeededRandom(const Ref<SeedDirector>& director, SeedSource source)
    : m_Director(director), m_Source(source) {
    if (!m_Director) throw engine::ArgumentNullException("director");
}

int32_t SeededRandom::GetRange(const Range& range) {
    return GetRange(range.Min, EndAfter(range.Max));
}

int32_t SeededRandom::GetRange(int32_t startInclusive, int32_t endExclusive) {
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement, before
    // the draw. The state is recovered once the result is computed, or if the draw throws.
    const CustomStateCleared cleared(*m_Director);
    return m_Director->Range(startInclusive, endExclusive, m_Source);
}

float SeededRandom::Value() {
    const CustomStateCleared cleared(*m_Director);
    return m_Director->Value(m_Source);
}

int32_t GlobalRandom::GetRange(const Range& range) {
    return GetRange(range.Min, EndAfter(range.Max));
}

int32_t GlobalRandom::GetRange(int32_t startInclusive, int32_t endExclusive) {
    return engine::Random::Range(startInclusive, endExclusive);
}

float GlobalRandom::Value() {
    return engine::Random::Value();
}
