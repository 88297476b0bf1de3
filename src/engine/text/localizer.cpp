/*
 * Merges the texts of language sources into one catalogue and answers lookups in the current
 * language. The state sits in the static catalogue that `Shared` builds at first use. Setting a
 * language only stores a name; which language is current is worked out again at each call, so a
 * source added later can change the answer. A text to be shown goes from the lookup to
 * `ForDisplay` and then `ChangeCase`.
 */
#include "engine/text/localizer.h"

#include "engine/assets/resources.h"
#include "engine/base/strings.h"
#include "engine/device/system_info.h"
#include "engine/reflect/register.h"
#include "engine/text/language_source.h"
#include "engine/text/script_fixes.h"
#include "engine/text/unicode.h"

QUOR_ENUM(engine::TextCase, None, Upper, Lower, UpperFirst, Title);

namespace engine {

namespace {

struct Catalogue {
    std::vector<int32_t> SourceIds;
    OrderedMap<std::string, std::string> NamesByCode;
    OrderedMap<std::string, LanguageSource::Translations> Terms;
    std::string WantedLanguage;
    bool Highlighting = false;

    void Add(const LanguageSource& source) {
        // The id marks a source as added, so a repeated call cannot bring back texts that a later
        // source has replaced.
        if (ContainsItem(SourceIds, source.InstanceId())) return;
        SourceIds.push_back(source.InstanceId());
        NamesByCode.insert(source.Languages.begin(), source.Languages.end());
        // The whole set of translations is replaced, not merged: a later source with only "ko" for
        // a term drops the earlier "en".
        for (const auto& [term, translations] : source.Terms) Terms[term] = translations;
    }

    /// Its code and name.
    std::pair<std::string, std::string> Current() const {
        // The wish is a name while the map goes by code, hence the search through the values.
        for (const auto& language : NamesByCode) {
            if (language.second == WantedLanguage) return language;
        }
        return NamesByCode.empty() ? std::pair<std::string, std::string>() : NamesByCode.front();
    }
};

Catalogue& Shared() {
    static Catalogue catalogue = [] {
        Catalogue made;
        // The built-in source goes into the local object directly; `AddSource` would enter
        // `Shared` again while its static is being initialised, which is undefined.
        if (const auto builtin = Resources::Load<LanguageSource>(Localizer::BuiltinSourcePath)) made.Add(*builtin);
        return made;
    }();
    return catalogue;
}

/// The current code without its region, in lower case.
std::string BaseLanguageCode() {
    // "zh-TW" gives "zh"; without a hyphen `find` returns npos and the whole code is kept.
    const std::string code = Localizer::CurrentLanguageCode();
    return ToLower(code.substr(0, code.find('-')));
}

} // namespace

void Localizer::AddSource(const LanguageSource& source) {
    Shared().Add(source);
}

std::vector<std::string> Localizer::Languages() {
    std::vector<std::string> names;
    for (const auto& [code, name] : Shared().NamesByCode) names.push_back(name);
    return names;
}

std::string Localizer::LanguageForCode(std::string_view code) {
    const std::string* name = FindValue(Shared().NamesByCode, code);
    return name ? *name : std::string();
}

std::string Localizer::DeviceLanguage() {
    return EnumName(SystemInfo::Language());
}

std::string Localizer::CurrentLanguage() {
    return Shared().Current().second;
}

std::string Localizer::CurrentLanguageCode() {
    return Shared().Current().first;
}

void Localizer::SetCurrentLanguage(std::string_view name) {
    Shared().WantedLanguage = name;
}

bool Localizer::IsRightToLeft() {
    static constexpr std::array<std::string_view, 4> Codes{"ar", "fa", "he", "ur"};
    return ContainsItem(Codes, BaseLanguageCode());
}

bool Localizer::TryGetTranslation(std::string_view term, std::string& translation) {
    const Catalogue& catalogue = Shared();
    const auto* translations = FindValue(catalogue.Terms, term);
    if (!translations || catalogue.NamesByCode.empty()) return false;
    const std::string* text = FindValue(*translations, CurrentLanguageCode());
    // A term without the current language falls back to the first one in the catalogue. An empty
    // text counts as found, and `translation` is left alone when neither exists.
    if (!text) text = FindValue(*translations, catalogue.NamesByCode.front().first);
    if (text) translation = IsRightToLeft() ? FixRightToLeft(*text) : *text;
    return text != nullptr;
}

std::string Localizer::ForDisplay(std::string_view translation) {
    const std::string text = Replace(translation, "<br>", "\n");
    // Needed even after `TryGetTranslation` has applied it: line feeds have only now replaced
    // "<br>", and the fix works line by line.
    if (IsRightToLeft()) return FixRightToLeft(text);
    return BaseLanguageCode() == "th" ? AdjustThaiMarks(text) : text;
}

std::string Localizer::ChangeCase(std::string_view text, TextCase textCase) {
    if (textCase == TextCase::Upper) return Unicode::ToUpper(text, BaseLanguageCode());
    if (textCase == TextCase::Lower) return Unicode::ToLower(text, BaseLanguageCode());
    return std::string(text);
}

TextAnchor Localizer::MirrorForLanguage(TextAnchor anchor) {
    if (!IsRightToLeft()) return anchor;
    switch (anchor) {
        case TextAnchor::UpperLeft: return TextAnchor::UpperRight;
        case TextAnchor::UpperRight: return TextAnchor::UpperLeft;
        case TextAnchor::MiddleLeft: return TextAnchor::MiddleRight;
        case TextAnchor::MiddleRight: return TextAnchor::MiddleLeft;
        case TextAnchor::LowerLeft: return TextAnchor::LowerRight;
        case TextAnchor::LowerRight: return TextAnchor::LowerLeft;
        default: return TextAnchor::MiddleCenter;
    }
}

bool Localizer::Highlighting() {
    return Shared().Highlighting;
}

void Localizer::SetHighlighting(bool on) {
    Shared().Highlighting = on;
}

} // namespace engine
