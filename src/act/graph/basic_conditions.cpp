/*
 * Evaluates the conditions that need more than a constant: a random draw, and a debug option that
 * is looked up by name at initialization and then polled.
 */
#include "act/graph/basic_conditions.h"

#include "core/options/debug_option.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"

bool MaybeCondition::Evaluate(const Ref<ActParams>&) {
    // m_Percent is a fraction of one: 0.25 shows as 25% in ToString, which multiplies by 100.
    return engine::Random::Value() < m_Percent;
}

std::string MaybeCondition::ToString() const {
    return Concat("MaybeCondition(", engine::RoundToInt(m_Percent * 100), "%)");
}

void DebugOptionCondition::OnInitialize(const Ref<ActParams>&) {
    const std::vector<DebugOption*> options = DebugOption::GetAllOptions();
    const auto found = std::ranges::find(options, m_OptionName, &DebugOption::Name);
    // An unknown name leaves this null, and Evaluate then answers false.
    m_Option = found == options.end() ? nullptr : *found;
}

bool DebugOptionCondition::Evaluate(const Ref<ActParams>&) {
    return m_Option && m_Option->IsSet();
}

QUOR_REGISTER(NotCondition) {}
QUOR_REGISTER(OrCondition) {}
QUOR_REGISTER(FalseCondition) {}

QUOR_REGISTER(RandomCondition) {
    QUOR_FIELDS(m_Weight);
}

QUOR_REGISTER(MaybeCondition) {
    QUOR_FIELDS(m_Percent);
}

QUOR_REGISTER(DebugOptionCondition) {
    QUOR_FIELDS(m_OptionName);
}
