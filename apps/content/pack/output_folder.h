#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/hash128.h"

namespace packer {

/// The files of a build. It remembers what each was made from, so that only those that change are made again, and
/// touches none until `Commit`. Files that no build wrote are left alone.
class OutputFolder {
public:
    /// An empty path stands for an output that is never written.
    explicit OutputFolder(std::filesystem::path folder);

    std::filesystem::path CacheFolder() const;
    /// Whether the last build had these inputs, and its files are as it left them.
    bool IsUpToDate(engine::Hash128 inputs) const;

    /// `version` stands for the contents. Gives the size of the file.
    uint64_t Add(const std::string& path, engine::Hash128 version, const std::function<std::string()>& make);
    void Add(const std::string& path, const std::string& contents);

    /// Writes the changed files in the order they were added, deletes those of the last build that are no longer
    /// made, and gives the paths written.
    std::vector<std::string> Commit(engine::Hash128 inputs);

private:
    struct Record {
        std::string Version;
        std::string Stamp;
    };

    std::string StampOf(const std::string& path) const;
    void ReadState();
    void WriteState(engine::Hash128 inputs) const;
    void Delete(const std::string& path) const;

    std::filesystem::path m_Folder;
    std::string m_LastInputs;
    std::map<std::string, Record> m_Last;
    std::map<std::string, std::string> m_Versions;
    std::vector<std::pair<std::string, std::string>> m_Changed;
};

} // namespace packer
