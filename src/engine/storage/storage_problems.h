#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// What the profile could not keep, for the game to tell the player in its window: a terminal is no place for it.
/// Any thread may report.
namespace engine::StorageProblems {

enum class Kind {
    /// A damaged file, or a folder where a file belongs, was renamed aside and started afresh.
    SetAside,
    /// The profile cannot be written: the disk is full, or the folder or a file in it refuses writes.
    CannotWrite,
};

struct Problem {
    Kind What = Kind::CannotWrite;
    std::filesystem::path File;
    std::string Detail;
};

void Report(Kind what, std::filesystem::path file, std::string detail);
/// The problems reported since the last call, the oldest first.
std::vector<Problem> Take();

/// Reads a small file of the profile. A folder or anything else in its place, or a file that `isSound` refuses, is
/// set aside and reported; false when no sound file is there then. Throws `IOException` when the file cannot be read
/// or set aside.
/// Sets aside and reports a folder or anything else that stands where the file of the profile belongs, which would
/// otherwise refuse it at every launch; true when it did. Throws `IOException` when that cannot be set aside.
bool SetAsideWhatIsNoFile(const std::filesystem::path& file);

bool TryReadSoundFile(const std::filesystem::path& file, const std::function<bool(std::string_view)>& isSound,
                      std::string& contents);

} // namespace engine::StorageProblems
