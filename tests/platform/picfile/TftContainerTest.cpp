// The ".tft" container: the three layouts round-trip pixels and layer data; damaged files give the
// container's messages and no image.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <random>

#include "../../HostileFiles.h"
#include "TestImages.h"
#include "platform/picfile/DecodeBudget.h"
#include "platform/picfile/PicFile.h"
#include "platform/picfile/TftContainer.h"

namespace {

struct TftScratch {
    std::filesystem::path dir;
    TftScratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vireon-tft-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    ~TftScratch() { std::filesystem::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
};

// A layer blob as the layer set lays it out: a 36-byte head whose bytes 32 to 35 give the length.
std::vector<uint8_t> TftLayerBlob(size_t size) {
    std::vector<uint8_t> blob(size);
    for (size_t i = 0; i < size; ++i)
        blob[i] = uint8_t(i * 13 + 1);
    uint32_t length = uint32_t(size);
    std::memcpy(&blob[32], &length, 4);
    return blob;
}

bool SaveTft(const std::string& path, const uint8_t* image, int kind, const std::vector<uint8_t>& layers) {
    std::array<uint8_t, 2208> info{};
    picrec::Set<int32_t>(info.data(), picrec::kFormatId, kPicFmtTft);
    picrec::Set<int32_t>(info.data(), kTftKindOffset, kind);
    picrec::Set<int32_t>(info.data(), kTftRatioOffset, 90);
    picrec::Set<const uint8_t*>(info.data(), picrec::kLayerData, layers.data());
    picrec::Set<uint32_t>(info.data(), picrec::kLayerDataSize, uint32_t(layers.size()));
    return PicFile_Save(path, image, info.data()) != 0;
}

std::vector<uint8_t> TftBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void PutTftBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(TftContainerTest, ThreeLayoutsRoundTripPixelsAndLayers) {
    TftScratch scratch;
    std::vector<uint8_t> layers = TftLayerBlob(500);
    for (int kind : {0, 1, 2}) {
        for (uint16_t bits : {uint16_t(8), uint16_t(24)}) {
            DibBuffer image = MakePatternDib(37, 21, bits);
            std::string path = scratch.Path("k" + std::to_string(kind) + ".tft");
            ASSERT_TRUE(SaveTft(path, image.get(), kind, layers)) << kind;
            TftReadResult read = ReadTftFile(path, true);
            ASSERT_TRUE(read.image) << kind << " " << read.message;
            EXPECT_EQ(read.kind, kind);
            EXPECT_EQ(read.message, "");
            EXPECT_EQ(read.layers, layers) << kind;
            const BitmapInfoHeader& h = *DibHeader(read.image.get());
            EXPECT_EQ(h.biWidth, 37);
            EXPECT_EQ(DibHeight(h), 21u);
            // The JPEG layout is lossy; the bitmap layouts keep every sample.
            if (kind != 2) {
                EXPECT_TRUE(SamePixels(read.image.get(), image.get())) << kind;
            }
            EXPECT_TRUE(ReadTftImage(path)) << kind;

            // Through picfile's opener, layers only when asked for.
            std::array<uint8_t, 2208> info{};
            picrec::Set<uint32_t>(info.data(), picrec::kLayerDataSize, 1);
            DibBuffer opened(PicFile_Open(path, info.data()));
            ASSERT_TRUE(opened);
            EXPECT_EQ(picrec::LayerDataSize(info.data()), layers.size());
            PicFile_Free(picrec::LayerData(info.data()));
        }
    }
    // Without layers, the compressed layout stores length 0 and reads back with none.
    DibBuffer image = MakePatternDib(8, 8, 24);
    ASSERT_TRUE(SaveTft(scratch.Path("none.tft"), image.get(), 1, {}));
    TftReadResult read = ReadTftFile(scratch.Path("none.tft"), true);
    ASSERT_TRUE(read.image);
    EXPECT_TRUE(read.layers.empty());
}

TEST(TftContainerTest, BadHeadersGiveTheContainersMessages) {
    TftScratch scratch;
    DibBuffer image = MakePatternDib(16, 4, 24);
    std::string path = scratch.Path("plain.tft");
    std::vector<uint8_t> layers = TftLayerBlob(100);
    ASSERT_TRUE(SaveTft(path, image.get(), 0, layers));
    std::vector<uint8_t> good = TftBytes(path);
    std::string bad = scratch.Path("bad.tft");

    struct Case {
        size_t offset;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    uint32_t withLayers = uint32_t(good.size());
    uint8_t l[4];
    std::memcpy(l, &withLayers, 4);
    const Case cases[] = {
        {2, {l[0], l[1], l[2], l[3]}, "Invalid file size"},  // the size field counts the layers too
        {28, {32, 0}, "BitCount not supported"},
        {14, {41}, "Bad BITMAPINFOHEADER"},
        {26, {2}, "Bad BITMAPINFOHEADER"},
        {30, {1}, "Bad BITMAPINFOHEADER"},
        {18, {0, 0, 0, 0x80}, "Bad BITMAPINFOHEADER"},     // negative width
        {18, {0, 0, 0, 0x7F}, "Bad BITMAPINFOHEADER"},     // width beyond any real image
        {22, {0xFF, 0xFF, 0x01, 0}, "Invalid file size"},  // rows beyond the size field
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> copy = good;
        std::copy(c.bytes.begin(), c.bytes.end(), copy.begin() + std::ptrdiff_t(c.offset));
        PutTftBytes(bad, copy);
        TftReadResult read = ReadTftFile(bad, true);
        EXPECT_FALSE(read.image) << c.offset;
        EXPECT_EQ(read.message, c.message) << c.offset;
        // The preview reader makes the same checks, the size field included.
        EXPECT_FALSE(ReadTftImage(bad)) << c.offset;
    }
    // A JPEG length beyond the file.
    std::vector<uint8_t> jpeg = {'p', 'j', 'p',  'j',  'p',  'j',  'p',  'j',
                                 'p', 'j', 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xD8};
    PutTftBytes(bad, jpeg);
    EXPECT_EQ(ReadTftFile(bad, true).message, "Invalid file size");
    // A compressed stream whose bitmap is not one.
    PutTftBytes(bad, std::vector<uint8_t>(200, 'x'));
    EXPECT_EQ(ReadTftFile(bad, true).message, "Failed to read file");
    EXPECT_NE(ReadTftFile(scratch.Path("missing.tft"), true).message, "");
}

TEST(TftContainerTest, TruncatedAndFlippedFilesGiveNoImageOrAMessage) {
    TftScratch scratch;
    DibBuffer image = MakePatternDib(20, 12, 8);
    std::vector<uint8_t> layers = TftLayerBlob(200);
    std::string bad = scratch.Path("bad.tft");
    for (int kind : {0, 1, 2}) {
        std::string path = scratch.Path("src.tft");
        ASSERT_TRUE(SaveTft(path, image.get(), kind, layers));
        std::vector<uint8_t> bytes = TftBytes(path);
        // Cut inside the image: no image, and a message except for an empty JPEG. The compressed
        // layout keeps its layers inside the stream: a cut there may leave the image, and layers
        // only when all of them arrived.
        size_t imageEnd = bytes.size() - (kind == 1 ? 0 : layers.size());
        size_t step = std::max<size_t>(1, imageEnd / 40);
        for (size_t n = 0; n < imageEnd; n += step) {
            PutTftBytes(bad, std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)));
            TftReadResult read = ReadTftFile(bad, true);
            if (kind == 1 && read.image) {
                EXPECT_TRUE(read.layers.empty() || read.layers == layers) << "cut at " << n;
                continue;
            }
            EXPECT_FALSE(read.image) << kind << " cut at " << n;
            if (kind != 2) {
                EXPECT_NE(read.message, "") << kind << " cut at " << n;
            }
            if (kind != 1) {
                EXPECT_FALSE(ReadTftImage(bad)) << kind << " cut at " << n;
            }
        }
        std::mt19937 random(11);
        for (int i = 0; i < 40; ++i) {
            std::vector<uint8_t> copy = bytes;
            for (int k = 0; k < 3; ++k)
                copy[random() % copy.size()] ^= uint8_t(1 + random() % 255);
            PutTftBytes(bad, copy);
            TftReadResult read = ReadTftFile(bad, true);
            EXPECT_TRUE(read.image || !read.message.empty() || kind == 2);
            ReadTftImage(bad);
        }
    }
}

TEST(TftContainerTest, DeclaredSizesAreHeldToTheBudgetAndTheStreamOnTheOpenAndPreviewPaths) {
    TftScratch scratch;
    const std::string path = scratch.Path("declared.tft");
    struct Case {
        uint32_t width, height;
        const char* message;
    };
    const Case cases[] = {
        {30000, 40000, "Low memory"},    // 3.6 GB: beyond the decode budget
        {131072, 131072, "Low memory"},  // 51 GB, and a size field that cannot say so
        // Within the budget, but no stream of a hundred bytes expands to 1.2 GB.
        {20000, 20000, "Bad BITMAPINFOHEADER"},
    };
    for (const Case& c : cases) {
        const std::string head = HostileTftCompressedHead(c.width, c.height, 24);
        ASSERT_FALSE(head.empty());
        PutTftBytes(path, {head.begin(), head.end()});
        TftReadResult read = ReadTftFile(path, true);
        EXPECT_FALSE(read.image) << c.width;
        EXPECT_EQ(read.message, c.message) << c.width;
        EXPECT_FALSE(ReadTftImage(path)) << c.width;
    }
    // A picture of one colour saved compressed expands far beyond the bound of the other picture formats,
    // and still reopens on both paths.
    DibBuffer blank = AllocateDib(2000, 1500, 24);
    ASSERT_TRUE(SaveTft(path, blank.get(), 1, {}));
    ASSERT_LT(TftBytes(path).size() * kMaxDecodeExpansion, DibStride(*DibHeader(blank.get())) * 1500);
    EXPECT_TRUE(ReadTftFile(path, true).image);
    EXPECT_TRUE(ReadTftImage(path));
}

TEST(TftContainerTest, FifoIsRefusedWithoutWaitingForAWriter) {
    TftScratch scratch;
    const std::string fifo = scratch.Path("x.tft");
    ASSERT_TRUE(MakeHostileFifo(fifo));
    TftReadResult read = ReadTftFile(fifo, true);
    EXPECT_FALSE(read.image);
    EXPECT_EQ(read.message, "Failed to read file");
    EXPECT_FALSE(ReadTftImage(fifo));
    // Through picfile, as a plain picture would be read.
    const std::string jpeg = scratch.Path("x.jpg");
    ASSERT_TRUE(MakeHostileFifo(jpeg));
    std::array<uint8_t, picrec::kSize> info{};
    EXPECT_EQ(PicFile_Open(jpeg, info.data()), nullptr);
    EXPECT_EQ(picrec::GetMessage(info.data()), u"The file could not be read.");
    EXPECT_EQ(PicFile_Open(fifo, info.data()), nullptr);
}

}  // namespace
