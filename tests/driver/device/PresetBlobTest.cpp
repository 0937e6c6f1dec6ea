// PresetBlobTest.cpp - tests of the preset blob: round trip, every stored version, name checks, damage.
#include "driver/device/PresetBlob.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>

namespace {

struct Layout {
    int version;
    uint64_t sig0, sig1;
    size_t nameBytes, recordSize;
};

// Written out independently of the reader so that a slip in either shows.
const Layout kLayouts[] = {
    {1, 0x496D5A1046DF005E, 0x2D7400DC6E3DDBA8, 64, 376},
    {2, 0x45E2D235B510FC6A, 0x157F39EBE5E5E485, 64, 384},
    {3, 0x41002CA5F3EA2626, 0x577DCA9A3305B488, 64, 392},
    {4, 0x4BD8F63FDAA4FF31, 0x161409B3DD0A3F80, 64, 400},
    {5, 0x47534F0133A78603, 0xAFB193B78279FF8C, 64, 400},
    {6, 0x4E55D0F37B7DF5C5, 0x88B2EE97ADB874BB, 64, 416},
    {7, 0x4012517AAE84A8CD, 0x2532A4CAE7801285, 64, 432},
    {8, 0x4D852D7C958DEC2A, 0x5D45C1CB01B7B5B4, 64, 440},
    {9, 0x4D3863A4FFADEB38, 0xCB329D46BD1D1489, 64, 456},
    {10, 0x4BF4DB59E921124D, 0x5601AF45833B7380, 64, 464},
    {11, 0x451C291B475E4FBF, 0xA8AFAD264FBCF38A, 64, 464},
    {12, 0x4B4E1DE1C64206B8, 0x4BC035F7D528249A, 64, 472},
    {13, 0x4A6F504CE62EB917, 0x5806CD6C22C123B9, 64, 472},
    {14, 0x4E150D57261CEAF3, 0xD19C71138B83A1AB, 128, 488},
    {15, 0x43074C7B9288A062, 0x8CEA8A485650C1AE, 128, 520},
};

const std::u16string kCamera = u"ZC620";

void Put64(std::vector<uint8_t>& blob, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        blob.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t Crc(const uint8_t* data, size_t size) {
    return static_cast<uint32_t>(crc32(0, data, size));
}

// Old record i holds byte (i * 7 + offset) & 0xFF at each offset, so every copy can be traced.
std::vector<uint8_t> MakeBlob(const Layout& layout, std::u16string_view name, size_t count) {
    std::vector<uint8_t> blob;
    Put64(blob, layout.sig0);
    Put64(blob, layout.sig1);
    for (size_t i = 0; i < layout.nameBytes / 2; ++i) {
        const char16_t c = i < name.size() ? name[i] : 0;
        blob.push_back(static_cast<uint8_t>(c));
        blob.push_back(static_cast<uint8_t>(c >> 8));
    }
    for (size_t r = 0; r < count; ++r)
        for (size_t b = 0; b < layout.recordSize; ++b)
            blob.push_back(static_cast<uint8_t>(r * 7 + b));
    const uint32_t crc = Crc(blob.data(), blob.size());
    for (int i = 0; i < 4; ++i)
        blob.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    return blob;
}

const uint8_t* Bytes(const PresetRecord& record) {
    return reinterpret_cast<const uint8_t*>(&record);
}

int32_t I32At(const PresetRecord& record, size_t offset) {
    int32_t v;
    std::memcpy(&v, Bytes(record) + offset, 4);
    return v;
}

uint8_t Old(size_t record, size_t offset) {
    return static_cast<uint8_t>(record * 7 + offset);
}

PresetRecord SampleRecord(uint8_t seed) {
    PresetRecord record{};
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&record);
    for (size_t i = 0; i < sizeof record; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 13);
    record.settings.expoTimeDamp = 500;
    record.settings.expoGainDamp = 700;
    return record;
}

TEST(PresetBlob, ChecksumIsTheCommonCrc32) {
    const char* text = "123456789";
    EXPECT_EQ(Crc(reinterpret_cast<const uint8_t*>(text), 9), 0xCBF43926u);

    const std::vector<uint8_t> blob = PresetFile::Write({SampleRecord(1)}, kCamera);
    ASSERT_EQ(blob.size(), 148u + 520);
    uint32_t stored;
    std::memcpy(&stored, blob.data() + blob.size() - 4, 4);
    EXPECT_EQ(stored, Crc(blob.data(), blob.size() - 4));
    EXPECT_EQ(PresetBlobVersion(blob.data(), blob.size()), 15);
}

TEST(PresetBlob, WrittenBlobReadsBackByteForByte) {
    const PresetList records = {SampleRecord(1), SampleRecord(2), SampleRecord(3)};
    const std::vector<uint8_t> blob = PresetFile::Write(records, kCamera);
    PresetList read;
    ASSERT_EQ(ReadPresetBlob(blob.data(), blob.size(), kCamera, read), 0);
    ASSERT_EQ(read.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(&read[i], &records[i], sizeof(PresetRecord)), 0);
}

TEST(PresetBlob, EmptyCurrentBlobReadsAsEmptyList) {
    const std::vector<uint8_t> blob = PresetFile::Write({}, kCamera);
    ASSERT_EQ(blob.size(), 148u);
    PresetList read = {SampleRecord(9)};
    EXPECT_EQ(ReadPresetBlob(blob.data(), blob.size(), kCamera, read), 0);
    EXPECT_TRUE(read.empty());
}

TEST(PresetBlob, CurrentVersionDropsDampsAbove1000) {
    PresetRecord record = SampleRecord(4);
    record.settings.expoTimeDamp = 1001;
    record.settings.expoGainDamp = 1000;
    const std::vector<uint8_t> blob = PresetFile::Write({record}, kCamera);
    PresetList read;
    ASSERT_EQ(ReadPresetBlob(blob.data(), blob.size(), kCamera, read), 0);
    EXPECT_EQ(read[0].settings.expoTimeDamp, 0);
    EXPECT_EQ(read[0].settings.expoGainDamp, 1000);
}

TEST(PresetBlob, ReadsEveryStoredVersion) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.version);
        const std::vector<uint8_t> blob = MakeBlob(layout, kCamera, 2);
        EXPECT_EQ(PresetBlobVersion(blob.data(), blob.size()), layout.version);
        PresetList read;
        ASSERT_EQ(ReadPresetBlob(blob.data(), blob.size(), kCamera, read), 0);
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(Bytes(read[1])[0], Old(1, 0));
        EXPECT_EQ(Bytes(read[1])[300], Old(1, 300));
    }
}

TEST(PresetBlob, VersionOneRecordGetsCopiesAndBothConstantSets) {
    const std::vector<uint8_t> blob = MakeBlob(kLayouts[0], kCamera, 1);
    PresetList read;
    ASSERT_EQ(ReadPresetBlobVersion(1, blob.data(), blob.size(), kCamera, read), 0);
    const PresetRecord& r = read.at(0);
    EXPECT_EQ(Bytes(r)[367], Old(0, 367));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Bytes(r)[448 + i], Old(0, 368 + i));
    EXPECT_EQ(Bytes(r)[368], 0);  // no copy names it
    EXPECT_EQ(Bytes(r)[400], 1);
    EXPECT_EQ(I32At(r, 408), 5);
    EXPECT_EQ(I32At(r, 412), 5);
    EXPECT_EQ(Bytes(r)[453], 1);
    EXPECT_EQ(I32At(r, 468), 350000);
    EXPECT_EQ(I32At(r, 472), 500);
    EXPECT_EQ(Bytes(r)[519], 0);
}

TEST(PresetBlob, LaterOldVersionsMapTheirTails) {
    PresetList read;
    std::vector<uint8_t> blob = MakeBlob(kLayouts[9], kCamera, 57);  // version 10
    ASSERT_EQ(blob.size(), 84u + 57 * 464);
    ASSERT_EQ(ReadPresetBlob(blob.data(), blob.size(), kCamera, read), 0);
    ASSERT_EQ(read.size(), 57u);
    EXPECT_EQ(Bytes(read[56])[475], Old(56, 451));
    EXPECT_EQ(Bytes(read[56])[481], Old(56, 457));
    EXPECT_EQ(Bytes(read[56])[400], 1);             // constants A only
    EXPECT_EQ(Bytes(read[56])[453], Old(56, 429));  // no constants B over the copy

    blob = MakeBlob(kLayouts[13], kCamera, 1);  // version 14
    ASSERT_EQ(ReadPresetBlob(blob.data(), blob.size(), kCamera, read), 0);
    EXPECT_EQ(Bytes(read[0])[423], Old(0, 423));
    EXPECT_EQ(Bytes(read[0])[424], 0);
    EXPECT_EQ(Bytes(read[0])[448], Old(0, 424));
    EXPECT_EQ(Bytes(read[0])[490], Old(0, 466));
    EXPECT_EQ(Bytes(read[0])[491], 0);  // old byte 467 is dropped
    EXPECT_EQ(Bytes(read[0])[492], Old(0, 468));
    EXPECT_EQ(Bytes(read[0])[498], Old(0, 474));
    EXPECT_EQ(Bytes(read[0])[499], 0);

    blob = MakeBlob(kLayouts[4], kCamera, 1);  // version 5 skips old bytes 381
    ASSERT_EQ(ReadPresetBlob(blob.data(), blob.size(), kCamera, read), 0);
    EXPECT_EQ(Bytes(read[0])[452], Old(0, 380));
    EXPECT_EQ(Bytes(read[0])[453], 1);  // constant B overwrites the bin code
    EXPECT_EQ(Bytes(read[0])[454], Old(0, 382));
    EXPECT_EQ(Bytes(read[0])[467], Old(0, 395));
}

TEST(PresetBlob, NameCheckTellsModelUsbVariantAndWhiteBalanceMode) {
    struct Case {
        const char16_t* blob;
        const char16_t* camera;
        int result;
    } cases[] = {
        {u"M", u"M", 0},
        {u"M(USB2.0)", u"M(USB3.0)", -7},
        {u"Zenvoy_ZC410(USB2.0)", u"Zenvoy_ZC410", -7},
        {u"M@WBRGB", u"M", -8},
        {u"ZC620", u"ZC620@WBRGB", -8},
        {u"N", u"M", -6},
        {u"(USB2.0)", u"(USB3.0)", -6},  // suffixes alone are not removed
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPresetName(c.blob, c.camera), c.result) << std::u16string(c.blob).size();
}

TEST(PresetBlob, NameIsCheckedBeforeSizeAndChecksum) {
    std::vector<uint8_t> blob = PresetFile::Write({SampleRecord(1)}, u"ZC620@WBRGB");
    blob.back() ^= 0xFF;
    blob.push_back(0);
    PresetList read;
    EXPECT_EQ(ReadPresetBlob(blob.data(), blob.size(), kCamera, read), -8);
}

TEST(PresetBlob, NameFillingItsFieldIsCutThere) {
    const std::u16string longName(70, u'x');
    const std::vector<uint8_t> blob = PresetFile::Write({}, longName);
    PresetList read;
    EXPECT_EQ(ReadPresetBlob(blob.data(), blob.size(), std::u16string(64, u'x'), read), 0);
}

void ExpectRefusedAndUntouched(const uint8_t* data, size_t size, const PresetList& before) {
    PresetList list = before;
    const int result = ReadPresetBlob(data, size, kCamera, list);
    EXPECT_TRUE(result == -5 || result == -6 || result == -7 || result == -8)
        << "size " << size << " gave " << result;
    ASSERT_EQ(list.size(), before.size());
    EXPECT_EQ(std::memcmp(list.data(), before.data(), before.size() * sizeof(PresetRecord)), 0);
}

TEST(PresetBlob, TruncatedOrCorruptedBlobsAreRefusedAndChangeNothing) {
    const PresetList before = {SampleRecord(7)};
    for (const Layout& layout : {kLayouts[0], kLayouts[14]}) {
        const std::vector<uint8_t> blob = MakeBlob(layout, kCamera, 2);
        const std::vector<uint8_t> copy = blob;
        for (size_t size = 0; size < blob.size(); ++size) {
            ExpectRefusedAndUntouched(blob.data(), size, before);
            if (HasFailure()) return;
        }
        std::mt19937 rng(1234);
        for (int round = 0; round < 2000; ++round) {
            std::vector<uint8_t> bad = blob;
            const size_t at = rng() % bad.size();
            bad[at] ^= static_cast<uint8_t>(1 + rng() % 255);
            ExpectRefusedAndUntouched(bad.data(), bad.size(), before);
            if (HasFailure()) return;
        }
        EXPECT_EQ(blob, copy);
    }
    ExpectRefusedAndUntouched(nullptr, 0, before);
}

}  // namespace
