#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/exception.h"
#include "engine/base/files.h"

namespace engine {

/// A key of the wrong size, or data that this key did not encipher.
class CryptoException : public Exception {
public:
    using Exception::Exception;
};

/// The standard alphabet, with "=" padding.
std::string ToBase64(ByteView bytes);
/// Skips white space; throws FormatException for anything else that is not Base64.
Bytes FromBase64(std::string_view text);
/// Two lower-case digits a byte.
std::string ToHex(ByteView bytes);

Bytes Md5(ByteView bytes);
Bytes Sha256(ByteView bytes);
/// HMAC over SHA-256.
Bytes HmacSha256(ByteView key, ByteView message);
/// Whether two texts are the same, in a time that does not depend on where they first differ: for comparing a
/// code that proves a message with the one that it should be.
bool SameInConstantTime(std::string_view a, std::string_view b);
/// Reads the file piece by piece. Throws IOException.
Bytes Sha256OfFile(const std::filesystem::path& file);

/// Unpredictable bytes, fit for keys.
Bytes SecureRandomBytes(size_t count);

/// AES-128 in CBC mode with PKCS#7 padding. The key and the vector have 16 bytes each.
Bytes AesCbcEncrypt(ByteView plain, ByteView key, ByteView iv);
Bytes AesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv);

/// AES-256-GCM under a key of 32 bytes. The result carries its own random nonce and its tag, so that
/// `AesGcmOpen` notices any change.
Bytes AesGcmSeal(ByteView plain, ByteView key);
Bytes AesGcmOpen(ByteView sealed, ByteView key);

} // namespace engine
