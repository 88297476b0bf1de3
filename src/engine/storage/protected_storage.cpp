#include "engine/storage/protected_storage.h"

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/storage/crypto.h"
#include "engine/storage/profile.h"
#include "engine/storage/storage_problems.h"

namespace engine {
namespace {

constexpr size_t KeySize = 32;

/// The key of this session when the profile cannot keep one, so that what it protects can be read until the end.
Bytes& UnstoredKey() {
    static Bytes key;
    return key;
}

Bytes DeviceKey() {
    const std::filesystem::path file = Profile::Folder() / "device.key";
    try {
        const auto isKey = [](std::string_view bytes) { return bytes.size() == KeySize; };
        if (std::string key; StorageProblems::TryReadSoundFile(file, isKey, key)) return Bytes(key.begin(), key.end());
        if (!UnstoredKey().empty()) return UnstoredKey();
        Bytes key = SecureRandomBytes(KeySize);
        WriteFileAtomic(file, key, FileAccess::OwnerOnly);
        return key;
    } catch (const IOException& error) {
        if (UnstoredKey().empty()) {
            Log::Error(Concat("The device key cannot be kept: ", error.what()));
            StorageProblems::Report(StorageProblems::Kind::CannotWrite, file, error.what());
            UnstoredKey() = SecureRandomBytes(KeySize);
        }
        return UnstoredKey();
    }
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
