// MosaicPages.cpp - drawing the pages into memory bitmaps and turning them into 24-bit images.
#include "imaging/multi/mosaic/MosaicPages.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <cstring>

#include "imaging/ops/ImageBands.h"

namespace {

// Paints each laid-out page on a bitmap through a memory DC, then copies the bitmap into a
// bottom-up 24-bit image. ScreenImage turns a source image into a wxImage for scaling, and
// PageImage does the opposite for the finished page. The layout has to be made with the height
// MosaicTitleHeight gives for the same font that is passed to DrawMosaicPages, or title and cells
// no longer match.
constexpr int kMosaicFontPixels = 16;
constexpr int kMosaicPageBits = 24;
constexpr int kMosaicGreyBits = 8;
constexpr uint32_t kMosaicPaletteEntries = 256;

// The image as the screen shows it: 8-bit images through their colour table, 24-bit images; null
// for other depths.
wxImage ScreenImage(const uint8_t* dib) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    if (h.biCompression != kBiRgb || h.biWidth <= 0 ||
        (h.biBitCount != kMosaicGreyBits && h.biBitCount != kMosaicPageBits))
        return {};
    const int width = h.biWidth, height = int(DibHeight(h));
    // The new image is not cleared, since the loop below writes every pixel.
    wxImage image(width, height, false);
    unsigned char* data = image.GetData();
    const uint8_t* palette = dib + h.biSize;
    // A colour count of zero in the header stands for the full 256 entries.
    const uint32_t entries = h.biClrUsed ? h.biClrUsed : kMosaicPaletteEntries;
    ForEachImageRow(width, uint32_t(height), [&](uint32_t y) {
        // The image's rows are stored bottom-up and wxImage's top-down, so row y is read from
        // height - 1 - y.
        const uint8_t* row = DibPixels(dib) + DibStride(h) * size_t(height - 1 - int(y));
        unsigned char* out = data + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x, out += 3) {
            // An index beyond the colour table shows the table's first colour, so nothing is read
            // past the table's end.
            const uint8_t* bgr = h.biBitCount == kMosaicPageBits ? row + x * 3
                                 : row[x] < entries              ? palette + size_t(row[x]) * 4
                                                                 : palette;
            // Pixels and table entries are stored blue, green, red, while wxImage wants red first.
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
        }
    });
    return image;
}

// The way back from ScreenImage: rows are flipped and red and blue swapped again. Null when the
// image cannot be allocated.
DibBuffer PageImage(const wxImage& page) {
    DibBuffer dib = AllocateDib(page.GetWidth(), page.GetHeight(), kMosaicPageBits);
    if (!dib) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(dib.get());
    const unsigned char* data = page.GetData();
    ForEachImageRow(h.biWidth, uint32_t(h.biHeight), [&](uint32_t y) {
        uint8_t* row = DibPixels(dib.get()) + DibStride(h) * size_t(h.biHeight - 1 - int(y));
        const unsigned char* in = data + size_t(y) * size_t(h.biWidth) * 3;
        for (int x = 0; x < h.biWidth; ++x, in += 3) {
            row[x * 3] = in[2];
            row[x * 3 + 1] = in[1];
            row[x * 3 + 2] = in[0];
        }
    });
    return dib;
}

}  // namespace

wxFont MosaicFont() {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // A width of 0 lets the font choose the width that suits the height.
    font.SetPixelSize(wxSize(0, kMosaicFontPixels));
    return font;
}

int MosaicTitleHeight(const MosaicSettings& settings, const wxFont& font) {
    // A memory DC needs a bitmap selected before it can measure text; one pixel is enough.
    wxBitmap probe(1, 1);
    wxMemoryDC dc(probe);
    dc.SetFont(font);
    // An empty title is measured as a space, so the layout still keeps a line's height for it.
    return dc.GetTextExtent(wxString::FromUTF8(settings.title.empty() ? " " : settings.title)).GetHeight();
}

// Returns early when a bitmap or page image cannot be made, so a result shorter than the layout is
// how the caller learns of the failure.
std::vector<DibBuffer> DrawMosaicPages(const std::vector<MosaicImage>& images,
                                       const std::vector<MosaicPageLayout>& layout, const MosaicSettings& s,
                                       const wxFont& font) {
    std::vector<DibBuffer> pages;
    const int W = s.pageWidth, H = s.pageHeight;
    for (size_t k = 0; k < layout.size(); ++k) {
        wxBitmap bitmap(W, H, kMosaicPageBits);
        if (!bitmap.IsOk()) return pages;
        {
            // The DC lives in a block of its own so that it lets go of the bitmap before
            // ConvertToImage reads it.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            dc.SetFont(font);
            dc.SetTextForeground(*wxBLACK);
            const wxString title = wxString::FromUTF8(s.title);
            dc.DrawText(title, W / 2 - dc.GetTextExtent(title).GetWidth() / 2, 0);
            const int fontHeight = dc.GetCharHeight();
            const MosaicPageLayout& page = layout[k];
            for (size_t i = 0; i < page.cells.size(); ++i) {
                const MosaicCell& cell = page.cells[i];
                const MosaicImage& item = images[page.items[i]];
                // The name is skipped along with the picture.
                if (!item.image) continue;
                // One line of text is kept free at the bottom of the cell for the name.
                const int cw = cell.right - cell.left, ch = cell.bottom - cell.top - fontHeight;
                const wxImage picture = ScreenImage(item.image);
                if (picture.IsOk() && cw > 0 && ch > 0) {
                    const float iw = float(picture.GetWidth()), ih = float(picture.GetHeight());
                    int x = cell.left, y = cell.top, w = cw, h = ch;
                    // Compares how far each side would have to shrink; the side that needs more
                    // fills the cell and the other follows the aspect ratio. An 800 x 400 picture
                    // in a space of 328 x 583 becomes 328 x 164 and moves down by 209 to sit in
                    // the middle.
                    if (iw / float(cw) > ih / float(ch)) {
                        h = int(float(cw) * ih / iw);
                        y += int(float(ch - h) * 0.5f);
                    } else {
                        w = int(float(ch) * iw / ih);
                        x += int(float(cw - w) * 0.5f);
                    }
                    // A very long, thin picture can come out with a side of 0 after truncation; it
                    // is left out, but its name is still written.
                    if (w > 0 && h > 0) dc.DrawBitmap(wxBitmap(picture.Scale(w, h)), x, y);
                }
                const wxString name = wxString::FromUTF8(item.name);
                const wxSize extent = dc.GetTextExtent(name);
                dc.DrawText(name, cell.left + (cell.right - cell.left) / 2 - extent.GetWidth() / 2,
                            cell.bottom - extent.GetHeight());
            }
            const wxString number = MosaicPageNumber(int(k + 1), int(layout.size()));
            const wxSize numberExtent = dc.GetTextExtent(number);
            // The page number and the centred footer both stand against the page's bottom edge.
            dc.DrawText(number, W - numberExtent.GetWidth(), H - numberExtent.GetHeight());
            const wxString footer = wxString::FromUTF8(s.footer);
            const wxSize footerExtent = dc.GetTextExtent(footer);
            dc.DrawText(footer, W / 2 - footerExtent.GetWidth() / 2, H - footerExtent.GetHeight());
        }
        DibBuffer image = PageImage(bitmap.ConvertToImage());
        if (!image) return pages;
        pages.push_back(std::move(image));
    }
    return pages;
}
