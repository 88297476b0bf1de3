/*
 * Registers the language source's fields, with a shorthand that turns each plain text under
 * "Terms" into an object with the one key "en": "Play" becomes {"en": "Play"}, and other values
 * stay as they are.
 */
#include "engine/text/language_source.h"

#include "engine/base/json.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"

using engine::Json;

namespace {

Json ExpandPlainTexts(const Json& json) {
    Json source = json;
    for (auto& [field, terms] : source.Members()) {
        if (!engine::EqualsIgnoreCase(field, "Terms")) continue;
        for (auto& [term, texts] : terms.Members()) {
            if (texts.IsString()) texts = Json::Object({{"en", texts}});
        }
    }
    return source;
}

} // namespace

QUOR_REGISTER(engine::LanguageSource) {
    type.Shorthand(ExpandPlainTexts);
    QUOR_FIELDS(Languages, Terms);
}
