#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/assets/hash128.h"

struct zip;

namespace engine {

/// The files of a bundle, by name.
using ArchiveEntries = std::map<std::string, std::string>;

/// The version that the packer gives a bundle: a digest of its index and of each other entry, taken in the order of
/// their names. So the same contents always give the same version, and a client can tell a bundle from its name.
class ContentDigest {
public:
    explicit ContentDigest(std::string_view index) : m_Text(index) {}
    /// In the order of the names, and never the index.
    void Add(std::string_view name, std::string_view contents);
    Hash128 Finish() const { return Hash128::Compute(m_Text); }

private:
    std::string m_Text;
};

/// The zip file of a bundle. It touches no engine object, so any one thread may use it. Whatever is wrong with the
/// file throws `FormatException`.
class BundleArchive {
public:
    /// The file stays open, and may be deleted meanwhile. Entries that overlap, run into the directory, or unpack to
    /// far more than the file's size are refused here, so that a check's work is bounded by the file's size.
    explicit BundleArchive(const std::filesystem::path& file);
    struct InMemory {
        std::string Bytes;
    };
    explicit BundleArchive(InMemory contents);
    BundleArchive(const BundleArchive&) = delete;
    BundleArchive& operator=(const BundleArchive&) = delete;
    ~BundleArchive();

    /// The same entries always give the same bytes. Throws `IOException`.
    static std::string Pack(const ArchiveEntries& entries);

    bool Contains(const std::string& entry) const;
    std::string Read(const std::string& entry) const;
    /// Checks every entry against its checksum, in constant memory.
    void Verify() const;
    /// Checks every entry against its checksum and every document against the grammar, and gives the digest of the
    /// contents. Entries are read one at a time, so the memory is that of the largest.
    Hash128 VerifyContents() const;

private:
    void CheckOrDiscard(const std::function<std::string(uint64_t, size_t)>& readAt, uint64_t size);

    std::string m_Bytes;
    zip* m_Zip = nullptr;
};

} // namespace engine
