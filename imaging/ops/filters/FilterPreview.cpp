// FilterPreview.cpp - cutting, filtering and drawing the preview piece, and dragging it.
#include "imaging/ops/filters/FilterPreview.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>

#include <algorithm>
#include <cstring>

#include "imaging/ops/DibAccess.h"

namespace {

// Shows a small filtered part of the image and lets the user drag it. Each paint cuts the shown
// part plus a margin out of the image, runs the page's filter on that copy, and draws the shown
// part without the margin. The origin, in image pixels from the top left, is the state that
// painting and dragging share: a drag changes it and asks for a repaint, which filters afresh.
constexpr int kPreviewSide = 160;
// The image around the piece filtered with it, so that the piece's edges inside the image see the
// neighbours the filter of the whole image sees: the reach of the widest element (5 pixels), twice for an
// opening or closing, times the most passes (10).
constexpr int kPreviewMargin = 100;

// DIB rows are stored bottom up and 24-bit pixels as blue, green, red, so with height 100, y 0
// reads stored row 99, and bytes 2, 1, 0 of a pixel become red, green, blue.
wxImage ImageOfPiece(const uint8_t* piece) {
    const BitmapInfoHeader& h = *DibHeader(piece);
    const int width = h.biWidth;
    const int height = h.biHeight;
    wxImage out(width, height, false);
    const DibRgbQuad* table = h.biBitCount == 8 ? DibColorTable(piece) : nullptr;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = DibBits(piece) + DibStride(h) * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            if (table) {
                const DibRgbQuad& c = table[row[x]];
                out.SetRGB(x, y, c.red, c.green, c.blue);
            } else {
                out.SetRGB(x, y, row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            }
        }
    }
    return out;
}

}  // namespace

DibBuffer CutFilterPiece(const uint8_t* image, int x, int y, int width, int height) {
    int imageWidth = 0;
    int imageHeight = 0;
    if (!DibSize(image, &imageWidth, &imageHeight)) return nullptr;
    const int bits = DibHeader(image)->biBitCount;
    if ((bits != 8 && bits != 24) || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > imageWidth ||
        y + height > imageHeight)
        return nullptr;
    DibBuffer piece = NewDibLike(image, width, height, bits);
    if (!piece) return nullptr;
    // Row padding depends on the width, so each stride comes from its own header. For an image 100
    // high and a piece at y 20 with height 10, row 0 is copied from stored row 79 to piece row 9.
    const size_t sourceStride = DibStride(*DibHeader(image));
    const size_t pieceStride = DibStride(*DibHeader(piece.get()));
    const size_t bytes = size_t(bits / 8);
    for (int row = 0; row < height; ++row) {
        const uint8_t* from =
            DibBits(image) + sourceStride * size_t(imageHeight - 1 - (y + row)) + bytes * size_t(x);
        std::memcpy(DibBits(piece.get()) + pieceStride * size_t(height - 1 - row), from,
                    bytes * size_t(width));
    }
    return piece;
}

CFilterPreview::CFilterPreview(wxWindow* parent, std::function<const uint8_t*()> image,
                               std::function<void(uint8_t*)> filter)
    : wxPanel(parent, kId, wxDefaultPosition, wxSize(kPreviewSide, kPreviewSide), wxBORDER_SUNKEN),
      image_(std::move(image)),
      filter_(std::move(filter)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_SIZING));
    Bind(wxEVT_PAINT, &CFilterPreview::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CFilterPreview::OnDown, this);
    Bind(wxEVT_LEFT_UP, &CFilterPreview::OnUp, this);
}

void CFilterPreview::ResetOrigin() {
    origin_ = {0, 0};
    Refresh();
}

void CFilterPreview::OnPaint(wxPaintEvent&) {
    // Made before the early returns, because a paint handler must create a paint DC even when it
    // draws nothing. This DC also needs the wxBG_STYLE_PAINT set in the constructor.
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(GetBackgroundColour());
    dc.Clear();
    const uint8_t* image = image_();
    int width = 0;
    int height = 0;
    if (!DibSize(image, &width, &height)) return;
    const wxSize client = GetClientSize();
    const int shownWidth = std::min(width, client.x);
    const int shownHeight = std::min(height, client.y);
    if (shownWidth <= 0 || shownHeight <= 0) return;
    // A control grown since the origin was set still shows a piece inside the image.
    origin_.x = std::clamp(origin_.x, 0, width - shownWidth);
    origin_.y = std::clamp(origin_.y, 0, height - shownHeight);
    // The margin stops at the image's edges. With a 1000 by 800 image, 160 by 160 shown and origin
    // (50, 300), the piece spans x 0 to 310 and y 200 to 560, and the shown part starts at (50,
    // 100) inside it.
    const int left = std::max(0, origin_.x - kPreviewMargin);
    const int top = std::max(0, origin_.y - kPreviewMargin);
    const int right = std::min(width, origin_.x + shownWidth + kPreviewMargin);
    const int bottom = std::min(height, origin_.y + shownHeight + kPreviewMargin);
    DibBuffer piece = CutFilterPiece(image, left, top, right - left, bottom - top);
    if (!piece) return;
    filter_(piece.get());
    const wxImage shown =
        ImageOfPiece(piece.get())
            .GetSubImage(wxRect(origin_.x - left, origin_.y - top, shownWidth, shownHeight));
    dc.DrawBitmap(wxBitmap(shown), 0, 0);
}

void CFilterPreview::OnDown(wxMouseEvent& event) {
    dragStart_ = event.GetPosition();
    // Capture brings the button release here even when the pointer has left the control.
    if (!HasCapture()) CaptureMouse();
}

void CFilterPreview::OnUp(wxMouseEvent& event) {
    if (!HasCapture()) return;
    ReleaseMouse();
    int width = 0;
    int height = 0;
    if (!DibSize(image_(), &width, &height)) return;
    const wxSize client = GetClientSize();
    const wxPoint moved = event.GetPosition() - dragStart_;
    // An axis on which the whole image fits does not move.
    const int dx = client.x < width ? moved.x : 0;
    const int dy = client.y < height ? moved.y : 0;
    if (dx == 0 && dy == 0) return;
    // Dragging right lowers the origin: 100 with a drag of 150 would give -50 and stops at 0. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp does not
    // allow.
    origin_.x = std::clamp(origin_.x - dx, 0, std::max(width - client.x, 0));
    origin_.y = std::clamp(origin_.y - dy, 0, std::max(height - client.y, 0));
    Refresh();
}
