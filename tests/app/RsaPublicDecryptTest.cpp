// RsaPublicDecryptTest.cpp - block deciphering of configurations: joined blocks, bad arguments, padding.
#include "app/RsaPublicDecrypt.h"

#include <gtest/gtest.h>

#include "ExmlFixture.h"

// Enciphers data with the shared test key and checks the deciphering at two levels:
// RsaPublicDecrypt over a run of 128-byte blocks and RsaPublicBlock over a single one. Bad
// arguments give -1, while faults in the padding or the block length give codes of their own.
TEST(RsaPublicDecrypt, JoinsThePiecesOfEveryBlockInOrder) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line " + std::to_string(i) + "\n";
    const auto blocks = Encipher(text);
    ASSERT_EQ(blocks.size() % 128, 0u);
    // With a single block the order of joining would go untested.
    ASSERT_GT(blocks.size(), 128u);
    std::vector<uint8_t> plain;
    ASSERT_EQ(RsaPublicDecrypt(blocks.data(), blocks.size(), SharedTestKey().record.data(), 260, plain), 0);
    EXPECT_EQ(std::string(plain.begin(), plain.end()), text);
}

TEST(RsaPublicDecrypt, RefusesBadArgumentsAndLeavesNoOutput) {
    const auto blocks = Encipher("<vireon/>");
    const uint8_t* key = SharedTestKey().record.data();
    // Filled beforehand, so that the last check shows the refusals emptied it.
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_EQ(RsaPublicDecrypt(nullptr, 128, key, 260, out), -1);
    EXPECT_EQ(RsaPublicDecrypt(blocks.data(), 0, key, 260, out), -1);
    // 127 is one byte short of a block; 259 below is one short of the accepted key length of 260.
    EXPECT_EQ(RsaPublicDecrypt(blocks.data(), 127, key, 260, out), -1);
    EXPECT_EQ(RsaPublicDecrypt(blocks.data(), 128, key, 259, out), -1);
    EXPECT_EQ(RsaPublicDecrypt(blocks.data(), 128, nullptr, 260, out), -1);
    EXPECT_TRUE(out.empty());
}

TEST(RsaPublicBlock, PaddingRules) {
    const TestKey& k = SharedTestKey();
    const auto blockFor = [&](std::vector<uint8_t> padded) { return EncipherRawBlock(k.key.get(), padded); };
    // 0x00 0x01, eight or more 0xFF, 0x00, data.
    std::vector<uint8_t> good(128, 0xFF);
    good[0] = 0x00;
    good[1] = 0x01;
    // The zero at 120 ends 118 bytes of 0xFF, at indexes 2 to 119, and leaves 121 to 127 for the
    // seven letters.
    good[120] = 0x00;
    for (int i = 121; i < 128; ++i)
        good[i] = static_cast<uint8_t>('a' + i - 121);
    std::vector<uint8_t> out;
    ASSERT_EQ(RsaPublicBlock(out, blockFor(good).data(), 128, k.record.data()), 0);
    EXPECT_EQ(std::string(out.begin(), out.end()), "abcdefg");

    std::vector<uint8_t> noZero = good;
    // Without the zero the 0xFF run reaches the end of the block, and nothing marks where data
    // starts.
    noZero[120] = 0xFF;
    std::vector<uint8_t> shortPad(128, 0x41);
    shortPad[0] = 0x00;
    shortPad[1] = 0x01;
    for (int i = 2; i < 8; ++i)
        shortPad[i] = 0xFF;
    shortPad[8] = 0x00;  // only six 0xFF bytes
    std::vector<uint8_t> typeTwo = good;
    typeTwo[1] = 0x02;
    for (const auto& padded : {noZero, shortPad, typeTwo}) {
        out.clear();
        EXPECT_EQ(RsaPublicBlock(out, blockFor(padded).data(), 128, k.record.data()), kRsaDataError);
    }
    // One byte more than a block is refused for its length, before its content could matter.
    std::vector<uint8_t> tooLong(129, 0);
    EXPECT_EQ(RsaPublicBlock(out, tooLong.data(), tooLong.size(), k.record.data()), kRsaLengthError);
}
