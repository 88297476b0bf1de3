/*
 * Turns OpenSSL's digests, HMAC, random source, AES modes and Base64 coder into functions that
 * take views and return new buffers. Each AES call makes a short-lived Cipher with a context of
 * its own, while the algorithm objects are shared. A failed check goes through Require, which
 * clears the library's error queue and throws CryptoException. AesGcmSeal writes nonce, ciphertext
 * and tag in a row, and AesGcmOpen cuts them apart by the same two sizes.
 */
#include "engine/storage/crypto.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace engine {
namespace {

constexpr int NonceSize = 12;
constexpr int TagSize = 16;

void Require(bool succeeded, const char* failure) {
    if (succeeded) return;
    // A stale entry would be taken for the cause of a later TLS failure.
    ERR_clear_error();
    throw CryptoException(failure);
}

// OpenSSL takes these lengths as int. The limit of 2^30 is half of what int holds, so a length
// with a block of padding added, as in Cipher::Run, cannot overflow.
int SizeOf(ByteView bytes) {
    Require(bytes.size() < size_t{1} << 30, "The data is too large");
    return static_cast<int>(bytes.size());
}

// The algorithms, fetched from the library once and kept for the life of the program. Named by the old accessors,
// the library fetches an algorithm again at each use and drops it after, and in the version that the build links
// that is not safe while another thread does the same: hashing a bundle on a worker thread beside the main thread's
// ciphers freed an algorithm twice.
struct Algorithms {
    const EVP_MD* Md5;
    const EVP_MD* Sha256;
    const EVP_CIPHER* Aes128Cbc;
    const EVP_CIPHER* Aes256Gcm;
};

// The static is set up by the first caller while other threads wait. If Require throws, it stays
// unset and the next call tries again.
const Algorithms& Fetched() {
    static const Algorithms algorithms = [] {
        const Algorithms fetched{EVP_MD_fetch(nullptr, "MD5", nullptr), EVP_MD_fetch(nullptr, "SHA2-256", nullptr),
                                 EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr),
                                 EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr)};
        Require(fetched.Md5 && fetched.Sha256 && fetched.Aes128Cbc && fetched.Aes256Gcm,
                "The ciphers and digests are not available");
        return fetched;
    }();
    return algorithms;
}

class Digest {
public:
    explicit Digest(const EVP_MD* kind) {
        Require(EVP_DigestInit_ex(m_Context.get(), kind, nullptr) == 1, "The digest is not available");
    }

    Digest& Add(ByteView bytes) {
        EVP_DigestUpdate(m_Context.get(), bytes.data(), bytes.size());
        return *this;
    }

    Bytes Finish() {
        Bytes result(static_cast<size_t>(EVP_MD_CTX_get_size(m_Context.get())));
        EVP_DigestFinal_ex(m_Context.get(), result.data(), nullptr);
        return result;
    }

private:
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> m_Context{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
};

// Good for one message, since Run finishes the context. With GCM the tag is set before Run when
// decrypting, and fetched after it when encrypting.
class Cipher {
public:
    enum Direction { Decrypt, Encrypt };

    Cipher(const EVP_CIPHER* kind, Direction direction, ByteView key, ByteView iv) {
        // OpenSSL gets bare pointers and reads as many bytes as the algorithm needs, so a short
        // key or vector would be read past its end.
        Require(SizeOf(key) == EVP_CIPHER_get_key_length(kind), "The key has the wrong size");
        Require(SizeOf(iv) == EVP_CIPHER_get_iv_length(kind), "The initialisation vector has the wrong size");
        Require(EVP_CipherInit_ex(m_Context.get(), kind, nullptr, key.data(), iv.data(), direction) == 1,
                "The cipher is not available");
    }

    Bytes Run(ByteView input) {
        // Padding makes CBC output longer than its input: 16 bytes give a body of 16 and a tail of
        // 16.
        Bytes output(input.size() + EVP_MAX_BLOCK_LENGTH);
        int body = 0;
        int tail = 0;
        // The final call checks the padding in CBC and the tag in GCM, so no output is returned
        // before it has succeeded.
        Require(EVP_CipherUpdate(m_Context.get(), output.data(), &body, input.data(), SizeOf(input)) == 1 &&
                    EVP_CipherFinal_ex(m_Context.get(), output.data() + body, &tail) == 1,
                "The data is damaged or was enciphered with another key");
        output.resize(static_cast<size_t>(body + tail));
        return output;
    }

    void ExchangeTag(int operation, Bytes& tag) {
        Require(EVP_CIPHER_CTX_ctrl(m_Context.get(), operation, TagSize, tag.data()) == 1, "The cipher has no tag");
    }

private:
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> m_Context{EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free};
};

} // namespace

std::string ToBase64(ByteView bytes) {
    // Each started group of three bytes takes four digits: 4 bytes give (4 + 2) / 3 * 4 = 8.
    // EVP_EncodeBlock also writes a closing zero, which falls on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), SizeOf(bytes));
    return text;
}

Bytes FromBase64(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    if (digits.empty()) return {};
    // OpenSSL reads "=" anywhere as a zero digit, and passes over some other characters at the ends.
    const size_t end = std::min(
        digits.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"), digits.size());
    // Whatever follows the first run of digits must be padding. "QQ==" has end 2 and padding 2, so
    // its 3 decoded bytes are cut to 1; "QQ*=" has the same counts and fails the last test.
    const size_t padding = digits.size() - end;
    if (digits.size() % 4 != 0 || padding > 2 || digits.find_first_not_of('=', end) != std::string::npos)
        throw FormatException("The text is not valid Base64");
    Bytes bytes(digits.size() / 4 * 3);
    EVP_DecodeBlock(bytes.data(), AsBytes(digits).data(), SizeOf(AsBytes(digits)));
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string ToHex(ByteView bytes) {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

Bytes Md5(ByteView bytes) {
    return Digest(Fetched().Md5).Add(bytes).Finish();
}

Bytes Sha256(ByteView bytes) {
    return Digest(Fetched().Sha256).Add(bytes).Finish();
}

Bytes HmacSha256(ByteView key, ByteView message) {
    Bytes result(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    Require(HMAC(Fetched().Sha256, key.data(), SizeOf(key), message.data(), message.size(), result.data(), &size) !=
                nullptr,
            "The message authentication code is not available");
    result.resize(size);
    return result;
}

bool SameInConstantTime(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

Bytes Sha256OfFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    Digest digest(Fetched().Sha256);
    std::string piece(64 * 1024, '\0');
    // The last read comes up short and ends the loop, but its bytes are still added: 100 KiB are
    // hashed as 64 and 36.
    while (stream) {
        stream.read(piece.data(), std::ssize(piece));
        digest.Add(AsBytes(piece).first(static_cast<size_t>(stream.gcount())));
    }
    // A file that did not open never enters the loop and has no end-of-file flag, so it ends here
    // too.
    if (!stream.eof()) throw IOException(fmt::format("Cannot read '{}'", file.string()));
    return digest.Finish();
}

Bytes SecureRandomBytes(size_t count) {
    Bytes bytes(count);
    Require(RAND_bytes(bytes.data(), SizeOf(bytes)) == 1, "The system has no randomness to give");
    return bytes;
}

Bytes AesCbcEncrypt(ByteView plain, ByteView key, ByteView iv) {
    return Cipher(Fetched().Aes128Cbc, Cipher::Encrypt, key, iv).Run(plain);
}

Bytes AesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv) {
    return Cipher(Fetched().Aes128Cbc, Cipher::Decrypt, key, iv).Run(cipher);
}

Bytes AesGcmSeal(ByteView plain, ByteView key) {
    // A nonce must not be used twice under one key, so each call draws a new one. The cipher
    // copies it, so the buffer may grow later.
    Bytes sealed = SecureRandomBytes(NonceSize);
    Cipher cipher(Fetched().Aes256Gcm, Cipher::Encrypt, key, sealed);
    const Bytes body = cipher.Run(plain);
    Bytes tag(TagSize);
    cipher.ExchangeTag(EVP_CTRL_GCM_GET_TAG, tag);
    sealed.insert(sealed.end(), body.begin(), body.end());
    sealed.insert(sealed.end(), tag.begin(), tag.end());
    return sealed;
}

Bytes AesGcmOpen(ByteView sealed, ByteView key) {
    // An empty message seals to 12 + 16 = 28 bytes; with fewer, the cuts below would run out of
    // range.
    Require(sealed.size() >= NonceSize + TagSize, "The data is too short");
    Cipher cipher(Fetched().Aes256Gcm, Cipher::Decrypt, key, sealed.first(NonceSize));
    Bytes tag(sealed.end() - TagSize, sealed.end());
    cipher.ExchangeTag(EVP_CTRL_GCM_SET_TAG, tag);
    return cipher.Run(sealed.subspan(NonceSize, sealed.size() - NonceSize - TagSize));
}

} // namespace engine
