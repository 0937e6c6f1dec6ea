// Capture metadata of a grabbed frame: only what the user's metadata list enables is looked up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "capture/CaptureMetadataFill.h"
#include "files/MetadataList.h"

namespace {

// Fills metadata records from a list of items, a camera source and optional frame data, then
// checks which fields were written. Each list starts with its items off and the tests enable
// single keys, so a filled field can be traced to the key that asked for it. The source's
// callbacks answer exposure, gain and chrome queries, so an empty exposure or gain means that the
// item was off, not that the camera had no answer. The last test covers the conversion of a
// power-of-two exposure to a fraction by itself.
MetadataList MetadataWithAllOff(bool astronomy) {
    MetadataList list;
    list.InitDefaults(astronomy);
    for (MetadataItem& item : list.Items())
        item.enabled = false;
    return list;
}

// Items without a key are skipped before strcmp sees them. A key the list lacks changes nothing
// and reports nothing, and a second call for the same key replaces its value, with an empty one by
// default.
void EnableMetadataItem(MetadataList& list, const char* key, const char* value = "") {
    for (MetadataItem& item : list.Items())
        if (item.key && std::strcmp(item.key, key) == 0) {
            item.enabled = true;
            item.value = value;
        }
}

// A network camera that answers everything: exposure 20 ms, gain 300, monochrome.
CaptureMetadataSource AnsweringNetworkCamera(bool astronomy) {
    CaptureMetadataSource source;
    source.astronomy = astronomy;
    source.kind = 2;
    source.netModel = "SimNet";
    source.netSerial = "NET-0001";
    // Parameter 1 is the exposure in microseconds and 2 the gain; other parameters get 0 and
    // report failure.
    source.netPara = [](uint32_t para, int32_t* value) {
        *value = para == 1 ? 20000 : para == 2 ? 300 : 0;
        return para == 1 || para == 2;
    };
    source.netChrome = [](int32_t* mono) {
        *mono = 1;
        return true;
    };
    return source;
}

TEST(CaptureMetadataFill, WithEveryItemOffOnlyTimeSequenceAndMonoAreFilled) {
    for (bool astronomy : {false, true}) {
        const MetadataList list = MetadataWithAllOff(astronomy);
        CaptureFrameInfo info;
        // The frame offers its own exposure and gain, and the network camera offers others, yet
        // neither may appear while the items are off.
        info.flags =
            CaptureFrameInfo::kTimeAndSequence | CaptureFrameInfo::kExposure | CaptureFrameInfo::kGain;
        info.sequence = 41;
        info.timestamp = 123456789;
        info.exposure = 5000;
        info.gain = 200;
        CaptureMetadata filled;
        FillCaptureMetadata(list, AnsweringNetworkCamera(astronomy), &filled, &info, false);
        CaptureMetadata expected;
        expected.frameTimeStamp = 123456789;
        expected.sequenceNumber = 41;
        expected.mono = 1;
        // Comparing all bytes also catches a field that was filled although no check names it.
        EXPECT_EQ(std::memcmp(&filled, &expected, sizeof filled), 0) << astronomy;
    }
}

TEST(CaptureMetadataFill, EnabledItemsOfANetworkCameraAndTheAstronomyFields) {
    MetadataList list = MetadataWithAllOff(true);
    for (const char* key : {"model", "sn", "exptime", "gain", "object", "imagetype", "datetimeorg"})
        EnableMetadataItem(list, key);
    EnableMetadataItem(list, "observer", "Night shift");
    CaptureMetadataSource source = AnsweringNetworkCamera(true);
    source.imageType = "Light";
    CaptureMetadata m;
    // There is no frame information here, so exposure and gain have to come from the network
    // callbacks.
    FillCaptureMetadata(list, source, &m, nullptr, false);
    EXPECT_STREQ(m.model, "SimNet");
    EXPECT_STREQ(m.serialNumber, "NET-0001");
    EXPECT_EQ(m.exposureNumerator, 20000u);
    // 20000 / 1000000 of a second is the camera's 20 ms.
    EXPECT_EQ(m.exposureDenominator, 1000000u);
    EXPECT_EQ(m.gain, 300u);
    // No target chosen: "NA".
    EXPECT_STREQ(m.fitsText1, "NA");
    EXPECT_STREQ(m.fitsText2, "Light");
    EXPECT_STREQ(m.descriptions[1], "Night shift");
    // The clock varies, so only the length is checked: 14 digits and 5 separators for a date and
    // time to the second.
    EXPECT_EQ(std::strlen(m.dateTimeOriginal), 19u);
    EXPECT_EQ(m.dateTimeDigitised[0], '\0');

    // In microscope mode the astronomy fields stay empty although enabled.
    MetadataList microscope = MetadataWithAllOff(false);
    for (const char* key : {"object", "imagetype"})
        EnableMetadataItem(microscope, key);
    CaptureMetadata plain;
    source.astronomy = false;
    // With a target and an image type both present, only the microscope mode can explain the empty
    // fields.
    source.currentTarget = "M42";
    FillCaptureMetadata(microscope, source, &plain, nullptr, false);
    EXPECT_EQ(plain.fitsText1[0], '\0');
    EXPECT_EQ(plain.fitsText2[0], '\0');
}

TEST(CaptureMetadataFill, CoordinatesAreKeptOnlyWhenTheyParse) {
    MetadataList list = MetadataWithAllOff(true);
    EnableMetadataItem(list, "latitude", "north of here");
    EnableMetadataItem(list, "longitude", "12.5E");
    CaptureMetadata m;
    FillCaptureMetadata(list, AnsweringNetworkCamera(true), &m, nullptr, false);
    EXPECT_EQ(m.latitude, 0);
    // Coordinates are stored in millionths of a degree, so 12.5E becomes 12500000; south is
    // negative, as 48.25S shows below.
    EXPECT_EQ(m.longitude, 12500000);
    EnableMetadataItem(list, "latitude", "48.25S");
    FillCaptureMetadata(list, AnsweringNetworkCamera(true), &m, nullptr, false);
    EXPECT_EQ(m.latitude, -48250000);
    // Past the pole or the date line: not stored.
    EnableMetadataItem(list, "latitude", "3000");
    EnableMetadataItem(list, "longitude", "-2500");
    // A fresh record is used because m still holds the coordinates stored above.
    CaptureMetadata far;
    FillCaptureMetadata(list, AnsweringNetworkCamera(true), &far, nullptr, false);
    EXPECT_EQ(far.latitude, 0);
    EXPECT_EQ(far.longitude, 0);
}

TEST(CaptureMetadataFill, EngineExposureIsAPowerOfTwoOfSeconds) {
    const struct {
        // The exponent is in the denominator when negative and in the numerator when positive: -5
        // gives 1/32 s, 3 gives 8/1 s, and 0 gives 1/1.
        int32_t log2;
        uint32_t numerator, denominator;
    } cases[] = {{-5, 1, 32}, {0, 1, 1}, {3, 8, 1}};
    for (const auto& c : cases) {
        uint32_t n = 0, d = 0;
        LogTwoExposureFraction(c.log2, &n, &d);
        EXPECT_EQ(n, c.numerator) << c.log2;
        EXPECT_EQ(d, c.denominator) << c.log2;
    }
}

}  // namespace
