/*
 * Writes the translation of a term into the text beside it on enabling; in content, a bare string
 * stands for an object with only `m_Term`.
 */
#include "engine/text/localized_text.h"

#include "engine/base/json.h"
#include "engine/reflect/register.h"
#include "engine/text/text_warning.h"
#include "engine/ui/graphics/text.h"

using engine::Json;

QUOR_REGISTER(engine::LocalizedText) {
    type.Shorthand([](const Json& json) { return json.IsString() ? Json::Object({{"m_Term", json}}) : json; });
    QUOR_FIELDS(m_Term, m_Case);
}

namespace engine {

void LocalizedText::OnEnable() {
    const Ref<Text> text = GetComponent<Text>();
    if (!text || m_Term.empty()) return;
    if (Localizer::Highlighting()) {
        text->SetText(m_Term);
    } else if (std::string translation; Localizer::TryGetTranslation(m_Term, translation)) {
        // `ForDisplay` goes first, as it looks for "<br>" in lower case and upper-casing would
        // turn that into "<BR>".
        text->SetText(Localizer::ChangeCase(Localizer::ForDisplay(translation), m_Case));
    } else {
        WarnAboutTextOnce("No translation of " + m_Term);
    }
}

} // namespace engine
