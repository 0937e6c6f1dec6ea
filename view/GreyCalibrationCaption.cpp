// GreyCalibrationCaption.cpp - the grey-calibration caption and the outline of a measuring area.
#include "view/GreyCalibrationCaption.h"

#include <algorithm>
#include <cstdio>

#include "platform/lingo/Lingo.h"

std::string FormatGreyCalibrationText(const FramehubGreyCalibration& r, int flags) {
    const std::string title = lingo_string_utf8("ids_toolbargray"), mean = lingo_string_utf8("ids_mean");
    const std::string sum = lingo_string_utf8("ids_sum"), deviation = lingo_string_utf8("ids_sstd");
    const auto total = static_cast<unsigned long long>(r.sum);
    char text[256];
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

void DrawMeasuringAreaGdi(wxDC& dc, const ViewRect& area, const wxRect& picture, const wxColour& colour,
                          const wxString& caption) {
    const int left = std::max(area.left, picture.x), top = std::max(area.top, picture.y);
    const int right = std::min(area.right, picture.GetRight()),
              bottom = std::min(area.bottom, picture.GetBottom());
    if (right < left || bottom < top) return;
    dc.SetPen(wxPen(colour, 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(left, top, right - left + 1, bottom - top + 1);
    const int k = dc.FromDIP(3);
    const wxRasterOperationMode oldMode = dc.GetLogicalFunction();
    dc.SetLogicalFunction(wxINVERT);
    const int xs[3] = {left, (left + right) / 2, right}, ys[3] = {top, (top + bottom) / 2, bottom};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1) dc.DrawRectangle(xs[i] - k, ys[j] - k, 2 * k + 1, 2 * k + 1);
    dc.SetLogicalFunction(oldMode);
    if (caption.empty()) return;
    dc.SetTextForeground(colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxSize extent = dc.GetTextExtent(caption);
    dc.DrawText(caption, left, top - extent.y);
}
