#include "engine/storage/protected_storage.h"

#include "engine/base/files.h"
#include "engine/base/log.h"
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

/// Says once for each device key that a secret was stored under another one; never what the secret was.
void ReportUnreadableSecret(const Bytes& key) {
    static Bytes reported;
    if (reported == key) return;
    reported = key;
    Log::Warning("A stored credential cannot be read without the device key that it was stored with: " +
                 (Profile::Folder() / "device.key").string() + " is missing, damaged or another profile's");
}

} // namespace

std::string ProtectedStorage::Protect(std::string_view secret) {
    return ToBase64(AesGcmSeal(AsBytes(secret), DeviceKey()));
}

std::optional<std::string> ProtectedStorage::Unprotect(std::string_view text) {
    const Bytes key = DeviceKey();
    try {
        return std::string(AsText(AesGcmOpen(FromBase64(text), key)));
    } catch (const FormatException&) {
        return std::nullopt;
    } catch (const CryptoException&) {
        ReportUnreadableSecret(key);
        return std::nullopt;
    }
}

} // namespace engine
