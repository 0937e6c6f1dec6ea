// FITS reading and writing: orientation, Bayer keywords, depth, compression, checks by independent
// tools, damaged files and failed saves.
#include <fitsio.h>
#include <gtest/gtest.h>

#include <sstream>

#include "../HostileFiles.h"
#include "AstroFileSupport.h"
#include "FileTestSupport.h"
#include "files/MetadataList.h"
#include "files/fits/FitsFile.h"
#include "files/fits/FitsHeaderCheck.h"
#include "platform/picfile/DecodeBudget.h"
#include "platform/picfile/PicFile.h"

namespace {

// Gives the value as it stands on the card: a string keeps its quotes and its padding to eight
// characters, as in "'GBRG    '", while a number is plain text. A missing keyword gives an empty
// text, and a file that does not open gives a marker that matches no expected value.
std::string FitsKey(const std::string& path, const char* key) {
    fitsfile* f = nullptr;
    int status = 0;
    char value[FLEN_VALUE] = {};
    if (fits_open_diskfile(&f, path.c_str(), READONLY, &status) != 0) return "<open failed>";
    int type = 0;
    int axes = 0;
    fits_get_img_dim(f, &axes, &status);
    // A compressed image cannot sit in the primary unit. That unit then has no axes, and the
    // keywords are in the second one.
    if (axes == 0) fits_movabs_hdu(f, 2, &type, &status);
    if (fits_read_keyword(f, key, value, nullptr, &status) != 0) value[0] = 0;
    // A missing keyword leaves an error in status, and CFITSIO functions do little when they are
    // entered with one, so the close gets a status of its own.
    int ignored = 0;
    fits_close_file(f, &ignored);
    return value;
}

// Each test gets a new folder, metadata list and set of parameters. The parameters only point to
// the list, so a test can change metadata after SetUp and the next write sees it.
struct AstroFitsTest : ::testing::Test {
    AstroScratch scratch;
    MetadataList metadata;
    FitsWriteParams params;
    void SetUp() override {
        metadata.InitDefaults(true);
        params.metadata = &metadata;
    }
};

// A 48-bit picture with distinct red, green and blue samples per pixel.
DibBuffer MakeAstroColour48(int width, int height) {
    DibBuffer dib = AllocateDib(width, height, 48);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                // Samples lie in blue, green, red order, so c == 2 is red. At the top left they
                // are 0, 1000 and 42000; the red ones lie above 32767, where a mistake with signed
                // 16-bit values would show.
                uint16_t v = uint16_t(1000 * c + 100 * y + x + 40000 * (c == 2));
                // The rows of the bitmap are stored bottom up, so picture row y, counted from the
                // top, is row height - 1 - y in memory.
                uint8_t* row =
                    DibPixels(dib.get()) + DibStride(*DibHeader(dib.get())) * size_t(height - 1 - y);
                std::memcpy(row + 6 * x + 2 * c, &v, 2);
            }
    return dib;
}

TEST_F(AstroFitsTest, SavedFilesPassVerifierAndIndependentReaderSeesTopRowFirst) {
    params.exposure = 0.25;
    params.gain = 300;
    params.model = "ZV-174M";
    params.observationDate = "2026-12-13T10:11:12";
    // The values run from 60000 at the top left to 60000 + 100 * 4 + 6 = 60406 at the bottom
    // right. FITS stores 16-bit integers as signed, so they need the offset of 32768 that the
    // reader below reports as BZERO.
    DibBuffer grey = MakeAstroRawFrame(7, 5, 16, "YYYY", [](int x, int y) { return 60000 + 100 * y + x; });
    std::string greyPath = scratch.Path("grey16.fits");
    ASSERT_EQ(WriteFitsMonoImage(greyPath, grey.get(), params), 0);
    DibBuffer colour = MakeAstroColour48(6, 4);
    std::string colourPath = scratch.Path("colour48.fits");
    ASSERT_EQ(WriteFitsImage(colourPath, colour.get(), params), 0);

    for (const std::string& path : {greyPath, colourPath}) {
        bool ok = false;
        // The verifier runs as a program of its own, and its exit code decides ok; its report is
        // kept for the failure message.
        std::string report = RunAstroPython(
            "import subprocess,sys\n"
            "r=subprocess.run(['fitsverify','-q',sys.argv[1]],capture_output=True,text=True)\n"
            "print(r.stdout)\nsys.exit(r.returncode)\n",
            {path}, ok);
        EXPECT_TRUE(ok) << path << "\n" << report;
    }
    bool ok = false;
    // The data is read with scaling on, so the printed samples are physical values. For the colour
    // file the first is red at the top left, 2000 + 40000 = 42000, and the last is blue at the
    // bottom right, 100 * 3 + 5 = 305.
    std::string out = RunAstroPython(
        "import sys\nfrom astropy.io import fits\n"
        "for p in sys.argv[1:]:\n"
        "  h=fits.open(p, do_not_scale_image_data=False)[0]\n"
        "  d=h.data\n"
        "  print(h.header['BZERO'],h.header['BSCALE'],h.header['EXPTIME'],h.header['GAIN'],"
        "h.header['INSTRUME'],h.header['DATE-OBS'])\n"
        "  print(d.shape, int(d.flat[0]), int(d.flat[1]), int(d.flat[-1]))\n",
        {greyPath, colourPath}, ok);
    ASSERT_TRUE(ok) << out;
    // Grey: first row is the picture's top row (60000 + x); colour planes are red, green, blue.
    EXPECT_EQ(out,
              "32768 1 0.25 300 ZV-174M 2026-12-13T10:11:12\n(5, 7) 60000 60001 60406\n"
              "32768 1 0.25 300 ZV-174M 2026-12-13T10:11:12\n(3, 4, 6) 42000 42001 305\n");
}

TEST_F(AstroFitsTest, GreyAndColourRoundTripKeepOrientation) {
    DibBuffer colour = MakeAstroColour48(6, 4);
    std::string path = scratch.Path("rt.fits");
    params.greyCheck = false;
    ASSERT_EQ(WriteFitsImage(path, colour.get(), params), 0);
    DibBuffer back = ReadFitsImage(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(DibHeader(back.get())->biBitCount, 48);
    // Comparing each sample by position finds a flipped picture as well as swapped colours,
    // because the samples depend on x, y and c.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(AstroPixel(back.get(), x, y, c), AstroPixel(colour.get(), x, y, c));

    // An 8-bit grey frame reads back with three equal samples; a deep grey one keeps 48 bits
    // whatever BITDEPTH says.
    DibBuffer grey8 = MakeAstroRawFrame(9, 3, 8, "YYYY", [](int x, int y) { return 10 * y + x; });
    ASSERT_EQ(WriteFitsMonoImage(path, grey8.get(), params), 0);
    back = ReadFitsImage(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(DibHeader(back.get())->biBitCount, 24);
    // The bottom right pixel is 10 * 2 + 8 = 28. The first and the third sample are both checked,
    // since grey has to come back equal in all three.
    EXPECT_EQ(AstroPixel(back.get(), 8, 2, 0), 28u);
    EXPECT_EQ(AstroPixel(back.get(), 8, 2, 2), 28u);
    // The largest value is 4000 + 30 + 7 = 4037, still below the 4096 that 12 bits can hold.
    DibBuffer grey12 = MakeAstroRawFrame(8, 4, 12, "YYYY", [](int x, int y) { return 4000 + 10 * y + x; });
    // Without stretching the samples are stored as they are, and BITDEPTH tells how many bits they
    // use.
    params.stretch = false;
    ASSERT_EQ(WriteFitsMonoImage(path, grey12.get(), params), 0);
    EXPECT_EQ(FitsKey(path, "BITDEPTH"), "12");
    back = ReadFitsImage(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(DibHeader(back.get())->biBitCount, 48);
    // Column 7 of the top row is 4000 + 7 = 4007, so the value came back unscaled even though the
    // picture has 48 bits.
    EXPECT_EQ(AstroPixel(back.get(), 7, 0, 1), 4007u);
}

TEST_F(AstroFitsTest, BayerFrameKeywordsStretchAndDepth) {
    // The samples run from 2748 to 2748 + 7 + 5 = 2760, within 12 bits.
    DibBuffer frame = MakeAstroRawFrame(8, 6, 12, "RGGB", [](int x, int y) { return 0x0ABC + x + y; });
    std::string path = scratch.Path("bayer.fits");
    params.stretch = false;
    ASSERT_EQ(WriteFitsMonoImage(path, frame.get(), params), 0);
    // The keyword is not the frame's code: the two rows of the pattern are swapped, RG/GB becoming
    // GB/RG. The vertical offset of 1 goes with it.
    EXPECT_EQ(FitsKey(path, "BAYERPAT"), "'GBRG    '");
    EXPECT_EQ(FitsKey(path, "COLORTYP"), "'GBRG    '");
    EXPECT_EQ(FitsKey(path, "BAYOFFX"), "0");
    EXPECT_EQ(FitsKey(path, "BAYOFFY"), "1");
    EXPECT_EQ(FitsKey(path, "BITDEPTH"), "12");
    DibBuffer back = ReadFitsImage(path);
    ASSERT_TRUE(back);
    // BITDEPTH 12 on a colour mosaic leads the reader to a 36-bit picture. The stretched file
    // below lacks the keyword and opens with 48 bits.
    EXPECT_EQ(DibHeader(back.get())->biBitCount, 36);

    // Stretching multiplies 12-bit samples by 16 to fill 16 bits, and BITDEPTH is left out because
    // the samples no longer have that depth.
    params.stretch = true;
    ASSERT_EQ(WriteFitsMonoImage(path, frame.get(), params), 0);
    EXPECT_EQ(FitsKey(path, "BITDEPTH"), "");
    bool ok = false;
    std::string out = RunAstroPython(
        "import sys\nfrom astropy.io import "
        "fits\nd=fits.open(sys.argv[1])[0].data\nprint(int(d[0][0]),int(d[5][7]))\n",
        {path}, ok);
    // The first pixel is 2748 * 16 = 43968. Row 5, column 7 is (2748 + 12) * 16 = 44160, which
    // also shows that the rows were not flipped.
    EXPECT_EQ(out, std::to_string(0x0ABC * 16) + " " + std::to_string((0x0ABC + 12) * 16) + "\n");
    back = ReadFitsImage(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(DibHeader(back.get())->biBitCount, 48);
}

TEST_F(AstroFitsTest, OddHeightBayerNamesTheFilesFirstRow) {
    // Row 0 of the picture is R G R G..., row 1 G B G B...: the file's first row is the top row.
    for (const char* code : {"GRBG", "BGGR", "RGGB", "GBRG"}) {
        // Only the height differs between the two frames, 5 rows against 6, so a difference in the
        // keyword comes from the height alone.
        DibBuffer frame = MakeAstroRawFrame(8, 5, 8, code, [](int x, int y) { return x + y; });
        std::string path = scratch.Path("odd.fits");
        ASSERT_EQ(WriteFitsMonoImage(path, frame.get(), params), 0);
        std::string text = FitsKey(path, "BAYERPAT");
        DibBuffer even = MakeAstroRawFrame(8, 6, 8, code, [](int x, int y) { return x + y; });
        ASSERT_EQ(WriteFitsMonoImage(path, even.get(), params), 0);
        std::string evenText = FitsKey(path, "BAYERPAT");
        // The two heights put the opposite row of the mosaic first.
        EXPECT_NE(text, evenText) << code;
        // Character 0 is the opening quote, so the pattern's first row is at 1 and its second at
        // 3. If the even file says GBRG, the odd one has to begin with RG.
        EXPECT_EQ(text.substr(1, 2), evenText.substr(3, 2)) << code;
    }
}

// Files of other programs, made by astropy: an image of a kind the reader takes opens with astropy's
// physical values, rounded half up and raised by the lowest defined one when that is negative, undefined
// (BLANK) pixels black; any other kind is refused with a message that names it.
TEST_F(AstroFitsTest, OtherProgramsFilesOpenWithTheirPhysicalValuesOrNameTheirKind) {
    bool ok = false;
    // The script writes the files and also works out the expected samples, so the reader is not
    // checked against its own arithmetic. In 'blank' the lowest defined value is -5, so 9 becomes
    // 14 and 300 becomes 305, while the undefined -32768 becomes 0. In 'half' nothing is negative,
    // so 0.5 is only rounded, to 1. Each line holds a name, the width, the height and then the
    // samples, top row first.
    const std::string wanted = RunAstroPython(
        "import sys, warnings\nimport numpy as np\nfrom astropy.io import fits\n"
        "warnings.simplefilter('ignore')\nd = sys.argv[1]\n"
        "def write(name, data, **keys):\n"
        "    hdu = fits.PrimaryHDU(data)\n"
        "    for k, v in keys.items(): hdu.header[k] = v\n"
        "    hdu.writeto(d + '/' + name + '.fits')\n"
        "write('signed', np.array([[-300, -1, 0, 7], [32767, -32768, 12, 5], [100, 200, -50, 1]], np.int16),"
        " BZERO=0)\n"
        "write('positive', np.array([[0, 4095, 17], [3, 2, 1]], np.int16))\n"
        "write('blank', np.array([[-32768, -5, 0], [9, -32768, 300]], np.int16), BLANK=-32768)\n"
        "write('bytes', np.array([[-128, -3, 0], [5, 127, -1]], np.int8))\n"
        "half = fits.PrimaryHDU(np.array([[0.5, 1.5, 2.0], [100.5, 3.0, 7.5]]))\n"
        "half.scale('int16', bscale=0.5, bzero=0)\nhalf.writeto(d + '/half.fits')\n"
        "write('int32', np.array([[1, 2], [3, 4]], np.int32))\n"
        "write('float32', np.array([[1, 2], [3, 4]], np.float32))\n"
        "write('float64', np.array([[1, 2], [3, 4]], np.float64))\n"
        "write('line', np.arange(5, dtype=np.int16))\n"
        "write('cube4', np.zeros((2, 3, 2, 2), np.int16))\n"
        "write('planes2', np.zeros((2, 3, 2), np.int16))\n"
        "tiled = fits.CompImageHDU(np.array([[-9, 40], [-20000, 3]], np.int16), compression_type='RICE_1')\n"
        "fits.HDUList([fits.PrimaryHDU(), tiled]).writeto(d + '/tiled.fits')\n"
        "for name in ['signed', 'positive', 'blank', 'bytes', 'half', 'tiled']:\n"
        "    path = d + '/' + name + '.fits'\n"
        "    unit = fits.open(path)[-1]\n"
        "    physical = unit.data.astype(np.float64)\n"
        "    blank = unit.header.get('BLANK')\n"
        "    undefined = np.zeros(physical.shape, bool)\n"
        "    if blank is not None: undefined = fits.open(path, do_not_scale_image_data=True)[0].data == "
        "blank\n"
        "    low = min(0.0, physical[~undefined].min())\n"
        "    top = 255 if unit.header['BITPIX'] == 8 else 65535\n"
        "    want = np.where(undefined, 0, np.clip(np.floor(physical - low + 0.5), 0, "
        "top)).astype(np.int64)\n"
        "    print(name, want.shape[1], want.shape[0], *want.flat)\n",
        {scratch.Dir().string()}, ok);
    ASSERT_TRUE(ok) << wanted;
    std::istringstream lines(wanted);
    std::string name;
    int width = 0, height = 0, cases = 0;
    // The samples are read in the loops below, and exactly width * height of them must be taken,
    // or the next name would be read from the middle of the numbers.
    while (lines >> name >> width >> height) {
        SCOPED_TRACE(name);
        ++cases;
        DibBuffer picture = ReadFitsImage(scratch.Path(name + ".fits"));
        ASSERT_TRUE(picture);
        // Only the file with 8-bit samples opens with 24 bits; the 16-bit ones, scaled and
        // compressed ones included, open with 48.
        EXPECT_EQ(DibHeader(picture.get())->biBitCount, name == "bytes" ? 24 : 48);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint32_t sample = 0;
                lines >> sample;
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(AstroPixel(picture.get(), x, y, c), sample) << x << "," << y;
            }
    }
    // Without this count an empty or cut output would end the loop early and the test would pass
    // with little or nothing compared.
    EXPECT_EQ(cases, 6) << wanted;
    // Damaged copies of a file with undefined pixels give a picture or none, never a crash.
    ForEachDamagedCopy(scratch.Path("blank.fits"), scratch.Path("damaged.fits"),
                       [](const std::string& p, size_t prefix) {
                           DibBuffer image = ReadFitsImage(p);
                           if (prefix != SIZE_MAX) {
                               EXPECT_FALSE(image);
                           }
                       });

    const struct {
        const char* name;
        const char* message;
    } refused[] = {{"int32", "32-bit integer FITS images are not supported."},
                   {"float32", "32-bit floating-point FITS images are not supported."},
                   {"float64", "64-bit floating-point FITS images are not supported."},
                   {"line", "1-dimensional FITS images are not supported."},
                   {"cube4", "4-dimensional FITS images are not supported."},
                   {"planes2", "FITS image cubes are supported only with 3 colour planes; this one has 2."}};
    // Each kind has to be refused at three levels: the header check calls it unsupported, the
    // reader gives no picture, and the document tells the user why.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        const std::string path = scratch.Path(std::string(r.name) + ".fits");
        EXPECT_EQ(CheckFitsHeaders(path), FitsHeaderVerdict::kUnsupported);
        EXPECT_FALSE(ReadFitsImage(path));
        // A new rig for each file keeps the counts of warnings and closed windows at one per case.
        // It is in astronomy mode, and the context gets the reader as a function.
        DocumentRig rig(true);
        rig.ctx.fitsReader = [](const std::string& p) { return ReadFitsImage(p); };
        EXPECT_FALSE(rig.doc.LoadFile(path));
        ASSERT_EQ(rig.ui.warnings.size(), 1u);
        EXPECT_NE(rig.ui.warnings[0].find(r.message), std::string::npos) << rig.ui.warnings[0];
        // A document that could not load its file closes its window, and does so once.
        EXPECT_EQ(rig.host.closed, 1);
    }
}

// Texts longer than one card holds go whole onto CONTINUE cards, which astropy and the verifier read; a
// text that fits stays on its one card.
TEST_F(AstroFitsTest, LongTextsAreWrittenWholeOnContinueCards) {
    // A card has 80 characters: 8 for the name, 2 for the equals sign and space, and 2 for the
    // quotes, which leaves 68 for the text. 68 and 69 are therefore the two sides of the limit.
    const std::string fits68(68, 'a');
    const std::string long69(69, 'b');
    // A quote inside a FITS string is written twice, so this text takes more room on the cards
    // than its 161 characters. It must come back with single quotes wherever the cards were split.
    const std::string quoted = "it's " + std::string(150, 'c') + " 'end'";
    ASSERT_TRUE(metadata.AddCustomKey("FITS68", fits68, "str", true));
    ASSERT_TRUE(metadata.AddCustomKey("LONG69", long69, "str", true));
    ASSERT_TRUE(metadata.AddCustomKey("QUOTED", quoted, "str", true));
    // OBJECT comes from the parameters and not from a custom key, so the ordinary keywords are
    // covered too.
    params.object = std::string(100, 'o');
    DibBuffer frame = MakeAstroRawFrame(4, 4, 8, "YYYY", [](int, int) { return 1u; });
    const std::string path = scratch.Path("long.fits");
    ASSERT_EQ(WriteFitsMonoImage(path, frame.get(), params), 0);
    bool ok = false;
    const std::string out = RunAstroPython(
        "import subprocess, sys\nfrom astropy.io import fits\n"
        "r = subprocess.run(['fitsverify', '-q', sys.argv[1]], capture_output=True, text=True)\n"
        "print(r.returncode, r.stdout.strip())\n"
        "h = fits.open(sys.argv[1])[0].header\n"
        "for k in ['FITS68', 'LONG69', 'QUOTED', 'OBJECT']: print(h[k])\n"
        "print(h.tostring().count(\"FITS68  = '\" + 'a' * 68 + \"'\"), h.tostring().count('CONTINUE'))\n",
        {path}, ok);
    ASSERT_TRUE(ok) << out;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    // The line starts with the verifier's exit code; the 0 and the space after it mean that it
    // found no error.
    EXPECT_EQ(line.substr(0, 2), "0 ") << line;
    // The order has to match the key list in the script, since the lines carry no names.
    for (const std::string& value : {fits68, long69, quoted, params.object}) {
        std::getline(lines, line);
        EXPECT_EQ(line, value);
    }
    // The 68 characters stay on one card; the longer texts took CONTINUE cards.
    int oneCard = 0, continued = 0;
    lines >> oneCard >> continued;
    EXPECT_EQ(oneCard, 1);
    // Three texts are too long for one card, so each needs at least one CONTINUE card.
    EXPECT_GE(continued, 3);
}

TEST_F(AstroFitsTest, CompressedFileReadsBack) {
    DibBuffer frame = MakeAstroRawFrame(32, 16, 16, "YYYY", [](int x, int y) { return 1000 + 3 * x + y; });
    std::string path = scratch.Path("rice.fits");
    // Compression 2 is Rice, as the ZCMPTYPE keyword confirms. The plain reading that follows
    // shows that the caller need not know the file is compressed.
    params.compression = 2;
    ASSERT_EQ(WriteFitsMonoImage(path, frame.get(), params), 0);
    EXPECT_EQ(FitsKey(path, "ZCMPTYPE"), "'RICE_1  '");
    DibBuffer back = ReadFitsImage(path);
    ASSERT_TRUE(back);
    // The bottom right pixel is 1000 + 3 * 31 + 15 = 1108. An exact match is possible because Rice
    // coding of integers loses nothing.
    EXPECT_EQ(AstroPixel(back.get(), 31, 15, 1), 1000u + 93 + 15);
    EXPECT_EQ(AstroPixel(back.get(), 0, 0, 1), 1000u);
}

// Compressed images are decoded by a program of their own: damaged tiles of every compression give a
// picture or none, and the reader goes on.
TEST_F(AstroFitsTest, DamagedCompressedFilesLeaveTheReaderStanding) {
    // Places in the block that holds the table and its tiles, spread over all of it.
    constexpr size_t kTileByteStep = 97;
    DibBuffer frame =
        MakeAstroRawFrame(40, 24, 16, "YYYY", [](int x, int y) { return 700 + 11 * x + 5 * y; });
    for (int compression : {1, 2, 3}) {
        params.compression = compression;
        const std::string path = scratch.Path("z" + std::to_string(compression) + ".fits");
        ASSERT_EQ(WriteFitsMonoImage(path, frame.get(), params), 0);
        // The whole file is checked before any damage is done, or the damaged copies would prove
        // nothing. Its last pixel is 700 + 429 + 115 = 1244.
        DibBuffer good = ReadFitsImage(path);
        ASSERT_TRUE(good) << compression;
        EXPECT_EQ(AstroPixel(good.get(), 39, 23, 1), 700u + 11 * 39 + 5 * 23) << compression;
        // The table and its tiles fill the last block; bytes all over it are changed in turn.
        const std::vector<uint8_t> bytes = ReadAstroBytes(path);
        // The length has to be a whole number of blocks; otherwise the subtraction below would not
        // land on the start of the last block.
        ASSERT_EQ(bytes.size() % kHostileFitsBlock, 0u);
        const std::string damaged = scratch.Path("zbad.fits");
        for (size_t at = bytes.size() - kHostileFitsBlock; at < bytes.size(); at += kTileByteStep) {
            std::vector<uint8_t> copy = bytes;
            // The mask runs from 1 to 255 and is not 0, so the byte does change in each copy.
            // Taking it from the position varies which bits flip.
            copy[at] ^= uint8_t(1 + at % 255);
            WriteAstroBytes(damaged, copy);
            // The result is ignored on purpose: a changed byte may still decode to some picture.
            // What counts is that the call returns.
            ReadFitsImage(damaged);
        }
        // The good file has to open again after all the damaged ones, which shows that a failed
        // decoding leaves nothing behind that blocks the next.
        EXPECT_TRUE(ReadFitsImage(path)) << compression;
    }
}

TEST_F(AstroFitsTest, MetadataItemsDecideKeywords) {
    params.timeStamp = 123456789;
    params.sequence = 4;
    // One item governs two keywords: with it off, both TIMESTAM and SEQUENCE are missing, and with
    // it on again at the end both return. It is picked by position, so a change in the order of
    // the default items has to be followed here.
    metadata.Items()[12].enabled = false;  // "timestamp"
    // SetValue is given the address of the key as a number, so the address is taken from the
    // list's own item and not from a text written here.
    metadata.SetValue(reinterpret_cast<uintptr_t>(metadata.Find("latitude").key), "48.5N");
    metadata.SetValue(reinterpret_cast<uintptr_t>(metadata.Find("longitude").key), "12X");
    metadata.SetValue(reinterpret_cast<uintptr_t>(metadata.Find("comment").key), "first light");
    // The type "real" makes the value a number on the card, so it reads back below as 2.5 without
    // quotes.
    ASSERT_TRUE(metadata.AddCustomKey("SEEING", "2.5", "real", true));
    DibBuffer frame = MakeAstroRawFrame(8, 8, 8, "YYYY", [](int, int) { return 1u; });
    std::string path = scratch.Path("meta.fits");
    ASSERT_EQ(WriteFitsMonoImage(path, frame.get(), params), 0);
    EXPECT_EQ(FitsKey(path, "TIMESTAM"), "");
    EXPECT_EQ(FitsKey(path, "SEQUENCE"), "");
    // The N is taken off and only the number is stored. 12X ends in no letter for east or west, so
    // LONGITUD is left out altogether.
    EXPECT_EQ(FitsKey(path, "LATITUDE"), "48.5");
    EXPECT_EQ(FitsKey(path, "LONGITUD"), "");
    EXPECT_EQ(FitsKey(path, "SEEING"), "2.5");
    bool ok = false;
    // COMMENT can occur on many cards, so the whole list is fetched and searched for the text.
    std::string out = RunAstroPython(
        "import sys\nfrom astropy.io import fits\nh=fits.open(sys.argv[1])[0].header\n"
        "print(list(h['COMMENT']))\nprint('CREATOR' in h)\n",
        {path}, ok);
    EXPECT_NE(out.find("first light"), std::string::npos) << out;

    metadata.Items()[12].enabled = true;
    ASSERT_EQ(WriteFitsMonoImage(path, frame.get(), params), 0);
    EXPECT_EQ(FitsKey(path, "TIMESTAM"), "123456789");
    EXPECT_EQ(FitsKey(path, "SEQUENCE"), "4");
}

TEST_F(AstroFitsTest, UnsupportedImageAndFailedSaveLeaveFilesAlone) {
    std::string path = scratch.Path("keep.fits");
    DibBuffer rgb32 = AllocateDib(4, 4, 32);
    // A 32-bit picture is refused before anything is created, as the missing file shows.
    EXPECT_EQ(WriteFitsImage(path, rgb32.get(), params), kFitsNotImplemented);
    EXPECT_FALSE(std::filesystem::exists(path));

    DibBuffer frame = MakeAstroRawFrame(8, 8, 8, "YYYY", [](int x, int) { return uint32_t(x); });
    ASSERT_EQ(WriteFitsMonoImage(path, frame.get(), params), 0);
    // The bytes of a good save are kept to compare with the file after the failed one.
    std::vector<uint8_t> before = ReadAstroBytes(path);
    // A keyword the library refuses makes the close fail: the old file stays as it was.
    MetadataList bad;
    bad.InitDefaults(true);
    // The entry goes straight into the list and not through AddCustomKey, so that a name with a
    // space and an equals sign reaches the writer.
    bad.CustomKeys().push_back({true, "str", "BAD KEY=", "x"});
    params.metadata = &bad;
    EXPECT_NE(WriteFitsMonoImage(path, frame.get(), params), 0);
    EXPECT_EQ(ReadAstroBytes(path), before);
    // Counting the files shows that the failed save also left no partial or temporary file beside
    // the old one.
    size_t files = 0;
    for (auto& entry : std::filesystem::directory_iterator(scratch.Dir()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(AstroFitsTest, DamagedFilesGiveNoImage) {
    // The largest sample is 100 * 11 + 9 = 1109, so it fits 12 bits without stretching.
    DibBuffer frame = MakeAstroRawFrame(12, 10, 12, "RGGB", [](int x, int y) { return 100 * x + y; });
    std::string path = scratch.Path("good.fits");
    params.stretch = false;
    ASSERT_EQ(WriteFitsMonoImage(path, frame.get(), params), 0);
    ForEachDamagedCopy(path, scratch.Path("bad.fits"), [](const std::string& p, size_t prefix) {
        DibBuffer image = ReadFitsImage(p);
        // A copy that carries a prefix length must give no picture. With SIZE_MAX either result is
        // accepted, as a changed byte can leave a file that still reads.
        if (prefix != SIZE_MAX) {
            EXPECT_FALSE(image);
        }
    });
    // Literal names: brackets and parentheses are part of the file name.
    std::string odd = scratch.Path("m31 (1)[2].fits");
    // In CFITSIO's extended file names [2] selects an extension and (1) names an output file, so
    // both the writer and the reader have to pass the name on literally.
    ASSERT_EQ(WriteFitsMonoImage(odd, frame.get(), params), 0);
    EXPECT_TRUE(ReadFitsImage(odd));
}

TEST_F(AstroFitsTest, HeadersAreCheckedBeforeTheFitsLibraryReadsThem) {
    using V = FitsHeaderVerdict;
    const std::string oneBlock(kHostileFitsBlock, '\0');
    const std::string emptyPrimary = HostileFitsPrimary(8, {});
    // A tiled image keeps its sizes in the table's ZNAXIS keywords, which the library trusts as it does
    // NAXIS.
    std::vector<std::string> table = {HostileFitsCard("XTENSION", "'BINTABLE'"),
                                      HostileFitsCard("BITPIX", "8"),
                                      HostileFitsCard("NAXIS", "2"),
                                      HostileFitsCard("NAXIS1", "8"),
                                      HostileFitsCard("NAXIS2", "1"),
                                      HostileFitsCard("PCOUNT", "0"),
                                      HostileFitsCard("GCOUNT", "1"),
                                      HostileFitsCard("ZIMAGE", "T"),
                                      HostileFitsCard("ZBITPIX", "16"),
                                      HostileFitsCard("ZNAXIS", "104")};
    // This is the same table, but with two axes of 8 and tiles 8 wide and 0 high. Its last card,
    // the axis count of 104, is replaced first, because the sizes must follow the count they
    // belong to.
    std::vector<std::string> zeroTile = table;
    zeroTile.back() = HostileFitsCard("ZNAXIS", "2");
    for (const char* card : {"ZNAXIS1", "ZNAXIS2", "ZTILE1"})
        zeroTile.push_back(HostileFitsCard(card, "8"));
    zeroTile.push_back(HostileFitsCard("ZTILE2", "0"));
    std::string noEnd = HostileFitsPrimary(8, {4, 4});
    // Three characters replace three, so the cards and blocks keep their places and only the end
    // mark is gone.
    noEnd.replace(noEnd.find("END "), 3, "XYZ");
    struct Case {
        const char* name;
        std::string bytes;
        V verdict;
    };
    // Missing data is judged before the kind of image: the header with many axes is damaged on its
    // own and merely unsupported once its data follows. In "data cut short" 40 * 40 samples of 2
    // bytes need 3200 bytes, more than the one block of 2880 that is there.
    const Case cases[] = {
        {"many axes, no data", HostileFitsManyAxes(), V::kDamaged},
        {"many axes with their data", HostileFitsManyAxes() + oneBlock, V::kUnsupported},
        {"colour declared, no data", HostileFitsDeclaredOnly(), V::kDamaged},
        {"data cut short", HostileFitsPrimary(16, {40, 40}) + oneBlock, V::kDamaged},
        {"header without END", noEnd + oneBlock, V::kDamaged},
        {"more axes than the format allows", HostileFitsPrimary(8, std::vector<long long>(1000, 0)),
         V::kDamaged},
        {"no such BITPIX", HostileFitsPrimary(12, {4, 4}) + oneBlock, V::kDamaged},
        {"negative axis", HostileFitsPrimary(8, {-4, 4}) + oneBlock, V::kDamaged},
        {"float samples", HostileFitsPrimary(-32, {4, 4}) + oneBlock, V::kUnsupported},
        {"tiled with many axes", emptyPrimary + HostileFitsHeader(table) + oneBlock, V::kUnsupported},
        {"tiles of no rows", emptyPrimary + HostileFitsHeader(zeroTile) + oneBlock, V::kDamaged},
        {"empty primary, nothing after", emptyPrimary, V::kUnsupported},
        {"not FITS", "\x89PNG\r\n\x1a\n" + oneBlock, V::kNotFits},
        {"grey, 8-bit", HostileFitsPrimary(8, {4, 4}) + oneBlock, V::kReadable},
    };
    const std::string path = scratch.Path("crafted.fits");
    for (const Case& c : cases) {
        WriteAstroBytes(path, {c.bytes.begin(), c.bytes.end()});
        EXPECT_EQ(CheckFitsHeaders(path), c.verdict) << c.name;
        // The reader has to agree with the header check: only a file called readable gives a
        // picture.
        EXPECT_EQ(bool(ReadFitsImage(path)), c.verdict == V::kReadable) << c.name;
    }
    const std::string fifo = scratch.Path("x.fits");
    // Opening a pipe for reading normally waits until something writes to it, so a reader that
    // treated it as a plain file would hang here.
    ASSERT_TRUE(MakeHostileFifo(fifo));
    EXPECT_EQ(CheckFitsHeaders(fifo), V::kUnreadable);
    EXPECT_FALSE(ReadFitsImage(fifo));
}

TEST_F(AstroFitsTest, DecodeBudgetHoldsForPlainAndTiledImages) {
    // The frame is larger than the others so that a budget can lie clearly below its size while
    // the picture itself stays small.
    DibBuffer frame = MakeAstroRawFrame(64, 48, 16, "YYYY", [](int x, int y) { return 300 * x + y; });
    for (int compression : {0, 1, 3}) {
        params.compression = compression;
        const std::string path = scratch.Path("c" + std::to_string(compression) + ".fits");
        ASSERT_EQ(WriteFitsMonoImage(path, frame.get(), params), 0);
        EXPECT_EQ(CheckFitsHeaders(path), FitsHeaderVerdict::kReadable) << compression;
        // 64 x 48 pixels of 48 bits take 18 KB as a picture.
        SetPictureDecodeBudget(16'000);
        // The picture would take 64 * 48 * 6 = 18432 bytes, over the budget of 16000. The verdict
        // is the same as for a damaged file, and it holds for compressed files because the decoded
        // size counts, not the size on disk.
        EXPECT_EQ(CheckFitsHeaders(path), FitsHeaderVerdict::kDamaged) << compression;
        EXPECT_FALSE(ReadFitsImage(path)) << compression;
        // Zero lifts the limit set above. It has to be reset within the test, since the budget is
        // not tied to the fixture and would stay in force for whatever is decoded next.
        SetPictureDecodeBudget(0);
        EXPECT_TRUE(ReadFitsImage(path)) << compression;
    }
}

}  // namespace
