// LabelText.cpp - measuring and drawing multi-line label texts and the selected label's frame.
#include "measure/objects/LabelText.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "measure/objects/DrawHelpers.h"

namespace {

// Measures and draws label texts line by line, in whole units on a wxDC and in fractions on a
// wxGraphicsContext. Both jobs split the text with SplitLines and space the lines by LineHeight,
// the height of the tallest line, so the measured extent matches what is drawn as long as the same
// font is set for both calls.
constexpr ColorRef kSelectionFrame = 0xFF0000;

std::vector<wxString> SplitLines(const std::string& text) {
    std::vector<wxString> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        // The line feed itself is left out. "a\n\nb" gives three lines with an empty one in the
        // middle, a trailing feed adds an empty last line, and an empty text still gives one line,
        // so the list is never empty.
        lines.push_back(wxString::FromUTF8(text.substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

// An empty line still takes a line's height.
wxString Measurable(const wxString& line) {
    return line.empty() ? wxString(" ") : line;
}

int LineHeight(wxDC& dc, const std::vector<wxString>& lines) {
    // Starting from the font's own height keeps short glyphs from pulling the lines together.
    int height = dc.GetCharHeight();
    for (const wxString& line : lines) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(Measurable(line), &w, &h);
        height = std::max(height, int(h));
    }
    return height;
}

double LineHeight(wxGraphicsContext& gc, const std::vector<wxString>& lines) {
    double height = 0;
    for (const wxString& line : lines) {
        double w = 0, h = 0;
        gc.GetTextExtent(Measurable(line), &w, &h);
        height = std::max(height, h);
    }
    return height;
}

// Takes the drawing call as a parameter so that both kinds of context trace the same closed
// outline.
template <typename Line>
void FrameEdges(const IRect& r, Line line) {
    line(r.left, r.top, r.right, r.top);
    line(r.right, r.top, r.right, r.bottom);
    line(r.right, r.bottom, r.left, r.bottom);
    line(r.left, r.bottom, r.left, r.top);
}

}  // namespace

wxSize MeasureLabelText(wxDC& dc, const std::string& text) {
    std::vector<wxString> lines = SplitLines(text);
    int width = 0;
    for (const wxString& line : lines) {
        wxCoord w = 0, h = 0;
        // The bare line is measured here, not the space that stands in for height, so an empty
        // text has width 0 and callers can skip it.
        dc.GetTextExtent(line, &w, &h);
        width = std::max(width, int(w));
    }
    return {width, LineHeight(dc, lines) * int(lines.size())};
}

wxSize MeasureLabelText(wxGraphicsContext& gc, const std::string& text) {
    std::vector<wxString> lines = SplitLines(text);
    double width = 0;
    for (const wxString& line : lines) {
        double w = 0, h = 0;
        gc.GetTextExtent(line, &w, &h);
        width = std::max(width, w);
    }
    // Rounds up once, after multiplying: two lines of 13.3 make 26.6 and so 27, not 28.
    return {int(std::ceil(width)), int(std::ceil(LineHeight(gc, lines) * double(lines.size())))};
}

void DrawLabelLines(wxDC& dc, const std::string& text, IPoint topLeft) {
    std::vector<wxString> lines = SplitLines(text);
    int height = LineHeight(dc, lines);
    for (size_t i = 0; i < lines.size(); ++i)
        dc.DrawText(lines[i], topLeft.x, topLeft.y + int(i) * height);
}

void DrawLabelLines(wxGraphicsContext& gc, const std::string& text, IPoint topLeft) {
    std::vector<wxString> lines = SplitLines(text);
    double height = LineHeight(gc, lines);
    for (size_t i = 0; i < lines.size(); ++i)
        gc.DrawText(lines[i], topLeft.x, topLeft.y + double(i) * height);
}

void DrawLabelFrame(wxDC& dc, const IRect& rect) {
    wxPen previous = dc.GetPen();
    dc.SetPen(wxPen(ColourFromRef(kSelectionFrame), 1, wxPENSTYLE_DOT));
    FrameEdges(rect, [&](int x0, int y0, int x1, int y1) { dc.DrawLine(x0, y0, x1, y1); });
    dc.SetPen(previous);
}

// The dotted pen stays set on gc, so whatever strokes next must set its own.
void DrawLabelFrame(wxGraphicsContext& gc, const IRect& rect) {
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(ColourFromRef(kSelectionFrame), 1.0, wxPENSTYLE_DOT)));
    FrameEdges(rect, [&](int x0, int y0, int x1, int y1) { gc.StrokeLine(x0, y0, x1, y1); });
}
