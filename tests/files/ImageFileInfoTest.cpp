// ImageFileInfoTest.cpp - tests of the record's field offsets and its copies to and from capture values.
#include <gtest/gtest.h>

#include <cstring>

#include "files/ImageFileInfo.h"

namespace {

// A capture record in which most fields hold a value of their own is copied into the byte record
// that files are saved with, then checked there. The checks read raw offsets, named fields and the
// values copied back. SampleMetadata supplies the input, so a field that lands in another's place
// shows up as a wrong number or text. The copies work in pairs: what the save direction writes,
// the load direction must find again.
CaptureMetadata SampleMetadata() {
    CaptureMetadata m;
    m.exposureNumerator = 1, m.exposureDenominator = 250, m.gain = 300, m.binning = 2;
    m.pixelWidth = 24, m.pixelHeight = 25, m.latitude = -33865143, m.longitude = 151209900;
    m.frameTimeStamp = 0x1122334455667788ull, m.sequenceNumber = 42, m.imageId = 1, m.mono = 1;
    std::strcpy(m.dateTimeOriginal, "2026-01-02T03:04:05");
    std::strcpy(m.dateTimeDigitised, "2026-01-02T03:04:06");
    std::strcpy(m.model, "M1");
    std::strcpy(m.serialNumber, "SN-7");
    std::strcpy(m.descriptions[3], "fourth");
    std::strcpy(m.ccdTemperature, "-10.5");
    std::strcpy(m.fitsText1, "object");
    std::strcpy(m.fitsText2, "observer");
    return m;
}

TEST(ImageFileInfoTest, FieldsLieAtTheirRecordOffsets) {
    ImageFileInfo info;
    CaptureMetadata m = SampleMetadata();
    CopyMetadataToSaveInfoFull(info, &m);
    // The offsets below are spelled out as numbers on purpose. A field moved in the record would
    // still survive a copy there and back, and only these fixed positions would reveal it.
    EXPECT_EQ(info.Get<uint32_t>(36), 250u);
    EXPECT_EQ(info.Get<int32_t>(40), -33865143);
    EXPECT_EQ(info.Get<uint64_t>(60), 0x1122334455667788ull);
    EXPECT_EQ(info.Get<uint32_t>(68), 42u);
    EXPECT_EQ(info.Text(73, 24), "2026-01-02T03:04:05");
    EXPECT_EQ(info.Text(153, 32), "SN-7");
    EXPECT_EQ(info.Text(185 + 3 * 256, 256), "fourth");
    EXPECT_EQ(info.data()[1722], 1);
    EXPECT_EQ(info.Get<uint32_t>(1784), 300u);
    EXPECT_EQ(info.Get<uint32_t>(1768), 25u);
    EXPECT_EQ(info.Text(1792, 32), "-10.5");
    EXPECT_EQ(info.Text(2080, 128), "observer");
}

TEST(ImageFileInfoTest, ShortCopyLeavesTheProgramPartAlone) {
    ImageFileInfo info;
    CaptureMetadata m = SampleMetadata();
    CopyMetadataToSaveInfo(info, &m);
    EXPECT_EQ(info.Get<uint32_t>(ImageFileInfo::kGain), 0u);
    EXPECT_EQ(info.Text(ImageFileInfo::kFitsText1, 256), "");
    // A null source is allowed and changes nothing: the 42 stored by the short copy is still there
    // when the record is read back.
    CopyMetadataToSaveInfoFull(info, nullptr);
    CaptureMetadata back;
    CopySaveInfoToMetadataFull(back, &info);
    EXPECT_EQ(back.sequenceNumber, 42u);
    EXPECT_EQ(back.gain, 0u);
    EXPECT_STREQ(back.model, "M1");
}

TEST(ImageFileInfoTest, FullCopiesRoundTripAndOverlongTextsStayTerminated) {
    ImageFileInfo info;
    CaptureMetadata m = SampleMetadata();
    std::memset(m.model, 'x', sizeof m.model);  // no terminator inside the field
    CopyMetadataToSaveInfoFull(info, &m);
    // The slot is 32 bytes at 121, so 31 characters fit and byte 121 + 31 = 152 must be the
    // terminator.
    EXPECT_EQ(info.Text(121, 32), std::string(31, 'x'));
    EXPECT_EQ(info.data()[152], 0);
    CaptureMetadata back;
    CopySaveInfoToMetadataFull(back, &info);
    EXPECT_EQ(back.exposureDenominator, 250u);
    EXPECT_EQ(back.longitude, 151209900);
    EXPECT_EQ(back.pixelWidth, 24u);
    EXPECT_STREQ(back.fitsText1, "object");
    EXPECT_STREQ(back.descriptions[3], "fourth");
    EXPECT_EQ(back.mono, 1);
}

TEST(ImageFileInfoTest, OptionBlockSkipsThePreviewByte) {
    ImageFileInfo info;
    picrec::OptionBlock block;
    for (int i = 0; i < 10; ++i)
        block.bytes[i] = uint8_t(i + 1);
    info.data()[10] = 0xEE;
    info.SetOptions(block);
    // Option bytes 5 to 10 take record bytes 8 to 14, six values over seven places, because byte
    // 10 is stepped over.
    EXPECT_EQ(info.data()[8], 5);
    EXPECT_EQ(info.data()[10], 0xEE);
    EXPECT_EQ(info.data()[14], 10);
    EXPECT_EQ(info.Options().Value(), 0x04030201);
}

}  // namespace
