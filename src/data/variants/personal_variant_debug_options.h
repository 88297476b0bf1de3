/*
 * Defines the prefix that marks personal variant names and the helpers around it.
 */
#pragma once

#include "core/options/debug_option.h"

/// Lets a developer log in with server data of their own.
struct PersonalVariantDebugOptions : DebugOptionList<PersonalVariantDebugOptions> {
    static constexpr std::string_view PERSONAL_VARIANT_PREFX = "Personal/";

    static inline String UsePersonalVariant;

    static void Declare();
    static bool IsPersonalVariantSetWithPrefix(std::string& value);
    static bool HasPersonalVariantPrefix(std::string_view name) { return name.starts_with(PERSONAL_VARIANT_PREFX); }
    // Cuts by length without looking at the text, so ask HasPersonalVariantPrefix() first;
    // substr() throws on a name shorter than the prefix.
    static std::string RemovePersonalVariantPrefix(std::string_view name) {
        return std::string(name.substr(PERSONAL_VARIANT_PREFX.size()));
    }
};
