/*
 * Turns text into Base64 of its AES-CBC form and back. Encrypt and Decrypt need the same key
 * prefix and the same setting for a body to come back as it was.
 */
#include "network/rpc/cipher.h"

#include "engine/storage/crypto.h"
#include "engine/storage/settings.h"

namespace RPC::Cipher {
namespace {

engine::Bytes Vector() {
    return engine::FromBase64(engine::Settings::GetString("iv"));
}

engine::ByteView KeyBytes(std::string_view key) {
    // The view points into the caller's text, which has to outlive it. A shorter key is not
    // padded: 10 bytes stay 10.
    return engine::AsBytes(key.substr(0, KeySize));
}

} // namespace

std::string Encrypt(std::string_view text, std::string_view key) {
    return engine::ToBase64(engine::AesCbcEncrypt(engine::AsBytes(text), KeyBytes(key), Vector()));
}

std::string Decrypt(std::string_view body, std::string_view key) {
    return std::string(engine::AsText(engine::AesCbcDecrypt(engine::FromBase64(body), KeyBytes(key), Vector())));
}

} // namespace RPC::Cipher
