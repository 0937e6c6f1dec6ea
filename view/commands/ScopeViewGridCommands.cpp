// ScopeViewGridCommands.cpp - the Grids menu of the view: the modes, division, removal and merging
// into the image, and drawing of the automatic and divided grids.
#include <wx/dc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "commands/CommandNames.h"
#include "measure/layers/GridDivideDlg.h"
#include "measure/layers/LengthUnits.h"
#include "measure/objects/Geometry.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"
#include "view/geometry/GridGeometry.h"

namespace {

// Marks a division whose distance is kept in metres in `spacing`; without this bit the distance is
// in image pixels in `position`. DivideGrid sets it and DivisionSpacingPixels reads it.
constexpr uint8_t kGridRecordInMetres = 0x4;

// The fallback is returned both when the view has no profile and when the profile lacks the name.
int GridProfileInt(const char* name, int fallback) {
    ViewProfile* profile = GetViewEnvironment().profile;
    return profile ? int(profile->ReadInt("Ruler", name).value_or(fallback)) : fallback;
}

// 96 stands in when the window reports no usable DPI.
int GridScreenDpi(const wxWindow& window) {
    return window.GetDPI().y > 0 ? window.GetDPI().y : 96;
}

}  // namespace

wxPen GridProfilePen() {
    const uint32_t colour = uint32_t(GridProfileInt("clrGrid", 255));
    const int style = GridProfileInt("GridStyle", 0);
    // A stored width of 9 becomes 3, and 0 is a legal setting that is still drawn one pixel wide
    // by the `max` below.
    const int width = std::clamp(GridProfileInt("GridPixel", 0), 0, 3);
    const wxPenStyle penStyle = style == 1   ? wxPENSTYLE_SHORT_DASH
                                : style == 2 ? wxPENSTYLE_DOT
                                : style == 3 ? wxPENSTYLE_DOT_DASH
                                             : wxPENSTYLE_SOLID;
    // The colour is packed with red in the lowest byte, so the default of 255 unpacks to (255, 0,
    // 0).
    return wxPen(wxColour(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff), std::max(width, 1),
                 penStyle);
}

void CScopeView::SetGridMode(GridMode mode) {
    // Manual lines and the division share `m_gridLines`, so a division left in the list is dropped
    // on entering manual mode. Testing the first record is enough for what DivideGrid stores,
    // since it puts in exactly one.
    if (mode == GridManual && !m_gridLines.empty() && (m_gridLines.front().flags & kGridRecordDivide))
        m_gridLines.clear();
    m_gridMode = mode;
    if (ViewProfile* profile = GetViewEnvironment().profile) profile->WriteInt("Ruler", "Grid", mode);
    GetParent()->Refresh(false);
    Refresh(false);
}

// Gives the distance between division lines in image pixels. A metre record is multiplied by the
// calibration's pixels per metre: at a resolution of 1,000,000 a spacing of 0.00005 gives 50
// pixels.
double CScopeView::DivisionSpacingPixels(const GridLineRecord& record) const {
    if (GetViewEnvironment().astronomy || !(record.flags & kGridRecordInMetres)) return record.position;
    const double resolution = m_layers.calibration.resolution;
    // The negated comparison also turns away NaN, so an uncalibrated image yields 0 rather than a
    // meaningless distance.
    if (!(resolution > 2.220446049250313e-16)) return 0;
    return resolution * record.spacing;
}

// Offsets count from the start of `extent`, so callers add their own origin. The drawing code
// passes the displayed size and MergeGridIntoImage the image size, both at the current zoom. The
// unit scale passed on is 0 for length unit 0 and for astronomy.
std::vector<int> CScopeView::AutoGridScreenOffsets(int extent) const {
    const double resolution = m_layers.calibration.resolution;
    const double unitsPerMetre = GetViewEnvironment().astronomy ? 0 : CurrentLengthUnitEntry().scale;
    return AutoGridOffsets(extent, m_model.Zoom(), resolution, CurrentLengthUnit() == 0 ? 0 : unitsPerMetre,
                           GridScreenDpi(*this));
}

void CScopeView::DrawGridOverlayGdi(wxDC& dc) {
    // Manual mode leaves here too: this method draws just the automatic and the divided grid.
    if (m_gridMode != GridAuto && m_gridMode != GridDivide) return;
    const ViewRect d = GetImageDisplayRect();
    if (d.IsEmpty() || !m_image) return;
    dc.SetPen(GridProfilePen());
    if (m_gridMode == GridAuto) {
        for (int x : AutoGridScreenOffsets(d.Width()))
            dc.DrawLine(d.left + x, d.top, d.left + x, d.bottom);
        for (int y : AutoGridScreenOffsets(d.Height()))
            dc.DrawLine(d.left, d.top + y, d.right, d.top + y);
        return;
    }
    const ViewSize picture = m_model.Picture();
    const ZoomRatio zoom = m_model.Zoom();
    for (const GridLineRecord& r : m_gridLines) {
        if (!(r.flags & kGridRecordDivide)) continue;
        const double s = DivisionSpacingPixels(r);
        // Division positions are worked out in image pixels against the picture size and only then
        // zoomed, so the lines stay on the same image content at every zoom. At a ratio of 1 to 2,
        // position 150 is drawn 75 pixels from the left edge.
        for (int n : DivisionPositions(s, picture.cx)) {
            const int x = d.left + MulDiv(n, zoom.num, zoom.den);
            dc.DrawLine(x, d.top, x, d.bottom);
        }
        for (int n : DivisionPositions(s, picture.cy)) {
            const int y = d.top + MulDiv(n, zoom.num, zoom.den);
            dc.DrawLine(d.left, y, d.right, y);
        }
    }
}

// Writes manual lines and divisions into the pixels of `image`, whose size may differ from the one
// the records refer to; the scales convert between them. The result is true as soon as one line
// was reported burnt.
bool CScopeView::BurnManualGridLines(uint8_t* image, double scaleX, double scaleY) const {
    // Written as negations so that a NaN scale is refused along with zero and negative ones.
    if (!image || !(scaleX > 0) || !(scaleY > 0)) return false;
    const uint32_t colour = uint32_t(GridProfileInt("clrGrid", 255));
    const BitmapInfoHeader& h = *DibHeader(image);
    bool burnt = false;
    for (const GridLineRecord& r : m_gridLines) {
        if (!(r.flags & kGridRecordDivide)) {
            // Bit 0x1 marks a vertical line, whose position is an x and takes `scaleX`. With a
            // scale of 0.5 a line at 301 becomes 150.5 and is rounded to column 151.
            const bool vertical = r.flags & 0x1;
            const int at = int(std::lround(r.position * (vertical ? scaleX : scaleY)));
            // `|=` always evaluates its right side, so later lines are still burnt after the first
            // success; `||` would stop there.
            burnt |= BurnGridLine(image, at, vertical, colour);
            continue;
        }
        const double s = DivisionSpacingPixels(r);
        // The spacing is scaled before the positions are laid out, because they are counted
        // against this image's own width and height.
        for (int n : DivisionPositions(s * scaleX, h.biWidth))
            burnt |= BurnGridLine(image, n, true, colour);
        for (int n : DivisionPositions(s * scaleY, int(DibHeight(h))))
            burnt |= BurnGridLine(image, n, false, colour);
    }
    return burnt;
}

bool CScopeView::CanMergeGrid() const {
    if (!CanProcessImage() || !m_image) return false;
    const int bits = DibHeader(m_image.get())->biBitCount;
    // Lines are merged in the grid colour, and palette and other depths outside 24-bit and deep
    // RGB are refused.
    if (bits != 24 && !IsDeepRgbBitCount(bits)) return false;
    return m_gridMode == GridAuto ||
           ((m_gridMode == GridManual || m_gridMode == GridDivide) && !m_gridLines.empty());
}

bool CScopeView::MergeGridIntoImage() {
    if (!CanMergeGrid()) return false;
    const uint32_t colour = uint32_t(GridProfileInt("clrGrid", 255));
    const GridMode mode = m_gridMode;
    // The grid joins the image as it is shown: a count's overlay is burnt in with it and the count ends.
    if (m_segRun) EndSegmentation();
    // The lines go into the existing pixels, so no size change is announced and no point map is
    // passed. If no line was burnt, the operation returns false and no undo step is recorded.
    return RunImageOperation(lingo_string_utf8("ids_gridm"), false, [this, mode, colour](uint8_t** image) {
        if (mode != GridAuto) return BurnManualGridLines(*image);
        const BitmapInfoHeader& h = *DibHeader(*image);
        bool burnt = false;
        // The distances the view draws at, taken as image positions; rows count from the bottom.
        for (int x : AutoGridScreenOffsets(h.biWidth))
            burnt |= BurnGridLine(*image, x, true, colour);
        const int height = int(DibHeight(h));
        // In an image 480 rows high, an offset of 100 from the top is row 379.
        for (int y : AutoGridScreenOffsets(height))
            burnt |= BurnGridLine(*image, height - 1 - y, false, colour);
        return burnt;
    });
}

void CScopeView::DivideGrid() {
    if (!HasImage() && !IsLive()) return;
    // Without a usable resolution a metre distance could not be converted, so the dialog is told
    // to offer pixels alone.
    const bool pixelsOnly =
        GetViewEnvironment().astronomy || !(m_layers.calibration.resolution > 2.220446049250313e-16);
    CDivideDlg dialog(this, pixelsOnly);
    if (dialog.ShowModal() != wxID_OK) return;
    // Value-initialised, so whichever of `spacing` and `position` is not filled in below stays 0.
    GridLineRecord record{};
    if (dialog.metres > 0) {
        record.flags = kGridRecordDivide | kGridRecordInMetres;
        record.spacing = dialog.metres;
    } else {
        record.flags = kGridRecordDivide;
        record.position = dialog.pixels;
    }
    // Replaces the whole list, manual lines included. The list is filled before the mode changes,
    // so the refresh in SetGridMode already has the new division, and it is saved last.
    m_gridLines.assign(1, record);
    SetGridMode(GridDivide);
    SaveManualGridLines();
}

void CScopeView::BindGridCommands() {
    const std::pair<int, GridMode> modes[] = {
        {kCmdNoGrids, GridNone}, {kCmdAutoGrids, GridAuto}, {kCmdManualGrids, GridManual}};
    for (const auto& [command, mode] : modes) {
        // A plain copy, because a structured binding cannot be captured by a lambda in C++17.
        const GridMode chosen = mode;
        Bind(
            wxEVT_MENU, [this, chosen](wxCommandEvent&) { SetGridMode(chosen); }, command);
        m_updateUi.Add(
            [this, chosen](wxUpdateUIEvent& e) {
                e.Enable(true);
                e.Check(m_gridMode == chosen);
            },
            command);
    }
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { DivideGrid(); }, kCmdDivide);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            // Live video draws its divisions into the frames its capture delivers.
            e.Enable(IsLive() ? m_frame && m_frame->ProfileCaptureHandle() : HasSource());
            e.Check(m_gridMode == GridDivide);
        },
        kCmdDivide);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // In the other modes the stored lines are kept, matching the enabling rule below.
            if (m_gridMode != GridManual && m_gridMode != GridDivide) return;
            m_gridLines.clear();
            SaveManualGridLines();
            GetParent()->Refresh(false);
            Refresh(false);
        },
        kCmdRemoveAllGrids);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            e.Enable((m_gridMode == GridManual || m_gridMode == GridDivide) && !m_gridLines.empty());
        },
        kCmdRemoveAllGrids);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { MergeGridIntoImage(); }, kCmdGridsMergeToImage);
    // The same test opens MergeGridIntoImage, so the menu state and the command agree.
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CanMergeGrid()); }, kCmdGridsMergeToImage);
    BindGridPresetCommands();
}
