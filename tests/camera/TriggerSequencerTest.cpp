// The stored form of sequencer sets: sizes, round trip, and damaged lists.
#include <gtest/gtest.h>

#include "camera/trigger/TriggerSequencer.h"
#include "digest/Md5.h"

namespace {

std::vector<uint8_t> SequencerResealed(std::vector<uint8_t> bytes) {
    const Md5Digest digest = Md5Of(bytes.data() + 32, bytes.size() - 32);
    std::copy(digest.begin(), digest.end(), bytes.begin() + 16);
    return bytes;
}

TEST(SequencerSetFile, SizesRoundTripAndEffectiveValues) {
    const std::vector<uint8_t> empty = WriteSequencerSets({});
    EXPECT_EQ(empty.size(), 36u);
    EXPECT_TRUE(ReadSequencerSets(empty.data(), empty.size()).empty());

    const std::vector<SequencerSet> one = {{u"A", {{1000, 0, 0}}}};
    const std::vector<uint8_t> bytes = WriteSequencerSets(one);
    EXPECT_EQ(bytes.size(), 58u);
    const std::vector<SequencerSet> back = ReadSequencerSets(bytes.data(), bytes.size());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, u"A");
    EXPECT_EQ(back[0].steps, one[0].steps);

    const std::vector<SequencerStep> steps = {{0, 0, 0}, {500, 7, 0}, {0, 0, 20}, {900, 0, 0}};
    EXPECT_EQ(SequencerEffectiveExposure(steps, 0), 0u);
    EXPECT_EQ(SequencerEffectiveExposure(steps, 2), 500u);
    EXPECT_EQ(SequencerEffectiveExposure(steps, 3), 900u);
    EXPECT_EQ(SequencerEffectiveGain(steps, 3), 7u);

    EXPECT_EQ(FormatSequencerDelay(0), "");
    EXPECT_EQ(FormatSequencerDelay(250), "250ms");
    EXPECT_EQ(FormatSequencerDelay(2000), "2s");
    EXPECT_EQ(FormatSequencerDelay(2250), "2s250ms");
}

TEST(SequencerSetFile, DamagedListsReadEmptyOrShortWithoutHugeReservations) {
    const std::vector<SequencerSet> sets = {{u"first", {{1000, 1, 2}, {2000, 3, 4}}},
                                            {u"second", {{5, 6, 7}}}};
    const std::vector<uint8_t> good = WriteSequencerSets(sets);
    // A changed byte anywhere breaks the magic or the digest: the list reads as empty.
    for (size_t at : {size_t{0}, size_t{20}, size_t{40}, good.size() - 1}) {
        std::vector<uint8_t> bad = good;
        bad[at] ^= 0x5A;
        EXPECT_TRUE(ReadSequencerSets(bad.data(), bad.size()).empty()) << at;
    }
    // Cut short and sealed again: every prefix reads without overrunning, the announced sets are kept and
    // the ones not reached stay empty.
    for (size_t cut = 36; cut < good.size(); ++cut) {
        const std::vector<uint8_t> prefix = SequencerResealed({good.begin(), good.begin() + long(cut)});
        const std::vector<SequencerSet> read = ReadSequencerSets(prefix.data(), prefix.size());
        ASSERT_EQ(read.size(), 2u) << cut;
        EXPECT_TRUE(read[1].steps.empty()) << cut;
    }
    // A count of 2^32 - 1 sets in a few bytes reserves no more sets than the bytes can hold.
    std::vector<uint8_t> huge = WriteSequencerSets({});
    for (int i = 32; i < 36; ++i)
        huge[size_t(i)] = 0xFF;
    huge.resize(44, 0xFF);
    huge = SequencerResealed(huge);
    EXPECT_LE(ReadSequencerSets(huge.data(), huge.size()).size(), 33u);
    EXPECT_TRUE(ReadSequencerSets(good.data(), 35).empty());
    EXPECT_TRUE(ReadSequencerSets(nullptr, 0).empty());
}

}  // namespace
