// RawPresetsTest.cpp - tests that the RAW header layout reads back and bad blobs give the default.
#include "files/RawPresets.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace {

// Builds the stored form: the 16-byte MD5 digest of the text, then the text itself without a
// terminator. A case made with this helper passes the digest check and must be judged by its
// content.
std::vector<uint8_t> Blob(const std::string& text) {
    unsigned char digest[16];
    unsigned length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::vector<uint8_t> blob(digest, digest + 16);
    blob.insert(blob.end(), text.begin(), text.end());
    return blob;
}

}  // namespace

TEST(RawPresets, StoredLayoutReadsBack) {
    std::array<RawHeaderEntry, 6> layout = RawHeaderOptions::DefaultRawLayout();
    // Moves Bitdepth to the first row, so a reader that ignored the stored order would be noticed.
    std::swap(layout[0], layout[3]);
    layout[0].bytes = 2;
    layout[5].bytes = 4;
    const auto blob = BuildRawPresetsBlob(layout);
    const std::string text(blob.begin() + 16, blob.end());
    // Pins the written form after the 16 digest bytes: an indent of four blanks, and the count
    // before the kind name.
    EXPECT_NE(text.find("\n    {\n        \"b\": 2,\n        \"e\": \"Bitdepth\""), std::string::npos)
        << text;

    const RawHeaderOptions options = MakeRawHeaderOptions(1, 0, blob);
    EXPECT_EQ(options.byteOrder, 1);
    EXPECT_EQ(options.stretch, 0);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(options.layout[i].kind, layout[i].kind) << i;
        EXPECT_EQ(options.layout[i].bytes, layout[i].bytes) << i;
    }
}

TEST(RawPresets, BlobsThatDoNotCheckGiveTheDefaultLayout) {
    const std::string six = R"([{"e":"Height","b":2},{"e":"Width","b":2},{"e":"Bayer","b":0},
        {"e":"Bitdepth","b":0},{"e":"ExpoTime","b":0},{"e":"ExpoGain","b":0}])";
    auto badDigest = Blob(six);
    // Flips a single bit of the digest and leaves the text intact, so the digest alone has to
    // cause the refusal.
    badDigest[3] ^= 1;
    // The cases fail at different stages: no digest at all, a wrong digest, an object instead of a
    // list, too few entries, an entry without its count, numbers in place of objects, and text
    // that breaks off.
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        std::vector<uint8_t>(16, 0),
        badDigest,
        Blob(R"({"e":"Width","b":2})"),
        Blob(R"([{"e":"Width","b":2}])"),  // one entry, not six
        Blob(R"([{"e":"Width"},{"e":"Height","b":2},{"e":"Bayer","b":0},{"e":"Bitdepth","b":0},
            {"e":"ExpoTime","b":0},{"e":"ExpoGain","b":0}])"),
        Blob("[1,2,3,4,5,6]"),
        Blob("[{"),
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const RawHeaderOptions options = MakeRawHeaderOptions(0, 1, cases[i]);
        // The default layout has the kinds 0 to 5 in order with zero bytes each. Several of the
        // texts hold a count of 2, so a half-applied layout would show here.
        for (uint8_t k = 0; k < 6; ++k) {
            EXPECT_EQ(options.layout[k].kind, k) << i;
            EXPECT_EQ(options.layout[k].bytes, 0) << i;
        }
    }
    // The same text with its true digest is accepted, which ties the refusal above to the digest.
    // LoadRawPresets itself returns even a list of one entry; the demand for six comes in with
    // MakeRawHeaderOptions.
    EXPECT_EQ(MakeRawHeaderOptions(0, 1, Blob(six)).layout[0].kind, kRawHeight);
    // A kind name not in the table counts as the width.
    EXPECT_EQ(LoadRawPresets(Blob(R"([{"e":"Colour","b":4}])"))[0].kind, kRawWidth);
}
