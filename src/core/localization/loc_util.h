#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/format.h"
#include "engine/text/localizer.h"

namespace engine {
class Text;
}

struct TimerTextData;

using engine::TextCase;

/// Turns keys into the texts that the player reads. Nothing here throws: a missing key or a broken format gives the
/// empty text in a release build, and itself between "!!!" marks in a development one.
class LocUtil {
    template <class T>
    static constexpr bool IsKeyedEnum = std::is_enum_v<T> && !std::is_same_v<T, TextCase>;

public:
    /// Marks a text field as holding a key.
    struct LocKeyAttribute {};

    static constexpr std::string_view ENGLISH = "English";
    static constexpr std::string_view KOREAN = "Korean";
    static constexpr std::string_view THAI_LANGUAGE_CODE = "th";
    static constexpr std::string_view BUNDLE_NAME = "language_source";
    static constexpr std::string_view ASSET_NAME = "Texts";
    static constexpr std::string_view TIMER_LOC_DAYS = "Menu_Timer_Short_Days";
    static constexpr std::string_view TIMER_LOC_HOURS = "Menu_Timer_Short_Hours";
    static constexpr std::string_view TIMER_LOC_MINUTES = "Menu_Timer_Short_Minutes";
    static constexpr std::string_view TIMER_LOC_SECONDS = "Menu_Timer_Short_Seconds";
    /// The preference that holds the name of the language that the player picked.
    static constexpr std::string_view SelectedLanguageKey = "SelectedLanguage";
    /// Before a language's name, it gives the key of its display name.
    static constexpr std::string_view LanguageKeyPrefix = "Language_";

    /// The code, such as "en".
    static std::string CurrentLanguage();
    /// Whether keys are shown in place of their texts.
    static bool IsDebugLoc();
    static std::optional<std::string> DebugLanguage();
    static std::optional<std::string> SavedLanguage();

    static std::string Localize(std::string_view key);
    static std::string Localize(std::string_view key, TextCase textCase);
    template <class First, class... Rest>
    static std::string Localize(std::string_view key, const First& first, const Rest&... rest) {
        return SafeFormat(Localize(key), first, rest...);
    }
    /// Gives the translation as it is stored, with its "<br>" tags.
    static bool TryLocalize(std::string_view key, std::string& text);
    /// A text that reads as a number is no key, and is given back.
    static std::string LocalizeGeneric(std::string_view text);

    static std::string LocalizeEnum(std::string_view name);
    template <class E, class... Args>
        requires IsKeyedEnum<E>
    static std::string LocalizeEnum(E value, const Args&... args) {
        const std::string text = LocalizeEnum(engine::ToString(value));
        return sizeof...(args) == 0 ? text : SafeFormat(text, args...);
    }

    /// `SafeFormat` with arguments that are only known at run time.
    static std::string SafeFormatList(std::string_view format, std::span<const engine::FormatArg> args);
    template <class... Args>
    static std::string SafeFormat(std::string_view format, const Args&... args) {
        const std::initializer_list<engine::FormatArg> list{engine::FormatArg(args)...};
        return SafeFormatList(format, {list.begin(), list.size()});
    }

    /// Also switches off the `LocalizedText` beside the component, which would overwrite the text.
    static void AssignText(const Ref<engine::Text>& component, std::string text);
    template <class... Args>
    static void LocalizeAndAssignText(const Ref<engine::Text>& component, TextCase textCase, std::string_view key,
                                      const Args&... args) {
        AssignText(component, engine::Localizer::ChangeCase(Localize(key, args...), textCase));
    }
    template <class... Args>
    static void LocalizeAndAssignText(const Ref<engine::Text>& component, std::string_view key, const Args&... args) {
        AssignText(component, Localize(key, args...));
    }
    template <class E>
        requires IsKeyedEnum<E>
    static void LocalizeAndAssignText(const Ref<engine::Text>& component, TextCase textCase, E value) {
        AssignText(component, engine::Localizer::ChangeCase(LocalizeEnum(value), textCase));
    }
    template <class E>
        requires IsKeyedEnum<E>
    static void LocalizeAndAssignText(const Ref<engine::Text>& component, E value) {
        AssignText(component, LocalizeEnum(value));
    }

    static void UpdateSources(const Ref<engine::LanguageSource>& source);

    /// Each number with its short unit, as in "2h 5m".
    static std::string LocalizeTimerTextData(const TimerTextData& data);
    /// The same, written over `text`. The units' translations are kept from call to call, so that a countdown that
    /// keeps its buffer allocates nothing.
    static void WriteTimerTextData(const TimerTextData& data, std::string& text);
};

/// A key that prints as its text. In content it is written as the key.
class LocString {
public:
    LocString() = default;
    LocString(std::string key) : m_Key(std::move(key)) {}
    LocString(const char* key) : m_Key(key) {}

    const std::string& Key() const { return m_Key; }
    explicit operator std::string() const { return m_Key; }
    bool operator==(const LocString&) const = default;

    std::string ToString() const { return LocUtil::Localize(m_Key); }
    /// A lone `std::string_view` is left out, as the formatter would take it for a form and pass its own.
    template <class First, class... Rest>
        requires(sizeof...(Rest) > 0 || !std::is_same_v<First, std::string_view>)
    std::string ToString(const First& first, const Rest&... rest) const {
        return LocUtil::Localize(m_Key, first, rest...);
    }

private:
    std::string m_Key;
};
