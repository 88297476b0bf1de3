/*
 * Reads and writes bundles as zip files through libzip. Both constructors open the archive and
 * then have `CheckLayout` go over the raw bytes, so an archive that fails never becomes an object.
 * Reading, verifying and digesting all pass through `ReadEntry`, which holds an entry to its
 * stated size and reads on to the end, where the checksum is compared. `Pack` goes the other way,
 * building the archive in a memory source and copying the result out.
 */
#include "engine/assets/bundle_archive.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include <fmt/format.h>
#include <zip.h>

#include "engine/assets/packed_asset.h"
#include "engine/base/exception.h"
#include "engine/base/json.h"

namespace engine {

namespace {

// 256 MiB, the most that one entry may unpack to.
constexpr zip_uint64_t MAX_ENTRY_SIZE = 256 << 20;
/// Bounds the work of a check by the size of the file: deflate alone would allow a thousand times.
constexpr uint64_t MAX_EXPANSION = 256;
// Leaves room for small files of repetitive text: one of 1 KiB may state 256 KiB plus this 1 MiB.
constexpr uint64_t MAX_UNPACKED_SLACK = 1 << 20;
constexpr size_t CHUNK_SIZE = 128 << 10;
/// 1 January 1980, the first day that the format knows.
constexpr zip_uint16_t FIXED_DATE = (1 << 5) | 1;

class ZipError {
public:
    ZipError() { zip_error_init(&m_Error); }
    ZipError(const ZipError&) = delete;
    ZipError& operator=(const ZipError&) = delete;
    ~ZipError() { zip_error_fini(&m_Error); }

    zip_error_t* Get() { return &m_Error; }
    std::string Text() { return zip_error_strerror(&m_Error); }

private:
    zip_error_t m_Error{};
};

[[noreturn]] void Fail(std::string_view problem) {
    throw FormatException(fmt::format("Bad bundle: {}", problem));
}

/// Reads `size` bytes at `offset`, or fewer at the end.
using ReadAt = std::function<std::string(uint64_t offset, size_t size)>;

// Reads a little-endian number, highest byte first: 50 4b 01 02 gives 0x02014b50. Since `ReadAt`
// returns fewer bytes at the end of the file, the length check also catches a header that the file
// cuts off.
uint64_t Little(std::string_view bytes, size_t at, size_t width) {
    if (at + width > bytes.size()) Fail("its directory is cut short");
    uint64_t value = 0;
    for (size_t i = width; i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

/// The library reads each entry where the directory says, so entries that share their bytes, or that run into each
/// other or the directory, would make a small file unpack without end. They are refused before anything is unpacked.
void CheckLayout(const ReadAt& readAt, uint64_t fileSize) {
    constexpr size_t EndRecord = 22;
    // The end record may be followed by a comment of up to 0xFFFF bytes, so it starts somewhere in
    // the last 65,557 bytes.
    const size_t tailSize = static_cast<size_t>(std::min<uint64_t>(fileSize, EndRecord + 0xFFFF));
    const std::string tail = readAt(fileSize - tailSize, tailSize);
    size_t end = tail.size() < EndRecord ? std::string::npos : tail.size() - EndRecord;
    // Searches backwards, so the last signature in the file counts.
    while (end != std::string::npos && tail.compare(end, 4, "PK\5\6") != 0)
        end = end == 0 ? std::string::npos : end - 1;
    if (end == std::string::npos) return; // The library says what is wrong with such a file.

    const uint64_t count = Little(tail, end + 10, 2);
    const uint64_t directorySize = Little(tail, end + 12, 4);
    const uint64_t directoryStart = Little(tail, end + 16, 4);
    // These values send a zip reader to the 64-bit records, which this check does not read.
    if (count == 0xFFFF || directoryStart == 0xFFFFFFFF) Fail("it is larger than a bundle may be");
    // The right side is the end record's offset in the file. Passing this also keeps the directory
    // read below within the file's size.
    if (directoryStart + directorySize > fileSize - tailSize + end) Fail("its directory overlaps its end");

    const std::string directory = readAt(directoryStart, static_cast<size_t>(directorySize));
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    uint64_t unpacked = 0;
    for (size_t at = 0, i = 0; i < count; ++i) {
        if (Little(directory, at, 4) != 0x02014b50) Fail("its directory is malformed");
        const uint64_t packed = Little(directory, at + 20, 4);
        unpacked += Little(directory, at + 24, 4);
        const uint64_t start = Little(directory, at + 42, 4);
        // Steps over the fixed 46 bytes and the name, extra field and comment: with a name of 10
        // bytes and nothing else, the next record is 56 bytes on.
        at += 46 + Little(directory, at + 28, 2) + Little(directory, at + 30, 2) + Little(directory, at + 32, 2);

        const std::string header = readAt(start, 30);
        if (Little(header, 0, 4) != 0x04034b50) Fail("an entry is not where its directory says");
        // The name and extra lengths come from the entry's own header, as they may differ from the
        // directory's. An entry at 0 with a 10-byte name, no extra field and 100 packed bytes
        // stops at 140, so the next may start at 140 but not at 139.
        const uint64_t stop = start + 30 + Little(header, 26, 2) + Little(header, 28, 2) + packed;
        if (stop > directoryStart) Fail("the sizes of its entries do not add up");
        ranges.emplace_back(start, stop);
    }
    // Once sorted by start, comparing neighbours is enough: if each begins at or after the stop of
    // the one before, no two overlap.
    std::ranges::sort(ranges);
    for (size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].first < ranges[i - 1].second) Fail("its entries overlap");
    // Stated sizes suffice here because `ReadEntry` gives up on an entry that yields more than it
    // states. A file of 1 MiB may state 257 MiB in all.
    if (unpacked > MAX_EXPANSION * fileSize + MAX_UNPACKED_SLACK) Fail("it unpacks to far more than its size");
}

/// Takes over the source.
zip_t* OpenSource(zip_source_t* source, int flags, ZipError& error) {
    zip_t* zip = source ? zip_open_from_source(source, flags, error.Get()) : nullptr;
    if (!zip) {
        // libzip takes over the source only when opening succeeds, so a failure has to release it
        // here.
        zip_source_free(source);
        Fail(error.Text());
    }
    return zip;
}

/// `expect` hears the size that the entry states, before any of it is read.
template <class Consume, class Expect = void (*)(size_t)>
void ReadEntry(zip_t* zip, zip_uint64_t index, Consume consume, Expect expect = [](size_t) {}) {
    zip_stat_t stat;
    if (zip_stat_index(zip, index, 0, &stat) != 0) Fail(zip_strerror(zip));
    // Comes before `expect`, so a caller that reserves the stated size never asks for more than
    // the limit.
    if (stat.size > MAX_ENTRY_SIZE) Fail("an entry is too large");
    if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE) Fail("unknown compression");
    expect(static_cast<size_t>(stat.size));
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(zip, index, 0), &zip_fclose);
    if (!file) Fail(zip_strerror(zip));

    // The checksum is compared only by the read that finds the end.
    std::vector<char> chunk(std::min<size_t>(stat.size + 1, CHUNK_SIZE));
    zip_uint64_t total = 0;
    // Runs until a read returns 0, even when all the stated bytes have arrived, because that last
    // read is the one that checks the checksum.
    while (const zip_int64_t count = zip_fread(file.get(), chunk.data(), chunk.size())) {
        if (count < 0) Fail(zip_file_strerror(file.get()));
        total += static_cast<zip_uint64_t>(count);
        // Stops before the excess reaches `consume`; the comparison after the loop then fails. The
        // buffer has one byte more than a small entry states, so with 10 stated, a read of 11 is
        // enough to show it.
        if (total > stat.size) break;
        consume(std::string_view(chunk.data(), static_cast<size_t>(count)));
    }
    if (total != stat.size) Fail("an entry has not the size it states");
}

void AddEntry(zip_t* zip, const std::string& name, const std::string& contents) {
    // The source points at `contents` without copying it, so the string must live unchanged until
    // `zip_close` has written the archive.
    zip_source_t* source = zip_source_buffer(zip, contents.data(), contents.size(), 0);
    const zip_int64_t added = source ? zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (added < 0) {
        zip_source_free(source);
        throw IOException(fmt::format("Cannot pack {}: {}", name, zip_strerror(zip)));
    }
    const auto index = static_cast<zip_uint64_t>(added);
    zip_set_file_compression(zip, index, name.ends_with(".json") ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 6);
    // A fixed date in place of the current time, so that packing the same entries again gives the
    // same bytes.
    zip_file_set_dostime(zip, index, 0, FIXED_DATE, 0);
}

// Copies the finished archive out of its memory source. It works only after `zip_close` has
// written there, and a short read is an error.
std::string ReadSource(zip_source_t* source) {
    zip_stat_t stat;
    if (zip_source_stat(source, &stat) != 0 || zip_source_open(source) != 0) throw IOException("Cannot pack a bundle");
    std::string bytes(stat.size, '\0');
    const zip_int64_t count = zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    if (count != std::ssize(bytes)) throw IOException("Cannot pack a bundle");
    return bytes;
}

std::string ReadWhole(zip_t* zip, zip_uint64_t index) {
    // Reserved at the size the entry states, where growing by appends would hold up to twice that: a scene's text is
    // held while its document is parsed, at the peak of a launch.
    std::string contents;
    ReadEntry(
        zip, index, [&](std::string_view chunk) { contents += chunk; }, [&](size_t size) { contents.reserve(size); });
    return contents;
}

} // namespace

// Gathers the name and the hash of the contents, not the contents themselves, so the text stays
// small for large entries. The order of calls changes the result.
void ContentDigest::Add(std::string_view name, std::string_view contents) {
    m_Text += name;
    m_Text += Hash128::Compute(contents).ToString();
}

BundleArchive::BundleArchive(const std::filesystem::path& file) {
    ZipError error;
    m_Zip = OpenSource(zip_source_file_create(file.c_str(), 0, -1, error.Get()), ZIP_RDONLY, error);
    std::ifstream stream(file, std::ios::binary);
    stream.seekg(0, std::ios::end);
    const auto size = static_cast<uint64_t>(std::max<std::streamoff>(stream.tellg(), 0));
    CheckOrDiscard(
        [&](uint64_t offset, size_t count) {
            std::string bytes(count, '\0');
            // A read that runs past the end leaves the stream failed, and the next seek would do
            // nothing without this.
            stream.clear();
            stream.seekg(static_cast<std::streamoff>(offset));
            stream.read(bytes.data(), static_cast<std::streamsize>(count));
            bytes.resize(static_cast<size_t>(std::max<std::streamsize>(stream.gcount(), 0)));
            return bytes;
        },
        size);
}

// libzip reads `m_Bytes` in place, so the bytes are moved in before the source is made and must
// not change while the archive is open.
BundleArchive::BundleArchive(InMemory contents) : m_Bytes(std::move(contents.Bytes)) {
    ZipError error;
    m_Zip = OpenSource(zip_source_buffer_create(m_Bytes.data(), m_Bytes.size(), 0, error.Get()), ZIP_RDONLY, error);
    CheckOrDiscard(
        [this](uint64_t offset, size_t count) {
            // `substr` throws its own exception for an offset past the end; an empty string lets
            // `Little` report a bad bundle instead.
            return offset >= m_Bytes.size() ? std::string() : m_Bytes.substr(static_cast<size_t>(offset), count);
        },
        m_Bytes.size());
}

void BundleArchive::CheckOrDiscard(const std::function<std::string(uint64_t, size_t)>& readAt, uint64_t size) {
    try {
        CheckLayout(readAt, size);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the archive has to be closed
        // here.
        zip_discard(std::exchange(m_Zip, nullptr));
        throw;
    }
}

BundleArchive::~BundleArchive() {
    if (m_Zip) zip_discard(m_Zip);
}

std::string BundleArchive::Pack(const ArchiveEntries& entries) {
    ZipError error;
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> target(
        zip_source_buffer_create(nullptr, 0, 0, error.Get()), &zip_source_free);
    if (!target) throw IOException(error.Text());
    // A second reference, because closing the archive gives up its own and `ReadSource` still
    // needs the bytes afterwards.
    zip_source_keep(target.get());
    zip_t* zip = OpenSource(target.get(), ZIP_TRUNCATE, error);
    try {
        for (const auto& [name, contents] : entries) AddEntry(zip, name, contents);
        // The entries are compressed and written only here. A failed close leaves the archive
        // open, which is why the handler discards it.
        if (zip_close(zip) != 0) throw IOException(zip_strerror(zip));
    } catch (const IOException&) {
        zip_discard(zip);
        throw;
    }
    return ReadSource(target.get());
}

bool BundleArchive::Contains(const std::string& entry) const {
    return zip_name_locate(m_Zip, entry.c_str(), 0) >= 0;
}

std::string BundleArchive::Read(const std::string& entry) const {
    const zip_int64_t index = zip_name_locate(m_Zip, entry.c_str(), 0);
    if (index < 0) Fail("it has no " + entry);
    return ReadWhole(m_Zip, static_cast<zip_uint64_t>(index));
}

void BundleArchive::Verify() const {
    const zip_int64_t count = zip_get_num_entries(m_Zip, 0);
    // Ignores the bytes: reading each entry to its end is what compares its size and checksum.
    for (zip_int64_t i = 0; i < count; ++i) ReadEntry(m_Zip, static_cast<zip_uint64_t>(i), [](std::string_view) {});
}

Hash128 BundleArchive::VerifyContents() const {
    const std::string indexName(PackedAsset::IndexEntry);
    // Sorted by name, which gives `ContentDigest` the order it needs however the archive lists its
    // entries, and shows up a name used twice.
    std::map<std::string, zip_uint64_t> entries;
    const zip_int64_t count = zip_get_num_entries(m_Zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(m_Zip, static_cast<zip_uint64_t>(i), 0);
        if (!name) Fail(zip_strerror(m_Zip));
        if (!entries.emplace(name, static_cast<zip_uint64_t>(i)).second) Fail("two of its entries have one name");
    }
    const auto index = entries.find(indexName);
    if (index == entries.end()) Fail("it has no " + indexName);

    const std::string indexText = ReadWhole(m_Zip, index->second);
    // The result is dropped; parsing serves only to throw on a malformed document.
    Json::Parse(indexText);
    ContentDigest digest(indexText);
    for (const auto& [name, at] : entries) {
        if (name == indexName) continue;
        const std::string contents = ReadWhole(m_Zip, at);
        if (name.ends_with(".json")) Json::Parse(contents);
        digest.Add(name, contents);
    }
    return digest.Finish();
}

} // namespace engine
