/*
 * Declares a hidden text option and turns its value into a prefixed variant name.
 */
#include "data/variants/personal_variant_debug_options.h"

#include "core/options/declare_options.h"

QUOR_DEBUG_OPTIONS(PersonalVariantDebugOptions) {
    UsePersonalVariant.Declare(DebugOption::Group::Data, "Use Personal Variant", {.ShowIf = Never});
}

bool PersonalVariantDebugOptions::IsPersonalVariantSetWithPrefix(std::string& value) {
    if (!UsePersonalVariant.IsStringSet(value)) return false;
    // With the option set to "mine", the caller gets "Personal/mine".
    value.insert(0, PERSONAL_VARIANT_PREFX);
    return true;
}
