// Text objects: defaults, records, drawing in both renderers, the text dialog and property items.
#include "measure/objects/shapes/Text.h"

#include <algorithm>
#include <cstring>

#include <wx/app.h>
#include <wx/settings.h>

#include "measure/objects/DrawHelpers.h"
#include "measure/objects/Geometry.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjPropertyItem.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/shapes/TextDialog.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// Stores, draws and edits a text annotation kept as a rectangle, a font, colours, an alignment and
// UTF-16 text. A new object copies the shared defaults, while one built for the record reader is
// filled by Read. Write, Read and GetRecordSize describe one byte layout and have to change
// together. Both drawing methods scale the same rectangle by the zoom and take their font from
// MakeFont. Edits arrive through tracking, the dialog or the property items, and each path
// announces a change only when a value really differs.
constexpr uint32_t kTextFontBytes = 92;
// Both sizes follow from the fields: five 4-byte numbers and eight single bytes make 28, and 32
// face units add 64 bytes when wide (92) or 32 when narrow (60).
constexpr uint32_t kTextAnsiFontBytes = 60;

// Copies the raw bytes of the value and moves the cursor on, so T decides how many bytes the
// record gets. There is no bounds check; the caller's buffer must hold GetRecordSize() bytes.
template <typename T>
void TextPut(uint8_t*& cursor, T value) {
    std::memcpy(cursor, &value, sizeof value);
    cursor += sizeof value;
}

// The field order is the record format and must match ReadTextFont. All 32 face units are written,
// the unused ones too, so the block has a fixed size.
void WriteTextFont(uint8_t*& cursor, const TextFont& f) {
    for (int32_t v : {f.height, f.width, f.escapement, f.orientation, f.weight})
        TextPut(cursor, v);
    for (uint8_t v : {f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision, f.clipPrecision,
                      f.quality, f.pitchAndFamily})
        TextPut(cursor, v);
    for (char16_t c : f.faceName)
        TextPut<uint16_t>(cursor, uint16_t(c));
}

// The numeric fields shared by both font layouts, then a face of `faceUnits` units of `unitBytes`.
bool ReadTextFont(const uint8_t*& cursor, const uint8_t* end, TextFont& f, bool wide) {
    // The whole block is checked once, before anything is stored, so a short record leaves the
    // font untouched and the loops below need no further checks.
    if (size_t(end - cursor) < (wide ? kTextFontBytes : kTextAnsiFontBytes)) return false;
    for (int32_t* v : {&f.height, &f.width, &f.escapement, &f.orientation, &f.weight}) {
        std::memcpy(v, cursor, 4);
        cursor += 4;
    }
    for (uint8_t* v : {&f.italic, &f.underline, &f.strikeOut, &f.charSet, &f.outPrecision, &f.clipPrecision,
                       &f.quality, &f.pitchAndFamily})
        *v = *cursor++;
    f.faceName = {};
    for (size_t i = 0; i < 32; ++i) {
        // Wide units are assembled low byte first. In the narrow layout each byte becomes the
        // character with the same number, without a code page conversion.
        f.faceName[i] = wide ? char16_t(cursor[0] | cursor[1] << 8) : char16_t(cursor[0]);
        cursor += wide ? 2 : 1;
    }
    // A stored face may fill all 32 units; the last is forced to zero so that the name is at most
    // 31 characters.
    f.faceName[31] = 0;
    return true;
}

// Heights outside 4..144 points, and weights other than normal and bold, are brought into range.
void BringFontIntoRange(TextFont& f) {
    // The magnitude is taken in 64 bits because the lowest 32-bit number has no positive
    // counterpart. The sign survives: -200 becomes -144, 2 becomes 4, and 0 becomes 4.
    int32_t magnitude =
        std::clamp(f.height < 0 ? -int64_t(f.height) : int64_t(f.height), int64_t(4), int64_t(144));
    f.height = f.height < 0 ? -magnitude : magnitude;
    // The cut lies at 550, so 549 turns into 400 and 550 into 700. MakeFont later tests for 700.
    f.weight = f.weight >= 550 ? 700 : 400;
}

}  // namespace

// Stops at the first zero or at the end of the array, so a face without a terminator is still read
// within bounds.
std::u16string TextFont::Face() const {
    size_t n = 0;
    while (n < faceName.size() && faceName[n] != 0)
        ++n;
    return std::u16string(faceName.data(), n);
}

// Longer names are cut to 31 units, which keeps the last unit zero. Clearing first matters because
// font equality compares the whole array, including what follows the terminator.
void TextFont::SetFace(const std::u16string& face) {
    faceName = {};
    std::copy_n(face.begin(), std::min<size_t>(face.size(), 31), faceName.begin());
}

Text::Text() : Mobj(7) {}

// The fixed values serve when no GUI application is running, since the system font is asked for
// only with one. An interface font of 9 points gives a height of 18.
TextFont BuiltinTextFont() {
    TextFont font;
    font.height = 18;
    font.SetFace(u"Sans");
    if (wxTheApp && wxTheApp->IsGUI()) {
        wxFont menu = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        font.height = std::clamp(2 * menu.GetPointSize(), 4, 144);
        font.SetFace(Utf8ToUtf16(menu.GetFaceName().utf8_string()));
    }
    return font;
}

// One instance lives for the whole run and is handed out by reference. A change to it reaches
// texts constructed afterwards; existing ones keep their copies.
TextDefaults& GetTextDefaults() {
    static TextDefaults defaults;
    return defaults;
}

// The rectangle starts empty with both corners at the start point; TrackPoint then moves the
// second corner.
Text::Text(IPoint start) : Mobj(7, IRect{start.x, start.y, start.x, start.y}) {
    const TextDefaults& d = GetTextDefaults();
    bPen = d.framed ? 1 : 0;
    logpen = d.logpen;
    bBrush = d.filled ? 1 : 0;
    logbrush = LogBrush{0, d.fillColour, 0};
    // A default height of 0 means that no font was chosen, and the interface font is looked up
    // anew for each such text.
    font = d.font.height != 0 ? d.font : BuiltinTextFont();
    textColour = d.textColour;
    // An unknown alignment falls back to centre here, whereas Read limits it to 2, which is right.
    align = d.align <= 2 ? d.align : 1;
    AddDefaultLabelItems();
}

// Drops the characters only; font, colours, alignment and rectangle stay.
void Text::ResetContent() {
    text.clear();
}

// This number is separate from the 7 that the constructors pass to Mobj and that GetGeometry
// reports as the kind.
int32_t Text::GetMeasureType() const {
    return 9;
}

// Even an empty text or a rectangle without area counts as complete.
bool Text::IsComplete() const {
    return true;
}

// The base fills the structure first, then kind and points are replaced. The corners are given as
// dragged, so the first need not be the upper left one.
void Text::GetGeometry(ObjectGeometry& geometry) const {
    Mobj::GetGeometry(geometry);
    geometry.kind = 7;
    geometry.points = {{bounds.left, bounds.top}, {bounds.right, bounds.bottom}};
}

// Moves the right/bottom corner only; left/top stays where the text was started. The rectangle may
// thus become inverted, which is why drawing normalises it. An unchanged position returns early
// and causes no notification.
void Text::TrackPoint(IPoint p, uint32_t flags) {
    if (p.x == bounds.right && p.y == bounds.bottom) return;
    bounds.right = p.x, bounds.bottom = p.y;
    NotifyChanged();
    OnEdited((flags & (kMouseMadeUpMove | kMouseNudge)) == 0, true);
}

// The 106 fixed bytes are 92 for the font, 4 each for colour, alignment and count, and 2 for the
// closing zero. A text of "abc" therefore adds 6 + 106 = 112 to the base size.
uint32_t Text::GetRecordSize() const {
    size_t units = std::min<size_t>(text.size(), kTextMaxRecordUnits - 1);
    return Mobj::GetRecordSize() + uint32_t(2 * units) + 106;
}

// Text beyond 8191 units is cut, with the same limit as in GetRecordSize, so the bytes written
// match the size announced.
bool Text::Write(uint8_t*& cursor, int originX, int originY) const {
    Mobj::Write(cursor, originX, originY);
    WriteTextFont(cursor, font);
    TextPut<uint32_t>(cursor, textColour);
    TextPut<uint32_t>(cursor, align);
    size_t units = std::min<size_t>(text.size(), kTextMaxRecordUnits - 1);
    // The count includes the closing zero: "abc" is stored as 4 followed by four units.
    TextPut<uint32_t>(cursor, uint32_t(units + 1));
    for (size_t i = 0; i < units; ++i)
        TextPut<uint16_t>(cursor, uint16_t(text[i]));
    TextPut<uint16_t>(cursor, 0);
    return true;
}

bool Text::Read(const uint8_t*& cursor, uint32_t recordSize, int version) {
    // The end is computed before the base class moves the cursor. The record size includes 8 bytes
    // that lie ahead of the cursor on entry, hence the subtraction.
    const uint8_t* end = cursor + (recordSize - 8);
    if (!Mobj::Read(cursor, recordSize, version)) return false;
    text.clear();
    // Records from version 3 on hold 16-bit characters in both the face name and the text; earlier
    // ones hold single bytes.
    bool wide = version >= 3;
    if (!ReadTextFont(cursor, end, font, wide)) return false;
    BringFontIntoRange(font);
    uint32_t n = 0;
    if (size_t(end - cursor) < 12) return false;
    std::memcpy(&textColour, cursor, 4);
    std::memcpy(&align, cursor + 4, 4);
    std::memcpy(&n, cursor + 8, 4);
    cursor += 12;
    align = std::min(align, 2u);
    // The count includes the terminator, so 0 is invalid. The upper limit keeps a damaged count
    // from growing the string.
    if (n < 1 || n > kTextMaxRecordUnits) return false;
    size_t unitBytes = wide ? 2 : 1;
    // Dividing the remaining bytes, instead of multiplying the count, keeps the comparison free of
    // overflow.
    if (size_t(end - cursor) / unitBytes < n) return false;
    for (uint32_t i = 0; i < n; ++i) {
        char16_t c = wide ? char16_t(cursor[0] | cursor[1] << 8) : char16_t(cursor[0]);
        cursor += unitBytes;
        if (c == 0) {
            // The cursor must end behind all declared units even if the text stops early. With n =
            // 10 and a zero at i = 3, four units are consumed and the remaining six are skipped.
            cursor += (n - i - 1) * unitBytes;
            break;
        }
        text.push_back(c);
    }
    return true;
}

// Sizes below one point are raised to 1, which matters when a small font is drawn at a low zoom.
wxFont Text::MakeFont(double pointSize) const {
    wxFontInfo info(std::max(1.0, pointSize));
    info.FaceName(wxString::FromUTF8(Utf16ToUtf8(font.Face())));
    if (font.weight >= 700) info.Bold();
    info.Italic(font.italic != 0).Underlined(font.underline != 0).Strikethrough(font.strikeOut != 0);
    return wxFont(info);
}

void Text::DrawGdi(wxDC& dc, uint32_t flags) {
    auto [num, den] = Zoom();
    // Corners are scaled one by one and sizes are taken from the scaled corners, so rounding
    // cannot separate an edge from its coordinate.
    int w = MulDiv(logpen.widthX, num, den);
    IRect b = bounds.Normalised();
    IRect r{MulDiv(b.left, num, den), MulDiv(b.top, num, den), MulDiv(b.right, num, den),
            MulDiv(b.bottom, num, den)};
    wxPen oldPen = dc.GetPen();
    wxBrush oldBrush = dc.GetBrush();
    dc.SetPen(bPen ? CreateZoomedPen() : *wxTRANSPARENT_PEN);
    dc.SetBrush(bBrush ? wxBrush(ColourFromRef(logbrush.colour)) : *wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
    // Text keeps clear of the frame by the scaled pen width, but by at least 2 pixels. A width of
    // 3 at double zoom gives 6, so a box 200 wide leaves 188; a box too small gives 0, not a
    // negative size.
    int inset = std::max(2, w);
    wxRect inner(r.left + inset, r.top + inset, std::max(0, r.right - r.left - 2 * inset),
                 std::max(0, r.bottom - r.top - 2 * inset));
    wxFont shown = MakeFont(std::abs(font.height) * double(num) / den);
    if (shown.IsOk() && !text.empty()) {
        dc.SetFont(shown);
        dc.SetTextForeground(ColourFromRef(textColour));
        // Cuts off text that is larger than the box; the clip ends with this block.
        wxDCClipper clip(dc, inner);
        int alignment = align == 0 ? wxALIGN_LEFT : align == 2 ? wxALIGN_RIGHT : wxALIGN_CENTRE_HORIZONTAL;
        dc.DrawLabel(wxString::FromUTF8(Utf16ToUtf8(text)), inner, alignment | wxALIGN_TOP);
    }
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
    (void)flags;
}

void Text::DrawD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t) {
    auto [num, den] = Zoom();
    double z = double(num) / den;
    IRect b = bounds.Normalised();
    double left = MulDiv(b.left, num, den), top = MulDiv(b.top, num, den);
    double width = MulDiv(b.right, num, den) - left, height = MulDiv(b.bottom, num, den) - top;
    // The colour is passed back through the caller's reference, and the frame pen is built from
    // it.
    brush = ColourFromRef(logpen.colour);
    gc.SetPen(bPen ? gc.CreatePen(wxGraphicsPenInfo(brush, GetStrokeWidth(), PenStyleOfLogpen(logpen.style)))
                   : wxNullGraphicsPen);
    gc.SetBrush(bBrush ? gc.CreateBrush(wxBrush(ColourFromRef(logbrush.colour))) : wxNullGraphicsBrush);
    if (bPen || bBrush) gc.DrawRectangle(left, top, width, height);
    double inset = std::max(2.0, z * logpen.widthX);
    if (text.empty()) return;
    gc.SetFont(MakeFont(std::abs(font.height) * z), ColourFromRef(textColour));
    double y = top + inset;
    wxString all = wxString::FromUTF8(Utf16ToUtf8(text));
    // The zero as escape character turns off wxSplit's backslash handling, so a backslash typed
    // before a line break stays in the text.
    for (const wxString& line : wxSplit(all, '\n', '\0')) {
        double tw = 0, th = 0;
        gc.GetTextExtent(line, &tw, &th);
        double x = align == 0   ? left + inset
                   : align == 2 ? left + width - inset - tw
                                : left + (width - tw) / 2;
        gc.DrawText(line, x, y);
        y += th;
    }
}

// The result tells whether the user pressed OK, not whether the text changed; an OK without
// changes returns true but notifies nobody.
bool Text::EditInDialog() {
    CTextDlg dialog(nullptr, text);
    if (dialog.ShowModal() != wxID_OK) return false;
    std::u16string typed = dialog.Value();
    if (typed != text) {
        text = typed;
        NotifyChanged();
    }
    return true;
}

bool Text::GetCenter(DPoint& p) const {
    double s = GetCalibrationScale();
    // Converting to double before adding avoids integer overflow. Edges 100 and 300 with a scale
    // of 2 give 100.
    p = {(double(bounds.left) + bounds.right) / 2 / s, (double(bounds.top) + bounds.bottom) / 2 / s};
    return true;
}

// The request is a set of bits, so one call may fill several groups. Values are computed on every
// call and the cache argument is ignored.
bool Text::FillResultRows(MobjPropertySet& set, bool) {
    if (set.request & MobjPropertySet::kAppearance) {
        set.items.push_back({kItemLabelFrame, bPen, 0, 1, 0, lingo_string_utf8("ids_lframe")});
        AddPenRows(set, 0x800000);
        AddBrushRows(set, 0xC0C0C0);
        MobjPropertySet::Item fontItem{8, 0, 0, 0, 0, Utf16ToUtf8(font.Face())};
        // The property item shows a positive height; SetStyleValue puts the sign back when the
        // font is edited.
        fontItem.font = FontChoice{Utf16ToUtf8(font.Face()), std::abs(font.height), font.weight >= 700,
                                   font.italic != 0,         font.underline != 0,   font.strikeOut != 0};
        set.items.push_back(std::move(fontItem));
        set.items.push_back({kItemTextColour, textColour, 0, 0, 0x0000FF, {}});
        set.items.push_back({kItemTextAlign, align, 0, 2, 0, {}});
        set.items.push_back({kItemText, 0, 0, 0, 0, FormatTextPreview(text, true)});
    }
    if (set.request & MobjPropertySet::kMeasuredValues) {
        double s = GetCalibrationScale();
        // The difference is taken in 64 bits and made positive, so an inverted rectangle still
        // reports a positive width.
        set.AddResultRow(lingo_string_utf8("ids_width"),
                         std::to_string(std::abs(int64_t(bounds.right) - bounds.left) / s), 4);
        set.AddResultRow(lingo_string_utf8("ids_height"),
                         std::to_string(std::abs(int64_t(bounds.bottom) - bounds.top) / s), 5);
    }
    if (set.request & MobjPropertySet::kControlPoints) {
        set.AddPoint(lingo_string_utf8("ids_sheet7"), {bounds.left, bounds.top});
        set.AddPoint(lingo_string_utf8("ids_sheet8"), {bounds.right, bounds.bottom});
    }
    return true;
}

bool Text::SetGeometryValue(int row, const MobjEdit& edit) {
    // The two accepted rows match the two corner points listed by FillResultRows.
    if (row != 0 && row != 1) return false;
    return Mobj::SetGeometryValue(row, edit);
}

bool Text::SetStyleValue(const MobjEdit& edit) {
    // Label items are tried first; an edit accepted there never reaches the switch.
    if (SetLabelItems(edit)) return true;
    // Returns true also for an equal value, since the edit was understood; only a real change
    // notifies and posts the event.
    auto change = [&](auto& field, auto value) {
        if (field == value) return true;
        field = value;
        NotifyChanged();
        PostMeasureEvent(13);
        return true;
    };
    switch (edit.kind) {
        case 38:
            return change(labelColor, ColorRef(edit.value));
        case 1:
            // Limits are applied before narrowing and comparing: 20 is stored as 8, and entering
            // 20 again then counts as no change.
            return change(logpen.widthX, int32_t(std::clamp<int64_t>(edit.value, 0, 8)));
        case 2:
            return change(logpen.colour, ColorRef(edit.value));
        case 3:
            return change(logpen.style, uint32_t(std::clamp<int64_t>(edit.value, 0, 4)));
        case 4:
            return change(bBrush, uint32_t(edit.value != 0));
        case 5:
            return change(logbrush.colour, ColorRef(edit.value));
        case 9:
            return change(textColour, ColorRef(edit.value));
        case 10:
            return change(align, uint32_t(std::clamp<int64_t>(edit.value, 0, 2)));
        case 11:
            return change(bPen, uint32_t(edit.value != 0));
        case 8: {
            if (!edit.font) return false;
            // Starting from the current font keeps the fields the font choice does not carry, such
            // as escapement and character set.
            TextFont chosen = font;
            chosen.SetFace(Utf8ToUtf16(edit.font->face));
            chosen.height = font.height < 0 ? -edit.font->points : edit.font->points;
            chosen.weight = edit.font->bold ? 700 : 400;
            chosen.italic = edit.font->italic ? 1 : 0;
            chosen.underline = edit.font->underline ? 1 : 0;
            chosen.strikeOut = edit.font->strikeOut ? 1 : 0;
            // Must precede the comparison in change, so that a request for 200 points on a font
            // already at 144 is no change.
            BringFontIntoRange(chosen);
            return change(font, chosen);
        }
    }
    return false;
}

void RegisterTextCreator() {
    // The creator yields an empty object whose content Read then supplies; its argument is not
    // needed.
    RegisterMobjCreator(MobjFamily::Text,
                        [](uint32_t) -> std::unique_ptr<Mobj> { return std::make_unique<Text>(); });
}
