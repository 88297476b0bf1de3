/*
 * Reads whole files and replaces them through POSIX calls, turning most failures into
 * `IOException` by way of `Fail`. The readers share `ReadAll`. A write goes to a draft beside the
 * target, which is synced and then renamed over it, so the order of those steps is what keeps a
 * half-written file from ever bearing the real name.
 */
#include "engine/base/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "engine/base/exception.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The default argument reads `errno` at the call, so call this before anything else that may
// change it.
[[noreturn]] void Fail(std::string_view action, const fs::path& path, int error = errno) {
    throw IOException(fmt::format("Cannot {} '{}': {}", action, path.string(), std::generic_category().message(error)));
}

/// Closes a file descriptor at the end of a scope.
class Descriptor {
public:
    // A failed open leaves a negative `Id`, which the caller must check while `errno` still holds
    // the reason.
    Descriptor(const fs::path& path, int flags, mode_t mode = 0) : m_Id(open(path.c_str(), flags | O_CLOEXEC, mode)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (m_Id >= 0) close(m_Id);
    }

    int Id() const { return m_Id; }

private:
    int m_Id;
};

[[noreturn]] void FailTooLarge(const fs::path& path, size_t maxBytes) {
    throw IOException(
        fmt::format("Cannot read '{}': it is larger than the limit of {} bytes", path.string(), maxBytes));
}

template <class Container>
Container ReadAll(const fs::path& path, size_t maxBytes = SIZE_MAX) {
    const Descriptor file(path, O_RDONLY);
    if (file.Id() < 0) Fail("read", path);
    std::error_code unknownSize;
    const auto expected = fs::file_size(path, unknownSize);
    if (!unknownSize && expected > maxBytes) FailTooLarge(path, maxBytes);
    // The spare byte lets the end be found without growing: a 100-byte file gets 101, the first
    // read fills 100 and the next returns 0.
    Container contents(unknownSize ? 4096 : std::min<size_t>(expected, maxBytes) + 1, {});
    size_t size = 0;
    while (const ssize_t count = read(file.Id(), contents.data() + size, contents.size() - size)) {
        if (count < 0 && errno != EINTR) Fail("read", path);
        size += static_cast<size_t>(std::max<ssize_t>(count, 0));
        // The size asked for beforehand may be unknown or outdated, so what was really read is
        // held to the limit too.
        if (size > maxBytes) FailTooLarge(path, maxBytes);
        // The buffer must never be full when `read` is called, or its 0 would be taken for the end
        // of the file.
        if (size == contents.size()) contents.resize(size * 2);
    }
    contents.resize(size);
    return contents;
}

bool WriteAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t count = write(descriptor, contents.data(), contents.size());
        // An interrupted write counts as 0 bytes and is tried again; a short one goes on from
        // where it stopped.
        if (count < 0 && errno != EINTR) return false;
        contents.remove_prefix(static_cast<size_t>(std::max<ssize_t>(count, 0)));
    }
    return fsync(descriptor) == 0;
}

} // namespace

std::string ReadTextFile(const fs::path& path) {
    return ReadAll<std::string>(path);
}

std::string ReadTextFile(const fs::path& path, size_t maxBytes) {
    return ReadAll<std::string>(path, maxBytes);
}

Bytes ReadFile(const fs::path& path) {
    return ReadAll<Bytes>(path);
}

void WriteFileAtomic(const fs::path& path, std::string_view contents, FileAccess access) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) Fail("write", path, error.value());

    static std::atomic<unsigned> serial;
    const fs::path draft = fmt::format("{}.{}-{}.tmp", path.string(), getpid(), serial++);
    // A draft left by an earlier process with the same id would make `O_EXCL` fail.
    unlink(draft.c_str());
    const Descriptor file(draft, O_WRONLY | O_CREAT | O_EXCL, access == FileAccess::OwnerOnly ? 0600 : 0666);
    if (file.Id() < 0 || !WriteAll(file.Id(), contents) || rename(draft.c_str(), path.c_str()) != 0) {
        // Saved first, because `unlink` may overwrite `errno`.
        const int reason = errno;
        unlink(draft.c_str());
        Fail("write", path, reason);
    }
    // The rename is an entry in the folder, so the folder is synced as well.
    fsync(Descriptor(folder, O_RDONLY | O_DIRECTORY).Id());
}

void WriteFileAtomic(const fs::path& path, ByteView contents, FileAccess access) {
    WriteFileAtomic(path, AsText(contents), access);
}

WriteRefusal WriteRefusalOf(std::error_code error) {
    if (!error) return WriteRefusal::None;
    const std::error_condition condition = error.default_error_condition();
    // Only generic values can be compared with `errno` constants; others become 0 and end as
    // `NotAllowed`.
    const int value = condition.category() == std::generic_category() ? condition.value() : 0;
    // A file that passes the process's size limit fails as on a full disk.
    const bool full = value == ENOSPC || value == EDQUOT || value == EFBIG;
    return full ? WriteRefusal::NoRoom : WriteRefusal::NotAllowed;
}

fs::path SetAsideDamagedFile(const fs::path& path) {
    for (int number = 1;; ++number) {
        fs::path aside = fmt::format("{}.damaged-{}", path.string(), number);
        if (fs::exists(aside)) continue;
        if (rename(path.c_str(), aside.c_str()) != 0) Fail("move", path);
        return aside;
    }
}

bool IsSafeRelativePath(std::string_view path) {
    const auto forbidden = [](unsigned char c) { return c < ' ' || c == 0x7F || c == '\\' || c == ':'; };
    if (std::ranges::any_of(path, forbidden)) return false;
    for (;;) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // This also refuses an empty path, a leading or trailing slash, and "a//b", as each yields
        // an empty name.
        if (name.empty() || name == "." || name == "..") return false;
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

} // namespace engine
