#pragma once

#include <string>

#include "engine/base/containers.h"
#include "engine/scene/asset.h"

namespace engine {

/// Texts by term and language.
class LanguageSource : public DataAsset {
public:
    /// By language code. In content, a plain text stands for the English one alone.
    using Translations = OrderedMap<std::string, std::string>;

    /// Names by code, as in "ko": "Korean". The first language stands in for a missing translation.
    OrderedMap<std::string, std::string> Languages;
    OrderedMap<std::string, Translations> Terms;
};

} // namespace engine
