/*
 * Keeps a build's output in step with its inputs by means of a record of the last build. The
 * constructor reads that record, Add compares each file with it and holds new contents in memory,
 * and Commit deletes, writes and then saves the new record. A file counts as unchanged when both
 * its version and its stamp of size and time agree with the record.
 */
#include "apps/content/pack/output_folder.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/containers.h"
#include "engine/base/files.h"
#include "engine/base/json.h"

namespace packer {

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr std::string_view STATE_FILE = "build.json";

} // namespace

OutputFolder::OutputFolder(fs::path folder) : m_Folder(std::move(folder)) {
    if (m_Folder.empty()) return;
    try {
        ReadState();
    } catch (const Exception&) {
        // Without a readable record everything is made again.
        m_LastInputs.clear();
        // Reading may have failed halfway, so the entries read until then go too.
        m_Last.clear();
    }
}

fs::path OutputFolder::CacheFolder() const {
    return m_Folder / ".cache";
}

void OutputFolder::ReadState() {
    const Json state = Json::Parse(ReadTextFile(CacheFolder() / STATE_FILE));
    m_LastInputs = state.At("inputs").AsString();
    for (const auto& [path, file] : state.At("files").Members()) {
        // Commit deletes recorded files that are no longer made, so a path that could lead out of
        // the folder is not taken over.
        if (IsSafeRelativePath(path)) m_Last[path] = {file.At("version").AsString(), file.At("stamp").AsString()};
    }
}

void OutputFolder::WriteState(Hash128 inputs) const {
    std::vector<Json::Member> files;
    for (const auto& [path, version] : m_Versions) {
        files.emplace_back(path, Json::Object({{"version", version}, {"stamp", StampOf(path)}}));
    }
    const Json state = Json::Object({{"inputs", inputs.ToString()}, {"files", Json::Object(std::move(files))}});
    WriteFileAtomic(CacheFolder() / STATE_FILE, state.Dump());
}

std::string OutputFolder::StampOf(const std::string& path) const {
    // With an error code, a missing file gives fallback values instead of an exception, and its
    // stamp then differs from the recorded one.
    std::error_code absent;
    const fs::path file = m_Folder / path;
    return fmt::format("{} {}", fs::file_size(file, absent),
                       fs::last_write_time(file, absent).time_since_epoch().count());
}

bool OutputFolder::IsUpToDate(Hash128 inputs) const {
    return m_LastInputs == inputs.ToString() &&
           std::ranges::all_of(m_Last, [&](const auto& file) { return file.second.Stamp == StampOf(file.first); });
}

uint64_t OutputFolder::Add(const std::string& path, Hash128 version, const std::function<std::string()>& make) {
    if (!IsSafeRelativePath(path) || !m_Versions.emplace(path, version.ToString()).second) {
        throw ArgumentException(fmt::format("'{}' lies outside the output, or is made twice", path));
    }
    const Record* last = FindValue(m_Last, path);
    // The file on disk stands, and `make` is not called at all.
    if (last && last->Version == version.ToString() && last->Stamp == StampOf(path))
        return fs::file_size(m_Folder / path);
    return m_Changed.emplace_back(path, make()).second.size();
}

void OutputFolder::Add(const std::string& path, const std::string& contents) {
    Add(path, Hash128::Compute(contents), [&] { return contents; });
}

void OutputFolder::Delete(const std::string& path) const {
    std::error_code notEmpty;
    // Removes the file, then each parent folder that this leaves empty. For "a/b/c.txt" that is
    // the file, "a/b" and "a"; the empty path after "a" ends the loop before the output folder
    // itself.
    for (fs::path stale = path; !stale.empty() && fs::remove(m_Folder / stale, notEmpty);) stale = stale.parent_path();
}

std::vector<std::string> OutputFolder::Commit(Hash128 inputs) {
    // First, because a new file may take the place of an old folder.
    for (const auto& [path, record] : m_Last) {
        if (!m_Versions.contains(path)) Delete(path);
    }
    std::vector<std::string> written;
    for (const auto& [path, contents] : m_Changed) {
        WriteFileAtomic(m_Folder / path, contents);
        written.push_back(path);
    }
    // Stamps are read from the disk, so the files must have been written by now.
    WriteState(inputs);
    return written;
}

} // namespace packer
