// ScopeViewPipette.cpp - the pipette's pixel readout and the guide lines that follow the cursor.
#include <wx/dc.h>
#include <wx/settings.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {

// Luma of a pixel, truncated.
unsigned PipetteLuma(unsigned r, unsigned g, unsigned b) {
    // The cast drops the fraction, so (10, 20, 30) adds up to 18.15 and gives 18. The weights sum
    // to 1, so the same formula serves 8-bit and 16-bit channels without leaving their range.
    return unsigned(0.299 * r + 0.587 * g + 0.114 * b);
}

// The text is looked up on each call, and an empty entry falls back to the English word so that
// the readout keeps its label.
std::string PipetteGrayName() {
    const std::string& text = lingo_string_utf8("ids_gray");
    return text.empty() ? std::string("Gray") : text;
}

// The palette index of pixel x of a 1-, 2-, 4- or 8-bit row, read by the bit count.
unsigned PipettePaletteIndex(const uint8_t* row, int x, int bits) {
    // Pixels are packed from the high bits down. With 4 bits, x = 3 lies in byte 1 with shift 8 -
    // 4 * 2 = 0, the low half, while x = 2 gets shift 4, the high half. The caller lets only 1, 2,
    // 4 and 8 through, which divide a byte evenly.
    const int perByte = 8 / bits;
    const uint8_t byte = row[x / perByte];
    const int shift = 8 - bits * (x % perByte + 1);
    return (byte >> shift) & ((1u << bits) - 1);
}

}  // namespace

// Writes text and imagePoint only on success. No scroll position enters here: the live display
// rectangle is compared with the client point directly, its right and bottom edges excluded.
bool CScopeView::FormatLivePixelInfoAt(ViewPoint client, std::string& text, ViewPoint& imagePoint) const {
    const ViewRect d = m_liveDisplay;
    if (!m_frame || !HasOverlayPicture() || client.x < d.left || client.x >= d.right || client.y < d.top ||
        client.y >= d.bottom)
        return false;
    // Undoes the zoom: at num 1, den 2, a point 10 pixels right of the edge is picture column 20.
    // The product is taken in 64 bits so that it cannot overflow before the division.
    const int x = int(int64_t(client.x - d.left) * m_liveZoom.den / m_liveZoom.num);
    const int y = int(int64_t(client.y - d.top) * m_liveZoom.den / m_liveZoom.num);
    uint8_t rgb[3];
    // Being inside the display rectangle does not prove that the pixel exists, so the result is
    // held against the picture size too. The frame may also have no pixel to give.
    if (x >= m_livePicture.cx || y >= m_livePicture.cy || !m_frame->LivePixelAt({x, y}, rgb)) return false;
    imagePoint = {x, y};
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "XY: %d, %d\r\nRGB: %hhu, %hhu, %hhu\r\n%s: %hhu", x, y, rgb[0],
                  rgb[1], rgb[2], PipetteGrayName().c_str(), uint8_t(PipetteLuma(rgb[0], rgb[1], rgb[2])));
    text = buffer;
    return true;
}

// A true result does not promise a text: deep grey images return true with text left empty, so
// callers that need the readout must test both.
bool CScopeView::FormatPixelInfoAt(ViewPoint client, std::string& text, ViewPoint& imagePoint) const {
    text.clear();
    if (m_tool == ToolPipette && IsLive()) return FormatLivePixelInfoAt(client, text, imagePoint);
    if (m_tool != ToolPipette || IsLive() || !m_image || !IsPointInImage(client)) return false;
    const ViewRect display = GetImageDisplayRect();
    const ViewPoint scroll = ScrollPosition();
    const ZoomRatio zoom = m_model.Zoom();
    const BitmapInfoHeader& h = *DibHeader(m_image.get());
    const int height = int(DibHeight(h));
    // Adding the scroll position makes the point comparable with the display rectangle. Client 50,
    // scroll 100 and left 10 give 140, which at zoom 2:1 is column 70.
    const int x = int(int64_t(client.x + scroll.x - display.left) * zoom.den / zoom.num);
    const int y = int(int64_t(client.y + scroll.y - display.top) * zoom.den / zoom.num);
    if (x < 0 || y < 0 || x >= h.biWidth || y >= height) return false;
    // Set before the pixel format is looked at, so it can be changed even when the method returns
    // false further down. Callers must go by the result.
    imagePoint = {x, y};
    // Stored rows run from the bottom unless the height is negative.
    const int row = h.biHeight > 0 ? height - 1 - y : y;
    // The row number is widened before multiplying, so the offset into a large image is not
    // computed in int.
    const uint8_t* line = DibPixels(m_image.get()) + size_t(row) * DibStride(h);
    const std::string gray = PipetteGrayName();
    char buffer[160];
    if (IsDeepRgbImage()) {
        // Each pixel is three 16-bit values stored blue, green, red. Copying them out avoids
        // reading 16-bit values through a byte pointer that may not be aligned for them.
        uint16_t bgr[3];
        std::memcpy(bgr, line + size_t(x) * 6, sizeof bgr);
        std::snprintf(buffer, sizeof buffer, "XY: %d, %d\r\nRGB: %hu, %hu, %hu\r\n%s: %hu", x, y, bgr[2],
                      bgr[1], bgr[0], gray.c_str(), uint16_t(PipetteLuma(bgr[2], bgr[1], bgr[0])));
    } else if (h.biBitCount == 24) {
        const uint8_t* p = line + size_t(x) * 3;
        std::snprintf(buffer, sizeof buffer, "XY: %d, %d\r\nRGB: %hhu, %hhu, %hhu\r\n%s: %hhu", x, y, p[2],
                      p[1], p[0], gray.c_str(), uint8_t(PipetteLuma(p[2], p[1], p[0])));
    } else if (h.biBitCount == 1 || h.biBitCount == 2 || h.biBitCount == 4 || h.biBitCount == 8) {
        // A pixel may name an entry the table does not have: nothing is shown for it.
        const unsigned index = PipettePaletteIndex(line, x, h.biBitCount);
        if (index >= DibColorEntries(h)) return false;
        // The colour table starts right after the header, biSize bytes in, with four bytes per
        // entry in the order blue, green, red. Index 2 therefore lies 8 bytes into the table.
        const uint8_t* entry = m_image.get() + h.biSize + size_t(index) * 4;
        std::snprintf(buffer, sizeof buffer, "XY: %d, %d\r\nRGB: %hhu, %hhu, %hhu\r\n%s: %hhu", x, y,
                      entry[2], entry[1], entry[0], gray.c_str(),
                      uint8_t(PipetteLuma(entry[2], entry[1], entry[0])));
    } else if (h.biBitCount >= 9 && h.biBitCount <= 23) {
        // Deep grey images have no readout, yet the pipette still marks the point.
        return true;
    } else {
        return false;
    }
    text = buffer;
    return true;
}

bool CScopeView::FormatPixelInfo(std::string& text, ViewPoint& imagePoint) const {
    if (!m_cursorInside) {
        text.clear();
        return false;
    }
    return FormatPixelInfoAt(m_cursorPoint, text, imagePoint);
}

void CScopeView::DrawPixelReadoutGdi(wxDC& dc) {
    std::string text;
    ViewPoint p;
    // The empty test catches deep grey images, which report a point but no text.
    if (!FormatPixelInfo(text, p) || text.empty()) return;
    const ViewRect display = OverlayDisplayRect();
    const ZoomRatio zoom = OverlayZoom();
    // Goes back from the picture pixel to the display instead of using the cursor, so at high zoom
    // the label stays put while the cursor moves within one pixel.
    const int ax = int(int64_t(zoom.num) * p.x / zoom.den) + display.left;
    const int ay = int(int64_t(zoom.num) * p.y / zoom.den) + display.top;
    wxString label = wxString::FromUTF8(text);
    label.Replace("\r\n", "\n");
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const wxSize size = dc.GetMultiLineTextExtent(label);
    // 8 pixels at 96 DPI, 12 at 144.
    const int gap = 8 * GetDPI().x / 96;
    int left = ax + gap;
    int top = ay - size.y / 2;
    // The label is centred on the point's height, then pushed back inside the picture at the
    // bottom or the top.
    if (top + size.y > display.bottom)
        top = display.bottom - size.y;
    else if (top < display.top)
        top = display.top;
    // Without room on the right the label changes sides. With ax 190, gap 8, width 60 and right
    // edge 200 it would end at 258, so it starts at 122 instead.
    if (left + size.x > display.right) left = ax - gap - size.x;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxRED);
    dc.DrawText(label, left, top);
}

void CScopeView::OnToolPipette() {
    if (m_tool == ToolPipette) return;
    EndObjectSplit();
    // One assignment sets both this view's tool and the default in the shared environment.
    GetViewEnvironment().defaultTool = m_tool = ToolPipette;
    m_guideShown = false;
    Refresh(false);
}

// Negative means no lines, 0 one line through the point, and a positive number a pair at that
// distance on either side: 5 gives -5 and 5.
std::vector<int> GuideLineOffsets(int mode) {
    if (mode < 0) return {};
    if (mode == 0) return {0};
    return {-mode, mode};
}

void CScopeView::DrawGuideLinesGdi(wxDC& dc) {
    if (!m_guideShown) return;
    const std::vector<int> offsets = GuideLineOffsets(GetViewEnvironment().guideLines);
    if (offsets.empty()) return;
    const wxPoint origin = dc.GetDeviceOrigin();
    // The lines span the client area from 0, so any origin set on the device context is taken out
    // while drawing and put back for whatever is drawn next.
    dc.SetDeviceOrigin(0, 0);
    const wxSize size = GetClientSize();
    // Light under dark dots: the lines stay visible over any picture.
    const wxPen pens[2] = {wxPen(*wxWHITE), wxPen(*wxBLACK, 1, wxPENSTYLE_DOT)};
    // All white lines come before the first black one. With the loops swapped, a later white line
    // would cover black dots where lines cross.
    for (const wxPen& pen : pens) {
        dc.SetPen(pen);
        for (int offset : offsets) {
            dc.DrawLine(m_guidePoint.x + offset, 0, m_guidePoint.x + offset, size.y);
            dc.DrawLine(0, m_guidePoint.y + offset, size.x, m_guidePoint.y + offset);
        }
    }
    dc.SetDeviceOrigin(origin.x, origin.y);
}
