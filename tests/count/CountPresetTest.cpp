// CountPresetTest.cpp - the count presets' stored forms: the sealed JSON blob of automatic counting
// with its number rules, the method pages' blobs, the tagged preset files and the manual counting
// container with its limits.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "count/CountPagePresets.h"
#include "count/CountPresetBlob.h"
#include "count/ManualPresetContainer.h"
#include "digest/Md5.h"

namespace {

// The box bounds are all different numbers, so two fields swapped on the way through the blob
// would show up when the preset is read back.
CountAutoSave SamplePreset() {
    CountAutoSave preset;
    preset.name = u"Zellkerne \u00e9t\u00e9";
    preset.bits = 48;
    CountAutoCategory category;
    category.name = u"Bright";
    category.colour = 0xFF0000;
    category.params.method = kSegmColorCube;
    category.params.range = {1, 2, 3, 4, 5, 6};
    category.params.ranges = {{10, 20, 30, 40, 50, 60, 1}};
    category.options.strmaxArea = u"500";
    // The numeric limits are worked out before the preset is stored, since the reader works them
    // out too and the options are compared as a whole.
    ApplyLimitTexts(category.options);
    preset.categories = {category};
    return preset;
}

// The blob of the sample preset with its JSON changed by `edit` and sealed again.
std::string EditedBlob(const std::function<void(nlohmann::json&)>& edit) {
    // The blob is opened, edited and sealed again, so its digest fits the changed JSON. Whatever
    // the reader then refuses, it refuses for the content.
    std::optional<nlohmann::json> value = OpenPresetJson(WriteAutoPresetBlob({SamplePreset()}));
    EXPECT_TRUE(value);
    edit(*value);
    return SealPresetJson(*value);
}

// Puts the sealed form together by hand: 16 raw digest bytes, then the payload they are taken
// from. The length is passed because a digest may contain zero bytes. Building it without
// SealPresetJson gives the writer something independent to be compared with.
std::string Sealed(std::string payload) {
    const Md5Digest digest = Md5Of(payload);
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size()) + payload;
}

}  // namespace

TEST(CountPresetBlobTest, EmptyListIsTheDigestOfTheEmptyArrayAndAPresetRoundTrips) {
    const std::string empty = WriteAutoPresetBlob({});
    // Even the empty list is a real blob: 16 digest bytes and the two characters "[]" make 18.
    EXPECT_EQ(empty, Sealed("[]"));
    EXPECT_EQ(empty.size(), 18u);
    EXPECT_TRUE(ReadAutoPresetBlob(empty).empty());

    const std::string blob = WriteAutoPresetBlob({SamplePreset()});
    // Pretty-printed with four spaces, keys sorted, UTF-8 as is.
    EXPECT_NE(blob.find("\n    {\n        \"bits\": 48,"), std::string::npos) << blob;
    EXPECT_NE(blob.find("\u00e9t\u00e9"), std::string::npos);
    const std::vector<CountAutoSave> read = ReadAutoPresetBlob(blob);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, SamplePreset().name);
    EXPECT_EQ(read[0].bits, 48);
    ASSERT_EQ(read[0].categories.size(), 1u);
    const CountAutoCategory& category = read[0].categories[0];
    EXPECT_EQ(category.name, u"Bright");
    EXPECT_EQ(category.colour, 0xFF0000u);
    EXPECT_EQ(category.params.method, kSegmColorCube);
    EXPECT_EQ(category.params.range, (ColorRange{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(category.params.ranges.size(), 1u);
    EXPECT_EQ(category.params.ranges[0].bmax, 60);
    EXPECT_EQ(category.params.ranges[0].invert, 1);
    EXPECT_EQ(category.options, SamplePreset().categories[0].options);

    // One changed byte anywhere: nothing loads.
    for (size_t at : {size_t(3), size_t(20), blob.size() - 2}) {
        // Flipping one bit is enough. Offset 3 lies in the digest, offset 20 is the fifth byte of
        // the payload, and the last offset is near the end of the JSON.
        std::string damaged = blob;
        damaged[at] ^= 0x01;
        EXPECT_TRUE(ReadAutoPresetBlob(damaged).empty()) << at;
    }
    // The first 16 bytes are a digest with nothing after it; this too gives an empty list.
    EXPECT_TRUE(ReadAutoPresetBlob(blob.substr(0, 16)).empty());
}

TEST(CountPresetBlobTest, NumbersAreCutToIntegersAndEverythingElseEmptiesTheList) {
    // `edit` changes the JSON of the sample preset and `loads` says whether the preset survives
    // it.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        bool loads;
    };
    // Numbers may arrive as reals or booleans as long as their integer part fits. 2^31 is
    // 2147483648, one more than a signed 32-bit number holds. A fault deep inside a category, such
    // as a "nan" limit, loses the entire list and not just that category.
    const Case cases[] = {
        {"bits 24.0", [](nlohmann::json& j) { j[0]["bits"] = 24.0; }, true},
        {"bits true", [](nlohmann::json& j) { j[0]["bits"] = true; }, true},
        {"labelcolor 255.9", [](nlohmann::json& j) { j[0]["vec"][0]["extra"]["labelcolor"] = 255.9; }, true},
        {"bits 1e300", [](nlohmann::json& j) { j[0]["bits"] = 1e300; }, false},
        {"bits 2^31", [](nlohmann::json& j) { j[0]["bits"] = int64_t(1) << 31; }, false},
        {"strminArea nan", [](nlohmann::json& j) { j[0]["vec"][0]["extra"]["strminArea"] = "nan"; }, false},
        {"bits text", [](nlohmann::json& j) { j[0]["bits"] = "24"; }, false},
        {"no vec", [](nlohmann::json& j) { j[0].erase("vec"); }, false},
        {"v not an array", [](nlohmann::json& j) { j[0]["vec"][0]["param"]["v"] = 1; }, false},
        {"name a number", [](nlohmann::json& j) { j[0]["name"] = 7; }, false},
        {"a top-level object", [](nlohmann::json& j) { j = nlohmann::json::object(); }, false},
    };
    for (const Case& c : cases) {
        const std::vector<CountAutoSave> read = ReadAutoPresetBlob(EditedBlob(c.edit));
        // Reading is all or nothing: either the single preset comes back or the list is empty.
        EXPECT_EQ(read.size(), c.loads ? 1u : 0u) << c.what;
    }
    // The cases are picked by position here, so one inserted before them in the table moves these
    // checks to another edit.
    EXPECT_EQ(ReadAutoPresetBlob(EditedBlob(cases[0].edit))[0].bits, 24);
    EXPECT_EQ(ReadAutoPresetBlob(EditedBlob(cases[2].edit))[0].categories[0].options.labelcolor, 255u);
    // The digest is right but the JSON breaks off, so the parser is what fails; the reader answers
    // with an empty list and lets no exception out.
    EXPECT_TRUE(ReadAutoPresetBlob(Sealed("[{\"name\": ")).empty());
}

TEST(CountPresetBlobTest, AListOfFortyKeepsThirtyTwo) {
    // Both stores drop what lies beyond kMostCountPresets. The round trip does not tell whether
    // the writer or the reader cuts, only that 40 presets never come back.
    std::vector<CountAutoSave> many(40, SamplePreset());
    EXPECT_EQ(ReadAutoPresetBlob(WriteAutoPresetBlob(many)).size(), kMostCountPresets);
    std::vector<CountManualPreset> manual(40);
    EXPECT_EQ(ReadPresetContainer(WritePresetContainer(manual)).size(), kMostCountPresets);
}

TEST(CountPresetBlobTest, PresetFilesBeginWithTheirExtensionInUtf16) {
    const std::string blob = WriteAutoPresetBlob({});
    const std::string file = PresetFileBytes(".capst", blob);
    // The tag ".capst" has six characters of two bytes each, 12 in all; the sealed empty list adds
    // 18.
    ASSERT_EQ(file.size(), 12u + 18u);
    // The length has to be given: the literal has zero bytes in it, and without a length the
    // string would end after the dot.
    EXPECT_EQ(file.substr(0, 12), std::string(".\0c\0a\0p\0s\0t\0", 12));
    EXPECT_EQ(PresetFileBlob(".capst", file), std::optional<std::string_view>(blob));
    // A file is taken only under the tag it was written with, so the presets of one page cannot be
    // loaded by another.
    EXPECT_FALSE(PresetFileBlob(".ccpst", file));
    // What is left here is the tag and a bare digest with no payload, too short to be a blob.
    EXPECT_FALSE(PresetFileBlob(".capst", file.substr(0, 12 + 16)));
    std::string huge = file;
    // The tag stays right and the size goes one byte over kLargestPresetFile.
    huge.resize(kLargestPresetFile + 1, ' ');
    EXPECT_FALSE(PresetFileBlob(".capst", huge));
}

TEST(ManualPresetContainerTest, EmptyListAndRoundTrip) {
    const std::string empty = WritePresetContainer({});
    // The head is 36 bytes: 16 of signature, 16 of digest and a four-byte preset count, which is
    // zero at offset 32 for an empty list.
    ASSERT_EQ(empty.size(), kManualContainerHead);
    EXPECT_EQ(empty.substr(32), std::string(4, '\0'));
    EXPECT_TRUE(ReadPresetContainer(empty).empty());

    // An unnamed category and an unnamed preset without categories are part of the list because
    // empty names must keep their place and not be dropped.
    const std::vector<CountManualPreset> presets = {
        {u"Cells", {{u"Red \u00b5", 0x0000FF, 3, 1}, {u"", 0xFF0000, 7, 6}}}, {u"", {}}};
    const std::string bytes = WritePresetContainer(presets);
    EXPECT_EQ(ReadPresetContainer(bytes), presets);
    // The digest covers every byte from offset 32.
    for (size_t at : {size_t(32), size_t(40), bytes.size() - 1}) {
        std::string damaged = bytes;
        damaged[at] ^= 0x10;
        EXPECT_TRUE(ReadPresetContainer(damaged).empty()) << at;
    }
    std::string unsigned_ = bytes;
    // The digest starts its work at offset 32 and does not notice a change in byte 0, so the
    // signature has to be compared on its own.
    unsigned_[0] ^= 0x01;
    EXPECT_TRUE(ReadPresetContainer(unsigned_).empty());
    // 35 bytes are one short of the head: the preset count is cut, and nothing may be read from
    // it.
    EXPECT_TRUE(ReadPresetContainer(bytes.substr(0, 35)).empty());
}

namespace {

// A container with the given signature and payload, its digest right.
std::string Container(const uint8_t* signature, const std::string& payload) {
    // Only the payload is digested, so the same payload can be put behind either signature and
    // still pass the digest check.
    const Md5Digest digest = Md5Of(payload);
    return std::string(reinterpret_cast<const char*>(signature), 16) +
           std::string(reinterpret_cast<const char*>(digest.data()), 16) + payload;
}

// Lowest byte first: 0xFF becomes FF 00 00 00. The braces make a string of exactly four
// characters, zero bytes included.
std::string U32(uint32_t v) {
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

// The first 16 bytes of a container decide how its records are read, so these must stay byte for
// byte as they are.
constexpr uint8_t kVersion1[16] = {0x0E, 0xBE, 0xD7, 0xCB, 0x99, 0x96, 0x1E, 0x4A,
                                   0x9F, 0x58, 0xF5, 0xA1, 0x9C, 0x05, 0x98, 0x66};
// The writer uses this signature for every list, including one that was read from version 1.
constexpr uint8_t kVersion2[16] = {0x64, 0x42, 0x41, 0xBF, 0x90, 0xBB, 0xBA, 0x43,
                                   0xBC, 0x33, 0xA1, 0x9A, 0x2B, 0x4B, 0x3D, 0x8F};

}  // namespace

TEST(ManualPresetContainerTest, VersionOneCutRecordsAndCountsBeyondTheInput) {
    // Version 1: one preset "P" with one category "A" of colour 0xFF and no size or shape bytes.
    const std::string v1 = Container(kVersion1, U32(1) + U32(1) + std::string("P\0", 2) + U32(1) + U32(0xFF) +
                                                    U32(1) + std::string("A\0", 2));
    const std::vector<CountManualPreset> read = ReadPresetContainer(v1);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].categories.size(), 1u);
    // The two bytes that version 1 does not store are filled with size 3 and shape 0.
    EXPECT_EQ(read[0].categories[0], (CountManualSaveV2{u"A", 0xFF, 3, 0}));
    // Written back it is version 2.
    EXPECT_EQ(WritePresetContainer(read).substr(0, 16),
              std::string(reinterpret_cast<const char*>(kVersion2), 16));

    // Two presets promised, the second's name cut off: the first is read, the second stays empty.
    const std::string cut =
        Container(kVersion2, U32(2) + U32(1) + std::string("P\0", 2) + U32(0) + U32(9) + "xy");
    // The second name promises 9 units, 18 bytes, and only two follow. The count of two presets is
    // kept all the same, with an empty one in the second place.
    EXPECT_EQ(ReadPresetContainer(cut), (std::vector<CountManualPreset>{{u"P", {}}, {u"", {}}}));

    // Counts no input of this size can hold are refused before anything is set aside.
    const std::string everything = Container(kVersion2, U32(0xFFFFFFFF) + U32(0));
    // 32 bytes of signature and digest and two four-byte numbers: there is no room for even a
    // small part of the presets promised.
    ASSERT_EQ(everything.size(), 40u);
    EXPECT_TRUE(ReadPresetContainer(everything).empty());
    // The same claim one level down: one preset with an empty name, whose category count is
    // 0xFFFFFFFF.
    const std::string categories = Container(kVersion2, U32(1) + U32(0) + U32(0xFFFFFFFF));
    EXPECT_TRUE(ReadPresetContainer(categories).empty());
}

TEST(CountPagePresetTest, PagePresetsRoundTripAndTheColourCubeAndOtsuFilesShareOnlyOneWay) {
    CountColorCubeSave cube{u"Red \u00e9", u"Cells", 48,
                            0x0000FF,      {},       {{1, 2, 3, 4, 5, 6, 0}, {7, 8, 9, 10, 11, 12, 1}}};
    cube.extra.strmaxArea = u"500";
    // The limit texts are applied before writing so that the options read back can be equal as a
    // whole.
    ApplyLimitTexts(cube.extra);
    const std::vector<CountColorCubeSave> cubes = ReadColorCubePresetBlob(WriteColorCubePresetBlob({cube}));
    ASSERT_EQ(cubes.size(), 1u);
    EXPECT_EQ(cubes[0].name, cube.name);
    EXPECT_EQ(cubes[0].category, u"Cells");
    EXPECT_EQ(cubes[0].bits, 48);
    EXPECT_EQ(cubes[0].color, 0x0000FFu);
    EXPECT_EQ(cubes[0].extra, cube.extra);
    ASSERT_EQ(cubes[0].vec.size(), 2u);
    EXPECT_EQ(cubes[0].vec[1].bmax, 12);
    EXPECT_EQ(cubes[0].vec[1].invert, 1);

    const CountOtsuSave otsu{u"Dark", u"Nuclei", 0xFF0000, {}};
    const std::string otsuBlob = WriteOtsuPresetBlob({otsu});
    const std::vector<CountOtsuSave> otsus = ReadOtsuPresetBlob(otsuBlob);
    ASSERT_EQ(otsus.size(), 1u);
    EXPECT_EQ(otsus[0].category, u"Nuclei");
    EXPECT_EQ(otsus[0].color, 0xFF0000u);
    // An Otsu list lacks the colour cube's bits and table; a colour-cube list has all the Otsu keys.
    EXPECT_TRUE(ReadColorCubePresetBlob(otsuBlob).empty());
    // Keys that the Otsu reader does not use are passed over and are no fault; this is what lets
    // it take the name, category, colour and options out of a colour-cube list.
    const std::vector<CountOtsuSave> fromCube = ReadOtsuPresetBlob(WriteColorCubePresetBlob({cube}));
    ASSERT_EQ(fromCube.size(), 1u);
    EXPECT_EQ(fromCube[0].category, u"Cells");
    EXPECT_EQ(fromCube[0].extra, cube.extra);

    // Six different bounds show whether a channel or the low and high arrays were mixed up.
    const CountHistogramSave histogram{u"Blue", u"Spores", 24, 0x00FF00, {1, 2, 3}, {200, 210, 220}, {}};
    const std::vector<CountHistogramSave> histograms =
        ReadHistogramPresetBlob(WriteHistogramPresetBlob({histogram}));
    ASSERT_EQ(histograms.size(), 1u);
    EXPECT_EQ(histograms[0].low, (std::array<uint16_t, 3>{1, 2, 3}));
    EXPECT_EQ(histograms[0].high, (std::array<uint16_t, 3>{200, 210, 220}));
}

TEST(CountPagePresetTest, BoundArraysNeedThreeSamplesAndNumbersFollowTheReadersRules) {
    const CountHistogramSave histogram{u"Blue", u"Spores", 24, 0x00FF00, {1, 2, 3}, {200, 210, 220}, {}};
    // Opens a stored histogram list, changes its first preset and seals it again, so the digest
    // fits and only the rule at hand can empty the list.
    const auto edited = [&](const std::function<void(nlohmann::json&)>& edit) {
        std::optional<nlohmann::json> value = OpenPresetJson(WriteHistogramPresetBlob({histogram}));
        EXPECT_TRUE(value);
        edit((*value)[0]);
        return ReadHistogramPresetBlob(SealPresetJson(*value));
    };
    // Further samples are passed over; two are too few; a bound beyond 16 bits or not finite is a fault.
    const std::vector<CountHistogramSave> longer = edited([](nlohmann::json& p) { p["low"].push_back(9); });
    ASSERT_EQ(longer.size(), 1u);
    EXPECT_EQ(longer[0].low, (std::array<uint16_t, 3>{1, 2, 3}));
    // Erasing index 2 leaves two samples, and a missing third one is not filled in.
    EXPECT_TRUE(edited([](nlohmann::json& p) { p["high"].erase(2); }).empty());
    // 70000 is beyond 65535; cut to 16 bits it would pass for 4464, so it has to be refused before
    // it is narrowed.
    EXPECT_TRUE(edited([](nlohmann::json& p) { p["high"][0] = 70000; }).empty());
    EXPECT_TRUE(edited([](nlohmann::json& p) { p["low"][1] = 1e300; }).empty());
    EXPECT_TRUE(edited([](nlohmann::json& p) { p.erase("extra"); }).empty());
    // A real number without a fraction counts as an integer here, as it does in the automatic
    // counting presets.
    const std::vector<CountHistogramSave> real = edited([](nlohmann::json& p) { p["bits"] = 24.0; });
    ASSERT_EQ(real.size(), 1u);
    EXPECT_EQ(real[0].bits, 24);
    // The page lists have the same cap as the others: 40 go in, kMostCountPresets come out.
    EXPECT_EQ(
        ReadOtsuPresetBlob(WriteOtsuPresetBlob(std::vector<CountOtsuSave>(40, {u"a", u"b", 1, {}}))).size(),
        kMostCountPresets);
}

TEST(CountPagePresetTest, OptionsPresetsRoundTripAndALimitSwitchedOnNeedsItsText) {
    CountOptionsSave preset{u"Large", 0x123456, {}};
    // The area limit is on by default, so this text is in force without setting a switch.
    preset.extra.strminArea = u"250";
    ApplyLimitTexts(preset.extra);
    const std::string blob = WriteCountOptionsPresetBlob({preset});
    const std::vector<CountOptionsSave> read = ReadCountOptionsPresetBlob(blob);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, u"Large");
    EXPECT_EQ(read[0].color, 0x123456u);
    EXPECT_EQ(read[0].extra, preset.extra);
    std::optional<nlohmann::json> value = OpenPresetJson(blob);
    ASSERT_TRUE(value);
    (*value)[0]["extra"].erase("strminArea");
    // The area switch in the stored options is still on while its minimum text is gone. The reader
    // does not fall back to a default and gives up the list.
    EXPECT_TRUE(ReadCountOptionsPresetBlob(SealPresetJson(*value)).empty());
}
