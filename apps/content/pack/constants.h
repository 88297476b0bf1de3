#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/base/json.h"

namespace packer {

/// The named values of all `.constants` files. Every fault throws `FormatException`.
class Constants {
public:
    void Define(const engine::Json& members, const std::string& file);

    /// Replaces each "$name" and each `use` member.
    void Expand(engine::Json& json) const { Expand(json, "", 0); }
    /// Replaces each attribute value that is a "$name".
    std::string ExpandInSvg(std::string_view svg) const;

private:
    struct Constant {
        engine::Json Value;
        std::string File;
    };

    void Expand(engine::Json& json, const std::string& path, int depth) const;
    engine::Json ValueOf(std::string_view use, const std::string& path, int depth) const;

    std::map<std::string, Constant, std::less<>> m_Constants;
};

} // namespace packer
