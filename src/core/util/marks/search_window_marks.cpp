/*
 * Builds the marks that depart from the base's default of allowing null, and answers for the text
 * picker, which has no asset type.
 */
#include "core/util/marks/search_window_marks.h"

#include "engine/reflect/register.h"

QUOR_ENUM(SearchWindowStyle, Full, Compact, Flatten, NoGroups);

SearchWindowNonNullAttribute::SearchWindowNonNullAttribute(SearchWindowStyle style, const std::string&,
                                                           std::string pathPrefix)
    : SearchWindowAttribute(style, std::move(pathPrefix)) {
    // The base constructor leaves null allowed and takes no argument for it, so the setter has to
    // follow.
    SetAllowNull(false);
}

StringSearchWindowAttribute::StringSearchWindowAttribute(std::vector<std::string> stringPaths, std::string title,
                                                         SearchWindowStyle style, bool useTextField, bool allowNull)
    : SearchWindowAttribute(style),
      StringPaths(std::move(stringPaths)),
      UseTextField(useTextField),
      Title(std::move(title)) {
    SetAllowNull(allowNull);
}

bool StringSearchWindowAttribute::TryGetAssetType(const engine::Type*& type) const {
    // Clears the caller's pointer as well, so a type left from an earlier query is not taken for
    // an answer.
    type = nullptr;
    return false;
}
