/*
 * Packs a small ZIP, rewrites its central directory so that it misstates the contents, and expects
 * the constructor to throw a FormatException that names the problem. The entry data itself stays
 * untouched. One unaltered copy goes through the same rebuilding and must verify, so a refusal
 * comes from the altered fields alone.
 */
#include "engine/assets/bundle_archive.h"

#include <gmock/gmock.h>

#include "engine/base/exception.h"

namespace engine {
namespace {

void PutLittle(std::string& bytes, size_t at, uint32_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

uint32_t GetLittle(const std::string& bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = width; i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

/// One deflated entry of a megabyte, whose directory record is then repeated `copies` times and given `packedSize`.
std::string HostileZip(int copies, std::optional<uint32_t> packedSize = std::nullopt) {
    std::string zip = BundleArchive::Pack({{"a.json", std::string(1 << 20, ' ')}});
    // The end record closes a ZIP, so the last signature is the one to trust; its fields at 8, 10,
    // 12 and 16 are the two entry counts, the directory's size and its offset.
    const size_t end = zip.rfind(std::string("PK\5\6", 4));
    const size_t start = GetLittle(zip, end + 16, 4);
    std::string record = zip.substr(start, end - start);
    if (packedSize) PutLittle(record, 20, *packedSize, 4);
    std::string directory;
    for (int i = 0; i < copies; ++i) directory += record;
    std::string tail = zip.substr(end);
    PutLittle(tail, 8, copies, 2);
    PutLittle(tail, 10, copies, 2);
    PutLittle(tail, 12, static_cast<uint32_t>(directory.size()), 4);
    return zip.substr(0, start) + directory + tail;
}

TEST(BundleArchive, RefusesEntriesThatOverlapOrDoNotAddUpBeforeUnpackingThem) {
    EXPECT_NO_THROW(BundleArchive(BundleArchive::InMemory{HostileZip(1)}).Verify());
    const std::pair<std::string, const char*> cases[] = {
        {HostileZip(2000), "overlap"},
        {HostileZip(1, 1 << 24), "do not add up"},
    };
    for (const auto& [bytes, problem] : cases) {
        // Nothing is read or verified after construction, so the refusal has to come from opening
        // the archive.
        EXPECT_THAT([&] { BundleArchive{BundleArchive::InMemory{bytes}}; },
                    testing::ThrowsMessage<FormatException>(testing::HasSubstr(problem)));
    }
}

} // namespace
} // namespace engine
