// Recording names and limits, the recording readout, and the rectangle and cut of a live grab.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "capture/LiveGrab.h"
#include "capture/RecordNaming.h"
#include "files/CaptureNaming.h"

namespace {

// Checks recording names, status texts, grab rectangles and the bitmaps cut or built from grabbed
// data. The naming tests each work in a fresh temporary folder, because the name chosen depends on
// the files already there. This helper returns an empty string when the folder cannot be made, so
// its callers assert on that before they write. The other tests need no files and compare texts,
// rectangles and single bytes of images built in memory.
std::string RecordTestFolder() {
    std::string folder = (std::filesystem::temp_directory_path() / "vireon-record-XXXXXX").string();
    return mkdtemp(folder.data()) ? folder : std::string();
}

const RecordStatusLabels kLabels{"Record", "Time", "Frame", "File", "Free", "Discarded"};

}  // namespace

TEST(RecordFileNaming, NumberedNamesSkipFilesThatExistAndLimitsFollowTheirSwitches) {
    const std::string folder = RecordTestFolder();
    ASSERT_FALSE(folder.empty());
    std::ofstream(folder + "/T-0001.ser") << "x";
    std::ofstream(folder + "/T-0002.ser") << "x";
    RecordNaming naming;
    naming.folder = folder;
    naming.title = "T";
    naming.nameStyle = 6;
    // Only the frame switch is turned on, so the target carries the 50 as its frame limit and 0 as
    // its time limit.
    naming.limitFrameOn = true;
    naming.limitFrame = 50;
    // The counter is read and written by each call: from 0 it passes the taken 1 and 2 and is left
    // at 3, so the next name starts at 0004.
    uint32_t counter = 0;
    auto target = MakeRecordFileName(naming, counter, nullptr, nullptr);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, folder + "/T-0003.ser");
    EXPECT_EQ(target->frameLimit, 50u);
    EXPECT_EQ(target->timeLimit, 0u);
    EXPECT_EQ(counter, 3u);

    // Without a title the number stands alone; AVI and MP4 take their own extensions.
    naming.title.clear();
    naming.container = 2;
    target = MakeRecordFileName(naming, counter, nullptr, nullptr);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, folder + "/0004.mp4");
    EXPECT_STREQ(RecordExtension(1), "avi");
    EXPECT_STREQ(RecordExtension(7), "ser");
    std::filesystem::remove_all(folder);
}

TEST(RecordFileNaming, TimeNamesGetANumberWhenTakenAndTheRenameDialogCanCancel) {
    const std::string folder = RecordTestFolder();
    ASSERT_FALSE(folder.empty());
    // The time is passed in and fixed, so both calls below build the same name and only the file
    // written between them makes the second differ.
    LocalTime when{2026, 12, 13, 17, 5, 9, 0};
    RecordNaming naming;
    naming.folder = folder;
    naming.title = "M42_";
    naming.nameStyle = 0;
    uint32_t counter = 0;
    const std::string first = MakeRecordFileName(naming, counter, &when, nullptr)->path;
    std::ofstream(first) << "x";
    const std::string second = MakeRecordFileName(naming, counter, &when, nullptr)->path;
    // Taking off four characters removes ".ser", which shows that the number goes before the
    // extension and not after it.
    EXPECT_EQ(second.substr(0, second.size() - 4), first.substr(0, first.size() - 4) + "(1)");

    naming.showRename = true;
    // An empty answer from the dialog cancels and gives no target. A returned string replaces
    // title and time together, and the extension is added to it.
    EXPECT_FALSE(MakeRecordFileName(naming, counter, &when, [](const std::string&) { return std::nullopt; }));
    const auto renamed =
        MakeRecordFileName(naming, counter, &when, [](const std::string&) { return std::string("Orion"); });
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->path, folder + "/Orion.ser");
    std::filesystem::remove_all(folder);
}

// With a limit, the limit sets the time layout: 45 gives bare seconds, 30/45, and 7200 puts hours
// on both sides. Without one the elapsed time decides, with minutes as the least, so 5 seconds
// read 00:05. The frame part is left out when there is neither a count nor a frame limit.
TEST(RecordStatusReadout, TimeAndFramePartsFollowTheLimitsAndMagnitudes) {
    struct Case {
        uint32_t e, t, c, n;
        const char* text;
    } cases[] = {
        {90, 120, 12, 0, "Record: Time=01:30/02:00; Frame=12; File=1.5M; Free=2.0G"},
        {30, 45, 30, 45, "Record: Time=30/45; Frame=30/45; File=1.5M; Free=2.0G"},
        {30, 45, 7, 0, "Record: Time=30/45; Frame=7;File=1.5M; Free=2.0G"},
        {3700, 7200, 9, 10, "Record: Time=01:01:40/02:00:00; Frame=9/10; File=1.5M; Free=2.0G"},
        {75, 0, 0, 0, "Record: Time=01:15; File=1.5M; Free=2.0G"},
        {3600, 0, 4, 0, "Record: Time=01:00:00; Frame=4; File=1.5M; Free=2.0G"},
        {5, 0, 3, 50, "Record: Time=00:05; Frame=3/50; File=1.5M; Free=2.0G"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordStatusText(kLabels, c.e, c.t, c.c, c.n, 1.5, 2.0), c.text) << c.e << "/" << c.t;
}

// Dropped frames follow the frame part, in a batch too, and only when there are any.
TEST(RecordStatusReadout, DroppedFramesFollowTheFrameCount) {
    const RecordBatchPosition batch{"Batch Record", 2, 5};
    EXPECT_EQ(RecordStatusText(kLabels, 10, 0, 430, 0, 1.5, 2.0, nullptr, 12),
              "Record: Time=00:10; Frame=430; Discarded=12; File=1.5M; Free=2.0G");
    EXPECT_EQ(RecordStatusText(kLabels, 30, 45, 7, 0, 1.5, 2.0, nullptr, 1),
              "Record: Time=30/45; Frame=7; Discarded=1;File=1.5M; Free=2.0G");
    EXPECT_EQ(RecordStatusText(kLabels, 30, 45, 7, 50, 1.5, 2.0, &batch, 3),
              "Batch Record: 2/5; Time=30/45; Frame=7/50; Discarded=3; File=1.5M; Free=2.0G");
    EXPECT_EQ(RecordStatusText(kLabels, 10, 0, 430, 0, 1.5, 2.0, nullptr, 0),
              "Record: Time=00:10; Frame=430; File=1.5M; Free=2.0G");
}

// A batch's recording leads with its position and always counts frames, with a blank after each part;
// between recordings the pause is shown in seconds below a one-minute interval.
TEST(RecordStatusReadout, ABatchShowsItsPositionAndItsPause) {
    const RecordBatchPosition batch{"Batch Record", 2, 5};
    EXPECT_EQ(RecordStatusText(kLabels, 30, 45, 7, 0, 1.5, 2.0, &batch),
              "Batch Record: 2/5; Time=30/45; Frame=7; File=1.5M; Free=2.0G");
    EXPECT_EQ(RecordStatusText(kLabels, 3600, 0, 0, 0, 1.5, 2.0, &batch),
              "Batch Record: 2/5; Time=01:00:00; Frame=0; File=1.5M; Free=2.0G");
    // Sizes keep one decimal, so 2.04 reads 2.0, and bare seconds are padded to two digits, 07.
    EXPECT_EQ(BatchPauseStatusText(batch, "Time", 7, 30, "Free", 2.04),
              "Batch Record: 2/5; Time=07/30; Free=2.0G");
    EXPECT_EQ(BatchPauseStatusText(batch, "Time", 75, 600, "Free", 2.0),
              "Batch Record: 2/5; Time=01:15/10:00; Free=2.0G");
}

TEST(LiveGrabArea, ASelectionIsUsedOnlyInsideTheFrameAndNeverForRaw) {
    // Fractions are rounded to the nearest pixel, so 10.4 becomes 10 and 20.6 becomes 21.
    const LiveRect inside{10.4, 20.6, 50, 60};
    // A right edge equal to the frame width of 640 already counts as outside. The selection is
    // then dropped for the whole frame, not clamped.
    const LiveRect rightEdge{10, 20, 640, 60};
    const LiveRect bottomEdge{10, 20, 50, 480};
    const LiveRect negative{-1, 20, 50, 60};
    struct Case {
        const LiveRect* selection;
        int format;
        bool crop;
        LiveIntRect expected;
    } cases[] = {
        {&inside, 0, true, {10, 21, 50, 60}},    {&inside, 2, true, {10, 21, 50, 60}},
        {&inside, 1, true, {0, 0, 640, 480}},    {&inside, 0, false, {0, 0, 640, 480}},
        {&rightEdge, 0, true, {0, 0, 640, 480}}, {&bottomEdge, 0, true, {0, 0, 640, 480}},
        {&negative, 0, true, {0, 0, 640, 480}},  {nullptr, 0, true, {0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        const LiveIntRect r = LiveGrabRectangle(640, 480, c.format, c.crop, c.selection);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

// An empty overlap is not passed on: 800 lies to the right of the preset's 600, so the preset
// itself is the answer, and each row ends with an area that has pixels in it.
TEST(LiveGrabArea, AStillMeetsTheActiveRoiPresetOrTakesThePresetAlone) {
    struct Case {
        LiveIntRect rect, preset, expected;
    };
    const Case cases[] = {
        {{0, 0, 1280, 960}, {100, 50, 600, 400}, {100, 50, 600, 400}},      // whole frame: the preset
        {{500, 300, 900, 700}, {100, 50, 600, 400}, {500, 300, 600, 400}},  // overlap
        {{800, 600, 900, 700}, {100, 50, 600, 400}, {100, 50, 600, 400}},   // apart: the preset
        {{0, 0, 1280, 960}, {-20, 900, 1400, 1000}, {0, 900, 1280, 960}},   // clamped to the still
    };
    for (const Case& c : cases) {
        const LiveIntRect r = IntersectStillRoiPreset(c.rect, c.preset, 1280, 960);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

TEST(LiveGrabArea, TheCutKeepsThePixelsOfTheRectangleTopRowsFirst) {
    // A 5 x 4 24-bit frame whose blue byte holds 10 * row (from the top) + column.
    const int w = 5, h = 4, stride = 16;
    // A row of 5 * 3 = 15 bytes takes 16, since DIB rows are padded to a multiple of four bytes.
    std::vector<uint8_t> dib(sizeof(BitmapInfoHeader) + stride * h);
    BitmapInfoHeader head{};
    head.biSize = 40;
    head.biWidth = w;
    head.biHeight = h;
    head.biPlanes = 1;
    head.biBitCount = 24;
    std::memcpy(dib.data(), &head, 40);
    // A positive biHeight means the bottom row is stored first, so frame row y goes to stored row
    // h - 1 - y.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dib[40 + stride * (h - 1 - y) + x * 3] = uint8_t(10 * y + x);
    // Right and bottom are exclusive: columns 1 to 3 and rows 1 and 2 remain, 3 x 2 pixels.
    DibBuffer cut = CropGrabbedDib(dib.data(), {1, 1, 4, 3});
    ASSERT_TRUE(cut);
    const BitmapInfoHeader& out = *DibHeader(cut.get());
    EXPECT_EQ(out.biWidth, 3);
    EXPECT_EQ(out.biHeight, 2);
    const size_t outStride = DibStride(out);
    // Stored bottom-up: the last stored row is the rectangle's top row (frame row 1).
    EXPECT_EQ(cut.get()[40 + outStride * 1 + 0], 11);
    // Byte 6 starts the third pixel of the cut, frame column 3 of row 1: 10 * 1 + 3 = 13.
    EXPECT_EQ(cut.get()[40 + outStride * 1 + 6], 13);
    EXPECT_EQ(cut.get()[40 + 0], 21);
    // Right edge 6 passes the frame width of 5, and the rectangle after it has no width; both give
    // no image instead of a smaller cut.
    EXPECT_FALSE(CropGrabbedDib(dib.data(), {3, 0, 6, 2}));
    EXPECT_FALSE(CropGrabbedDib(dib.data(), {2, 2, 2, 3}));
}

namespace {

std::vector<uint8_t> NetStillHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression) {
    BitmapInfoHeader h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = compression;
    std::vector<uint8_t> bytes(40);
    std::memcpy(bytes.data(), &h, 40);
    return bytes;
}

}  // namespace

TEST(NetworkStillImage, OnlyAWholeUncompressedOrJpegStillBecomesAnImage) {
    const std::vector<uint8_t> pixels(8 * 4 * 3, 7);  // 8 x 4 at 24 bits: rows of 24 bytes
    DibBuffer good = NetworkStillDib(NetStillHeader(8, 4, 24, 0), pixels);
    ASSERT_TRUE(good);
    EXPECT_EQ(DibHeader(good.get())->biWidth, 8);
    // Byte 95 is the last of the 24 * 4 = 96 pixel bytes, so this shows that the data was copied
    // to its end behind the 40-byte header.
    EXPECT_EQ(good.get()[40 + 95], 7);
    struct Case {
        const char* what;
        std::vector<uint8_t> header, data;
    };
    // The 95 bytes are one short of the 96 needed. The huge size needs nearly 2^64 bytes, which
    // overflows 32-bit and signed 64-bit arithmetic, where a wrapped product could seem to fit the
    // data. The JPEG row begins with a valid marker but holds no picture, so the encoding alone is
    // not enough.
    const Case refused[] = {
        {"short header", std::vector<uint8_t>(39), pixels},
        {"no pixels", NetStillHeader(8, 4, 24, 0), {}},
        {"pixels cut short", NetStillHeader(8, 4, 24, 0), std::vector<uint8_t>(95, 7)},
        {"another encoding", NetStillHeader(8, 4, 24, MakeFourCC("H264")), pixels},
        {"palette image", NetStillHeader(8, 4, 8, 0), pixels},
        {"no width", NetStillHeader(0, 4, 24, 0), pixels},
        {"negative width", NetStillHeader(-8, 4, 24, 0), pixels},
        {"huge size", NetStillHeader(0x7fffffff, 0x7fffffff, 32, 0), pixels},
        {"damaged JPEG", NetStillHeader(8, 4, 24, MakeFourCC("JPEG")), {0xFF, 0xD8, 0xFF, 0xE0, 1, 2}},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(NetworkStillDib(c.header, c.data)) << c.what;
}
