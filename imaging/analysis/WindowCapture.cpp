// WindowCapture.cpp - copies of a window's client area and wxImage pictures into packed images.
#include "imaging/analysis/WindowCapture.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/window.h>

#include <cstdlib>

namespace {

// Copies a window's client area into a bitmap, converts that to a wxImage and repacks its pixels
// as a 24-bit image, the last step also being usable on its own.
constexpr int kCaptureBits = 24;

}  // namespace

DibBuffer DibFromImage(const wxImage& image) {
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0) return nullptr;
    DibBuffer dib = AllocateDib(image.GetWidth(), image.GetHeight(), kCaptureBits);
    if (!dib) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(dib.get());
    const unsigned char* rgb = image.GetData();
    for (int y = 0; y < h.biHeight; ++y) {
        // Rows are stored bottom-up: picture row 0 goes to stored row biHeight - 1. The stride is
        // used because stored rows may be padded, while wxImage data is not.
        uint8_t* row = DibPixels(dib.get()) + DibStride(h) * size_t(h.biHeight - 1 - y);
        for (int x = 0; x < h.biWidth; ++x) {
            const unsigned char* p = rgb + (size_t(y) * size_t(h.biWidth) + size_t(x)) * 3;
            row[3 * x] = p[2];
            row[3 * x + 1] = p[1];
            row[3 * x + 2] = p[0];
        }
    }
    return dib;
}

DibBuffer CaptureWindowToDib(wxWindow* window) {
    if (!window) return nullptr;
    const wxSize size = window->GetClientSize();
    if (size.x <= 0 || size.y <= 0) return nullptr;
    wxBitmap bitmap(size, kCaptureBits);
    {
        // Both device contexts end with this block, which releases the bitmap from the memory
        // context before it is converted.
        wxClientDC screen(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    return DibFromImage(bitmap.ConvertToImage());
}
