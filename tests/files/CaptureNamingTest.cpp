// CaptureNamingTest.cpp - tests of time and counter names, numbered paths, extensions and calibration.
#include <gtest/gtest.h>

#include <regex>

#include "FileTestSupport.h"
#include "files/CaptureNaming.h"
#include "platform/picfile/PicFile.h"

namespace {

// Only the folder and the capture extension are set here; the rest keeps its defaults, so each
// test states just the fields it is about.
NamingSettings Settings(const std::string& folder) {
    NamingSettings s;
    s.folder = folder;
    s.extensions.capture = "tif";
    return s;
}

TEST(CaptureNamingTest, TimeStylesPadEveryField) {
    // The fields after the year are single digits and differ from one another, so a lost leading
    // zero or two swapped fields change the text. The 6 milliseconds become three digits, 006.
    LocalTime t{2000, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(FormatTimeFileName(0, &t), "000102030405");
    EXPECT_EQ(FormatTimeFileName(1, &t), "20000102030405");
    EXPECT_EQ(FormatTimeFileName(2, &t), "00-01-02-03-04-05");
    EXPECT_EQ(FormatTimeFileName(3, &t), "2000-01-02-03-04-05");
    EXPECT_EQ(FormatTimeFileName(4, &t), "20000102030405006");
    EXPECT_EQ(FormatTimeFileName(5, &t), "2000-01-02-03-04-05-006");
    // 9 is no style of its own: it gives the same text as style 5, the long form with
    // milliseconds.
    EXPECT_EQ(FormatTimeFileName(9, &t), "2000-01-02-03-04-05-006");
}

TEST(CaptureNamingTest, NumberedNamesGoBeforeTheExtension) {
    // The dot in the folder name is the trap. In "/a.b/name" the last dot of the path belongs to
    // the folder, so a plain search for it would give "/a(3).b/name".
    EXPECT_EQ(MakeNumberedFileName("/a.b/name.tif", 3), "/a.b/name(3).tif");
    EXPECT_EQ(MakeNumberedFileName("/a.b/name", 3), "/a.b/name(3)");
}

TEST(CaptureNamingTest, CounterStyleUsesTheNextCounterValue) {
    ScratchFolder folder;
    NamingSettings s = Settings(folder.Path());
    s.nameStyle = 6;
    // The counter is shared by the whole process, so the test sets it instead of relying on its
    // start value. It is raised before use: 41 becomes 42, and the name is padded to 0042.
    NamingCounter() = 41;
    ImageFileInfo info;
    EXPECT_EQ(MakeCaptureFilePath(s, {}, &info), folder.File("0042.tif"));
    EXPECT_EQ(NamingCounter().load(), 42u);
    EXPECT_EQ(info.FormatId(), kPicFmtTiff);
    EXPECT_EQ(info.Options().Value(), iopt_get_default(kPicFmtTiff).Value());
    CaptureNameRequest given;
    // A counter in the request is used as it stands, 7 giving 0007, and the shared counter stays
    // at 42.
    given.counter = 7;
    EXPECT_EQ(MakeCaptureFilePath(s, given, nullptr), folder.File("0007.tif"));
    EXPECT_EQ(NamingCounter().load(), 42u);
}

TEST(CaptureNamingTest, ExistingFilesGetNumberedNames) {
    ScratchFolder folder;
    NamingSettings s = Settings(folder.Path());
    CaptureNameRequest r;
    r.fixedName = "x";
    // The name only has to be taken, so one byte that is no TIFF picture is enough.
    WriteBytes(folder.File("x.tif"), {1});
    EXPECT_EQ(MakeCaptureFilePath(s, r, nullptr), folder.File("x(1).tif"));
    WriteBytes(folder.File("x(1).tif"), {1});
    EXPECT_EQ(MakeCaptureFilePath(s, r, nullptr), folder.File("x(2).tif"));
}

TEST(CaptureNamingTest, LockedNamesContinueWithoutProbingTheBaseAgain) {
    ScratchFolder folder;
    NamingSettings s = Settings(folder.Path());
    CaptureNameRequest r;
    r.fixedName = "y";
    r.locked = true;
    EXPECT_EQ(MakeCaptureFilePath(s, r, nullptr), folder.File("y.tif"));
    // Nothing was written between the two calls, so the 1 comes from what the first call
    // remembered and not from the disk.
    EXPECT_EQ(MakeCaptureFilePath(s, r, nullptr), folder.File("y(1).tif"));
    // The remembered number is still checked against the disk: 2 would be next, but y(2).tif
    // exists, so the name gets 3.
    WriteBytes(folder.File("y(2).tif"), {1});
    EXPECT_EQ(MakeCaptureFilePath(s, r, nullptr), folder.File("y(3).tif"));
}

TEST(CaptureNamingTest, PrefixStyleExtensionAndDeepImages) {
    ScratchFolder folder;
    NamingSettings s = Settings(folder.Path());
    s.prefix = "S";
    s.nameStyle = 1;
    s.extensions.capture = "png";
    std::string path = MakeCaptureFilePath(s, {}, nullptr);
    // Style 1 is a four-digit year and five two-digit fields, 14 digits in all. The time is the
    // current one, so only its shape can be checked.
    EXPECT_TRUE(std::regex_match(path, std::regex(folder.Path() + "/S[0-9]{14}\\.png"))) << path;

    s.extensions.capture = "jpg";
    s.nameStyle = 3;
    CaptureNameRequest deep;
    // A deep image turns the configured jpg into tif.
    deep.deep = true;
    EXPECT_EQ(LowerExtension(MakeCaptureFilePath(s, deep, nullptr)), "tif");

    CaptureNameRequest raw;
    raw.useRawExt = true;
    ImageFileInfo info;
    // With useRawExt the raw extension replaces the capture extension, still jpg here, and the
    // file info gets the raw format id.
    s.rawExt = "raw";
    EXPECT_EQ(LowerExtension(MakeCaptureFilePath(s, raw, &info)), "raw");
    EXPECT_EQ(info.FormatId(), ImageFileInfo::kFormatRaw);
}

TEST(CaptureNamingTest, LayersSteerTheExtensionAndDateFoldersAreMade) {
    ScratchFolder folder;
    NamingSettings s = Settings(folder.Path());
    s.extensions.capture = "png";  // PNG carries no layers here
    s.extensions.rememberedSave = "tif";
    CaptureNameRequest r;
    r.fixedName = "m";
    // A layer size above zero makes png give way to jpg, although the remembered extension is tif.
    // A bmp is kept while allowBmp is set.
    r.layerSize = 100;
    EXPECT_EQ(MakeCaptureFilePath(s, r, nullptr), folder.File("m.jpg"));
    s.extensions.capture = "bmp";
    s.allowBmp = true;
    EXPECT_EQ(MakeCaptureFilePath(s, r, nullptr), folder.File("m.bmp"));
    s.allowBmp = false;
    ResetBmpExtension(s);
    EXPECT_EQ(s.extensions.capture, "tif");

    s.dateSubfolder = 2;
    std::string dated = MakeCaptureFilePath(s, r, nullptr);
    EXPECT_TRUE(std::regex_match(dated, std::regex(folder.Path() + "/[0-9]{4}/[0-9]{2}/[0-9]{2}/m\\.tif")))
        << dated;
    // The call makes the year, month and day folders itself, so the caller can write to the path
    // at once.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(dated).parent_path()));
}

TEST(CaptureNamingTest, CalibrationComesFromTheNosepieceOrTheMagnificationRow) {
    CalibrationSources src;
    EXPECT_EQ(GetCurrentCalibration(src, {0, 0}), 0);
    src.magnificationRow = 3;
    src.magnificationName = "10x";
    src.magnificationResolution = 2000;
    EXPECT_EQ(GetCurrentCalibration(src, {0, 0}), 2000);
    // A pair of zeros leaves the row's 2000 as it is; 4000 and 2000 scale it to 2000 * 2000 / 4000
    // = 1000.
    EXPECT_EQ(GetCurrentCalibration(src, {4000, 2000}), 1000);
    src.noseConfigured = true;
    // Once the nosepiece is configured it decides alone. Position 1 holds 0, and the result is 0
    // and not the row's 2000.
    src.nosePosition = 1;
    src.nosePositionResolutions = {5, 0};
    EXPECT_EQ(GetCurrentCalibration(src, {0, 0}), 0);
    src.nosePosition = 0;
    EXPECT_EQ(GetCurrentCalibration(src, {0, 0}), 5);
}

}  // namespace
