#pragma once

#include <string_view>

namespace engine {

/// A mark on a class: in JSON, a value that is not an object stands for an object of that one field, and where the
/// field is a list, a value that is not a list stands for its only item. `"Open": [...]` then reads as
/// `"Open": {"m_Animations": [...]}`, from the document as it stands, where a shorthand function would rewrite it into
/// a copy first. Inherited.
struct FieldShorthand {
    std::string_view Key;
};

} // namespace engine
