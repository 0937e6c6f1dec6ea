// CompositePresetsTest.cpp - tests of the preset blob: round trip, older versions, digests, names and
// counts that the bytes cannot hold.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "digest/Md5.h"
#include "imaging/multi/composite/CompositePresets.h"

namespace composite_presets_test {

// Builds preset blobs with the serializer or by hand, damages some of them, and parses them back
// to pin down the format. The layout the tests rely on is a signature in bytes 0 to 15, an MD5
// digest in bytes 16 to 31, and from byte 32 the digested part, which opens with the preset count.
// Sample supplies valid presets with negative shifts and a non-ASCII dye name. Seal must run after
// the last edit of a blob whose content is to be judged, since otherwise the digest check alone
// would turn it away.
CompositePreset Sample(const std::string& name) {
    CompositePreset p;
    p.name = name;
    p.brightness = 55;
    p.contrast = 40;
    p.gamma = 50;
    p.offsetX = -2;
    p.offsetY = 3;
    // The values are positional: colour, brightness, contrast, gamma, the two shifts, four more
    // numbers and last the dye name. The name's literal is split because a "d" directly after \xA9
    // would be read as another hex digit of the escape.
    p.channels = {{0x0300FF, 50, 50, 50, 1, -1, 0, 0, 500, 150,
                   "Texas R\xC3\xA9"
                   "d"},
                  {0xFFFFFF, 60, 50, 50, 0, 0, 1, 1, 0, 0, ""}};
    return p;
}

// Writes the digest of bytes 32 onwards over bytes 16 to 31.
void Seal(std::vector<uint8_t>& blob) {
    // The blob must hold at least 32 bytes: the size is unsigned, so a shorter one would wrap
    // round to a huge length.
    const Md5Digest digest = Md5Of(blob.data() + 32, blob.size() - 32);
    std::memcpy(blob.data() + 16, digest.data(), digest.size());
}

TEST(CompositePresetsTest, PresetsReloadEqualAndNoneTakeThirtySixBytes) {
    const std::vector<CompositePreset> presets = {Sample("Three dyes"), Sample("Second")};
    const std::vector<uint8_t> blob = SerializeCompositePresets(presets);
    EXPECT_EQ(ParseCompositePresets(blob.data(), blob.size()), presets);
    // With no presets there are still 16 bytes of signature, 16 of digest and a four-byte count of
    // 0.
    EXPECT_EQ(SerializeCompositePresets({}).size(), 36u);
}

TEST(CompositePresetsTest, VersionOneLoadsColoursAndLeavesTheRestZero) {
    // Built by hand, because the older layout has fewer numbers per channel than a current preset
    // carries. These 16 bytes stand in the signature's place.
    std::vector<uint8_t> blob = {0x24, 0x88, 0x2E, 0x52, 0x42, 0x28, 0x63, 0x4A,
                                 0xB2, 0x19, 0x95, 0x16, 0x07, 0x88, 0x5D, 0xF9};
    // Adds 16 zero bytes as room for the digest, which Seal fills in once the rest is written.
    blob.resize(32);
    // Appends a number as four bytes, lowest first, whatever the byte order of the machine: 50
    // becomes 32 00 00 00 in hex.
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            blob.push_back(uint8_t(v >> (8 * i)));
    };
    put(1);  // presets
    put(1);  // name length
    // The length above counts characters, not bytes: one character, two bytes, low byte first.
    blob.push_back('A');
    blob.push_back(0);
    for (int i = 0; i < 5; ++i)
        put(50);
    put(1);  // channels
    // Seven numbers and no dye name make up a channel here, so gain and dye name must come out as
    // 0 and empty.
    for (uint32_t v : {0x00FF00u, 50u, 50u, 50u, 0u, 0u, 0u})
        put(v);
    Seal(blob);
    const auto presets = ParseCompositePresets(blob.data(), blob.size());
    ASSERT_EQ(presets.size(), 1u);
    ASSERT_EQ(presets[0].channels.size(), 1u);
    EXPECT_EQ(presets[0].channels[0].colour, 0x00FF00);
    EXPECT_EQ(presets[0].channels[0].gain, 0);
    EXPECT_TRUE(presets[0].channels[0].dyeName.empty());
}

TEST(CompositePresetsTest, ABlobChangedAfterItsDigestLoadsNothing) {
    std::vector<uint8_t> blob = SerializeCompositePresets({Sample("P")});
    // Byte 40 lies in the digested part, and the digest is deliberately not renewed.
    blob[40] ^= 1;
    EXPECT_TRUE(ParseCompositePresets(blob.data(), blob.size()).empty());
    // Flipping the same bit again restores the blob, so the next check fails on the signature
    // alone. The digest does not cover that byte and still matches.
    blob[40] ^= 1;
    blob[3] ^= 1;  // the signature
    EXPECT_TRUE(ParseCompositePresets(blob.data(), blob.size()).empty());
}

TEST(CompositePresetsTest, ALongNameKeepsSixtyThreeCharacters) {
    const std::vector<uint8_t> blob = SerializeCompositePresets({Sample(std::string(70, 'n'))});
    const auto presets = ParseCompositePresets(blob.data(), blob.size());
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].name, std::string(63, 'n'));
}

TEST(CompositePresetsTest, CountsTheBytesCannotHoldLoadNothingAndFortyPresetsKeepThirtyTwo) {
    std::vector<uint8_t> huge = SerializeCompositePresets({});
    // Sets the preset count to 0xFFFFFFFF in a blob that ends right after it. Sealing again makes
    // sure that the count, not a stale digest, is what gets refused.
    std::memset(huge.data() + 32, 0xFF, 4);
    Seal(huge);
    EXPECT_TRUE(ParseCompositePresets(huge.data(), huge.size()).empty());

    std::vector<CompositePreset> forty;
    for (int i = 0; i < 40; ++i)
        forty.push_back(Sample("P" + std::to_string(i)));
    const std::vector<uint8_t> blob = SerializeCompositePresets(forty);
    const auto presets = ParseCompositePresets(blob.data(), blob.size());
    // The first presets are the ones kept: of P0 to P39 the last to come back is P31.
    ASSERT_EQ(presets.size(), kMostPresets);
    EXPECT_EQ(presets.back().name, "P31");

    // A channel count past the end: the preset keeps what was read before it.
    std::vector<uint8_t> cut = SerializeCompositePresets({Sample("Cut")});
    // Sealed anew after the cut, so parsing gets past the digest and meets the missing end. Only
    // the preset and its name are checked, not how many channels survive.
    cut.resize(cut.size() - 10);
    Seal(cut);
    const auto partial = ParseCompositePresets(cut.data(), cut.size());
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].name, "Cut");
}

TEST(CompositePresetsTest, LevelsAndShiftsOutsideTheirRangesAreClampedIntoThem) {
    constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();
    CompositePreset hostile;
    hostile.name = "H";
    hostile.brightness = kHigh;
    hostile.contrast = kLow;
    hostile.gamma = 101;
    hostile.offsetX = kHigh;
    hostile.offsetY = kLow;
    // The extremes are swapped against those of the preset itself, so that between them brightness
    // and contrast meet both ends of the level range. Gamma gets 101 above and -1 here.
    hostile.channels = {{0x00FF00, kLow, kHigh, -1, kHigh, kLow, 0, 0, 0, 0, ""}};
    const std::vector<uint8_t> blob = SerializeCompositePresets({hostile});
    const auto presets = ParseCompositePresets(blob.data(), blob.size());
    ASSERT_EQ(presets.size(), 1u);
    const CompositePreset& p = presets[0];
    // Levels are held to 0 up to kPresetLevelTop and shifts to the same distance either way.
    // Comparing whole vectors shows all five values when one is wrong.
    EXPECT_EQ(
        (std::vector<int32_t>{p.brightness, p.contrast, p.gamma, p.offsetX, p.offsetY}),
        (std::vector<int32_t>{kPresetLevelTop, 0, kPresetLevelTop, kPresetMostShift, -kPresetMostShift}));
    ASSERT_EQ(p.channels.size(), 1u);
    const CompositePresetChannel& c = p.channels[0];
    EXPECT_EQ((std::vector<int32_t>{c.colour, c.brightness, c.contrast, c.gamma, c.offsetX, c.offsetY}),
              (std::vector<int32_t>{0x00FF00, 0, kPresetLevelTop, 0, kPresetMostShift, -kPresetMostShift}));
    // Values within their ranges come back as they were.
    const std::vector<CompositePreset> plain = {Sample("Plain")};
    const std::vector<uint8_t> again = SerializeCompositePresets(plain);
    EXPECT_EQ(ParseCompositePresets(again.data(), again.size()), plain);
}

}  // namespace composite_presets_test
