// SER sequences: our writer and a python writer against our reader, frame selection, deletion
// with the time-stamp trailer, refused headers and damaged files.
#include <gtest/gtest.h>

#include "AstroFileSupport.h"
#include "files/SerFile.h"
#include "files/SerWriter.h"

namespace {

// Frame f's sample at (x, y), top row first.
uint32_t SerSample(int f, int x, int y) {
    // The factors keep frames, rows and columns apart: frame 4 at (1, 0) gives 401. In 8-bit files
    // only the low byte can be stored, so 400 is compared as 400 & 0xFF = 144.
    return uint32_t(100 * f + 10 * y + x);
}

// Writes 16 x 8 frames through SerWriter and returns the path. Its checks are EXPECT, not ASSERT,
// because a function that returns a value cannot use ASSERT; after a failed write the caller still
// gets the path, and its own Open check stops the test.
std::string WriteSerSequence(AstroScratch& scratch, const std::string& name, int frames, int bits,
                             const char* code, int byteOrder = 1, int stretch = 0) {
    std::string path = scratch.Path(name);
    SerWriter writer;
    SerWriterOptions options;
    options.byteOrder = byteOrder;
    options.stretch = stretch;
    EXPECT_TRUE(writer.Open(path, options));
    for (int f = 0; f < frames; ++f) {
        DibBuffer frame =
            MakeAstroRawFrame(16, 8, bits, code, [f](int x, int y) { return SerSample(f, x, y); });
        // Frame f is stamped f microseconds after a fixed base, so a stamp read back later tells
        // which frame it was written for.
        EXPECT_TRUE(writer.AddFrame(frame.get(), SerTicksFromUnixMicroseconds(1'700'000'000'000'000 + f)));
    }
    EXPECT_TRUE(writer.Close());
    return path;
}

// A python writer of the published layout: ColorID 0, the given depth and LittleEndian field.
const char* const kPythonSerWriter =
    "import struct,sys\n"
    "path,depth,le=sys.argv[1],int(sys.argv[2]),int(sys.argv[3])\n"
    "w,h,n=10,8,2\n"
    "hdr=b'LUCAM-RECORDER'+struct.pack('<7i',0,0,le,w,h,depth,n)+b'\\0'*120+b'\\0'*16\n"
    "data=b''\n"
    "for f in range(n):\n"
    "  for y in range(h):\n"
    "    for x in range(w):\n"
    "      v=(1000*f+100*y+x) if depth>8 else (20*f+10*y+x)\n"
    "      data+= bytes([v]) if depth<=8 else struct.pack('>H' if le else '<H', v)\n"
    "open(path,'wb').write(hdr+data)\n";

// Reads one sequence twice, first through SerFile and then byte by byte in python, so that an
// error shared by our writer and reader still shows.
TEST(SerFileTest, OwnWriterReadsBackFrameByFrameWithTimestamps) {
    AstroScratch scratch;
    std::string path = WriteSerSequence(scratch, "bayer12.ser", 5, 12, "GRBG");
    SerFile ser;
    ASSERT_EQ(ser.Open(path), 0);
    EXPECT_EQ(ser.Header().ColorId(), 8);
    EXPECT_EQ(ser.Header().Depth(), 12);
    EXPECT_EQ(ser.FrameCount(), 5);
    // Selector, then the frame it lands on.
    const std::pair<int32_t, int> steps[] = {{kSerFirstFrame, 0},
                                             {kSerPreviousFrame, 0},
                                             {kSerNextFrame, 1},
                                             {kSerNextFrame, 2},
                                             {~4, 4},
                                             {kSerNextFrame, 4},
                                             {7, 4},
                                             {kSerPreviousFrame, 3},
                                             {-9, 4},
                                             {~1, 1}};
    // All steps use one reader, so each relative selector starts where the step before it ended
    // and the order matters. ~n names frame n directly; -9 is ~8, past the last of five frames,
    // and must land on frame 4. Stepping back from the first frame or on from the last stays put.
    for (auto [selector, expected] : steps) {
        DibBuffer frame = ser.ReadFrame(selector);
        ASSERT_TRUE(frame) << selector;
        EXPECT_EQ(ser.CurrentIndex(), expected) << selector;
        // Three channels of 12 bits each.
        EXPECT_EQ(DibHeader(frame.get())->biBitCount, 36);
        // Green samples of the mosaic survive demosaicing: (1, 0) is green in an RGGB file.
        EXPECT_EQ(AstroPixel(frame.get(), 1, 0, 1), SerSample(expected, 1, 0)) << selector;
    }
    bool ok = false;
    // A 12-bit sample takes two bytes, so the frames end at 178 + 16 * 8 * 2 * 5 = 1458 and the 40
    // bytes left are five 8-byte stamps. The last line decodes the second sample of frame 0, high
    // byte first because the LittleEndian field is 1, and must find SerSample(0, 1, 0) = 1.
    std::string out = RunAstroPython(
        "import struct,sys\nb=open(sys.argv[1],'rb').read()\n"
        "cid,le,w,h,d,n=struct.unpack_from('<6i',b,18)\nend=178+w*h*2*n\n"
        "print(cid,le,w,h,d,n,len(b)-end)\n"
        "print([t-621355968000000000-17000000000000000 for t in struct.unpack_from('<%dQ'%n,b,end)])\n"
        "print(struct.unpack_from('<H',b,178+2)[0] if le==0 else struct.unpack_from('>H',b,178+2)[0])\n",
        {path}, ok);
    ASSERT_TRUE(ok) << out;
    // Time stamps in 100 ns ticks: one microsecond apart.
    EXPECT_EQ(out, "8 1 16 8 12 5 40\n[0, 10, 20, 30, 40]\n1\n");
}

TEST(SerFileTest, PythonWrittenFilesReadWithTheirPixels) {
    AstroScratch scratch;
    // Depths whose three samples make no deep picture bit count (9, 13, 15) give 48-bit pictures.
    struct Case {
        int depth, littleEndian, bitCount;
    };
    // The bit count is three times the depth where such a picture exists: 8 gives 24, 12 gives 36
    // and 16 gives 48. Depth 9 would give 27, so it goes to 48 instead.
    for (Case c : {Case{8, 0, 24}, Case{8, 1, 24}, Case{16, 0, 48}, Case{16, 1, 48}, Case{12, 0, 36},
                   Case{9, 0, 48}, Case{13, 1, 48}, Case{15, 0, 48}}) {
        std::string path = scratch.Path("py.ser");
        bool ok = false;
        std::string out = RunAstroPython(kPythonSerWriter,
                                         {path, std::to_string(c.depth), std::to_string(c.littleEndian)}, ok);
        ASSERT_TRUE(ok) << out;
        SerFile ser;
        ASSERT_EQ(ser.Open(path), 0);
        // Open leaves the reader at frame 0, so the first "next" returns frame 1. The values
        // expected below are therefore those of the second frame.
        DibBuffer frame = ser.ReadFrame(kSerNextFrame);
        ASSERT_TRUE(frame);
        const BitmapInfoHeader& h = *DibHeader(frame.get());
        EXPECT_EQ(h.biBitCount, c.bitCount) << c.depth;
        EXPECT_TRUE(CheckDib(frame.get(), DibBlockSize(h))) << c.depth;
        for (int ch = 0; ch < 3; ++ch) {
            // Frame 1 at (3, 2) holds 1000 + 200 + 3 = 1203, or 20 + 20 + 3 = 43 in 8 bits. The
            // file is mono, so all three channels carry the same value. 1203 is more than 9 bits
            // can hold, yet the 9-bit file must return it unchanged, neither scaled nor clipped.
            EXPECT_EQ(AstroPixel(frame.get(), 3, 2, ch), c.depth > 8 ? 1203u : 43u)
                << c.depth << c.littleEndian;
            EXPECT_EQ(AstroPixel(frame.get(), 9, 7, ch), c.depth > 8 ? 1709u : 99u)
                << c.depth << c.littleEndian;
        }
    }
}

TEST(SerFileTest, DeletingAFrameRemovesItsTimestampToo) {
    AstroScratch scratch;
    std::string path = WriteSerSequence(scratch, "ten.ser", 10, 8, "YYYY");
    SerFile ser;
    ASSERT_EQ(ser.Open(path), 0);
    // Deletion acts on the current frame, so this read is what selects frame 3.
    ASSERT_TRUE(ser.ReadFrame(~3));
    ASSERT_TRUE(ser.DeleteCurrentFrame());
    EXPECT_EQ(ser.FrameCount(), 9);
    // The index steps back by one so that the next read lands on index 3, which now holds the
    // former frame 4 and skips nothing.
    EXPECT_EQ(ser.CurrentIndex(), 2);
    DibBuffer next = ser.ReadFrame(kSerNextFrame);
    ASSERT_TRUE(next);
    EXPECT_EQ(AstroPixel(next.get(), 0, 0, 0), SerSample(4, 0, 0) & 0xFF);
    bool ok = false;
    // Runs while the reader still has the file open, so the deletion must already be on disk.
    // Frame f's stamp ends in 10 * f modulo 100; the missing 30 proves that frame 3's own stamp
    // went, not merely the last one.
    std::string out = RunAstroPython(
        "import "
        "struct,sys\nb=open(sys.argv[1],'rb').read()\nn=struct.unpack_from('<i',b,38)[0]\nend=178+16*8*n\n"
        "print(n,(len(b)-end)//8,[(t-621355968000000000)%100 for t in struct.unpack_from('<%dQ'%n,b,end)])\n",
        {path}, ok);
    EXPECT_EQ(out, "9 9 [0, 10, 20, 40, 50, 60, 70, 80, 90]\n");

    // The last frame: the file ends at its start and the next read shows the new last frame.
    ASSERT_TRUE(ser.ReadFrame(~8));
    ASSERT_TRUE(ser.DeleteCurrentFrame());
    EXPECT_EQ(ser.FrameCount(), 8);
    DibBuffer last = ser.ReadFrame(kSerNextFrame);
    ASSERT_TRUE(last);
    EXPECT_EQ(ser.CurrentIndex(), 7);
    // Index 7 now holds the frame written as number 8: 800 & 0xFF = 32.
    EXPECT_EQ(AstroPixel(last.get(), 0, 0, 0), SerSample(8, 0, 0) & 0xFF);

    // The only frame stays.
    std::string one = WriteSerSequence(scratch, "one.ser", 1, 8, "YYYY");
    SerFile single;
    ASSERT_EQ(single.Open(one), 0);
    std::vector<uint8_t> before = ReadAstroBytes(one);
    EXPECT_FALSE(single.DeleteCurrentFrame());
    EXPECT_EQ(ReadAstroBytes(one), before);
}

// Open answers -1 for a missing file, -2 for a bad size, depth, frame count or file length, and -3
// for a colour layout it does not take.
TEST(SerFileTest, HeadersOutsideTheFormatAreRefused) {
    AstroScratch scratch;
    std::string good = WriteSerSequence(scratch, "good.ser", 2, 8, "YYYY");
    std::vector<uint8_t> bytes = ReadAstroBytes(good);
    struct Case {
        // Byte offset of a 32-bit header field: 18 colour, 26 width, 30 height, 34 depth, 38 frame
        // count.
        size_t offset;
        int32_t value;
        int expected;
    };
    const Case cases[] = {{26, 7, -2},  {26, 8193, -2}, {30, 7, -2}, {30, 8193, -2}, {34, 0, -2},
                          {34, 17, -2}, {38, 0, -2},    {38, 3, -2}, {18, 1, -3},    {18, 12, -3}};
    std::string path = scratch.Path("bad.ser");
    for (const Case& c : cases) {
        // Each case starts from the good bytes, so exactly one field is wrong at a time. A count
        // of 3 fails because the file holds only two frames.
        std::vector<uint8_t> copy = bytes;
        std::memcpy(&copy[c.offset], &c.value, 4);
        WriteAstroBytes(path, copy);
        SerFile ser;
        EXPECT_EQ(ser.Open(path), c.expected) << c.offset << "=" << c.value;
    }
    // Bayer below 8 bits cannot be demosaiced.
    std::vector<uint8_t> copy = bytes;
    // Depth 6 still takes one byte per sample, so the file length stays right and only the pairing
    // of colour and depth can be refused.
    int32_t bayer = 8, depth = 6;
    std::memcpy(&copy[18], &bayer, 4);
    std::memcpy(&copy[34], &depth, 4);
    WriteAstroBytes(path, copy);
    SerFile ser;
    EXPECT_EQ(ser.Open(path), -3);
    EXPECT_EQ(ser.Open(scratch.Path("missing.ser")), -1);
    // One byte short of its frames.
    copy = bytes;
    copy.resize(178 + 2 * 16 * 8 - 1);
    WriteAstroBytes(path, copy);
    EXPECT_EQ(ser.Open(path), -2);

    ForEachDamagedCopy(good, path, [](const std::string& p, size_t prefix) {
        // Cut inside the header or the frames; the time stamps after them are optional.
        bool truncated = prefix < 178 + 2 * 16 * 8;
        SerFile damaged;
        int result = damaged.Open(p);
        if (truncated) {
            EXPECT_NE(result, 0);
        }
        // A copy that opens may still be damaged, so only the read itself is exercised here and
        // its result is left open.
        if (result == 0) damaged.ReadFrame(kSerNextFrame);
        DibBuffer first = ReadSerFirstFrame(p);
        if (truncated) {
            EXPECT_FALSE(first);
        }
    });
}

}  // namespace
