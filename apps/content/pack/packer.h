#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace packer {

struct PackReport {
    /// Each as "file: object: field: problem", as far as it has those.
    std::vector<std::string> Errors;
    std::vector<std::string> Warnings;
    /// The files of the output that were new or changed.
    std::vector<std::string> Written;
};

/// Packs a source folder as docs/content.md describes. With any error, the output stays as it was. Throws
/// `IOException` when either folder cannot be used at all.
PackReport Build(const std::filesystem::path& sourceFolder, const std::filesystem::path& outputFolder);

/// Finds the same errors, and writes nothing.
PackReport Validate(const std::filesystem::path& sourceFolder);

} // namespace packer
