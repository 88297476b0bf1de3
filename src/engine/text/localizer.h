#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ref.h"
#include "engine/text/text_settings.h"

namespace engine {

class LanguageSource;

enum class TextCase { None, Upper, Lower, UpperFirst, Title };

/// The current language, and the texts of all language sources. The built-in source, which has what is shown before
/// any bundle is loaded, is added at the first use. Languages go by their English names, as in "Korean".
class Localizer {
public:
    static constexpr std::string_view BuiltinSourcePath = "BuiltinTexts";

    /// Copies the terms, so they outlast the source's bundle. They replace equal terms of earlier sources. Adding a
    /// source again changes nothing.
    static void AddSource(const LanguageSource& source);

    static std::vector<std::string> Languages();
    /// The language with exactly this code, or an empty text.
    static std::string LanguageForCode(std::string_view code);
    /// Whether a source has it or not.
    static std::string DeviceLanguage();
    /// The language last asked for if a source has it, else the first of the sources; empty with no source.
    static std::string CurrentLanguage();
    static std::string CurrentLanguageCode();
    /// The wish is kept, and takes effect as soon as a source has that language.
    static void SetCurrentLanguage(std::string_view name);
    static bool IsRightToLeft();

    /// The text in the current language, with `FixRightToLeft` applied where that is due.
    static bool TryGetTranslation(std::string_view term, std::string& translation);
    /// Makes a translation ready to show: "<br>" becomes a line feed, and Thai marks are put in order.
    static std::string ForDisplay(std::string_view translation);
    /// By the rules of the current language. Only `Upper` and `Lower` change anything.
    static std::string ChangeCase(std::string_view text, TextCase textCase);
    /// In a right-to-left language, left and right swap and every centre anchor becomes the middle one.
    static TextAnchor MirrorForLanguage(TextAnchor anchor);

    /// While on, a `LocalizedText` shows its term in place of the translation.
    static bool Highlighting();
    static void SetHighlighting(bool on);
};

} // namespace engine
