#pragma once

#include "engine/scene/behaviour.h"
#include "engine/text/localizer.h"

namespace engine {

/// Beside a text: gives it the translation of a term whenever it is enabled. With no translation the text stays.
class LocalizedText : public Behaviour {
    QUOR_TYPE(LocalizedText);

public:
    const std::string& Term() const { return m_Term; }

private:
    void OnEnable() override;

    std::string m_Term;
    TextCase m_Case = TextCase::None;
};

} // namespace engine
