/*
 * Turns text keys into text in the current language, and writes timers with translated units. The
 * Localize functions end in TryLocalize, which picks the key itself, the translation or the error
 * text. UpdateSources raises a revision counter, and the timer code compares it and the language
 * code with those of its cached units to see whether they still hold.
 */
#include "core/localization/loc_util.h"

#include <array>
#include <charconv>

#include "core/localization/timer_text.h"
#include "core/options/harnvik_debug_options.h"
#include "core/player_prefs.h"
#include "core/util/util.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "engine/text/language_source.h"
#include "engine/text/localized_text.h"
#include "engine/ui/graphics/text.h"

namespace {

/// Counts the texts added, so that what keeps a translation knows when to take it again.
uint32_t s_SourcesRevision = 1;

} // namespace

using engine::Localizer;

QUOR_REGISTER(LocString) {
    // Stored as the bare key and not as a translation, so the data does not depend on a language.
    // Null reads as a default LocString.
    type.JsonForm<Self>([](const Self& text) { return engine::Json(text.Key()); },
                        [](const engine::Json& json) { return json.IsNull() ? Self() : Self(json.AsString()); });
}

namespace {

std::string ErrorText(std::string_view key) {
    // A release build shows nothing for a missing text, while others show its key: "Shop_Title"
    // becomes "!!!Shop_Title!!!".
    return Core::Util::IsRelease() ? "" : Concat("!!!", key, "!!!");
}

} // namespace

std::string LocUtil::CurrentLanguage() {
    return Localizer::CurrentLanguageCode();
}

bool LocUtil::IsDebugLoc() {
    // The option works in two ways. Without a string it makes TryLocalize return the keys
    // themselves; with one, the string names a language and translation goes on.
    return HarnvikDebugOptions::ForceDebugLoc.IsSet() && !DebugLanguage();
}

std::optional<std::string> LocUtil::DebugLanguage() {
    if (std::string name; HarnvikDebugOptions::ForceDebugLoc.IsStringSet(name)) return name;
    return std::nullopt;
}

std::optional<std::string> LocUtil::SavedLanguage() {
    if (std::string name; PlayerPrefs::TryGetString(SelectedLanguageKey, name)) return name;
    return std::nullopt;
}

std::string LocUtil::Localize(std::string_view key) {
    std::string text;
    // Only a real translation goes through ForDisplay. A debug key or an error text, which
    // TryLocalize also leaves in `text`, is returned as it stands.
    return TryLocalize(key, text) && !IsDebugLoc() ? Localizer::ForDisplay(text) : text;
}

std::string LocUtil::Localize(std::string_view key, TextCase textCase) {
    return Localizer::ChangeCase(Localize(key), textCase);
}

bool LocUtil::TryLocalize(std::string_view key, std::string& text) {
    // An empty key gives an empty text and false, without the error marks.
    if (key.empty() || IsDebugLoc()) {
        text = key;
        return !key.empty();
    }
    if (Localizer::TryGetTranslation(key, text)) return true;
    text = ErrorText(key);
    return false;
}

std::string LocUtil::LocalizeGeneric(std::string_view text) {
    double number = 0;
    // A number such as "12.5" is returned unchanged. A text that parses as infinity or NaN is
    // still looked up as a key.
    return engine::TryParse(text, number) && std::isfinite(number) ? std::string(text) : Localize(text);
}

std::string LocUtil::LocalizeEnum(std::string_view name) {
    return Localize(Concat("Data_ENUM_", name));
}

std::string LocUtil::SafeFormatList(std::string_view format, std::span<const engine::FormatArg> args) {
    try {
        // A text whose placeholders do not suit the arguments throws here; the caller gets the
        // error text, which is empty in a release build, and no exception.
        return engine::FormatList(format, args);
    } catch (const std::exception& error) {
        engine::Log::Warning(Concat("LocUtil.Localize: String with loc id '", format, "' is not formatted to accept ",
                                    args.size(), " argument(s).\n", error.what()));
        return ErrorText(format);
    }
}

void LocUtil::AssignText(const Ref<engine::Text>& component, std::string text) {
    component->SetText(std::move(text));
    // Turned off so that the text set here is the one that stays.
    if (const auto localized = component->GetComponent<engine::LocalizedText>()) localized->SetEnabled(false);
}

void LocUtil::UpdateSources(const Ref<engine::LanguageSource>& source) {
    if (source) {
        Localizer::AddSource(*source);
        // Raised after the source is in, so units taken at the new revision already see its texts.
        ++s_SourcesRevision;
    } else {
        engine::Log::Error("LocUtil.UpdateSources() Language source is null");
    }
}

namespace {

/// The translations of the four short units, taken again when the language or the texts change.
struct TimerUnits {
    std::string LanguageCode;
    // Differs from the global counter's starting value of 1, so the first call fills the cache
    // whatever the language code is.
    uint32_t SourcesRevision = 0;
    std::array<std::string, 4> Suffixes;
};

const std::array<std::string, 4>& TimerUnitSuffixes() {
    static TimerUnits units;
    const std::string code = Localizer::CurrentLanguageCode();
    // Both are compared, because new texts can arrive while the language stays the same.
    if (units.SourcesRevision != s_SourcesRevision || units.LanguageCode != code) {
        units.LanguageCode = code;
        units.SourcesRevision = s_SourcesRevision;
        // The order must match `counts` in WriteTimerTextData, which pairs the two arrays by
        // index.
        const std::string_view keys[] = {LocUtil::TIMER_LOC_DAYS, LocUtil::TIMER_LOC_HOURS, LocUtil::TIMER_LOC_MINUTES,
                                         LocUtil::TIMER_LOC_SECONDS};
        for (size_t i = 0; i < units.Suffixes.size(); ++i) units.Suffixes[i] = LocUtil::Localize(keys[i]);
    }
    return units.Suffixes;
}

} // namespace

std::string LocUtil::LocalizeTimerTextData(const TimerTextData& data) {
    std::string text;
    WriteTimerTextData(data, text);
    return text;
}

void LocUtil::WriteTimerTextData(const TimerTextData& data, std::string& text) {
    const std::array<std::string, 4>& suffixes = TimerUnitSuffixes();
    const std::optional<int> counts[] = {data.Days, data.Hours, data.Minutes, data.Seconds};
    text.clear();
    bool followsNeighbour = false;
    for (size_t i = 0; i < suffixes.size(); ++i) {
        if (counts[i]) {
            // A space goes only between units that are next to each other in the list. With
            // suffixes d, h, m and s, 1 day and 2 hours give "1d 2h", while 1 day and 5 minutes
            // without hours give "1d5m".
            if (followsNeighbour) text += ' ';
            // Room for any 32-bit int, as "-2147483648" takes 11 characters, so the conversion
            // cannot run out of space.
            char digits[16];
            const auto written = std::to_chars(std::begin(digits), std::end(digits), *counts[i]);
            text.append(digits, written.ptr);
            text += suffixes[i];
        }
        followsNeighbour = counts[i].has_value();
    }
}
