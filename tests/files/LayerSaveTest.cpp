// LayerSaveTest.cpp - tests of saves with measurement layers, the reminder, extensions, FITS and temp copies.
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include <cstring>
#include <filesystem>

#include "FileTestSupport.h"
#include "files/PackedDib.h"
#include "platform/picfile/Codec.h"
#include "platform/picfile/PicFile.h"

namespace {

// Pictures are saved and reopened through the document and through SaveImageFile, with scripted
// dialog answers in place of a user. Each test sets up its answers, settings and layer bytes
// before the call that uses them, then checks the result code, the files on disk and what the
// recording objects noted. The same picture, 40 by 30 in 24 bits, serves in most tests. Reopening
// goes through a second document where layers must come back, so nothing can be left over from the
// first.
DibBuffer ColourImage() {
    DibBuffer image = AllocateDib(40, 30, 24);
    for (uint32_t y = 0; y < 30; ++y)
        std::memset(PictureRow(image.get(), y), int(y * 5), 120);
    return image;
}

// The bytes run 3, 10, 17 and so on. As 7 is odd the sequence repeats only after 256 bytes, so a
// blob that is cut or shifted by a few bytes no longer compares equal.
std::vector<uint8_t> Layers(size_t size) {
    std::vector<uint8_t> blob(size);
    for (size_t i = 0; i < size; ++i)
        blob[i] = uint8_t(i * 7 + 3);
    return blob;
}

TEST(LayerSaveTest, OversizedJpegLayersBringUpTheReminder) {
    ScratchFolder folder;
    DocumentRig rig;
    DibBuffer image = ColourImage();
    std::vector<uint8_t> blob = Layers(70000);
    std::string path = folder.File("x.jpg");
    // The two sizes lie on either side of 65535, the largest number that the 16-bit length of a
    // JPEG segment can hold.
    EXPECT_FALSE(CanPicfileStoreLayers(path, 70000));
    EXPECT_TRUE(CanPicfileStoreLayers(path, 65000));
    EXPECT_TRUE(CanStoreLayers(folder.File("x.tft"), 70000));

    // Pairs what the user picks in the reminder with the code that SaveImageFile must return for
    // it: picking another file gives 4, cancelling gives 8, and going on gives 2.
    struct Answer {
        int given;
        int result;
    };
    for (Answer a : {Answer{kSaveReselect, 4}, Answer{kSaveCancelled, 8}, Answer{kReminderContinue, 2}}) {
        ImageFileInfo info;
        info.SetLayerData(blob.data(), uint32_t(blob.size()));
        rig.ui.reminderAnswer = a.given;
        // SaveImageFile takes the path by reference and may change it, as the automatic saves do
        // when they add an extension, so each pass hands over a copy.
        std::string target = path;
        EXPECT_EQ(SaveImageFile(rig.ctx, target, image.get(), info, false, false, false, false), a.result);
        EXPECT_EQ(rig.ui.reminders.back(), 70000u);
    }
    EXPECT_EQ(rig.ui.reminders.size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(path));  // only "Continue" wrote it, without the layers

    // The answer is still kReminderContinue from the last pass of the loop. This save therefore
    // shows the fourth reminder, and its tick box writes 0 to the setting. The save after it reads
    // that 0 and goes straight on, which keeps the count at 4.
    rig.ui.reminderDontRemind = true;
    ImageFileInfo info;
    info.SetLayerData(blob.data(), uint32_t(blob.size()));
    std::string target = path;
    SaveImageFile(rig.ctx, target, image.get(), info, false, false, false, false);
    EXPECT_EQ(rig.settings.GetInt("Settings", "RemindSaveNotSft", 1), 0);
    target = path;
    EXPECT_EQ(SaveImageFile(rig.ctx, target, image.get(), info, false, false, false, false), kSaveImage);
    EXPECT_EQ(rig.ui.reminders.size(), 4u);  // no reminder once switched off
}

TEST(LayerSaveTest, JpegWithSmallerLayersReopensWithThem) {
    ScratchFolder folder;
    DocumentRig rig;
    rig.layers.blob = Layers(20000);
    rig.layers.resolution = 0;
    std::string path = folder.File("small.jpg");
    // The empty path makes this an untitled image, which counts as modified from the start because
    // no file holds it yet.
    rig.doc.AttachImage(ColourImage(), {}, 0, 0, "", nullptr, false, 0);
    EXPECT_TRUE(rig.doc.IsImageModified());
    rig.host.saveAsChoices = {path};
    ASSERT_TRUE(rig.doc.SaveStillImageAs());
    EXPECT_EQ(rig.doc.Path(), path);  // the untitled image now has its file
    EXPECT_TRUE(rig.doc.IsFileBacked());
    EXPECT_FALSE(rig.doc.IsImageModified());
    EXPECT_EQ(rig.host.title, "small.jpg");

    DocumentRig reopened;
    ASSERT_TRUE(reopened.doc.LoadFile(path));
    EXPECT_EQ(reopened.layers.loaded, rig.layers.blob);
    // Loading hands the layer bytes to the layer object and leaves none in the record, so the
    // record must not be relied on for them afterwards.
    EXPECT_EQ(reopened.doc.Info().LayerDataSize(), 0u);
}

TEST(LayerSaveTest, FileSaveOfAFormatWithoutLayersGoesToSaveAs) {
    ScratchFolder folder;
    DocumentRig rig;
    std::string png = folder.File("p.png");
    DibBuffer image = ColourImage();
    ImageFileInfo info;
    ASSERT_EQ(PicFile_Save(png, image.get(), info.data()), 1);
    ASSERT_TRUE(rig.doc.LoadFile(png));
    // The layers are added after the load, so the file on disk is a plain PNG and only the layers
    // are unsaved. PNG cannot carry them, which is why a plain Save has to ask for another file.
    rig.layers.blob = Layers(100);
    rig.doc.MarkLayersModified();
    EXPECT_EQ(rig.host.title, "p.png*");
    rig.host.saveAsChoices = {folder.File("p.tif")};
    ASSERT_TRUE(rig.doc.SaveImage());
    EXPECT_EQ(rig.host.proposed.size(), 1u);  // went through Save As
    EXPECT_EQ(rig.doc.Path(), png);           // a file-backed view keeps its path
    // The layers now exist in p.tif, so their flag is cleared although the document still shows
    // p.png.
    EXPECT_FALSE(rig.doc.IsLayerModified());
    EXPECT_EQ(rig.host.recent.back(), folder.File("p.tif"));
}

TEST(LayerSaveTest, FailedSaveKeepsTheExistingFileAndShowsTheMessage) {
    ScratchFolder folder;
    DocumentRig rig;
    std::string path = folder.File("keep.bmp");
    // Three bytes that are no picture stand in for the user's old file, so any write to it, even a
    // partial one, changes the comparison below.
    WriteBytes(path, {'o', 'l', 'd'});
    DibBuffer deep = AllocateDib(8, 8, 16);  // BMP cannot hold 16-bit grey
    ImageFileInfo info;
    std::string target = path;
    EXPECT_EQ(SaveImageFile(rig.ctx, target, deep.get(), info, false, false, false, false), kSaveFailed);
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
    ASSERT_EQ(rig.ui.warnings.size(), 1u);
    EXPECT_NE(rig.ui.warnings[0].find(path), std::string::npos);
    EXPECT_NE(rig.ui.warnings[0].find("\r\n"), std::string::npos);  // picfile's reason follows
    // One entry means that the failed save left no half-written file next to the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(LayerSaveTest, AutomaticSavesReceiveTheCaptureExtension) {
    ScratchFolder folder;
    DocumentRig rig;
    DibBuffer image = ColourImage();
    ImageFileInfo info;
    // The preferences store the type list's whole entry; a type that cannot be saved gives TIFF.
    struct Stored {
        const char* value;
        const char* name;
        std::string signature;
    };
    // The TIFF signature ends in a zero byte, so its length is given; without the 4 the string
    // would stop after three characters.
    const std::string png = "\x89PNG", tiff = std::string("II*\0", 4);
    const Stored stored[] = {{"png", "a.png", png},
                             {"png (PNG)", "b.png", png},
                             {"  PNG (Portable)", "c.png", png},
                             {"xyz (XYZ)", "d.tif", tiff}};
    for (const Stored& s : stored) {
        rig.settings.WriteString("titleext", "ext", s.value);
        // Only the first letter of the name goes in, for instance "a" from "a.png". The extension
        // in the path afterwards can therefore only come from the save itself.
        std::string path = folder.File(std::string(s.name, 1));
        EXPECT_EQ(SaveImageFile(rig.ctx, path, image.get(), info, true, false, false, true), kSaveImage)
            << s.value;
        EXPECT_EQ(path, folder.File(s.name)) << s.value;
        const std::vector<uint8_t> bytes = ReadBytes(path);
        // The smaller of the file size and 4 is taken so that a short or empty file fails the
        // comparison instead of being read past its end.
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 4)), s.signature)
            << s.value;
    }
    // An extension that cannot carry the layer data gives way to one that can.
    rig.settings.WriteString("titleext", "ext", "png (PNG)");
    std::string path;
    std::vector<uint8_t> blob = Layers(10);
    info.SetLayerData(blob.data(), 10);
    path = folder.File("auto2");
    // The setting asks for PNG, but the 10 layer bytes decide: the path comes back with jpg and
    // the result says that the layers were stored too.
    EXPECT_EQ(SaveImageFile(rig.ctx, path, image.get(), info, true, false, false, true), kSaveImageAndLayers);
    EXPECT_EQ(path, folder.File("auto2.jpg"));
}

TEST(LayerSaveTest, TimestampAndMonoFollowTheirSettings) {
    DocumentRig rig;
    ImageFileInfo info;
    info.Set<uint64_t>(picrec::kFrameTimeStamp, 99);
    info.Set<uint8_t>(picrec::kMono, 1);
    rig.settings.WriteInt("Settings", "CaptureMono", 0);
    DibBuffer image = ColourImage();
    ScratchFolder folder;
    EXPECT_TRUE(SavePicfileImage(rig.ctx, folder.File("t.tif"), image.get(), info, false));
    // The save clears these fields in the caller's own record, not in a private copy. A caller
    // that needs the time stamp or the mono flag later must keep them elsewhere before saving.
    EXPECT_EQ(info.Get<uint64_t>(picrec::kFrameTimeStamp), 0u);
    EXPECT_EQ(info.Get<uint8_t>(picrec::kMono), 0);
}

}  // namespace

namespace {

TEST(LayerSaveTest, GrabbedFramesSaveWithTheirCaptureValuesAndCalibration) {
    ScratchFolder folder;
    MemorySettings settings;
    ScriptedUi ui;
    FileContext ctx{false, settings, ui, true, {}, {}};
    RecordingHost host(ctx);
    // The blob stays empty here, so the bytes found after reopening cannot be drawn layers.
    BlobLayers layers;
    ImageDocument live(ctx, host, layers, 1);
    DibBuffer frame = ColourImage();
    CaptureMetadata metadata;
    metadata.sequenceNumber = 77;
    metadata.frameTimeStamp = 5;
    std::string path = folder.File("frame.tif");
    host.saveAsChoices = {path};
    ASSERT_TRUE(live.SaveImageAs(frame.get(), 4000, false, false, &metadata));
    EXPECT_EQ(host.recent.back(), path);
    // An empty proposal is expected because a grabbed frame has no file name of its own yet.
    EXPECT_EQ(host.proposed.back(), "");

    BlobLayers reopenedLayers;
    RecordingHost reopenedHost(ctx);
    ImageDocument reopened(ctx, reopenedHost, reopenedLayers);
    // The file is opened by a separate document with its own host and layers, so what arrives
    // there has been through the file.
    ASSERT_TRUE(reopened.LoadFile(path));
    EXPECT_EQ(reopenedLayers.loaded, (std::vector<uint8_t>{'c', 'a', 'l'}));  // the calibration travelled
}

}  // namespace

namespace {

// picfile has no FITS format: every FITS extension goes to the program's FITS writer in both modes.
TEST(LayerSaveTest, FitsPathsGoToTheFitsWriterInBothModes) {
    ScratchFolder folder;
    for (bool astronomy : {false, true}) {
        MemorySettings settings;
        ScriptedUi ui;
        std::vector<std::string> written;
        // Starts at -1, a value no case below expects, so a writer that is never called cannot
        // pass for one that was given 0 seconds.
        double exposure = -1;
        // The first member switches astronomy mode, and the function in the fifth takes the FITS
        // saves. It notes the path and the exposure and returns 0 for success, which SaveImageFile
        // reports as kSaveImage.
        FileContext ctx{astronomy,
                        settings,
                        ui,
                        false,
                        [&](const std::string& path, const uint8_t*, const ImageFileInfo&,
                            const CaptureMetadata&, double seconds, bool) {
                            written.push_back(path);
                            exposure = seconds;
                            return 0;
                        },
                        {}};
        DibBuffer image = ColourImage();
        ImageFileInfo info;
        // One over four gives the 0.25 seconds expected for the first save, the only one made with
        // the captured-image flag set.
        info.Set<uint32_t>(picrec::kExposureNum, 1);
        info.Set<uint32_t>(picrec::kExposureDen, 4);
        std::string fits = folder.File("x.fits");
        EXPECT_EQ(SaveImageFile(ctx, fits, image.get(), info, true, false, false, false), kSaveImage);
        EXPECT_EQ(exposure, 0.25);
        // The upper-case name checks that the extension is matched without regard to case.
        for (const char* name : {"x.fit", "x.FTS"}) {
            std::string path = folder.File(name);
            EXPECT_EQ(SaveImageFile(ctx, path, image.get(), info, false, false, false, false), kSaveImage);
            EXPECT_EQ(written.back(), path);
            EXPECT_EQ(exposure, 0);  // not a captured image
        }
        // The list is made anew for each mode, so the three names are counted per mode and not
        // across both.
        EXPECT_EQ(written.size(), 3u);
        EXPECT_TRUE(ui.warnings.empty());
    }
}

TEST(LayerSaveTest, SaveIsEnabledByTheModifiedFlagsAndTheFormat) {
    ScratchFolder folder;
    DocumentRig rig;
    EXPECT_FALSE(rig.doc.SaveEnabled());
    std::string tif = folder.File("e.tif");
    DibBuffer image = ColourImage();
    ImageFileInfo info;
    ASSERT_EQ(PicFile_Save(tif, image.get(), info.data()), 1);
    ASSERT_TRUE(rig.doc.LoadFile(tif));
    // A format that can be written is not enough: Save stays off until something has changed.
    EXPECT_FALSE(rig.doc.SaveEnabled());
    rig.layers.blob = Layers(10);
    rig.doc.MarkLayersModified();
    EXPECT_TRUE(rig.doc.SaveEnabled());  // TIFF carries layers
    ASSERT_TRUE(rig.doc.SaveImage());
    EXPECT_TRUE(rig.host.proposed.empty());  // written in place
    EXPECT_FALSE(rig.doc.IsLayerModified());
    // With this format id the file may not be written back, and that outweighs the modified flag.
    // SaveImage then returns true but writes nothing and leaves the flag set, so true alone does
    // not tell a caller that the changes are on disk.
    rig.doc.Info().SetFormatId(ImageFileInfo::kFormatNoWriteBack);
    rig.doc.MarkImageModified();
    EXPECT_FALSE(rig.doc.SaveEnabled());
    EXPECT_TRUE(rig.doc.SaveImage());  // nothing to do
    EXPECT_TRUE(rig.doc.IsImageModified());
}

}  // namespace

namespace {

TEST(LayerSaveTest, AstronomyFitsFilesGoToTheFitsReaderThenToPicfile) {
    ScratchFolder folder;
    MemorySettings settings;
    ScriptedUi ui;
    std::vector<std::string> asked;
    // The reader knows only the extension "fits" and returns an empty buffer for anything else. An
    // empty buffer means "not mine", and loading then goes on to picfile.
    FileContext ctx{true, settings, ui, false, {}, [&](const std::string& path) {
                        asked.push_back(path);
                        return LowerExtension(path) == "fits" ? AllocateDib(5, 4, 16) : DibBuffer();
                    }};
    BlobLayers layers;
    RecordingHost host(ctx);
    ImageDocument fits(ctx, host, layers);
    ASSERT_TRUE(fits.LoadFile(folder.File("a.fits")));
    EXPECT_EQ(DibHeader(fits.Image())->biBitCount, 16);
    EXPECT_TRUE(fits.Info().IsAllZero());  // the program's own readers leave the record zero

    std::string disguised = folder.File("b.fit");
    DibBuffer image = ColourImage();
    ImageFileInfo info;
    // The format id in the record overrides the extension, so b.fit receives PNG data.
    info.SetFormatId(kPicFmtPng);
    ASSERT_EQ(PicFile_Save(disguised, image.get(), info.data()), 1);
    ImageDocument fallback(ctx, host, layers);
    ASSERT_TRUE(fallback.LoadFile(disguised));
    // A width of 40 is that of the saved picture; the reader's own pictures are 5 wide.
    EXPECT_EQ(DibHeader(fallback.Image())->biWidth, 40);
    // Both paths were offered to the FITS reader, so picfile is tried only after the reader has
    // declined.
    EXPECT_EQ(asked.size(), 2u);
}

}  // namespace

namespace {

// A picture read from an uncompressed file goes to the database compressed, every sample kept, as an
// outside reader sees it.
TEST(LayerSaveTest, CopiesForTheDatabaseAreCompressedWithoutLoss) {
    ScratchFolder data, temp;
    DocumentRig rig;
    constexpr int kWidth = 640, kHeight = 480;
    DibBuffer image = AllocateDib(kWidth, kHeight, 24);
    const size_t stride = DibStride(*DibHeader(image.get()));
    // Slow ramps make the picture compressible, while the last term adds a change of one between
    // neighbouring bytes. Any lossy step would disturb that and fail the comparison below.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth * 3; ++x)
            DibPixels(image.get())[size_t(y) * stride + size_t(x)] = uint8_t(x / 5 + y / 3 + (x * 7 + y) % 2);
    const std::string tif = data.File("plain.tif");
    ImageFileInfo info;
    ASSERT_EQ(PicFile_Save(tif, image.get(), info.data()), 1);
    ASSERT_TRUE(rig.doc.LoadFile(tif));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(rig.doc.SaveCopyToTemp(temp.Path(), bytes));
    // The source holds about 640 * 480 * 3 = 921600 sample bytes, so the copy has to come out
    // below roughly 460 KB.
    EXPECT_LT(bytes.size(), std::filesystem::file_size(tif) / 2);
    const std::string copy = data.File("copy.tif");
    WriteBytes(copy, bytes);
    const cv::Mat read = cv::imread(copy, cv::IMREAD_UNCHANGED);
    ASSERT_EQ(read.type(), CV_8UC3);
    ASSERT_EQ(read.size(), cv::Size(kWidth, kHeight));
    // OpenCV counts rows from the top and the DIB stores them from the bottom, so row 0 is
    // compared with stored row 479. Only the sample bytes are compared, not the padding at the end
    // of a stored row.
    for (int y = 0; y < kHeight; ++y)
        ASSERT_EQ(std::memcmp(read.ptr(y), DibPixels(image.get()) + size_t(kHeight - 1 - y) * stride,
                              size_t(kWidth) * 3),
                  0)
            << y;
}

TEST(LayerSaveTest, CopiesForTheDatabaseGoThroughThePrivateTempFolder) {
    ScratchFolder data, temp;
    DocumentRig rig;
    std::string tif = data.File("d.tif");
    DibBuffer image = ColourImage();
    ImageFileInfo info;
    ASSERT_EQ(PicFile_Save(tif, image.get(), info.data()), 1);
    ASSERT_TRUE(rig.doc.LoadFile(tif));
    rig.layers.blob = Layers(50);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(rig.doc.SaveCopyToTemp(temp.Path(), bytes));
    ASSERT_GE(bytes.size(), 4u);
    // A little-endian TIFF begins with "II".
    EXPECT_EQ(bytes[0], 'I');
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 0);  // nothing left behind

    std::string back = data.File("back.tif");
    WriteBytes(back, bytes);
    DocumentRig reopened;
    ASSERT_TRUE(reopened.doc.LoadFile(back));
    EXPECT_EQ(reopened.layers.loaded, rig.layers.blob);
    // A missing folder makes the call fail. The limits below are taken from bytes, so this failure
    // must also leave the earlier contents in place.
    EXPECT_FALSE(rig.doc.SaveCopyToTemp(data.File("no-such-folder"), bytes));

    // A copy above the caller's limit is measured, never read, and removed all the same.
    std::vector<uint8_t> refused;
    uint64_t size = 0;
    // The limit is inclusive: a copy of exactly that size is accepted, and one byte less refuses
    // it.
    ASSERT_TRUE(rig.doc.SaveCopyToTemp(temp.Path(), refused, bytes.size(), &size));
    EXPECT_EQ(size, bytes.size());
    EXPECT_FALSE(rig.doc.SaveCopyToTemp(temp.Path(), refused, bytes.size() - 1, &size));
    // The accepted call has just filled this vector, so finding it empty shows that a refusal also
    // clears old contents.
    EXPECT_TRUE(refused.empty());
    EXPECT_EQ(size, bytes.size());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 0);
}

}  // namespace
