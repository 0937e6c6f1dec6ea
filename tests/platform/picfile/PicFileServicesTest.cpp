// PicFileServicesTest.cpp - tests of extensions, save support, safe replacement and grey conversion.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <array>
#include <fstream>

#include "TestImages.h"
#include "platform/picfile/PicFile.h"

namespace {

using ProbeRecord = std::array<uint8_t, picrec::kSize>;

TEST(PicFileFormats, ExtensionsMapToFormatsWithoutRegardToCase) {
    EXPECT_EQ(PicFile_GetExtFmt("/a/b.JPG"), kPicFmtJpeg);
    EXPECT_EQ(PicFile_GetExtFmt("x.tiff"), kPicFmtTiff);
    EXPECT_EQ(PicFile_GetExtFmt("/a.png/noext"), 0);
    EXPECT_EQ(PicFile_GetExtFmt("x.fits"), 0);
    int jpegEntries = 0;
    for (const PicFileExt* e = PicFile_ExtFmt(); e->ext; ++e)
        jpegEntries += e->formatId == kPicFmtJpeg;
    EXPECT_GE(jpegEntries, 2);
    ASSERT_NE(PicFile_GetFmtInfo(kPicFmtJpeg), nullptr);
    EXPECT_TRUE(PicFile_GetFmtInfo(kPicFmtJpeg)->flags & kPicFlagLayers);
    EXPECT_FALSE(PicFile_GetFmtInfo(kPicFmtPng)->flags & kPicFlagLayers);
    EXPECT_EQ(PicFile_GetFmtInfo(0), nullptr);
    EXPECT_EQ(PicFile_GetFmtInfo(19), nullptr);
    EXPECT_EQ(iopt_get_default(kPicFmtJpeg).Value(), 90);
}

TEST(PicFileFormats, CanSaveFollowsWhatEachFormatHolds) {
    DibBuffer deep = MakePatternDib(4, 4, 48);
    DibBuffer raw = MakePatternDib(4, 4, 8, MakeFourCC("GRBG"));
    DibBuffer rgb = MakePatternDib(4, 4, 24);
    ProbeRecord probe{};
    auto can = [&](const DibBuffer& img, int fmt) {
        picrec::Set<int32_t>(probe.data(), picrec::kFormatId, fmt);
        return PicFile_CanSave(img.get(), probe.data()) != 0;
    };
    EXPECT_TRUE(can(deep, kPicFmtTiff));
    EXPECT_TRUE(can(deep, kPicFmtPng));
    EXPECT_FALSE(can(deep, kPicFmtJpeg));
    EXPECT_FALSE(can(deep, kPicFmtBmp));
    EXPECT_TRUE(can(raw, kPicFmtDng));
    EXPECT_FALSE(can(raw, kPicFmtTiff));
    EXPECT_FALSE(can(rgb, kPicFmtDng));
    EXPECT_TRUE(can(rgb, kPicFmtJpeg));
}

TEST(PicFileSave, FailedSaveKeepsTheExistingFileAndLeavesNoTemporary) {
    TempFolder folder;
    std::string path = folder.File("keep.jpg");
    std::ofstream(path) << "old contents";
    DibBuffer deep = MakePatternDib(4, 4, 48);
    ProbeRecord rec{};
    picrec::Set<int32_t>(rec.data(), picrec::kFormatId, kPicFmtJpeg);
    EXPECT_EQ(PicFile_Save(path, deep.get(), rec.data()), 0);
    EXPECT_FALSE(picrec::GetMessage(rec.data()).empty());
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "old contents");
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(PicFileSave, ReplacingAFileKeepsItsPermissions) {
    TempFolder folder;
    std::string path = folder.File("mode.png");
    std::ofstream(path) << "x";
    ::chmod(path.c_str(), 0640);
    DibBuffer image = MakePatternDib(4, 4, 8);
    ProbeRecord rec{};
    ASSERT_EQ(PicFile_Save(path, image.get(), rec.data()), 1);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(PicFileGrey, ColourImageOfGreyPixelsConvertsToRawGreyLayout) {
    DibBuffer rgb = AllocateDib(3, 2, 24);
    uint8_t* p = DibPixels(rgb.get());
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 3; ++x)
            std::memset(p + row * 12 + 3 * x, 10 * row + x, 3);
    EXPECT_EQ(picfile_checkgreyscale(rgb.get()), 1);
    DibBuffer grey(picfile_convertgreyscale(rgb.get(), 0));
    ASSERT_TRUE(grey);
    EXPECT_EQ(DibHeader(grey.get())->biCompression, MakeFourCC("YYYY"));
    EXPECT_EQ(DibBlockSize(*DibHeader(grey.get())), 40u + 6u);
    EXPECT_EQ(DibPixels(grey.get())[4], 11);
    p[1] = 99;
    EXPECT_EQ(picfile_checkgreyscale(rgb.get()), 0);
}

}  // namespace
