#include "engine/storage/crypto.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "support/temp_folder.h"

namespace engine {
namespace {

TEST(Crypto, Base64IsStrict) {
    for (const auto& [plain, coded] :
         {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff", "+/8="}}) {
        EXPECT_EQ(ToBase64(AsBytes(plain)), coded);
        EXPECT_EQ(FromBase64(coded), ToBytes(plain));
    }
    EXPECT_EQ(FromBase64("Zm\r\n9v "), ToBytes("foo"));
    for (const char* text : {"Zg", "Z===", "Zg=v", "Zg==Zg==", "Zm9-", "===="})
        EXPECT_THROW(FromBase64(text), FormatException) << text;
}

TEST(Crypto, DigestsMatchThePublishedVectors) {
    EXPECT_EQ(ToHex(Md5(AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    const TempFolder folder;
    WriteFileAtomic(folder / "million", std::string(1000000, 'a'));
    EXPECT_EQ(ToHex(Sha256OfFile(folder / "million")),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    EXPECT_EQ(Sha256(ReadFile(folder / "million")), Sha256OfFile(folder / "million"));
    EXPECT_THROW(Sha256OfFile(folder / "missing"), IOException);
}

TEST(Crypto, SameInConstantTimeComparesWholeTexts) {
    EXPECT_TRUE(SameInConstantTime("", ""));
    EXPECT_TRUE(SameInConstantTime("a1b2", "a1b2"));
    EXPECT_FALSE(SameInConstantTime("a1b2", "a1b3"));
    EXPECT_FALSE(SameInConstantTime("a1b2", "a1b"));
    EXPECT_FALSE(SameInConstantTime("", "a"));
}

// A bundle is hashed on a worker thread while the main thread seals and opens its files.
TEST(Crypto, DigestsAndCiphersRunOnSeveralThreadsAtOnce) {
    const Bytes key = SecureRandomBytes(32);
    const Bytes digest = Sha256(AsBytes("bundle"));
    const Bytes code = HmacSha256(key, AsBytes("bundle"));
    const Bytes file = SecureRandomBytes(64);
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&, thread] {
            for (int i = 0; i < 500; ++i) {
                if (thread % 2 == 0) {
                    if (Sha256(AsBytes("bundle")) != digest || HmacSha256(key, AsBytes("bundle")) != code) ++wrong;
                } else if (AesGcmOpen(AesGcmSeal(file, key), key) != file) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST(Crypto, AesCbcMatchesTheOpenSslCommand) {
    // printf '{"cmd":"ping"}' | openssl enc -aes-128-cbc -base64 -K <key in hex> -iv <iv in hex>
    const ByteView key = AsBytes("0123456789abcdef");
    const ByteView iv = AsBytes("fedcba9876543210");
    const Bytes cipher = AesCbcEncrypt(AsBytes(R"({"cmd":"ping"})"), key, iv);
    EXPECT_EQ(ToBase64(cipher), "6Ib//y2Wam4tawgTmM2IjA==");
    EXPECT_EQ(AsText(AesCbcDecrypt(cipher, key, iv)), R"({"cmd":"ping"})");

    EXPECT_THROW(AesCbcDecrypt(cipher, iv, iv), CryptoException);
    EXPECT_THROW(AesCbcDecrypt(ByteView(cipher).first(15), key, iv), CryptoException);
    EXPECT_THROW(AesCbcEncrypt(cipher, key.first(15), iv), CryptoException);
}

} // namespace
} // namespace engine
