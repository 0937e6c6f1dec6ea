// Line-pair objects: lines, centre and extension lines, distance markers and their own labels.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "measure/objects/DrawHelpers.h"
#include "measure/objects/Geometry.h"
#include "measure/objects/LabelFont.h"
#include "measure/objects/LabelText.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/ObjectLabels.h"
#include "measure/objects/shapes/Line2.h"

namespace {

// Turns a line pair or a list into strokes in image pixels and draws them, with their labels, on a
// GDI or a graphics context. Line2Strokes alone decides which lines exist; the two draw methods
// only apply the zoom and choose a pen for each stroke. OwnLabels and ListSegmentLabels do the
// same for text, giving anchors in view pixels. The measuring pass of DrawOwnLabelGdi stores label
// rectangles in client coordinates, and HitTestLabel and ClampLabelPosition read them later. A
// label rectangle can therefore be hit only after such a pass has filled it.
constexpr uint32_t kLine2ForOutput = 0x1;

// The dotted pen takes the colour and width of the object's own pen; only the auxiliary pen has
// settings of its own.
enum Line2PenKind { kLine2OwnPen, kLine2AuxPen, kLine2DottedPen };

// Both ends are in image pixels, so one stroke list serves each renderer at each zoom.
struct Line2Stroke {
    DPoint a, b;
    Line2PenKind pen;
};

DPoint Line2Pd(IPoint p) {
    return {double(p.x), double(p.y)};
}

bool Line2HasQuantity(const Mobj& o, int q) {
    // The quantity is a bit index, not a mask: 4 tests the value 16. The one is 64 bits wide so
    // that an index above 31 is still a valid shift.
    return (o.labelMix & (uint64_t(1) << q)) != 0;
}

// The extension from the nearer end of a-b to p, when p is not on that segment.
void Line2Extension(std::vector<Line2Stroke>& out, DPoint p, DPoint a, DPoint b, Line2PenKind pen) {
    if (IsBetweenOnLine(p, a, b)) return;
    // Squared distances are enough to compare. With a = (0,0), b = (10,0) and p = (15,0) the
    // stroke runs from (15,0) to (10,0); on a tie it goes to a.
    auto d2 = [&](DPoint q) { return (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y); };
    out.push_back({p, d2(b) < d2(a) ? b : a, pen});
}

// Every stroke of the object in image pixels, in drawing order.
std::vector<Line2Stroke> Line2Strokes(const Line2& o) {
    std::vector<Line2Stroke> out;
    auto own = [&](DPoint a, DPoint b) { out.push_back({a, b, kLine2OwnPen}); };
    auto aux = [&](DPoint a, DPoint b) { out.push_back({a, b, kLine2AuxPen}); };
    const auto& any = o.anyPts;
    if (o.IsList()) {
        if (any.size() < 2) return out;
        DPoint a0 = Line2Pd(any[0]), a1 = Line2Pd(any[1]);
        // Each parallel is the reference line shifted so that its midpoint falls on the list
        // point. For the line (0,0)-(10,0) the midpoint is (5,0), and the point (7,4) gives
        // (2,4)-(12,4).
        DPoint m{(a0.x + a1.x) / 2, (a0.y + a1.y) / 2};
        own(a0, a1);
        for (size_t i = 2; i < any.size(); ++i) {
            DPoint q = Line2Pd(any[i]);
            if (o.variant == kLine2ParallelAny)
                own({a0.x + q.x - m.x, a0.y + q.y - m.y}, {a1.x + q.x - m.x, a1.y + q.y - m.y});
            else
                own(q, PerpendicularFoot(a0, a1, q));
        }
        // A second pass puts the auxiliary strokes after the object's own lines, so they are
        // painted on top. List point i owns segment i - 2, because points 0 and 1 are the
        // reference line.
        for (size_t i = 2; o.auxOn && i < any.size(); ++i) {
            DPoint s, e, b0, b1;
            double len;
            if (!o.GetSegmentLength(int(i - 2), len) || !o.GetListMarker(int(i), s, e, b0, b1)) continue;
            // A perpendicular already has its own stroke down to the foot, so only parallels need
            // the marker drawn here.
            if (o.variant == kLine2ParallelAny) aux(s, e);
            Line2Extension(out, e, b0, b1, kLine2AuxPen);
        }
        return out;
    }
    int n = o.count;
    if (n < 2) return out;
    DPoint p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = Line2Pd(o.Pt(i));
    // This variant is complete at three points: two for the line and one for the parallel's
    // position. With two points only the first line appears.
    if (o.variant == kLine2Parallel3) {
        own(p[0], p[1]);
        DPoint a, b;
        if (n == 3 && o.GetParallelCopy(a, b)) own(a, b);
        if (n == 3) {
            DPoint foot = PerpendicularFoot(p[0], p[1], p[2]);
            own(p[2], foot);
            Line2Extension(out, foot, p[0], p[1], kLine2DottedPen);
        }
        return out;
    }
    // While the third point still follows the mouse, count is 3 but pt[3] already holds the foot
    // that TrackPoint computed.
    if (o.variant == kLine2Vertical3 && n == 3) {
        own(p[0], p[1]);
        if (o.pt[3].x != o.pt[2].x) own(p[2], p[3]);
    } else {
        // Only pairs with both ends set are drawn: a count of 5 gives two lines, and the lone
        // fifth point gives none.
        for (int i = 0; 2 * i + 1 < n && i < 4; ++i)
            own(p[2 * i], p[2 * i + 1]);
    }
    DPoint a, b;
    if (o.variant == kLine2Parallel4 && o.auxOn && n > 3) {
        if (o.GetCentreLine(0, a, b)) aux(a, b);
        if (n == 8 && o.GetCentreLine(1, a, b)) aux(a, b);
    }
    // A foot equal to point 2 while the count is 3 means there is no drop yet, so the helper lines
    // wait.
    if (o.auxOn && o.variant == kLine2Vertical3 && n >= 3 && !(n == 3 && o.pt[3] == o.pt[2])) {
        Line2Extension(out, p[3], p[0], p[1], kLine2AuxPen);
        // Both halves start at point 2, so a dashed pen runs its pattern outwards from there on
        // either side.
        if (o.GetCentredCopy(a, b)) aux(p[2], a), aux(p[2], b);
    }
    DPoint cross;
    if (o.auxOn && o.variant == kLine2Vertical4 && n == 4 && o.GetCrossing(cross)) {
        Line2Extension(out, cross, p[0], p[1], kLine2AuxPen);
        Line2Extension(out, cross, p[2], p[3], kLine2AuxPen);
    }
    double distance;
    DPoint s, e;
    int marker = o.GetDistanceMarker(s, e);
    // The marker is drawn only when a distance value exists too, so no marker stands without a
    // number behind it.
    if (o.auxOn && marker && o.GetDistance(distance)) {
        aux(s, e);
        DPoint t0 = p[2], t1 = p[3], b0 = p[0], b1 = p[1];
        if (o.variant == kLine2Parallel4) o.GetCentreLine(1, t0, t1), o.GetCentreLine(0, b0, b1);
        Line2Extension(out, e, t0, t1, kLine2AuxPen);
        // Only a shifted marker can have its start off the first line, so only then is that end
        // checked for an extension.
        if (marker == 2) Line2Extension(out, s, b0, b1, kLine2AuxPen);
    }
    return out;
}

std::string Line2FormatLength(const Mobj& o, double v) {
    char text[64];
    // The clamp keeps the precision between 0 and 6 whatever the setting holds. With 3 decimals,
    // 12.5 becomes "12.500" before the unit is added.
    std::snprintf(text, sizeof text, "%.*f", std::clamp(GetMeasureSettings().decimals, 0, 6), v);
    std::string s = text;
    o.AppendUnit(s, UnitKind::Length);
    return s;
}

}  // namespace

bool Line2::UsesCommonLabel() const {
    // The remaining variants place their own text through OwnLabels, and GetLabelAnchors gives
    // them no anchor.
    return variant == kLine2ProfileDegree || variant == kLine2FlatnessRatio || IsList();
}

void Line2::ResetOwnLabelRects() {
    // A measuring pass writes a rectangle only for a label that has text. Without this reset the
    // second length would stay clickable at its old place after its text is gone.
    secondLabelRect = {};
}

IPoint Line2::GetReferencePoint() const {
    if (IsList()) return anyPts.empty() ? IPoint{} : anyPts[0];
    return pt[0];
}

int Line2::GetLabelAnchors(std::vector<IPoint>& anchors) const {
    auto [num, den] = Zoom();
    auto scaled = [&](IPoint p) {
        // The label offset is in image pixels and is added before scaling, so a moved label keeps
        // its place on the image when the zoom changes. Point 100 with offset 10 at zoom 2:1 gives
        // 220.
        return IPoint{MulDiv(p.x + labelOffset.x, num, den), MulDiv(p.y + labelOffset.y, num, den)};
    };
    if (variant == kLine2ProfileDegree || variant == kLine2FlatnessRatio) {
        if (count < 1) return 0;
        anchors = {scaled(pt[0])};
        return kLabelAbove;
    }
    if (IsList() && !anyPts.empty()) {
        anchors = {scaled(anyPts[0])};
        return kLabelAbove;
    }
    return kLabelNone;
}

std::string Line2::OwnLabelText(bool ok, double value, int quantity, bool withName) const {
    // A value that is unavailable or not selected becomes an empty string, which leaves the name
    // alone or no text at all.
    std::string v = ok && Line2HasQuantity(*this, quantity) ? Line2FormatLength(*this, value) : std::string();
    std::string n;
    if (withName && Line2HasQuantity(*this, kLabelName)) FormatName(n);
    if (!n.empty() && !v.empty()) return n + "=" + v;
    return n.empty() ? v : n;
}

std::vector<Line2::OwnLabel> Line2::OwnLabels() const {
    std::vector<OwnLabel> out;
    auto [num, den] = Zoom();
    double z = double(num) / den;
    auto zoomed = [&](DPoint p, IPoint offset) {
        // The casts drop the fraction, so the anchor is a whole view pixel.
        return IPoint{int32_t((p.x + offset.x) * z), int32_t((p.y + offset.y) * z)};
    };
    double v = 0;
    DPoint s, e;
    switch (variant) {
        case kLine2Parallel2:
        case kLine2Parallel4:
        case kLine2Parallel3: {
            // Three parallels' points have no distance marker; their label sits halfway between
            // point 2 and its foot on the line.
            if (variant == kLine2Parallel3) {
                if (count != 3) return out;
                s = Line2Pd(pt[2]);
                e = PerpendicularFoot(Line2Pd(pt[0]), Line2Pd(pt[1]), s);
            } else if (!GetDistanceMarker(s, e)) {
                return out;
            }
            bool ok = GetDistance(v);
            out.push_back({OwnLabelText(ok, v, 4, true),
                           zoomed({(s.x + e.x) / 2, (s.y + e.y) / 2}, labelOffset), kLabelCentred, false});
            break;
        }
        case kLine2Vertical3:
            if (!GetLength(v)) return out;
            out.push_back({OwnLabelText(true, v, 2, true),
                           zoomed(Line2Pd({(pt[2].x + pt[3].x) / 2, (pt[2].y + pt[3].y) / 2}), labelOffset),
                           kLabelCentred, false});
            break;
        case kLine2Vertical4:
            if (GetLength(v))
                out.push_back({OwnLabelText(true, v, 2, true), zoomed(Line2Pd(pt[0]), labelOffset),
                               kLabelAbove, false});
            // The second length has its own offset and so moves separately. It is built without
            // the name, which the first label already carries.
            if (GetSecondLength(v))
                out.push_back({OwnLabelText(true, v, 2, false), zoomed(Line2Pd(pt[2]), secondOffset),
                               kLabelAbove, true});
            break;
    }
    // Labels without text are dropped here, so neither drawing nor measuring has to handle an
    // empty string.
    out.erase(std::remove_if(out.begin(), out.end(), [](const OwnLabel& l) { return l.text.empty(); }),
              out.end());
    return out;
}

std::vector<Line2::OwnLabel> Line2::ListSegmentLabels() const {
    std::vector<OwnLabel> out;
    if (!IsList() || !ShowsOwnLabel() || !Line2HasQuantity(*this, 20)) return out;
    auto [num, den] = Zoom();
    double z = double(num) / den;
    for (size_t i = 2; i < anyPts.size(); ++i) {
        double len;
        DPoint s, e, b0, b1;
        if (!GetSegmentLength(int(i - 2), len) || !GetListMarker(int(i), s, e, b0, b1)) continue;
        // Parallels carry the number at the middle of the marker, perpendiculars at its start. One
        // label offset shifts all these numbers together.
        DPoint at = variant == kLine2ParallelAny ? DPoint{(s.x + e.x) / 2, (s.y + e.y) / 2} : s;
        out.push_back({Line2FormatLength(*this, len),
                       {int32_t((at.x + labelOffset.x) * z), int32_t((at.y + labelOffset.y) * z)},
                       kLabelCentred,
                       false});
    }
    return out;
}

void Line2::DrawGdi(wxDC& dc, uint32_t flags) {
    auto [num, den] = Zoom();
    auto v = [&](DPoint p) {
        // Adding 0.5 before the cast rounds coordinates from zero up to the nearest pixel: 10.4 at
        // zoom 2 is 20.8, then 21.3, then 21. The clamp comes before the cast because converting a
        // double that does not fit an int is undefined.
        return wxPoint(int(std::clamp(p.x * num / den + 0.5, -1e9, 1e9)),
                       int(std::clamp(p.y * num / den + 0.5, -1e9, 1e9)));
    };
    wxPen own = CreateZoomedPen(), aux = CreateScaledPen(auxPen, {num, den});
    wxPen dotted = CreateScaledDotPen(logpen, {num, den});
    wxPen oldPen = dc.GetPen();
    for (const Line2Stroke& s : Line2Strokes(*this)) {
        dc.SetPen(s.pen == kLine2OwnPen ? own : s.pen == kLine2AuxPen ? aux : dotted);
        dc.DrawLine(v(s.a), v(s.b));
    }
    dc.SetPen(oldPen);
    // The layer's own label font goes before the general one. With neither, the segment numbers
    // are left out but the strokes are already drawn.
    if (const wxFont* font = layer && layer->LabelFont() ? layer->LabelFont() : GetLabelFont()) {
        wxFont previousFont = dc.GetFont();
        dc.SetFont(*font);
        dc.SetTextForeground(ColourFromRef(labelColor));
        for (const OwnLabel& l : ListSegmentLabels())
            DrawLabelTextGdi(dc, l.text, l.anchor, l.mode, (flags & kLine2ForOutput) != 0);
        dc.SetFont(previousFont);
    }
    DrawLabelGdi(dc, flags);
}

void Line2::DrawD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t flags) {
    auto [num, den] = Zoom();
    double z = double(num) / den;
    wxColour ownColour = ColourFromRef(logpen.colour), auxColour = ColourFromRef(auxPen.colour);
    // A scaled width never falls below one pixel, so helper lines survive zooming out: width 3 at
    // zoom 0.25 would be 0.75 and becomes 1.
    double auxWidth = auxPen.widthX < 1 ? 1.0 : std::max(1.0, auxPen.widthX * z);
    wxGraphicsPen own =
        gc.CreatePen(wxGraphicsPenInfo(ownColour, GetStrokeWidth(), PenStyleOfLogpen(logpen.style)));
    wxGraphicsPen aux = gc.CreatePen(wxGraphicsPenInfo(auxColour, auxWidth, PenStyleOfLogpen(auxPen.style)));
    wxGraphicsPen dotted = gc.CreatePen(wxGraphicsPenInfo(ownColour, GetStrokeWidth(), PenStyleOfLogpen(2)));
    for (const Line2Stroke& s : Line2Strokes(*this)) {
        gc.SetPen(s.pen == kLine2OwnPen ? own : s.pen == kLine2AuxPen ? aux : dotted);
        // Coordinates stay fractional here, unlike the whole pixels of the GDI path.
        gc.StrokeLine(s.a.x * z, s.a.y * z, s.b.x * z, s.b.y * z);
    }
    // The brush belongs to the caller and keeps the line colour after this call; the label calls
    // below receive it.
    brush = ownColour;
    const wxFont* font = layer && layer->LabelFont() ? layer->LabelFont() : GetLabelFont();
    if (font)
        for (const OwnLabel& l : ListSegmentLabels())
            DrawLabelTextD2D(gc, brush, *font, l.text, l.anchor, l.mode, (flags & kLine2ForOutput) != 0);
    DrawLabelD2D(gc, brush, flags);
}

void Line2::DrawOwnLabelGdi(wxDC& dc, bool measure, uint32_t flags) {
    IPoint origin = layer ? layer->Origin() : IPoint{};
    for (const OwnLabel& l : OwnLabels()) {
        if (!measure) {
            DrawLabelTextGdi(dc, l.text, l.anchor, l.mode, (flags & kLine2ForOutput) != 0);
            continue;
        }
        // Measuring draws nothing. It builds the text box at the anchor, lets the placement mode
        // shift it, then adds the layer origin to get the client coordinates that mouse positions
        // use.
        wxSize size = MeasureLabelText(dc, l.text);
        IRect r{l.anchor.x, l.anchor.y, l.anchor.x + size.x, l.anchor.y + size.y};
        PlaceLabelRect(r, l.mode);
        IRect client{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
        (l.second ? secondLabelRect : labelRect) = client;
    }
}

void Line2::DrawOwnLabelD2D(wxGraphicsContext* gc, wxColour* brush, bool, uint32_t flags) {
    const wxFont* font = layer && layer->LabelFont() ? layer->LabelFont() : GetLabelFont();
    if (!gc || !brush || !font) return;
    for (const OwnLabel& l : OwnLabels())
        DrawLabelTextD2D(*gc, *brush, *font, l.text, l.anchor, l.mode, (flags & kLine2ForOutput) != 0);
}

bool Line2::HitTestLabel(IPoint client, int& part) const {
    // The distance marker can be grabbed like a label and is tested before the text, so it wins
    // where both overlap. It reports part 1, the same number as the second length of a
    // perpendicular pair.
    if ((variant == kLine2Parallel2 || variant == kLine2Parallel4) && Line2HasQuantity(*this, 4)) {
        DPoint s, e;
        auto [num, den] = Zoom();
        IPoint origin = layer ? layer->Origin() : IPoint{};
        // Undoes the view transform: subtract the origin, then scale by den/num. At zoom 2:1 with
        // origin 10, client 210 is image 100.
        DPoint image{double(MulDiv(client.x - origin.x, den, num)),
                     double(MulDiv(client.y - origin.y, den, num))};
        if (GetDistanceMarker(s, e) && HitTestSegmentD(s, e, image, logpen.widthX / 2, Zoom())) {
            part = 1;
            return true;
        }
    }
    if (!secondLabelRect.IsEmpty() && secondLabelRect.Contains(client)) {
        part = 1;
        return true;
    }
    if (!labelRect.IsEmpty() && labelRect.Contains(client)) {
        part = 0;
        return true;
    }
    return false;
}

void Line2::ClampLabelPosition(IPoint offset, int part) {
    bool marker = (variant == kLine2Parallel2 || variant == kLine2Parallel4);
    if (part == 0) {
        Mobj::ClampLabelPosition(offset, 0);
        return;
    }
    // A negative part does not move anything by the offset. It clears the component of
    // secondOffset across the line's main direction and keeps the one along it.
    if (part < 0) {
        if (!marker) return;
        IPoint a = variant == kLine2Parallel2 ? pt[0] : IPoint{},
               b = variant == kLine2Parallel2 ? pt[1] : IPoint{};
        if (variant == kLine2Parallel4) {
            DPoint c0, c1;
            if (!GetCentreLine(0, c0, c1)) return;
            a = {int32_t(c0.x), int32_t(c0.y)}, b = {int32_t(c1.x), int32_t(c1.y)};
        }
        // Widened to 64 bits so that the difference of two far-apart coordinates cannot overflow.
        int64_t dx = std::abs(int64_t(b.x) - a.x), dy = std::abs(int64_t(b.y) - a.y);
        // For (0,0)-(100,10) dy is 10 and dx is 100, so the y component is cleared and the x
        // component stays. A steep or vertical line clears x instead.
        bool usesY = a.x == b.x || (a.y != b.y && dy >= dx);
        (usesY ? secondOffset.x : secondOffset.y) = 0;
        return;
    }
    if (marker && Line2HasQuantity(*this, 4)) {
        secondOffset.x += offset.x;
        secondOffset.y += offset.y;
        NotifyChanged();
    }
    if (!secondLabelRect.IsEmpty() && layer) {
        auto [num, den] = Zoom();
        IRect image = layer->ImageRect();
        IPoint origin = layer->Origin();
        // The image rectangle is brought into client coordinates, because the stored label
        // rectangle is in them.
        IRect limit{MulDiv(image.left, num, den) + origin.x, MulDiv(image.top, num, den) + origin.y,
                    MulDiv(image.right, num, den) + origin.x, MulDiv(image.bottom, num, den) + origin.y};
        if (ClampOffsetToRect(offset, secondLabelRect, limit)) {
            secondOffset.x += offset.x;
            secondOffset.y += offset.y;
            NotifyChanged();
        }
    }
}
