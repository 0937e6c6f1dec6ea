// TextServices.cpp - the text painter's mask and pixel loops, and clipboard text.
#include "files/TextServices.h"

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/PackedDib.h"

namespace {

// The loop both pixel formats share; `put` writes or flips one sample.
template <typename Put>
void PaintTextMaskRows(uint8_t* rows, size_t stride, const uint8_t* mask, int maskWidth, int maskHeight,
                       int imageWidth, int imageHeight, int left, int bottom, Put put) {
    // Mask rows carry no padding, unlike the image rows, whose stride the caller passes in.
    const size_t maskStride = size_t(maskWidth) * 3;
    // Clips the columns once for all rows. With left = -5 drawing starts at mask column 5; with
    // left = 90 in a 100-pixel image it ends before column 10. Text wholly outside gives an empty
    // range.
    const int firstColumn = std::max(0, -left);
    const int endColumn = std::min(maskWidth, imageWidth - left);
    for (int r = 0; r < maskHeight; ++r) {
        const int target = bottom + r;
        // Rows before the image are skipped because later ones may still fall inside; past the
        // last row none can, so the loop ends.
        if (target < 0) continue;
        if (target >= imageHeight) break;
        const uint8_t* in = mask + maskStride * size_t(r);
        uint8_t* row = rows + stride * size_t(target);
        for (int c = firstColumn; c < endColumn; ++c) {
            const uint8_t* m = in + 3 * c;
            // One sample at 255 is enough for ink. Softer edge pixels, such as 200, 200, 200,
            // leave the image as it is, so no blending takes place.
            if (m[0] == 255 || m[1] == 255 || m[2] == 255) put(row, left + c);
        }
    }
}

}  // namespace

void PaintTextMaskDeep(uint8_t* rows, const uint8_t* mask, int depth, int maskWidth, int maskHeight,
                       int imageWidth, int imageHeight, int left, int bottom, uint32_t colour, bool invert) {
    // Widens the 8-bit colour to the image's depth: at 12 bits the factor is 16 and 255 becomes
    // 4080.
    const uint32_t scale = depth > 8 ? 1u << (depth - 8) : 1u;
    const uint16_t bgr[3] = {uint16_t(((colour >> 16) & 0xFF) * scale),
                             uint16_t(((colour >> 8) & 0xFF) * scale), uint16_t((colour & 0xFF) * scale)};
    // Rows are padded to a multiple of four bytes: 101 pixels need 606 bytes and take 608.
    const size_t stride = (size_t(imageWidth) * 48 + 31) / 32 * 4;
    PaintTextMaskRows(rows, stride, mask, maskWidth, maskHeight, imageWidth, imageHeight, left, bottom,
                      [&](uint8_t* row, int x) {
                          for (int k = 0; k < 3; ++k) {
                              uint8_t* p = row + 6 * size_t(x) + 2 * k;
                              uint16_t v;
                              std::memcpy(&v, p, 2);
                              // Applying the same XOR twice gives back the old sample, which is
                              // what lets a second call erase the text.
                              v = invert ? uint16_t(v ^ bgr[k]) : bgr[k];
                              std::memcpy(p, &v, 2);
                          }
                      });
}

void PaintTextMask8(uint8_t* rows, const uint8_t* mask, int depth, int maskWidth, int maskHeight,
                    int imageWidth, int imageHeight, int left, int bottom, uint32_t colour, bool invert) {
    const uint8_t bgr[3] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
    // The same four-byte padding with three bytes per pixel: 101 pixels need 303 bytes and take
    // 304.
    const size_t stride = (size_t(imageWidth) * 24 + 31) / 32 * 4;
    PaintTextMaskRows(rows, stride, mask, maskWidth, maskHeight, imageWidth, imageHeight, left, bottom,
                      [&](uint8_t* row, int x) {
                          uint8_t* p = row + 3 * size_t(x);
                          for (int k = 0; k < 3; ++k)
                              p[k] = invert ? uint8_t(p[k] ^ bgr[k]) : bgr[k];
                      });
}

DibTextPainter::DibTextPainter(uint8_t* dib) : dib_(dib) {
    font_ = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (!font_.IsOk()) font_ = *wxNORMAL_FONT;
}

void DibTextPainter::DrawCentered(const wxString& text, int x, int y, uint32_t colour, bool invert) {
    if (!dib_ || text.empty()) return;
    const BitmapInfoHeader& h = *DibHeader(dib_);
    const bool deep = IsDeepRgbDib(dib_);
    if (!deep && h.biBitCount != 24) return;
    // The canvas can only be created once the text's size is known, so the text is first measured
    // on a device context that has no bitmap.
    wxMemoryDC measure;
    measure.SetFont(font_);
    const wxSize size = measure.GetTextExtent(text);
    if (size.x <= 0 || size.y <= 0) return;
    wxBitmap canvas(size.x, size.y, 24);
    if (!canvas.IsOk()) return;
    {
        // The block ends the device context's life before the conversion below, so the bitmap is
        // no longer selected into it when its pixels are read.
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(font_);
        dc.SetTextForeground(*wxWHITE);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(text, 0, 0);
    }
    // The picture's rows run top-down; the mask's rows run from the bottom like stored rows.
    const wxImage picture = canvas.ConvertToImage();
    std::vector<uint8_t> mask(size_t(size.x) * size.y * 3);
    const uint8_t* rgb = picture.GetData();
    for (int r = 0; r < size.y; ++r) {
        const uint8_t* in = rgb + size_t(size.y - 1 - r) * size.x * 3;
        uint8_t* out = mask.data() + size_t(r) * size.x * 3;
        for (int c = 0; c < size.x; ++c) {
            // wxImage stores red, green, blue; the mask is blue first, so the outer two samples
            // change places.
            out[3 * c] = in[3 * c + 2];
            out[3 * c + 1] = in[3 * c + 1];
            out[3 * c + 2] = in[3 * c];
        }
    }
    // Halves round down: a text 31 pixels wide centred on x = 100 covers columns 85 to 115. Either
    // value may be negative, which PaintTextMaskRows clips.
    const int left = x - size.x / 2;
    const int bottom = y - size.y / 2;
    // Inverting ignores the caller's colour and uses white, so the ink contrasts with what lies
    // below and the second call needs no matching colour.
    const uint32_t ink = invert ? 0xFFFFFFu : colour;
    const int height = int(DibHeight(h));
    // A deep image's bit count covers three samples, so 36 bits per pixel means a depth of 12.
    if (deep)
        PaintTextMaskDeep(DibPixels(dib_), mask.data(), h.biBitCount / 3, size.x, size.y, h.biWidth, height,
                          left, bottom, ink, invert);
    else
        PaintTextMask8(DibPixels(dib_), mask.data(), 8, size.x, size.y, h.biWidth, height, left, bottom, ink,
                       invert);
}

bool CopyTextToClipboard(const wxString& text) {
    // Holds the clipboard open until the function returns and closes it on each path out.
    wxClipboardLocker lock;
    if (!lock) return false;
    wxTheClipboard->Clear();
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    return wxTheClipboard->SetData(new wxTextDataObject(text));
}
