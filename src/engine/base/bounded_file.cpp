/*
 * Appends text to a file, moving a full one aside first; a size that cannot be read, as when the
 * file does not exist yet, skips the move.
 */
#include "engine/base/bounded_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

bool AppendBounded(const fs::path& file, std::string_view text, uintmax_t maxBytes) {
    text = text.substr(0, maxBytes);
    std::error_code error;
    if (const uintmax_t size = fs::file_size(file, error); !error && size + text.size() > maxBytes) {
        fs::rename(file, fs::path(file) += ".old", error);
        if (error) return false;
    }
    const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (descriptor < 0) return false;
    const bool whole = write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // `close` comes first so that a short write still releases the descriptor.
    return close(descriptor) == 0 && whole;
}

} // namespace engine
