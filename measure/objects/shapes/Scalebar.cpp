// Scale bars: sizes that follow the image height, records, drawing in both renderers, hit tests
// and property items.
#include "measure/objects/shapes/Scalebar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "measure/objects/DisplayScale.h"
#include "measure/objects/DrawHelpers.h"
#include "measure/objects/Geometry.h"
#include "measure/objects/MobjPropertyItem.h"
#include "measure/objects/MobjRecord.h"
#include "platform/lingo/Lingo.h"

namespace {

// The double machine epsilon, used as the threshold below which a length or resolution counts as
// zero.
constexpr double kScalebarEpsilon = 2.220446049250313e-16;

// Copies bytes rather than storing through a typed pointer, because record fields need not be
// aligned. It has no bounds check, so the buffer must already hold GetRecordSize() bytes.
template <typename T>
void ScalebarPut(uint8_t*& cursor, T value) {
    std::memcpy(cursor, &value, sizeof value);
    cursor += sizeof value;
}

// Falls back to 100 instead of clamping: 25 and 400 pass, while 24 and 401 both become 100. Edits
// in SetStyleValue clamp to the nearest limit instead.
int32_t PercentInRange(int64_t v) {
    return v >= 25 && v <= 400 ? int32_t(v) : 100;
}

// Offsets from the anchor turned by `r` quarter turns clockwise (y grows downwards).
std::pair<double, double> TurnOffset(double dx, double dy, int r) {
    // The mask accepts any integer, so 4 acts as 0 and -1 as 3. One quarter turn takes (10,0), to
    // the right, to (0,10), below the anchor.
    switch (r & 3) {
        case 1:
            return {-dy, dx};
        case 2:
            return {-dx, -dy};
        case 3:
            return {dy, -dx};
    }
    return {dx, dy};
}

// A box computed in 64 bits, saturated to the 32-bit range: far-off anchors from damaged records
// must not overflow.
IRect SaturatedRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    // The explicit int64_t makes the comparison 64 bits wide, so 3000000000 becomes 2147483647
    // rather than wrapping to a negative edge.
    auto fit = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return {fit(left), fit(top), fit(right), fit(bottom)};
}

IRect UnionRect(const IRect& a, const IRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

bool IsValidScalebarPixels(long pixels) {
    return pixels >= 10 && pixels <= 10000;
}

// Starts a bar whose remaining fields Read can fill. The width in logpen is a percentage
// throughout this class, not a pixel count; Thickness() turns it into image pixels.
Scalebar::Scalebar() : Mobj(15) {
    logpen = LogPen{0, 100, 0, 0x0000FF};
}

// One instance lives for the whole program and is handed out by reference. Changing it affects
// bars constructed from an anchor afterwards, not those that exist.
ScalebarDefaults& GetScalebarDefaults() {
    static ScalebarDefaults defaults;
    return defaults;
}

// Both corners of bounds are the anchor, so the box is empty and the real extent comes from BarBox
// and BackgroundBox. Each default is forced into its range here because the settings object does
// not check them.
Scalebar::Scalebar(IPoint anchor) : Mobj(15, IRect{anchor.x, anchor.y, anchor.x, anchor.y}) {
    const ScalebarDefaults& d = GetScalebarDefaults();
    logpen = LogPen{0, PercentInRange(d.widthPercent), 0, d.lineColour};
    fontSize = std::clamp(d.fontPercent, 25, 400);
    textColour = d.textColour;
    backColour = d.backColour;
    rotation = std::clamp(d.rotation, 0, 3);
    // Weight and end style each pack three states into two bits, where no bit means the remaining
    // state: weight 0 is normal, and end style 1 is ticks on both sides of the bar.
    barFlags = (d.transparent ? kScalebarTransparent : 0) | (d.magnification ? kScalebarMagnification : 0) |
               (d.weight == 1   ? kScalebarBold
                : d.weight >= 2 ? kScalebarHeavy
                                : 0) |
               (d.endStyle == 0   ? kScalebarNoTicks
                : d.endStyle >= 2 ? kScalebarTicksAbove
                                  : 0);
    AddDefaultLabelItems();
}

int32_t Scalebar::GetMeasureType() const {
    return 45;
}

// The single anchor fixes the whole bar, so it is complete from creation and has no handles to
// drag.
bool Scalebar::IsComplete() const {
    return true;
}

int32_t Scalebar::GetHandleCount() const {
    return 0;
}

// Returns 0 without a layer, which in turn makes the thickness and the text size 0.
int Scalebar::ImageHeight() const {
    if (!layer) return 0;
    IRect image = layer->ImageRect();
    return image.bottom - image.top;
}

// Sizes follow the image height, so a bar looks alike on small and large images. At 100 percent
// and height 1024 this is 800 * 1024 / 102400 = 8 image pixels; at height 2048 it is 16.
int Scalebar::Thickness() const {
    return MulDiv(logpen.widthX * 8, ImageHeight(), 102400);
}

// Same rule as Thickness() with a base of 16: 100 percent at height 1024 gives 16 points before
// zoom.
int Scalebar::TextPoints() const {
    return MulDiv(fontSize * 16, ImageHeight(), 102400);
}

// A fixed pixel length wins over the physical one. Otherwise metres times resolution is rounded to
// the nearest pixel, so 0.002 at 1300 gives 2.6 and then 3. Zero means there is no bar to show,
// and drawing and hit testing both stop on it.
int32_t Scalebar::GetPixelLength() const {
    if (pixelLength > 0) return pixelLength;
    double resolution = layer ? layer->Resolution() : 0;
    // Written as negated comparisons so that a NaN, which fails every comparison, is rejected as
    // well.
    if (!(lengthMetres > kScalebarEpsilon) || !(resolution > kScalebarEpsilon)) return 0;
    double pixels = std::trunc(lengthMetres * resolution + 0.5);
    // A length that is not finite or does not fit 32 bits is not drawn.
    if (!std::isfinite(pixels) || pixels > 2147483647.0) return 0;
    return int32_t(pixels);
}

std::string Scalebar::FormatLengthText() const {
    if (!layer) return {};
    return layer->ScaleBarLengthText(lengthMetres, pixelLength);
}

// Bold is tested first, so it wins if a record has both bits set.
int Scalebar::TextWeight() const {
    if (barFlags & kScalebarBold) return 700;
    if (barFlags & kScalebarHeavy) return 900;
    return 400;
}

// Keeps at least one device pixel so that the bar stays visible when zoomed out: thickness 8 at
// zoom 1/4 gives 2, and at 1/16 gives 1 instead of 0.5.
float Scalebar::GetStrokeWidth() const {
    int t = Thickness();
    if (t <= 0) return 1.0f;
    auto [num, den] = Zoom();
    return std::max(1.0f, float(t) * float(num) / float(den));
}

wxPen Scalebar::CreateZoomedPen() const {
    auto [num, den] = Zoom();
    // Works on a copy, because logpen must keep its percentage while the pen needs a width in
    // device pixels.
    LogPen pen = logpen;
    pen.widthX = MulDiv(Thickness(), num, den);
    wxPen made = CreatePenFromLogpen(pen);
    // Flat ends stop exactly at the end points; projecting or round caps on a wide pen would make
    // the bar look longer than the length it states.
    if (made.IsOk() && pen.widthX > 1) made.SetCap(wxCAP_BUTT);
    return made;
}

// Gives the length in the layer's unit, or in pixels when no unit applies. A bar fixed in pixels
// on a layer that has both resolution and unit reports failure, and `v` is left untouched whenever
// the result is false.
bool Scalebar::GetLength(double& v) const {
    double resolution = layer ? layer->Resolution() : 0, unit = layer ? layer->UnitScale() : 0;
    if (pixelLength < 1) {
        if (unit > 0) {
            if (resolution <= kScalebarEpsilon) return false;
            v = lengthMetres * unit;
            return true;
        }
        v = GetPixelLength();
        return true;
    }
    if (resolution > kScalebarEpsilon && unit > 0) return false;
    v = pixelLength;
    return true;
}

// The bar is centred on the anchor. Taking l / 2 on one side and l - l / 2 on the other keeps odd
// lengths whole: x = 10, l = 5 and t = 2 give 7 to 14 in the horizontal case, including t / 2 at
// each end.
IRect Scalebar::BarBox() const {
    int64_t x = bounds.left, y = bounds.top, l = GetPixelLength(), t = Thickness();
    if (rotation == 1 || rotation == 3)
        return SaturatedRect(x - t / 2, y - l / 2 - t / 2, x + t / 2, y + l - l / 2 + t / 2);
    return SaturatedRect(x - l / 2 - t / 2, y - t / 2, x + l - l / 2 + t / 2, y + t / 2);
}

// Relies on the text sizes measured by the last draw, in device pixels, and converts them back to
// image pixels. Before the first draw, or after one without text, there are no boxes.
std::vector<IRect> Scalebar::TextBoxes() const {
    auto [num, den] = Zoom();
    int64_t x = bounds.left, y = bounds.top, t = Thickness();
    std::vector<IRect> boxes;
    auto place = [&](std::pair<int32_t, int32_t> size, int side) {
        int64_t w = MulDiv(size.first, den, num), h = MulDiv(size.second, den, num);
        if (w <= 0 || h <= 0) return;
        // side: 0 above, 1 right, 2 below, 3 left of the anchor, centred along the bar.
        switch (side & 3) {
            case 0:
                boxes.push_back(SaturatedRect(x - w / 2, y - t - h, x - w / 2 + w, y - t));
                break;
            case 1:
                // Text beside a vertical bar is turned with it, so its width runs along y and its
                // height along x.
                boxes.push_back(SaturatedRect(x + t, y - w / 2, x + t + h, y - w / 2 + w));
                break;
            case 2:
                boxes.push_back(SaturatedRect(x - w / 2, y + t, x - w / 2 + w, y + t + h));
                break;
            case 3:
                boxes.push_back(SaturatedRect(x - t - h, y - w / 2, x - t, y - w / 2 + w));
                break;
        }
    };
    place(textSize, rotation);
    // Two more quarter turns put the magnification on the side opposite the length text; place()
    // masks the sum, so 3 + 2 ends up as side 1.
    place(magTextSize, rotation + 2);
    return boxes;
}

IRect Scalebar::BackgroundBox() const {
    int64_t g = GetDisplayScale().handleHalfSize, t = Thickness();
    IRect bar = BarBox();
    // BarBox already reaches t / 2 across the bar, so another t / 2 plus the margin gives t + g,
    // the same reach as the drawn background. With t = 8 and g = 3 that is 11 on each side of the
    // anchor.
    IRect box = SaturatedRect(bar.left - g - t / 2, bar.top - g - t / 2, bar.right + g + t / 2,
                              bar.bottom + g + t / 2);
    bool vertical = rotation == 1 || rotation == 3;
    for (IRect text : TextBoxes()) {
        // The margin is added to a text only along the bar, as the draw methods do for the
        // background.
        text = vertical
                   ? SaturatedRect(text.left, int64_t(text.top) - g, text.right, int64_t(text.bottom) + g)
                   : SaturatedRect(int64_t(text.left) - g, text.top, int64_t(text.right) + g, text.bottom);
        box = UnionRect(box, text);
    }
    return box;
}

// A transparent bar is hit only on the bar or its texts, so objects seen through the gaps can
// still be picked; an opaque one is hit anywhere on its background.
bool Scalebar::HitTest(IPoint p) const {
    if (GetPixelLength() <= 0) return false;
    auto zoom = Zoom();
    if (barFlags & kScalebarTransparent) {
        if (HitTestInflatedRect(BarBox(), p, logpen.widthX / 2, zoom)) return true;
        for (const IRect& text : TextBoxes())
            if (HitTestRectMinSize(text, p, zoom)) return true;
        return false;
    }
    return HitTestRectMinSize(BackgroundBox(), p, zoom);
}

// Tests the full extent with texts and margin, so a bar counts as inside only if all of that fits;
// touching edges are allowed.
bool Scalebar::IsInsideRect(const IRect& rect) const {
    IRect box = BackgroundBox().Normalised(), r = rect.Normalised();
    return box.left >= r.left && box.right <= r.right && box.top >= r.top && box.bottom <= r.bottom;
}

uint32_t Scalebar::GetRecordSize() const {
    // The 32 bytes are six 4-byte fields and one 8-byte double, as put by Write. Adding a field
    // means changing this, Write and Read together.
    return Mobj::GetRecordSize() + 32;
}

// The order and widths of these fields are the stored format, which Read follows step by step
// after the base part.
bool Scalebar::Write(uint8_t*& cursor, int originX, int originY) const {
    Mobj::Write(cursor, originX, originY);
    ScalebarPut<int32_t>(cursor, fontSize);
    ScalebarPut<uint32_t>(cursor, textColour);
    ScalebarPut<uint32_t>(cursor, backColour);
    ScalebarPut<double>(cursor, lengthMetres);
    ScalebarPut<int32_t>(cursor, pixelLength);
    ScalebarPut<uint32_t>(cursor, barFlags);
    ScalebarPut<int32_t>(cursor, rotation);
    return true;
}

bool Scalebar::Read(const uint8_t*& cursor, uint32_t recordSize, int version) {
    // The size counts 8 bytes that lie before the cursor. The end has to be worked out now, since
    // the base Read moves the cursor.
    const uint8_t* end = cursor + (recordSize - 8);
    if (!Mobj::Read(cursor, recordSize, version)) return false;
    // Refuses a value that would run past the end of the record, which makes Read fail on a short
    // one; fields read before that point keep their new values.
    auto get = [&](auto& value) {
        if (size_t(end - cursor) < sizeof value) return false;
        std::memcpy(&value, cursor, sizeof value);
        cursor += sizeof value;
        return true;
    };
    int32_t storedFont = 0;
    if (!get(storedFont) || !get(textColour) || !get(backColour) || !get(lengthMetres) || !get(pixelLength) ||
        !get(barFlags))
        return false;
    // The rotation is present from version 7 on; for older records the member keeps the value it
    // had.
    if (version > 6 && !get(rotation)) return false;
    // Clamping matters because the drawing and box code expects 0 to 3 quarter turns.
    rotation = std::clamp(rotation, 0, 3);
    // The finite test comes along because NaN would pass the comparison with zero.
    if (!std::isfinite(lengthMetres) || lengthMetres < 0) lengthMetres = 0;
    if (version < 8) {
        // Older records stored the text size and the width in pixels.
        int h = ImageHeight();
        // Inverts TextPoints(), as the next line inverts Thickness(): 16 at height 1024 gives 100
        // percent. This needs the layer to be set before Read; without an image height the value
        // falls back to 100.
        storedFont = h < 1 ? 100 : MulDiv(storedFont, 102400, 16 * h);
        logpen.widthX = h < 1 ? 100 : MulDiv(logpen.widthX, 102400, 8 * h);
    }
    fontSize = PercentInRange(storedFont);
    logpen.widthX = PercentInRange(logpen.widthX);
    return true;
}

// Everything is laid out around the anchor as if the bar were horizontal, and `at` turns and
// shifts each point, so one set of formulas serves all four rotations.
void Scalebar::DrawGdi(wxDC& dc, uint32_t) {
    int l = GetPixelLength();
    // Cleared before any early return, so that a bar which is not drawn leaves no old text boxes
    // for hit tests.
    textSize = magTextSize = {0, 0};
    if (l <= 0) return;
    wxPen pen = CreateZoomedPen();
    if (!pen.IsOk()) return;
    auto [num, den] = Zoom();
    double z = double(num) / den;
    double ax = bounds.left * z, ay = bounds.top * z, t = Thickness() * z, half = l * z / 2;
    auto at = [&](double dx, double dy) {
        auto [x, y] = TurnOffset(dx, dy, rotation);
        return wxPoint(int(ax + x), int(ay + y));
    };
    std::string lengthText = FormatLengthText();
    std::string magText =
        (barFlags & kScalebarMagnification) && layer ? layer->MagnificationName() : std::string();
    int points = TextPoints() * num / den;
    // The minimum of 1 only keeps the font request valid; a computed size of 0 still suppresses
    // the text in the next line.
    wxFont font(wxFontInfo(std::max(1, points)).Weight(TextWeight()));
    bool texts = points > 0 && font.IsOk() && !lengthText.empty();
    wxPen oldPen = dc.GetPen();
    wxBrush oldBrush = dc.GetBrush();
    wxCoord lw = 0, lh = 0, mw = 0, mh = 0;
    // Texts are measured before anything is painted, because the background has to be large enough
    // for them and must lie underneath.
    if (texts) {
        dc.SetFont(font);
        dc.GetTextExtent(wxString::FromUTF8(lengthText), &lw, &lh);
        if (!magText.empty()) dc.GetTextExtent(wxString::FromUTF8(magText), &mw, &mh);
        textSize = {lw, lh};
        magTextSize = {mw, mh};
    }
    if (!(barFlags & kScalebarTransparent)) {
        double g = GetDisplayScale().handleHalfSize * z;
        double left = -half - t / 2 - g, right = half + t / 2 + g, top = -t - g, bottom = t + g;
        if (texts) {
            left = std::min(left, -lw / 2.0 - g), right = std::max(right, lw / 2.0 + g),
            top = std::min(top, -t - lh);
            if (mw > 0)
                bottom = std::max(bottom, t + mh), left = std::min(left, -mw / 2.0 - g),
                right = std::max(right, mw / 2.0 + g);
        }
        // Drawn as a polygon because the corners have been turned and need no longer start at the
        // top left.
        wxPoint corners[4] = {at(left, top), at(right, top), at(right, bottom), at(left, bottom)};
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(ColourFromRef(backColour)));
        dc.DrawPolygon(4, corners);
    }
    dc.SetPen(pen);
    dc.DrawLine(at(-half, 0), at(half, 0));
    if (!(barFlags & kScalebarNoTicks)) {
        // The ticks move inwards by half their width so that their outer edges meet the bar's
        // ends. With t = 8 and half = 50 the left one is centred at -46 and covers -50 to -42.
        double inner = t / 2, low = (barFlags & kScalebarTicksAbove) ? 0 : t;
        dc.DrawLine(at(-half + inner, -t), at(-half + inner, low));
        dc.DrawLine(at(half - inner, -t), at(half - inner, low));
    }
    if (texts) {
        dc.SetTextForeground(ColourFromRef(textColour));
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // wxWidgets measures this angle counterclockwise in degrees, while rotation counts
        // clockwise quarter turns, hence the minus sign. The start point is the top left corner of
        // the text and is turned by `at` as well.
        double angle = -90.0 * rotation;
        dc.DrawRotatedText(wxString::FromUTF8(lengthText), at(-lw / 2.0, -t - lh), angle);
        if (mw > 0) dc.DrawRotatedText(wxString::FromUTF8(magText), at(-mw / 2.0, t), angle);
    }
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
}

// Same layout as DrawGdi, but the context itself is moved to the anchor and turned, so plain
// horizontal coordinates are used throughout.
void Scalebar::DrawD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t) {
    int l = GetPixelLength();
    textSize = magTextSize = {0, 0};
    if (l <= 0) return;
    auto [num, den] = Zoom();
    double z = double(num) / den;
    double t = Thickness() * z, half = l * z / 2;
    std::string lengthText = FormatLengthText();
    std::string magText =
        (barFlags & kScalebarMagnification) && layer ? layer->MagnificationName() : std::string();
    double points = TextPoints() * z;
    // Follows the early return, so every push is matched by the PopState at the end; otherwise the
    // shift and rotation would carry over to the next object.
    gc.PushState();
    gc.Translate(bounds.left * z, bounds.top * z);
    gc.Rotate(rotation * 1.5707963267948966);
    double lw = 0, lh = 0, mw = 0, mh = 0;
    bool texts = points >= 1 && !lengthText.empty();
    if (texts) {
        gc.SetFont(wxFont(wxFontInfo(points).Weight(TextWeight())), ColourFromRef(textColour));
        gc.GetTextExtent(wxString::FromUTF8(lengthText), &lw, &lh);
        if (!magText.empty()) gc.GetTextExtent(wxString::FromUTF8(magText), &mw, &mh);
        // Rounded up so that the boxes built from these sizes are not smaller than the drawn text.
        textSize = {int32_t(std::ceil(lw)), int32_t(std::ceil(lh))};
        magTextSize = {int32_t(std::ceil(mw)), int32_t(std::ceil(mh))};
    }
    if (!(barFlags & kScalebarTransparent)) {
        double g = GetDisplayScale().handleHalfSize * z;
        double left = -half - t / 2 - g, right = half + t / 2 + g, top = -t - g, bottom = t + g;
        if (texts) {
            left = std::min(left, -lw / 2 - g), right = std::max(right, lw / 2 + g),
            top = std::min(top, -t - lh);
            if (mw > 0)
                bottom = std::max(bottom, t + mh), left = std::min(left, -mw / 2 - g),
                right = std::max(right, mw / 2 + g);
        }
        gc.SetPen(wxNullGraphicsPen);
        gc.SetBrush(gc.CreateBrush(wxBrush(ColourFromRef(backColour))));
        gc.DrawRectangle(std::floor(left), std::floor(top), std::ceil(right - left), std::ceil(bottom - top));
    }
    // The caller's brush takes the line colour and keeps it after the return.
    brush = ColourFromRef(logpen.colour);
    gc.SetPen(gc.CreatePen(
        wxGraphicsPenInfo(brush, GetStrokeWidth(), PenStyleOfLogpen(logpen.style)).Cap(wxCAP_BUTT)));
    gc.StrokeLine(-half, 0, half, 0);
    if (!(barFlags & kScalebarNoTicks)) {
        double low = (barFlags & kScalebarTicksAbove) ? 0 : t;
        gc.StrokeLine(-half, -t, -half, low);
        gc.StrokeLine(half, -t, half, low);
    }
    if (texts) {
        gc.DrawText(wxString::FromUTF8(lengthText), -lw / 2, -t - lh);
        if (mw > 0) gc.DrawText(wxString::FromUTF8(magText), -mw / 2, t);
    }
    gc.PopState();
}

bool Scalebar::FillResultRows(MobjPropertySet& set, bool) {
    if (set.request & MobjPropertySet::kAppearance) {
        set.items.push_back({kItemFontSize, logpen.widthX, 25, 400, 0, {}});
        set.items.push_back({kItemPenColour, logpen.colour, 0, 0, 0x0000FF, {}});
        set.items.push_back({kItemLabelBackColour, fontSize, 25, 400, 0, {}});
        // Turns the two weight bits back into the choice 0 to 2, testing bold first as
        // TextWeight() does; the end style below is unpacked in the same way.
        int weight = (barFlags & kScalebarBold) ? 1 : (barFlags & kScalebarHeavy) ? 2 : 0;
        set.items.push_back({kItemFontWeight, weight, 0, 2, 0, {}});
        set.items.push_back({kItemTextColour, textColour, 0, 0, 0x0000FF, {}});
        set.items.push_back({kItemLabelTransparent, (barFlags & kScalebarTransparent) ? 1 : 0, 0, 1, 0, {}});
        set.items.push_back({kItemRotation, backColour, 0, 0, 0xFFFFFF, {}});
        set.items.push_back({kItemMagnification, (barFlags & kScalebarMagnification) ? 1 : 0, 0, 1, 0, {}});
        set.items.push_back({kItemPenWidthPercent, rotation, 0, 3, 0, {}});
        int ticks = (barFlags & kScalebarNoTicks) ? 0 : (barFlags & kScalebarTicksAbove) ? 2 : 1;
        set.items.push_back({kItemEndStyle, ticks, 0, 2, 0, {}});
        set.items.push_back({kItemSheet, 0, 0, 0, 0, FormatLengthText()});
    }
    if (set.request & MobjPropertySet::kControlPoints)
        set.AddPoint(lingo_string_utf8("ids_sheet7"), Anchor());
    return true;
}

// Row 0 is the anchor and the only point that can be set. Unlike SetStyleValue, an unchanged value
// returns false here. Both corners of bounds are written to keep the box empty.
bool Scalebar::SetGeometryValue(int row, const MobjEdit& edit) {
    if (row != 0 || edit.point == Anchor()) return false;
    bounds = {edit.point.x, edit.point.y, edit.point.x, edit.point.y};
    NotifyChanged();
    OnEdited(false, true);
    return true;
}

bool Scalebar::SetStyleValue(const MobjEdit& edit) {
    // An equal value still counts as handled but sends no notification, so repeated edits cause no
    // redraw or event.
    auto change = [&](auto& field, auto value) {
        if (field == value) return true;
        field = value;
        NotifyChanged();
        PostMeasureEvent(13);
        return true;
    };
    // Clears the whole group before setting the chosen bit, in a single change, so a group ends up
    // with at most one state and sends one notification.
    auto bits = [&](uint32_t clear, uint32_t set) { return change(barFlags, (barFlags & ~clear) | set); };
    switch (edit.kind) {
        case 9:
            return change(textColour, ColorRef(edit.value));
        case 18:
            return change(logpen.widthX, int32_t(std::clamp<int64_t>(edit.value, 25, 400)));
        case 20:
            return change(fontSize, int32_t(std::clamp<int64_t>(edit.value, 25, 400)));
        case 26:
            return change(backColour, ColorRef(edit.value));
        case 27:
            return change(rotation, int32_t(std::clamp<int64_t>(edit.value, 0, 3)));
        case 21:
            return bits(kScalebarTransparent, edit.value ? kScalebarTransparent : 0);
        // Choosing normal sets a bit of its own, while the anchor constructor leaves all weight
        // bits clear; TextWeight() gives 400 for both.
        case 22:
            return bits(kScalebarNormalWeight | kScalebarBold | kScalebarHeavy,
                        edit.value == 1   ? kScalebarBold
                        : edit.value == 2 ? kScalebarHeavy
                                          : kScalebarNormalWeight);
        case 32:
            return bits(kScalebarNoTicks | kScalebarTicksAbove, edit.value == 0   ? kScalebarNoTicks
                                                                : edit.value == 2 ? kScalebarTicksAbove
                                                                                  : 0);
        case 39:
            return bits(kScalebarMagnification, edit.value ? kScalebarMagnification : 0);
        case 2:
            return change(logpen.colour, ColorRef(edit.value));
        case 3:
            return change(logpen.style, uint32_t(std::clamp<int64_t>(edit.value, 0, 4)));
    }
    return false;
}

// Has to run before scale bars can be created by family. The creator uses the plain constructor,
// so the shared defaults and default label items are not applied to these objects.
void RegisterScalebarCreator() {
    RegisterMobjCreator(MobjFamily::Scalebar,
                        [](uint32_t) -> std::unique_ptr<Mobj> { return std::make_unique<Scalebar>(); });
}
