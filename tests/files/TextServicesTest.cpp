// Text painted into image pixels (24-bit and deep colour, clipping, inverting) and clipboard text.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>

#include <cstring>
#include <vector>

#include "files/TextServices.h"
#include "platform/picfile/DibLayout.h"

namespace {

// The toolkit starts once per process, and later tests find wxTheApp already set. The arguments
// are static so that they outlive this call. A failed ASSERT here leaves only this helper, not the
// calling test.
void StartTextServicesToolkit() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!wxTheApp) {
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
    }
}

// Copies whole strides, so comparing two results also covers the padding at the row ends.
std::vector<uint8_t> PixelsOf(const uint8_t* dib) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    return std::vector<uint8_t>(DibPixels(dib), DibPixels(dib) + DibStride(h) * DibHeight(h));
}

// Stored rows and columns holding any non-zero byte.
struct InkExtent {
    // The minimums start huge and the maximums at -1, so the first inked pixel replaces both. A
    // blank picture keeps these values with rows at 0.
    int rows = 0, minRow = 1 << 30, maxRow = -1, minColumn = 1 << 30, maxColumn = -1;
};
InkExtent InkOf(const uint8_t* dib, int bytesPerPixel) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    InkExtent ink;
    for (uint32_t r = 0; r < DibHeight(h); ++r) {
        const uint8_t* row = DibPixels(dib) + DibStride(h) * r;
        bool any = false;
        // Stops at the picture width, so padding bytes never count as ink.
        for (int x = 0; x < h.biWidth; ++x) {
            bool set = false;
            for (int k = 0; k < bytesPerPixel; ++k)
                set = set || row[bytesPerPixel * x + k] != 0;
            if (!set) continue;
            any = true;
            ink.minColumn = std::min(ink.minColumn, x);
            ink.maxColumn = std::max(ink.maxColumn, x);
        }
        if (!any) continue;
        ++ink.rows;
        ink.minRow = std::min(ink.minRow, int(r));
        ink.maxRow = std::max(ink.maxRow, int(r));
    }
    return ink;
}

TEST(DibTextPainterTest, TextIsCentredAndClippedAtTheBottomAndLeftEdges) {
    StartTextServicesToolkit();
    DibBuffer centred = AllocateDib(200, 100, 24);
    DibTextPainter(centred.get()).DrawCentered("WWWW", 100, 50, 0x0000FF, false);
    const InkExtent middle = InkOf(centred.get(), 3);
    // Must stop the test when nothing was drawn: minRow would still be 1 << 30, and the row
    // pointer taken from it below would lie far outside the picture.
    ASSERT_GT(middle.rows, 3);
    // This measures the ink, not the text box, so the tolerance leaves room for the font's own
    // spacing.
    EXPECT_NEAR((middle.minColumn + middle.maxColumn) / 2.0, 100, 6);
    EXPECT_NEAR((middle.minRow + middle.maxRow) / 2.0, 50, 8);
    // The ink is exactly the colour, blue green red in memory.
    const uint8_t* row = DibPixels(centred.get()) + DibStride(*DibHeader(centred.get())) * middle.minRow;
    for (int x = 0; x < 200; ++x)
        if (row[3 * x] | row[3 * x + 1] | row[3 * x + 2]) {
            // The colour has red in its low byte, while pixels store red last. Every inked pixel
            // must be exactly 0xFF there, so blended edge shades would fail.
            EXPECT_EQ(row[3 * x], 0);
            EXPECT_EQ(row[3 * x + 1], 0);
            EXPECT_EQ(row[3 * x + 2], 0xFF);
        }

    // Centred on the corner: exactly the part of the centred text right of and above its centre lands,
    // from stored row 0 and column 0 on.
    DibBuffer corner = AllocateDib(200, 100, 24);
    DibTextPainter(corner.get()).DrawCentered("WWWW", 0, 0, 0x0000FF, false);
    const size_t stride = DibStride(*DibHeader(corner.get()));
    for (int r = 0; r < 100; ++r)
        for (int x = 0; x < 200; ++x) {
            const uint8_t* got = DibPixels(corner.get()) + stride * r + 3 * x;
            // Moving the centre from (100, 50) to (0, 0) shifts the text by that much: corner
            // pixel (3, 2) must equal centred pixel (103, 52). Where the shifted position leaves
            // the picture, the corner must be blank.
            const bool inside = r + 50 < 100 && x + 100 < 200;
            const uint8_t* want = DibPixels(centred.get()) + stride * (r + 50) + 3 * (x + 100);
            ASSERT_EQ(got[2], inside ? want[2] : 0) << x << "," << r;
        }
    // Without this, two blank quarters would pass the comparison above.
    EXPECT_GT(InkOf(corner.get(), 3).rows, 0);
    EXPECT_EQ(InkOf(corner.get(), 3).minRow, 0);

    // Past the top and right edges: clipped too, nothing written outside the pixel block (ASan).
    DibBuffer small = AllocateDib(7, 5, 24);
    // The picture is much smaller than the text, so the drawing is cut on several sides at once.
    DibTextPainter(small.get()).DrawCentered("Wide text here", 6, 4, 0xFFFFFF, false);
    EXPECT_GT(InkOf(small.get(), 3).rows, 0);
}

TEST(DibTextPainterTest, InvertingTwiceRestoresAndDeepRedIsScaledToTheDepth) {
    StartTextServicesToolkit();
    DibBuffer image = AllocateDib(120, 60, 24);
    uint8_t* pixels = DibPixels(image.get());
    const size_t bytes = DibStride(*DibHeader(image.get())) * 60;
    // An uneven background: 37 is odd, so the pattern runs through all 256 byte values before it
    // repeats.
    for (size_t k = 0; k < bytes; ++k)
        pixels[k] = uint8_t(k * 37);
    const std::vector<uint8_t> before = PixelsOf(image.get());
    DibTextPainter painter(image.get());
    painter.DrawCentered("Inv 42", 60, 30, 0x123456, true);
    EXPECT_NE(PixelsOf(image.get()), before);
    // Restoring needs the second pass to hit exactly the same pixels, so the placement must not
    // depend on what the painter drew before.
    painter.DrawCentered("Inv 42", 60, 30, 0x123456, true);
    EXPECT_EQ(PixelsOf(image.get()), before);

    // 12-bit deep colour (bit count 36): red 0x0000FF becomes the sample 0xFF0, blue and green 0.
    DibBuffer deep = AllocateDib(120, 60, 36);
    ASSERT_TRUE(deep);
    DibTextPainter(deep.get()).DrawCentered("Red", 60, 30, 0x0000FF, false);
    const BitmapInfoHeader& h = *DibHeader(deep.get());
    int inked = 0;
    for (uint32_t r = 0; r < DibHeight(h); ++r) {
        const uint8_t* row = DibPixels(deep.get()) + DibStride(h) * r;
        for (int x = 0; x < h.biWidth; ++x) {
            uint16_t bgr[3];
            // Deep pixels take three 16-bit samples, 6 bytes, although the bit count says 36.
            std::memcpy(bgr, row + 6 * x, 6);
            if (!bgr[0] && !bgr[1] && !bgr[2]) continue;
            ++inked;
            EXPECT_EQ(bgr[0], 0);
            EXPECT_EQ(bgr[1], 0);
            // 8 bits widen to 12 by a shift of four: 0xFF * 16 = 0xFF0.
            EXPECT_EQ(bgr[2], 0xFF0);
        }
    }
    // The colour checks run only on inked pixels, so a blank picture would otherwise pass.
    EXPECT_GT(inked, 5);
}

TEST(ClipboardTextTest, TextAndEmptyTextReplaceTheClipboard) {
    StartTextServicesToolkit();
    auto read = [] {
        wxClipboardLocker lock;
        wxTextDataObject data;
        if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || !wxTheClipboard->GetData(data))
            return wxString("<none>");
        return data.GetText();
    };
    ASSERT_TRUE(CopyTextToClipboard(wxString::FromUTF8("Größe\t12\r\nzwei")));
    EXPECT_EQ(read(), wxString::FromUTF8("Größe\t12\r\nzwei"));
    // Copying an empty text must replace the earlier one, not leave it in place.
    ASSERT_TRUE(CopyTextToClipboard(wxString()));
    EXPECT_EQ(read(), wxString());
}

}  // namespace
