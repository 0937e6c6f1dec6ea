// ScopeViewGreyCalibration.cpp - grey calibration of a still image: the command, the area over the
// picture (the middle third until the user moves or resizes it) and its caption measured on the image.
#include <wx/menu.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "commands/CommandNames.h"
#include "files/SettingsStore.h"
#include "view/GreyCalibrationCaption.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"
#include "view/geometry/AreaGeometry.h"

namespace {

// Shows a measuring area over a still image with the measured result as its caption. The menu
// command flips m_greyCalibration, and while it is set each draw measures the image again.
// m_greyArea is kept in image pixels as fractions and is turned into scrolled view coordinates for
// drawing and hit-testing. A press on one of its handles stores the handle, sets the drag's
// starting point and captures the mouse; later moves then change m_greyArea itself.
constexpr int kStillGreyPaletteBytes = 1024;

bool StillGreyBitCount(int bits) {
    return bits == 8 || bits == 24 || bits == 32 || IsDeepRgbBitCount(bits);
}

}  // namespace

// The image pointer is tested before the header is read through it, so the order of the terms
// matters. FormatGrayCalibration relies on this check before it dereferences m_image.
bool CScopeView::CanMeasureGrey() const {
    return !IsLive() && m_image && !IsRawFrameDib(*DibHeader(m_image.get())) &&
           StillGreyBitCount(DibHeader(m_image.get())->biBitCount);
}

void CScopeView::BindGreyCalibrationCommand() {
    // Live views leave the command to their frame, which measures the video.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) {
            // Skip() lets wx go on looking for a handler; without it the command would end here.
            if (IsLive()) return event.Skip();
            if (m_greyCalibration) {
                m_greyCalibration = false;
            } else {
                DetachCalibrateDialog();
                if (CanMeasureGrey()) m_greyCalibration = true;
            }
            Refresh(false);
        },
        kCmdGreyCalibration);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& event) {
            if (IsLive()) return event.Skip();
            // It stays enabled while the mode is on, so that the mode can be switched off even
            // when the image can no longer be measured.
            event.Enable(m_greyCalibration || CanMeasureGrey());
            event.Check(m_greyCalibration);
        },
        kCmdGreyCalibration);
}

void CScopeView::ResetGreyArea() {
    if (!m_image) return;
    const BitmapInfoHeader& h = *DibHeader(m_image.get());
    const double width = h.biWidth, height = DibHeight(h);
    // Edges, not a size: a 900 x 600 image gives left 300, top 200, right 600, bottom 400.
    m_greyArea = {width / 3.0, height / 3.0, width - width / 3.0, height - height / 3.0};
}

ViewRect CScopeView::GreyAreaScrolledRect() const {
    const ZoomRatio z = m_model.Zoom();
    // At zoom 1/2 with the display starting at 10, an edge at 300 lands on 300 * 1 / 2 + 10 = 160.
    const ViewRect d = GetImageDisplayRect();
    // Image pixels times the zoom, truncated towards zero.
    const auto scale = [&](double edge) { return int(edge * z.num / z.den); };
    return {scale(m_greyArea.left) + d.left, scale(m_greyArea.top) + d.top, scale(m_greyArea.right) + d.left,
            scale(m_greyArea.bottom) + d.top};
}

// On false the text is left untouched.
bool CScopeView::FormatGrayCalibration(wxString& text) const {
    if (!CanMeasureGrey()) return false;
    const uint8_t* image = m_image.get();
    const BitmapInfoHeader& h = *DibHeader(image);
    const int32_t area[4] = {int32_t(m_greyArea.left), int32_t(m_greyArea.top), int32_t(m_greyArea.right),
                             int32_t(m_greyArea.bottom)};
    // An 8-bit image's pixels follow its colour table; indices past a short table count as black.
    std::array<uint8_t, kStillGreyPaletteBytes> palette{};
    // Four bytes an entry: 16 entries copy 64 bytes and leave the other 960 zero. The cap keeps a
    // larger count from writing past the array.
    if (h.biBitCount == 8)
        std::memcpy(palette.data(), image + h.biSize,
                    std::min<size_t>(size_t(DibColorEntries(h)) * 4, kStillGreyPaletteBytes));
    FramehubGreyCalibration result;
    if (framehub_greycalibration(&result, DibPixels(image), h.biBitCount, h.biWidth, int(DibHeight(h)), area,
                                 h.biBitCount == 8 ? palette.data() : nullptr) < 0)
        return false;
    const int flags = m_document.Context().settings.GetInt("Settings", "GreyCalibration", 0);
    text = wxString::FromUTF8(FormatGreyCalibrationText(result, flags));
    return true;
}

void CScopeView::DrawGreyCalibrationGdi(wxDC& dc) {
    if (!m_greyCalibration || IsLive()) return;
    wxString caption;
    // Without a measurement the area is not drawn.
    if (!FormatGrayCalibration(caption)) return;
    const ViewRect d = GetImageDisplayRect();
    const wxRect picture(d.left, d.top, d.Width(), d.Height());
    dc.SetFont(GetFont());
    DrawMeasuringAreaGdi(dc, GreyAreaScrolledRect(), picture, wxColour(0xFF, 0x80, 0x80), caption);
}

bool CScopeView::GreyAreaMouseDown(ViewPoint client) {
    if (!m_greyCalibration || IsLive()) return false;
    const ViewPoint scrolled = ClientToScrolled(client);
    const int hit = HitTestAreaHandle(scrolled, GreyAreaScrolledRect(), GetImageDisplayRect(),
                                      GetViewEnvironment().handleHalfSize, false);
    if (hit < 0) return false;
    m_grayHandle = hit;
    // DragAreaHandle measures each step from m_rubberBand[1], so it has to start at the press.
    m_rubberBand[0] = m_rubberBand[1] = scrolled;
    SetCursor(GetTrackerHandleCursor(hit));
    CaptureMouse();
    return true;
}

void CScopeView::DragGrayCalibrationArea(ViewPoint client) {
    // The handle goes by reference, since a resize that flips the area can change it.
    if (m_grayHandle >= 0) DragAreaHandle(ClientToScrolled(client), m_grayHandle, m_greyArea);
}
