// Opening and saving the program's own formats through an image document: the container with
// its layers, SER sequences frame by frame, FITS and RAW saves.
#include <gtest/gtest.h>

#include "AstroFileSupport.h"
#include "FileTestSupport.h"
#include "files/FileTexts.h"
#include "files/MetadataList.h"
#include "files/RawPresets.h"
#include "files/SerWriter.h"
#include "files/fits/FitsFile.h"
#include "files/fits/FitsSave.h"

namespace {

// Saves pictures through an image document or SaveImageFile, then checks the result by loading it
// into a fresh DocumentRig, by reading the raw bytes, or with an outside FITS reader. A second rig
// matters because nothing can then survive in memory and hide a faulty file. Refused files are
// made by patching a header field of a good one, and must end in a failed load, one warning and
// one close. Pixel values follow simple formulas of position and frame, so a swapped row, column
// or frame shows up as a wrong number.
DibBuffer AstroDocImage() {
    DibBuffer image = AllocateDib(24, 10, 24);
    for (uint32_t y = 0; y < 10; ++y)
        for (int x = 0; x < 72; ++x)
            DibPixels(image.get())[DibStride(*DibHeader(image.get())) * y + x] = uint8_t(x + 7 * y);
    return image;
}

std::vector<uint8_t> AstroDocLayers() {
    std::vector<uint8_t> blob(300);
    for (size_t i = 0; i < blob.size(); ++i)
        blob[i] = uint8_t(i * 3);
    // The blob carries its own length as four bytes at offset 32. They are written after the fill
    // loop, which would otherwise overwrite them.
    uint32_t length = uint32_t(blob.size());
    std::memcpy(&blob[32], &length, 4);
    return blob;
}

TEST(AstroDocumentTest, ContainerSavedWithLayersReopensWithThemInEveryLayout) {
    ScratchFolder folder;
    // Each TftCompress value gets its own file; the one from kind 0 is patched further down.
    for (int kind : {0, 1, 2}) {
        DocumentRig rig;
        rig.settings.WriteInt("Settings", "TftCompress", kind);
        rig.layers.blob = AstroDocLayers();
        rig.doc.AttachImage(AstroDocImage(), {}, 0, 0, "", nullptr, false, 0);
        std::string path = folder.File("m" + std::to_string(kind) + ".tft");
        rig.host.saveAsChoices = {path};
        ASSERT_TRUE(rig.doc.SaveStillImageAs()) << kind;

        DocumentRig reopened;
        ASSERT_TRUE(reopened.doc.LoadFile(path)) << kind;
        // Layers must come back byte for byte for all three kinds, including kind 2, whose pixels
        // are not compared.
        EXPECT_EQ(reopened.layers.loaded, rig.layers.blob) << kind;
        if (kind != 2) {
            // A row is 24 x 3 = 72 bytes, already a multiple of four, so rows have no padding and
            // one comparison covers all ten.
            EXPECT_EQ(
                std::memcmp(DibPixels(reopened.host.image.get()), DibPixels(rig.host.image.get()), 10 * 72),
                0);
        }
    }
    // A plain container whose size field counts the layers too is refused with the container's text.
    std::vector<uint8_t> bytes = ReadBytes(folder.File("m0.tft"));
    uint32_t all = uint32_t(bytes.size());
    // The size field is four bytes at offset 2, unaligned, which is why it is copied in and not
    // assigned through a pointer.
    std::memcpy(&bytes[2], &all, 4);
    WriteBytes(folder.File("bad.tft"), bytes);
    DocumentRig bad;
    EXPECT_FALSE(bad.doc.LoadFile(folder.File("bad.tft")));
    ASSERT_EQ(bad.ui.warnings.size(), 1u);
    EXPECT_NE(bad.ui.warnings[0].find("Invalid file size"), std::string::npos);
    EXPECT_EQ(bad.host.closed, 1);
}

TEST(AstroDocumentTest, SerOpensFrameByFrameAndRefusesBadFiles) {
    AstroScratch scratch;
    std::string path = scratch.Path("seq.ser");
    SerWriter writer;
    ASSERT_TRUE(writer.Open(path, SerWriterOptions{}));
    for (int f = 0; f < 3; ++f) {
        // Sample (x, y) of frame f is 50 x f + x + y, so pixel (1, 1) reads 2, 52 and 102 in the
        // three frames and identifies the one shown.
        DibBuffer frame =
            MakeAstroRawFrame(8, 8, 8, "YYYY", [f](int x, int y) { return uint32_t(50 * f + x + y); });
        ASSERT_TRUE(writer.AddFrame(frame.get(), 0));
    }
    ASSERT_TRUE(writer.Close());

    DocumentRig rig(true);
    ASSERT_TRUE(rig.doc.LoadFile(path));
    ASSERT_TRUE(rig.doc.Ser());
    EXPECT_EQ(AstroPixel(rig.host.image.get(), 1, 1, 0), 2u);
    ASSERT_TRUE(rig.doc.ShowSerFrame(kSerNextFrame));
    EXPECT_EQ(AstroPixel(rig.host.image.get(), 1, 1, 0), 52u);
    ASSERT_TRUE(rig.doc.DeleteSerFrame());
    EXPECT_EQ(rig.doc.Ser()->FrameCount(), 2);
    // Deleting the middle frame while it is shown moves the view to the frame that followed it,
    // hence 102 and not 2.
    EXPECT_EQ(AstroPixel(rig.host.image.get(), 1, 1, 0), 102u);

    std::vector<uint8_t> bytes = ReadAstroBytes(path);
    int32_t colorId = 3;
    // Offset 18 is the colour id in the SER header. Only this field changes, so the refusal comes
    // from the pixel format.
    std::memcpy(&bytes[18], &colorId, 4);
    WriteAstroBytes(scratch.Path("colour.ser"), bytes);
    DocumentRig refused(true);
    EXPECT_FALSE(refused.doc.LoadFile(scratch.Path("colour.ser")));
    ASSERT_EQ(refused.ui.warnings.size(), 1u);
    EXPECT_NE(refused.ui.warnings[0].find(FileText("ids_unsupportformat")), std::string::npos);
    EXPECT_EQ(refused.host.closed, 1);
}

TEST(AstroDocumentTest, GreyPictureSavesAsOnePlaneFitsAndReopens) {
    AstroScratch scratch;
    ProgramMetadataList().InitDefaults(true);
    DocumentRig rig(true);
    // The document reaches FITS through these two functions in its context, so the rig that
    // reopens the file needs the reader set again.
    rig.ctx.fitsReader = [](const std::string& p) { return ReadFitsImage(p); };
    rig.ctx.fitsWriter = [](const std::string& p, const uint8_t* image, const ImageFileInfo& info,
                            const CaptureMetadata& m, double exposure,
                            bool) { return SaveFitsFromInfo(p, image, info, m, exposure); };
    DibBuffer grey = AllocateDib(5, 3, 48);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c) {
                // The same value goes into all three channels, which lets the 48-bit picture be
                // saved as one plane. Values from 40000 up exceed the signed 16-bit range, the
                // only 16-bit integer FITS stores, so a lost offset would show.
                uint16_t v = uint16_t(40000 + 10 * y + x);
                std::memcpy(
                    DibPixels(grey.get()) + DibStride(*DibHeader(grey.get())) * size_t(2 - y) + 6 * x + 2 * c,
                    &v, 2);
            }
    std::string path = scratch.Path("grey.fits");
    ImageFileInfo info;
    EXPECT_EQ(SaveImageFile(rig.ctx, path, grey.get(), info, false, true, false, false), kSaveImage);
    bool ok = false;
    std::string out = RunAstroPython(
        "import sys\nfrom astropy.io import "
        "fits\nd=fits.open(sys.argv[1])[0].data\nprint(d.shape,int(d[0][0]))\n",
        {path}, ok);
    // Two dimensions, height first, prove a single plane. The value 40000 belongs to the top row;
    // with the rows flipped it would be 40020.
    EXPECT_EQ(out, "(3, 5) 40000\n");
    DocumentRig reopened(true);
    reopened.ctx.fitsReader = rig.ctx.fitsReader;
    ASSERT_TRUE(reopened.doc.LoadFile(path));
    // Column 4 of row 2 holds 40000 + 20 + 4, read from the red channel after the single plane is
    // spread back to three.
    EXPECT_EQ(AstroPixel(reopened.host.image.get(), 4, 2, 2), 40024u);
}

TEST(AstroDocumentTest, RawFramesSaveThroughTheRawWriter) {
    AstroScratch scratch;
    DocumentRig rig;
    DibBuffer frame = MakeAstroRawFrame(640, 480, 8, "GRBG", [](int x, int) { return uint32_t(x); });
    ImageFileInfo info;
    // Header: Width and Height as 4 bytes, Bitdepth as 1, little-endian.
    const uint8_t layout[12] = {kRawWidth, 4, kRawHeight,   4, kRawBitDepth, 1,
                                kRawBayer, 0, kRawExpoTime, 0, kRawExpoGain, 0};
    // The layout is a list of pairs, field and byte count; a count of 0 leaves the field out, so
    // the header is 4 + 4 + 1 = 9 bytes.
    std::memcpy(info.data() + ImageFileInfo::kRawOptions + 8, layout, 12);
    std::string path = scratch.Path("frame.raw");
    EXPECT_EQ(SaveImageFile(rig.ctx, path, frame.get(), info, true, true, true, false), kSaveImage);
    std::vector<uint8_t> bytes = ReadAstroBytes(path);
    ASSERT_EQ(bytes.size(), 9u + 640u * 480u);
    // 640 is 0x0280 and 480 is 0x01E0, each stored low byte first, followed by the depth 8.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9),
              (std::vector<uint8_t>{0x80, 0x02, 0, 0, 0xE0, 0x01, 0, 0, 0x08}));
}

}  // namespace
