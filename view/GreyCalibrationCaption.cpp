// GreyCalibrationCaption.cpp - the grey-calibration caption and the outline of a measuring area.
#include "view/GreyCalibrationCaption.h"

#include <cairo.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cstdio>

#include "platform/lingo/Lingo.h"

// Builds the caption of a grey calibration and draws a measuring area with its handles and that
// kind of text. The area is clipped to the picture first, and the outline, the handle squares and
// the caption are all placed from the clipped rectangle. The handles are inverted through cairo
// where the DC has such a context, and through the DC's invert mode otherwise.
std::string FormatGreyCalibrationText(const FramehubGreyCalibration& r, int flags) {
    const std::string title = lingo_string_utf8("ids_toolbargray"), mean = lingo_string_utf8("ids_mean");
    const std::string sum = lingo_string_utf8("ids_sum"), deviation = lingo_string_utf8("ids_sstd");
    const auto total = static_cast<unsigned long long>(r.sum);
    char text[256];
    // Higher bits are ignored: flags 5 gives 5 & 3 = 1, the sum alone. Text beyond 255 bytes is
    // cut by snprintf.
    switch (flags & 3) {
        case 3:
            std::snprintf(text, sizeof text, "%s (%s: %.1f; %s: %llu; %s: %.1f)", title.c_str(), mean.c_str(),
                          r.mean, sum.c_str(), total, deviation.c_str(), r.deviation);
            break;
        case 1:
            std::snprintf(text, sizeof text, "%s (%s: %.1f; %s: %llu)", title.c_str(), mean.c_str(), r.mean,
                          sum.c_str(), total);
            break;
        case 2:
            std::snprintf(text, sizeof text, "%s (%s: %.1f; %s: %.1f)", title.c_str(), mean.c_str(), r.mean,
                          deviation.c_str(), r.deviation);
            break;
        default:
            std::snprintf(text, sizeof text, "%s (%s: %.1f)", title.c_str(), mean.c_str(), r.mean);
            break;
    }
    return text;
}

void DrawHandleSquaresInverted(wxDC& dc, int left, int top, int right, int bottom, int k) {
    // Integer middles round toward zero: 10 and 21 give 15.
    const int xs[3] = {left, (left + right) / 2, right}, ys[3] = {top, (top + bottom) / 2, bottom};
    const int side = 2 * k + 1;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    const wxRasterOperationMode oldMode = dc.GetLogicalFunction();
    // This path draws with the caller's pen and brush, so a transparent brush must be set for the
    // inside to stay untouched.
    if (!cr) dc.SetLogicalFunction(wxINVERT);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The middle of the 3 by 3 grid is no handle, which leaves eight.
            if (i == 1 && j == 1) continue;
            const int x = xs[i] - k, y = ys[j] - k;
            if (!cr) {
                dc.DrawRectangle(x, y, side, side);
                continue;
            }
            // The outline as four pixel-aligned boxes, none covering another, filled with the difference from
            // white: the display server inverts such boxes in place, where a stroke with that operation has
            // it pass over the whole area being painted. One fill a square, so that where two squares
            // overlap the picture shows again.
            cairo_save(cr);
            cairo_new_path(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
            cairo_set_source_rgb(cr, 1, 1, 1);
            // With k = 3 the side is 7: two rows of 7 pixels and two columns of 5 between them, 24
            // pixels in all.
            cairo_rectangle(cr, x, y, side, 1);
            cairo_rectangle(cr, x, y + side - 1, side, 1);
            cairo_rectangle(cr, x, y + 1, 1, side - 2);
            cairo_rectangle(cr, x + side - 1, y + 1, 1, side - 2);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    dc.SetLogicalFunction(oldMode);
}

void DrawMeasuringAreaGdi(wxDC& dc, const ViewRect& area, const wxRect& picture, const wxColour& colour,
                          const wxString& caption) {
    // wxRect::GetRight and GetBottom are inclusive, like the area. An area from -5 to 50 on a
    // picture at x 0 of width 40 becomes 0 to 39, and the + 1 below gives a width of 40.
    const int left = std::max(area.left, picture.x), top = std::max(area.top, picture.y);
    const int right = std::min(area.right, picture.GetRight()),
              bottom = std::min(area.bottom, picture.GetBottom());
    // The area lies wholly outside the picture. Equal edges still pass, as they mean one pixel.
    if (right < left || bottom < top) return;
    dc.SetPen(wxPen(colour, 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(left, top, right - left + 1, bottom - top + 1);
    // Comes after the pen and brush are set, because the handles may be drawn with them.
    DrawHandleSquaresInverted(dc, left, top, right, bottom, dc.FromDIP(3));
    if (caption.empty()) return;
    dc.SetTextForeground(colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxSize extent = dc.GetTextExtent(caption);
    // The text's bottom edge meets the outline's top row.
    dc.DrawText(caption, left, top - extent.y);
}
