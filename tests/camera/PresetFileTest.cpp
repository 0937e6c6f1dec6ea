// PresetFileTest.cpp - the driver cameras' ".pgt" file and the his devices' ".hpst" file on disk.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "camera/engine/HisPresetFile.h"
#include "camera/presets/PresetFile.h"
#include "tests/TestPaths.h"

namespace {

// The 16 signature bytes that open a preset file and select its format. In these tests kSigV1 goes
// with a 64-byte tag field and 376-byte records, kSigV14 with 128 and 520.
const uint8_t kSigV1[16] = {0x5E, 0x00, 0xDF, 0x46, 0x10, 0x5A, 0x6D, 0x49,
                            0xA8, 0xDB, 0x3D, 0x6E, 0xDC, 0x00, 0x74, 0x2D};
const uint8_t kSigV14[16] = {0x62, 0xA0, 0x88, 0x92, 0x7B, 0x4C, 0x07, 0x43,
                             0xAE, 0xC1, 0x50, 0x56, 0x48, 0x8A, 0xEA, 0x8C};

// Bitwise CRC-32 in its reflected form, starting from all ones and inverted at the end. It is
// computed here, apart from the code under test, so the hand-built files check the reader's own
// sum.
uint32_t TestCrc32(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (uint8_t b : bytes) {
        crc ^= b;
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is mixed in only when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A file of the given signature and tag field with `records` records of `recordBytes`, CRC appended.
std::vector<uint8_t> PgtBytes(const uint8_t* signature, const std::u16string& tag, size_t tagBytes,
                              size_t records, size_t recordBytes) {
    std::vector<uint8_t> bytes(signature, signature + 16);
    bytes.resize(16 + tagBytes + records * recordBytes, 0);
    // The tag is UTF-16 with the low byte first, and the rest of its field stays zero. The tag
    // must fit: two bytes per unit, at most tagBytes.
    for (size_t i = 0; i < tag.size(); ++i) {
        bytes[16 + 2 * i] = static_cast<uint8_t>(tag[i]);
        bytes[17 + 2 * i] = static_cast<uint8_t>(tag[i] >> 8);
    }
    // Fills the records with a pattern in which neighbouring bytes differ, so a field copied from
    // the wrong offset shows up.
    for (size_t i = 16 + tagBytes; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    // The sum covers everything before it, so it is taken before its own four bytes are appended,
    // low byte first.
    const uint32_t crc = TestCrc32(bytes);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    return bytes;
}

std::string TestFile(const std::string& name) {
    const std::string folder = std::string(BuildPath("tests/camera")) + "/preset-files";
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

std::string Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = TestFile(name);
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unused end of the tag stays zero; the text must not be longer than the tag array.
PresetModelTag Tag(const std::u16string& text) {
    PresetModelTag tag{};
    std::copy(text.begin(), text.end(), tag.begin());
    return tag;
}

uint32_t Word(const CameraPresetRecord& r, size_t at) {
    // Low byte first. The top byte is cast before the shift because a byte of 0x80 or more shifted
    // by 24 would not fit a signed int.
    return r.bytes[at] | r.bytes[at + 1] << 8 | r.bytes[at + 2] << 16 |
           static_cast<uint32_t>(r.bytes[at + 3]) << 24;
}

}  // namespace

TEST(CameraPresetFile, WrittenEmptyListIsTheFrameAloneAndReadsBackEmpty) {
    const std::string path = TestFile("empty.pgt");
    ASSERT_EQ(WriteCameraPresetFile(path, Tag(u"ZC620"), {}), 0);
    // 16 signature bytes + 128 tag bytes + 4 CRC bytes = 148.
    EXPECT_EQ(std::filesystem::file_size(path), 148u);
    // Starts with three records, so the empty result proves that a successful read replaces the
    // old content.
    CameraPresetList list(3);
    EXPECT_EQ(ReadCameraPresetFile(path, Tag(u"ZC620"), list), 0);
    EXPECT_TRUE(list.empty());
}

TEST(CameraPresetFile, RecordsRoundTripWithTheirNamesAndInvalidDampingIsReset) {
    CameraPresetList list(2);
    list[0].SetName(u"A");
    list[1].SetName(u"Zwei");
    list[0].bytes[346] = 0xE9;  // 1001
    list[0].bytes[347] = 0x03;
    list[1].bytes[370] = 0xE8;  // 1000
    list[1].bytes[371] = 0x03;
    // The last byte of a 520-byte record, to show that records are carried to their very end.
    list[1].bytes[519] = 0x5A;
    const std::string path = TestFile("two.pgt");
    ASSERT_EQ(WriteCameraPresetFile(path, Tag(u"ZC620"), list), 0);
    EXPECT_EQ(std::filesystem::file_size(path), 148u + 2 * 520);
    CameraPresetList read;
    ASSERT_EQ(ReadCameraPresetFile(path, Tag(u"ZC620"), read), 0);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Name(), u"A");
    EXPECT_EQ(read[1].Name(), u"Zwei");
    // 1001 comes back as 0, while 1000 in the other record is kept: an out-of-range value resets
    // its own field and does not reject the file.
    EXPECT_EQ(read[0].bytes[346] | read[0].bytes[347] << 8, 0);
    EXPECT_EQ(read[1].bytes[370] | read[1].bytes[371] << 8, 1000);
    EXPECT_EQ(read[1].bytes[519], 0x5A);
}

TEST(CameraPresetFile, VersionOneRecordsAreConvertedWithTheirDefaults) {
    const std::vector<uint8_t> bytes = PgtBytes(kSigV1, u"ZC620", 64, 2, 376);
    ASSERT_EQ(bytes.size(), 836u);
    CameraPresetList list;
    ASSERT_EQ(ReadCameraPresetFile(Put("v1.pgt", bytes), Tag(u"ZC620"), list), 0);
    ASSERT_EQ(list.size(), 2u);
    for (size_t r = 0; r < 2; ++r) {
        // Old records start at 80, after 16 signature and 64 tag bytes, and follow each other
        // every 376 bytes.
        const uint8_t* old = bytes.data() + 80 + r * 376;
        EXPECT_EQ(std::memcmp(list[r].bytes.data(), old, 368), 0);
        // The first 368 bytes keep their place, but old bytes 368 to 370 move to 448 to 450.
        EXPECT_EQ(std::memcmp(list[r].bytes.data() + 448, old + 368, 3), 0);
        EXPECT_EQ(list[r].bytes[400], 1);
        EXPECT_EQ(Word(list[r], 408), 5u);
        EXPECT_EQ(Word(list[r], 412), 5u);
        EXPECT_EQ(list[r].bytes[453], 1);
        EXPECT_EQ(Word(list[r], 468), 350000u);
        EXPECT_EQ(Word(list[r], 472), 500u);
        // In the first record the old byte 371 is 85 (451 * 7 modulo 256), so a zero here cannot
        // be a plain copy.
        EXPECT_EQ(list[r].bytes[371], 0);  // dropped old bytes leave zeros
    }
}

TEST(CameraPresetFile, DamagedShortAndForeignFilesLeaveTheListAlone) {
    const std::u16string camera = u"ZC620(USB2.0)";
    std::vector<uint8_t> badCrc = PgtBytes(kSigV14, u"ZX900", 128, 1, 520);
    // This file has a foreign model and a bad CRC and must give -6, while the camera's own model
    // with a bad CRC gives -5: the model is compared before the CRC.
    badCrc.back() ^= 1;
    std::vector<uint8_t> ownBadCrc = PgtBytes(kSigV14, camera, 128, 1, 520);
    ownBadCrc.back() ^= 1;
    std::vector<uint8_t> unknown = PgtBytes(kSigV14, camera, 128, 0, 520);
    unknown[3] ^= 0xFF;
    std::vector<uint8_t> oddSize = PgtBytes(kSigV14, camera, 128, 1, 519);
    // A valid file with no records, 148 bytes long. Its cuts to 132 and 100 bytes are both too
    // short for the frame.
    const std::vector<uint8_t> full = PgtBytes(kSigV14, camera, 128, 0, 520);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int result;
    } cases[] = {
        {"short132", std::vector<uint8_t>(full.begin(), full.begin() + 132), -5},
        {"short100", std::vector<uint8_t>(full.begin(), full.begin() + 100), -5},
        {"empty", {}, -5},
        {"signature", unknown, -5},
        {"size", oddSize, -5},
        {"crc", ownBadCrc, -5},
        {"wbmode", PgtBytes(kSigV14, camera + u"@WBRGB", 128, 0, 520), -8},
        {"usb", PgtBytes(kSigV14, u"ZC620(USB3.0)", 128, 0, 520), -7},
        {"usbwb", PgtBytes(kSigV14, u"ZC620@WBRGB", 128, 0, 520), -7},
        {"model-bad-crc", badCrc, -6},
    };
    // Each case starts with one named record, which must survive the failed read. Among tag
    // mismatches USB outranks white balance mode: "usbwb" differs in both and gives -7, and -8
    // appears only when the mode alone differs.
    for (const auto& c : cases) {
        CameraPresetList list(1);
        list[0].SetName(u"kept");
        EXPECT_EQ(ReadCameraPresetFile(Put(std::string(c.name) + ".pgt", c.bytes), Tag(camera), list),
                  c.result)
            << c.name;
        ASSERT_EQ(list.size(), 1u) << c.name;
        EXPECT_EQ(list[0].Name(), u"kept") << c.name;
    }
    CameraPresetList list;
    EXPECT_EQ(ReadCameraPresetFile(TestFile("missing.pgt"), Tag(camera), list), -4);
    // Every cut of a valid file is refused without reading past it.
    const std::vector<uint8_t> two = PgtBytes(kSigV14, camera, 128, 2, 520);
    // The file has 1188 bytes, so the cuts run from 0 to 1184. The cut at 148 is as long as an
    // empty-list file, but its last four bytes are record data, so only the CRC can refuse it.
    for (size_t cut = 0; cut < two.size(); cut += 37) {
        const std::vector<uint8_t> part(two.begin(), two.begin() + cut);
        EXPECT_NE(ReadCameraPresetFile(Put("cut.pgt", part), Tag(camera), list), 0) << cut;
    }
}

TEST(CameraPresetFile, UnwritableTargetIsAnOpenErrorAndNothingIsLeftBehind) {
    const std::string folder = TestFile("blocked");
    // A plain file stands where the folder should be, so opening a path below it fails whatever
    // rights the test runs with.
    std::ofstream(folder) << "a file, not a folder";
    EXPECT_EQ(WriteCameraPresetFile(folder + "/x.pgt", Tag(u"ZC620"), {}), -4);
    EXPECT_FALSE(std::filesystem::exists(folder + "/x.pgt"));
}

TEST(HisPresetFile, EmptyListIsTheSignatureAndAnEmptyArray) {
    const std::string path = TestFile("empty.hpst");
    ASSERT_EQ(WriteHpstFile(path, {}), 0);
    const std::vector<uint8_t> bytes = Bytes(path);
    // 16 signature bytes and the two characters of "[]".
    ASSERT_EQ(bytes.size(), 18u);
    EXPECT_EQ(bytes[0], 0xA5);
    EXPECT_EQ(bytes[15], 0xE5);
    EXPECT_EQ(std::string(bytes.begin() + 16, bytes.end()), "[]");
    HisPresetList list(2);
    EXPECT_EQ(ReadHpstFile(path, list), 0);
    EXPECT_TRUE(list.empty());
}

TEST(HisPresetFile, PresetsRoundTripAndAMissingKeyRejectsTheWholeFile) {
    HisPresetList list(2);
    list[0].name = u"Grün";
    list[0].values[5] = 12000;
    list[1].name = u"B";
    list[1].values[0] = 1;
    const std::string path = TestFile("two.hpst");
    ASSERT_EQ(WriteHpstFile(path, list), 0);
    const std::vector<uint8_t> bytes = Bytes(path);
    const std::string text(bytes.begin() + 16, bytes.end());
    EXPECT_NE(text.find("\"name\": \"Grün\""), std::string::npos);  // UTF-8, not escaped
    // A value that was not set is written as -2147483648 instead of being left out, since the
    // reader needs every key. The search text also fixes the key order and the indentation.
    EXPECT_NE(text.find("\n        \"aexpo\": -2147483648,\n        \"aexpotarget\""), std::string::npos);
    HisPresetList read;
    ASSERT_EQ(ReadHpstFile(path, read), 0);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, u"Grün");
    EXPECT_EQ(read[0].values[5], 12000);
    EXPECT_EQ(read[1].values[0], 1);
    EXPECT_EQ(read[1].values[1], HisPreset::kHisNotRead);

    std::string damaged = std::string(bytes.begin(), bytes.end());
    // The new key has the same length and only the first match changes, so the JSON stays well
    // formed and one preset of two lacks a key.
    damaged.replace(damaged.find("\"wbred\""), 7, "\"wbrex\"");
    std::vector<uint8_t> missing(damaged.begin(), damaged.end());
    EXPECT_EQ(ReadHpstFile(Put("missing-key.hpst", missing), read), -5);
    // The list still holds the two presets of the earlier successful read.
    EXPECT_EQ(read.size(), 2u);
    // The cuts leave nothing, the signature alone, the signature with an opening bracket, half the
    // file, and all but the last byte.
    for (size_t cut : {size_t{0}, size_t{16}, size_t{17}, bytes.size() / 2, bytes.size() - 1}) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
        EXPECT_EQ(ReadHpstFile(Put("cut.hpst", part), read), -5) << cut;
        EXPECT_EQ(read.size(), 2u);
    }
    EXPECT_EQ(ReadHpstFile(TestFile("none.hpst"), read), -4);
}

TEST(HisPresetFile, DeviceNamesBecomeOneFileNameInTheFolder) {
    const struct {
        const char* device;
        const char* file;
    } cases[] = {
        {"a/../../b", "/data/a_.._.._b.hpst"},
        {"Cam.HPST", "/data/Cam.HPST"},
        {"Cam.", "/data/Cam.hpst"},
        {"..", "/data/_..hpst"},
        {"x:y*z", "/data/x_y_z.hpst"},
        {"", "/data/_.hpst"},
    };
    // Separators and other special characters become underscores, so the name cannot leave the
    // folder. An existing extension is kept whatever its case, one trailing dot merges with the
    // added extension, and ".." and the empty name get a leading underscore.
    for (const auto& c : cases)
        EXPECT_EQ(HpstPathForDevice("/data", c.device), c.file) << c.device;
}
