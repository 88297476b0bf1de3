#include "engine/storage/protected_storage.h"

#include "engine/base/files.h"
#include "engine/storage/crypto.h"
#include "engine/storage/profile.h"

namespace engine {
namespace {

constexpr size_t KeySize = 32;

Bytes DeviceKey() {
    const std::filesystem::path file = Profile::Folder() / "device.key";
    if (std::filesystem::exists(file)) {
        if (Bytes key = ReadFile(file); key.size() == KeySize) return key;
        SetAsideDamagedFile(file);
    }
    Bytes key = SecureRandomBytes(KeySize);
    WriteFileAtomic(file, key, FileAccess::OwnerOnly);
    return key;
}

} // namespace

std::string ProtectedStorage::Protect(std::string_view secret) {
    return ToBase64(AesGcmSeal(AsBytes(secret), DeviceKey()));
}

std::optional<std::string> ProtectedStorage::Unprotect(std::string_view text) {
    try {
        return std::string(AsText(AesGcmOpen(FromBase64(text), DeviceKey())));
    } catch (const FormatException&) {
        return std::nullopt;
    } catch (const CryptoException&) {
        return std::nullopt;
    }
}

} // namespace engine
