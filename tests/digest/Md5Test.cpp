// The MD5 digest against RFC 1321's test suite and an independent implementation, fed whole and in pieces.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <string>
#include <vector>

#include "digest/Md5.h"

namespace {

// The digest comes from OpenSSL, but its text comes from the same Md5Text as the digest under
// test, so a comparison of the two strings tests the digest bytes; the literals in RfcTestSuite
// pin the text form.
std::string IndependentMd5Text(const std::string& bytes) {
    uint8_t digest[16];
    unsigned length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    Md5Digest out;
    std::memcpy(out.data(), digest, 16);
    return Md5Text(out);
}

}  // namespace

TEST(Md5DigestTest, RfcTestSuite) {
    // The 62- and 80-character inputs need a second 64-byte block once padded; the shorter ones
    // fit in one.
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(Md5Text(Md5Of(input)), expected) << input;
}

TEST(Md5DigestTest, PaddingBoundariesAndPiecesAgreeWithAnIndependentDigest) {
    std::string bytes;
    // The step 37 is odd, so the 200 byte values are all different (11, 48, 85, ...), and a
    // misplaced or repeated byte changes the input. Index 145 gives 5376, a zero byte, so length
    // 200 also covers embedded zeros.
    for (int i = 0; i < 200; ++i)
        bytes += char(i * 37 + 11);
    // Padding adds at least 9 bytes: a marker and an 8-byte length. 55 + 9 fills one block
    // exactly, while 56 spills into a second; 119 and 120 do the same one block later.
    for (const size_t length : {size_t(55), size_t(56), size_t(63), size_t(64), size_t(65), size_t(119),
                                size_t(120), size_t(128), size_t(200)}) {
        const std::string input = bytes.substr(0, length);
        const std::string whole = Md5Text(Md5Of(input));
        EXPECT_EQ(whole, IndependentMd5Text(input)) << length;
        // Split at every boundary, including empty updates.
        for (size_t split = 0; split <= length; ++split) {
            MD5Context context;
            MD5Init(&context);
            MD5Update(&context, reinterpret_cast<const uint8_t*>(input.data()), uint32_t(split));
            // A null, empty update must leave any partly filled block untouched.
            MD5Update(&context, nullptr, 0);
            MD5Update(&context, reinterpret_cast<const uint8_t*>(input.data()) + split,
                      uint32_t(length - split));
            Md5Digest digest;
            MD5Final(digest.data(), &context);
            ASSERT_EQ(Md5Text(digest), whole) << length << " split " << split;
            // The context is cleared after the final step.
            const MD5Context zero{};
            EXPECT_EQ(std::memcmp(&context, &zero, sizeof context), 0);
        }
    }
}

TEST(Md5DigestTest, TextIsLowercaseAndReadInEitherCase) {
    const Md5Digest digest = Md5Of(std::string("abc"));
    const std::string text = Md5Text(digest);
    EXPECT_EQ(text.size(), 32u);
    Md5Digest back{};
    ASSERT_TRUE(Md5FromText("900150983CD24FB0D6963F7D28E17F72", back));
    EXPECT_EQ(back, digest);
    // One digit short, one too many, then two of the right length that start with a non-hex letter
    // and a space.
    for (const char* bad : {"900150983cd24fb0d6963f7d28e17f7", "900150983cd24fb0d6963f7d28e17f72a",
                            "g00150983cd24fb0d6963f7d28e17f72", " 00150983cd24fb0d6963f7d28e17f72"})
        EXPECT_FALSE(Md5FromText(bad, back)) << bad;
}
