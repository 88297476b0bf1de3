#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_archive.h"
#include "engine/base/exception.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "fuzz/fuzz_target.h"

using namespace engine;

namespace {

/// Few changes to a zip file get past its checksums, so other input is packed first: it is the names and the contents
/// of the entries, a line each.
std::string ToZip(std::string_view input) {
    if (input.starts_with("PK")) return std::string(input);
    const std::vector<std::string> lines = Split(input, '\n');
    ArchiveEntries entries;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) entries[lines[i]] = lines[i + 1];
    return BundleArchive::Pack(entries);
}

} // namespace

QUOR_FUZZ_INPUT(bundle)(const uint8_t* data, size_t size) {
    Log::SetConsoleOutput(false);
    try {
        const std::string zip = ToZip(AsText({data, size}));
        const Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(AsBytes(zip));
        bundle->LoadAllAssets<Object>();
        bundle->Unload(true);
        BundleArchive(BundleArchive::InMemory{zip}).Verify();
    } catch (const FormatException&) {
        // Not a bundle.
    } catch (const IOException&) {
        // Not even entries that can be packed.
    }
    ReleaseDestroyedObjects();
    return 0;
}
