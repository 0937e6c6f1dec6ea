// PropPage.cpp - the default-properties page: building the grid, Apply, Defaults and the rebuild.
#include "measure/options/PropPage.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "measure/layers/LayerSet.h"
#include "measure/layers/MeasureDefaultsStore.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/layers/MeasurementPanes.h"
#include "measure/layers/properties/PropertyItems.h"
#include "measure/layers/properties/PropertyList.h"
#include "measure/layers/properties/PropertyPane.h"
#include "measure/layers/sheet/MeasurementSheetPane.h"
#include "measure/layers/sheet/SheetColumns.h"
#include "measure/layers/sheet/SheetList.h"
#include "measure/objects/DrawHelpers.h"
#include "measure/objects/MobjStyleDefaults.h"
#include "measure/objects/ObjectLabels.h"
#include "measure/objects/shapes/Scalebar.h"
#include "measure/objects/shapes/Text.h"
#include "measure/options/PropColourItem.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// What a family group holds besides its label, pen and name prefix.
enum PpPart : uint32_t {
    // Bits combined in PpFamilySpec::parts. PpBuildFamily adds the items for each set bit and
    // PpApplyFamilyStyle tests the same bit to read them back, so a new part needs a branch in
    // both. OnDefaults does not look at the bits.
    kPpPosition = 1u << 0,
    kPpPointPen = 1u << 1,  // marker size and colour instead of the pen
    kPpLineArrows = 1u << 2,
    kPpArrow = 1u << 3,  // one arrow of the three-shape set
    kPpSecondPen = 1u << 4,
    kPpFill = 1u << 5,
    kPpMidpoint = 1u << 6,  // midpoint and auxiliary line
    kPpCumulative = 1u << 7,
    kPpMarker = 1u << 8,
    kPpCross = 1u << 9,
    kPpCircle = 1u << 10,  // diameter line and centre cross
    kPpConnection = 1u << 11,
};

// One row of the table that drives building, applying and resetting a family group. The prefix
// picks the style defaults and is the stem of the item names, while family is compared with the
// type of a LabelDefaultsList entry to find the label values defined in Lua.
struct PpFamilySpec {
    const char* caption;
    const char* detail;  // the caption becomes "caption (detail)"
    const char* family;
    StylePrefix prefix;
    // Stored as 0xBBGGRR, red in the low byte: 0xFF3E00 is blue 255, green 62, red 0. It is the
    // automatic colour of the pen and of the second pen, and OnDefaults puts both back to it.
    ColorRef autoColour;
    // Number under which the name prefix is read, saved and reset. It is independent of the row's
    // place in the table, so rows can be moved without changing their slots.
    int slot;
    uint32_t parts;
    // Label ticks that OnDefaults restores, bit q standing for quantity q: 0x300000 ticks
    // quantities 20 and 21.
    uint64_t factoryMix;
};

// The family groups in the order the grid shows them; the scale bar, text and arrow groups stand
// between the curves and the profile degree.
constexpr PpFamilySpec kPpFamilies[] = {
    {"ids_point", nullptr, "point", StylePrefix::Point, 0xFF3E00, 1, kPpPointPen, 0x2},
    {"ids_line", nullptr, "line", StylePrefix::Line, 0x0000FF, 3, kPpPosition | kPpLineArrows | kPpMidpoint,
     0x4},
    {"ids_line3p", nullptr, "line3p", StylePrefix::Line3P, 0x0000FF, 18, kPpArrow, 0x4},
    {"ids_line", "ids_multicon", "linemulti", StylePrefix::LineMulti, 0x0000FF, 24, kPpPosition, 0x2000},
    {"ids_line3", nullptr, "parallel3", StylePrefix::Parallel3, 0x8000FF, 25, 0, 0x10},
    {"ids_line2", nullptr, "parallel2", StylePrefix::Parallel, 0xC000FF, 7, kPpSecondPen, 0x10},
    {"ids_line4", nullptr, "parallel4", StylePrefix::Parallel4, 0x800080, 19, kPpSecondPen, 0x10},
    {"ids_linea", nullptr, "parallelany", StylePrefix::ParallelAny, 0x800080, 20,
     kPpSecondPen | kPpCumulative, 0x300000},
    {"ids_vertical", nullptr, "vertical", StylePrefix::Vertical, 0x008000, 8, kPpSecondPen, 0x4},
    {"ids_verany", nullptr, "verticalany", StylePrefix::VerticalAny, 0x008000, 26, kPpSecondPen, 0x300004},
    {"ids_angle3p", nullptr, "angle3p", StylePrefix::Angle, 0x00FFFF, 2, kPpMarker, 0x100},
    {"ids_angle4p", nullptr, "angle4p", StylePrefix::Angle4P, 0x00FFFF, 21, kPpArrow | kPpMarker, 0x100},
    {"ids_rect", nullptr, "rect", StylePrefix::Rectangle, 0x805000, 4, kPpFill | kPpCross, 0x200},
    {"ids_circle", nullptr, "circle", StylePrefix::Circle, 0x00C0C0, 9, kPpPosition | kPpFill | kPpCircle,
     0x80},
    {"ids_arc", nullptr, "arc", StylePrefix::Arc, 0x00FFD2, 10, 0, 0x4},
    {"ids_annulus", nullptr, "annulus", StylePrefix::Annulus, 0x00C0C0, 11, kPpFill, 0x80},
    {"ids_twocircles", nullptr, "twocircle", StylePrefix::TwoCircle, 0x00C026, 12, kPpFill, 0x10},
    {"ids_ellipse", nullptr, "ellipse", StylePrefix::Ellipse, 0x0042FF, 5, kPpFill | kPpCross, 0x200},
    {"ids_polygon", "ids_multicon", "poly1", StylePrefix::Poly, 0x508000, 6, kPpFill | kPpConnection, 0x200},
    {"ids_polygon", "ids_randomcon", "poly2", StylePrefix::Poly2, 0x508000, 23, 0, 0x200},
    {"ids_curve", "ids_randomcon", "curve1", StylePrefix::Curve1, 0x508000, 13, kPpConnection, 0x4},
    {"ids_curve", "ids_multicon", "curve2", StylePrefix::Curve2, 0x508000, 22, kPpPosition | kPpConnection,
     0x4000},
    {"ids_pdegree", nullptr, "profiledegree", StylePrefix::ProfileDegree, 0x605078, 14, 0, 0x10000},
    {"ids_fratio", nullptr, "flatnessratio", StylePrefix::FlatnessRatio, 0x60C060, 17, 0, 0x40000},
    {"ids_ncr", nullptr, "ncr", StylePrefix::Ncr, 0xFFFF80, 27, 0, 0x800000},
    {"ids_chollowness", nullptr, "circlehollowness", StylePrefix::CircleHollowness, 0x6078FF, 15, 0, 0x20000},
    {"ids_phollowness", nullptr, "polyhollowness", StylePrefix::PolyHollowness, 0x5050C0, 16, 0, 0x20000},
};
// Index of the first row after the special groups, here the profile degree. Rows 0 to 21 become
// group0 to group21. The special groups carry the literal names group22 to group24, so adding a
// row before this point means changing this count and those names together.
constexpr size_t kPpFamiliesBeforeSpecial = 22;

wxString PpText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// Item names are the only link between the grid and the stored defaults: building, Apply and
// Defaults each form them again from prefix and suffix. A suffix changed in one place makes the
// lookups elsewhere return null, and the readers then fall back to 0, false or the current colour
// without any message.
wxString PpName(StylePrefix prefix, const char* suffix) {
    return wxString::Format("%s_%s", StylePrefixName(prefix), suffix);
}

wxColour PpColour(ColorRef ref) {
    return ColourFromRef(ref);
}

// Accepts both forms a colour value can take in the grid: the wxColourPropertyValue of the system
// colour properties and a plain wxColour, which PpResetColour stores. The result has red in the
// low byte, so pure blue gives 0xFF0000.
ColorRef PpRef(const wxVariant& value) {
    wxColour colour;
    if (value.GetType() == "wxColourPropertyValue") {
        wxColourPropertyValue held;
        held << value;
        colour = held.m_colour;
    } else {
        colour << value;
    }
    return ColorRef(colour.Red()) | ColorRef(colour.Green()) << 8 | ColorRef(colour.Blue()) << 16;
}

// Each choice gets its own position as its value, because the count is taken before the item is
// added. The third text therefore has value 2, and a selected value can be stored directly as an
// index.
wxPGChoices PpChoices(std::initializer_list<wxString> texts) {
    wxPGChoices choices;
    for (const wxString& text : texts)
        choices.Add(text, int(choices.GetCount()));
    return choices;
}

// Also returns null when LuaMeasureDefList is missing, so a caller that gets an entry may
// dereference that list without its own check. The pointer refers into LabelDefaultsList and must
// not be kept across changes to the list.
const TypeLabelDefaults* PpFamilyEntry(const char* family) {
    if (!LabelDefaultsList || !LuaMeasureDefList) return nullptr;
    for (const TypeLabelDefaults& entry : *LabelDefaultsList)
        if (entry.type == family) return &entry;
    return nullptr;
}

// A Lua value belongs to a family when it has a non-zero draw code that the entry lists, and when
// it has something to show, either a user column or a built-in quantity. The same test is used to
// offer the option and to store its tick, which keeps the two sets equal.
bool PpQualifies(const LuaMeasureDef& d, const TypeLabelDefaults& entry) {
    return d.draw != 0 && (!d.column.empty() || d.mtype != 0) &&
           std::find(entry.codes.begin(), entry.codes.end(), d.draw) != entry.codes.end();
}

// The option text of a Lua value: its user column's name, else its built-in column's caption.
std::string PpLuaCaption(const LuaMeasureDef& d) {
    // A user column takes precedence over mtype. When its guid is not found the caption is empty;
    // there is no fallback to the built-in quantity.
    if (!d.column.empty()) {
        if (UserColumnList)
            for (const UserColumnDef& column : *UserColumnList)
                if (column.guid == d.column) return Utf16ToUtf8(column.name);
        return {};
    }
    const char* key = QuantityCaptionKey(d.mtype);
    return key ? lingo_string_utf8(key) : std::string();
}

// The first item with this guid decides. The absent argument is the answer for a guid the stored
// label does not know yet, such as a Lua value added since the label was last stored.
bool PpEnabled(const std::vector<LabelItem>& label, const std::string& guid, bool absent) {
    for (const LabelItem& item : label)
        if (item.guid == guid) return item.enable;
    return absent;
}

// Appends items to one category of the grid. The grid owns the items once they are appended, so
// the builder can be a short-lived local object and nothing here deletes them.
class PpBuilder {
  public:
    PpBuilder(wxPropertyGrid* grid, wxPGProperty* group) : grid_(grid), group_(group) {}
    wxPGProperty* Add(wxPGProperty* item) { return grid_->AppendIn(group_, item); }
    void Int(const char* caption, const wxString& name, long value, int low = 0, int high = -1) {
        wxPGProperty* item = Add(new wxIntProperty(PpText(caption), name, value));
        // With the default bounds, 0 and -1, this test fails and the item stays a plain number
        // field without limits. Line widths are added that way and are limited to 0..8 only on
        // Apply, whereas the marker length passes 2 and 16 and gets a spin control.
        if (high >= low) {
            item->SetEditor(wxPGEditor_SpinCtrl);
            item->SetAttribute(wxPG_ATTR_MIN, low);
            item->SetAttribute(wxPG_ATTR_MAX, high);
        }
    }
    void Int(const wxString& caption, const wxString& name, long value, int low, int high) {
        wxPGProperty* item = Add(new wxIntProperty(caption, name, value));
        item->SetEditor(wxPGEditor_SpinCtrl);
        item->SetAttribute(wxPG_ATTR_MIN, low);
        item->SetAttribute(wxPG_ATTR_MAX, high);
    }
    void Colour(const char* caption, const wxString& name, ColorRef value, ColorRef automatic) {
        Add(new CPropColourItem(PpText(caption), name, PpColour(value), automatic));
    }
    void Check(const char* caption, const wxString& name, bool value) {
        Add(new wxBoolProperty(PpText(caption), name, value))->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
    }
    void Style(const char* caption, const wxString& name, uint32_t value) {
        // A stored style above 4 is shown as 4, the same upper limit PpReader::Style applies when
        // reading. The clamp is done unsigned, before the conversion to int.
        Add(new CPropLineStyle(PpText(caption), name, int(std::min<uint32_t>(value, 4))));
    }
    void Choice(const wxString& caption, const wxString& name, const wxPGChoices& choices, int value) {
        // The wxEnumProperty constructor takes the choices by non-const reference, while the
        // callers pass temporaries; the cast bridges the two.
        Add(new wxEnumProperty(caption, name, const_cast<wxPGChoices&>(choices), value));
    }

  private:
    wxPropertyGrid* grid_;
    wxPGProperty* group_;
};

// Builds the label item from two kinds of option. Built-in quantities have an empty key and their
// quantity number, ticked from the mix: 0x4 ticks quantity 2. Lua values have their guid as key
// and quantity -1, ticked from the stored label entry. PpReadFamilyLabel relies on this difference
// to send each tick back to the right place.
void PpAddFamilyLabel(PpBuilder& add, const PpFamilySpec& spec, uint64_t mix) {
    auto* label = new CPropLabel(PpText("ids_labeltype"), PpName(spec.prefix, "labelMix"));
    for (int q : GetLabelQuantities(StylePrefixKind(spec.prefix)))
        label->AddOption(lingo_string_utf8(LabelCaptionKey(q)), ((mix >> q) & 1) != 0, std::string(), q);
    // The loop may use LuaMeasureDefList unchecked because PpFamilyEntry returns null without it.
    // HasKey keeps a guid that occurs twice in the list from producing two options.
    if (const TypeLabelDefaults* entry = PpFamilyEntry(spec.family))
        for (const LuaMeasureDef& d : *LuaMeasureDefList)
            if (PpQualifies(d, *entry) && !label->HasKey(d.guid))
                label->AddOption(PpLuaCaption(d), PpEnabled(entry->label, d.guid, false), d.guid, -1);
    label->Finish();
    add.Add(label);
}

// The index is the type's position in UserMeasureTypeList and becomes part of the item name.
// OnApply finds the item by the same index, so the grid has to be rebuilt whenever types are
// added, removed or reordered.
void PpAddCompoundLabel(PpBuilder& add, const UserMeasureType& type, size_t index) {
    auto* label = new CPropLabel(PpText("ids_labeltype"), wxString::Format("compound%zu_label", index));
    // The name option uses the fixed key "name" where the others use a guid. OnApply stores it
    // under the same key.
    label->AddOption(lingo_string_utf8("ids_name"), PpEnabled(type.label, "name", false), "name", -1);
    if (LuaMeasureDefList)
        for (const LuaMeasureDef& d : *LuaMeasureDefList)
            if (d.compoundType == type.guid && (!d.column.empty() || d.mtype != 0))
                label->AddOption(PpLuaCaption(d), PpEnabled(type.label, d.guid, false), d.guid, -1);
    label->Finish();
    add.Add(label);
}

wxString PpGroupCaption(const PpFamilySpec& spec) {
    return spec.detail ? wxString::Format("%s (%s)", PpText(spec.caption), PpText(spec.detail))
                       : PpText(spec.caption);
}

// Adds one family's category and fills it from the stored style defaults. The position only makes
// the category name unique; the items are found later by their prefix names. Every item added here
// needs its counterpart in PpApplyFamilyStyle, or an edit to it is shown but not stored.
void PpBuildFamily(wxPropertyGrid* grid, const PpFamilySpec& spec, size_t position) {
    const MobjStyleDefaults& d = GetStyleDefaults(spec.prefix);
    wxPGProperty* group =
        grid->Append(new wxPropertyCategory(PpGroupCaption(spec), wxString::Format("group%zu", position)));
    PpBuilder add(grid, group);
    const StylePrefix p = spec.prefix;
    PpAddFamilyLabel(add, spec, d.labelMix);
    if (spec.parts & kPpPosition)
        add.Choice(PpText("ids_labelpos"), PpName(p, "labelpos"),
                   PpChoices({PpText("ids_default"), PpText("ids_sheet7")}), d.labelpos);
    // The point family has a marker size where the others have width and line style. The colour
    // item has the same name in both branches, so PpApplyFamilyStyle reads it once, outside its
    // own branch.
    if (spec.parts & kPpPointPen) {
        add.Int("ids_lsize", PpName(p, "len"), d.markerLength, 2, 16);
        add.Colour("ids_linecolor", PpName(p, "logpen.lopnColor"), d.logpen.colour, spec.autoColour);
    } else {
        add.Int("ids_linewidth", PpName(p, "logpen.lopnWidth.x"), d.logpen.widthX);
        add.Colour("ids_linecolor", PpName(p, "logpen.lopnColor"), d.logpen.colour, spec.autoColour);
        add.Style("ids_linestyle", PpName(p, "logpen.lopnStyle"), d.logpen.style);
    }
    if (spec.parts & kPpLineArrows) {
        add.Add(new CPropLineArrow(0, PpText("ids_arrow") + "1", PpName(p, "arrow1"), d.arrow1));
        add.Add(new CPropLineArrow(0, PpText("ids_arrow") + "2", PpName(p, "arrow2"), d.arrow2));
    }
    // This single arrow shares the arrow1 field with the line family's first arrow. Its set has
    // three shapes, so the stored value is limited to 0..2 before it is shown.
    if (spec.parts & kPpArrow)
        add.Add(new CPropLineArrow(2, PpText("ids_arrow"), PpName(p, "arrow"), std::clamp(d.arrow1, 0, 2)));
    if (spec.parts & kPpSecondPen) {
        add.Check("ids_mline", PpName(p, "blogpenx"), d.auxiliaryPenOn);
        add.Int("ids_mlinewidth", PpName(p, "logpenx.lopnWidth.x"), d.auxiliaryPen.widthX);
        add.Colour("ids_mlinecolor", PpName(p, "logpenx.lopnColor"), d.auxiliaryPen.colour, spec.autoColour);
        add.Style("ids_mlinestyle", PpName(p, "logpenx.lopnStyle"), d.auxiliaryPen.style);
    }
    if (spec.parts & kPpFill) {
        add.Check("ids_fill", PpName(p, "bBrush"), d.bBrush);
        add.Colour("ids_fillcolor", PpName(p, "logbrush.lbColor"), d.logbrush.colour, 0xC0C0C0);
    }
    if (spec.parts & kPpMidpoint) {
        add.Check("ids_showmp", PpName(p, "midpoint"), d.midpoint);
        add.Check("ids_mline", PpName(p, "auxiliary"), d.auxiliary);
    }
    if (spec.parts & kPpCumulative) add.Check("ids_acum", PpName(p, "cumulative"), d.cumulative);
    if (spec.parts & kPpMarker) add.Check("ids_amarker", PpName(p, "Marker"), d.marker);
    if (spec.parts & kPpCross) add.Check("ids_markercross", PpName(p, "bCross"), d.bCross);
    if (spec.parts & kPpCircle) {
        add.Check("ids_circled", PpName(p, "bDiameter"), d.diameter);
        add.Check("ids_circlec", PpName(p, "bCross"), d.bCross);
    }
    if (spec.parts & kPpConnection)
        add.Check("ids_showcp", PpName(p, "bConnectionPoint"), d.connectionPoints);
    // The prefix is kept by slot, apart from the style defaults. That is why OnApply saves it
    // through ApplyNamePrefix and not in PpApplyFamilyStyle.
    add.Add(new wxStringProperty(PpText("ids_namepre"), PpName(p, "prefix"),
                                 wxString::FromUTF8(Utf16ToUtf8(GetAutoNamePrefix(spec.slot)))));
}

// Turns a stored font into a wxFont for the font item. The sign of the height is dropped and its
// size used as points, at least 1, so -12 gives 12 points. Weights from 700 up are shown as bold
// and all lower ones as normal.
wxFont PpFontOf(const TextFont& font) {
    wxFontInfo info(std::max(1, std::abs(font.height)));
    info.FaceName(wxString::FromUTF8(Utf16ToUtf8(font.Face())));
    if (font.weight >= 700) info.Bold();
    info.Italic(font.italic != 0);
    return wxFont(info);
}

// Builds the three groups that do not fit the family table. Their item names are written out as
// literals, and PpApplySpecialGroups and OnDefaults repeat them exactly, including case.
void PpBuildSpecialGroups(wxPropertyGrid* grid) {
    const ScalebarDefaults& b = GetScalebarDefaults();
    PpBuilder bar(grid, grid->Append(new wxPropertyCategory(PpText("ids_scalebar"), "group22")));
    bar.Int(wxString::Format("%s(%%)", PpText("ids_linewidth")), "SCALEBAR_logpen.lopnWidth.x.Percent",
            b.widthPercent, 25, 400);
    bar.Colour("ids_linecolor", "SCALEBAR_logpen.lopnColor", b.lineColour, 0x0000FF);
    bar.Int(wxString::Format("%s(%%)", PpText("ids_fontsize")), "SCALEBAR_fontsizePercent", b.fontPercent, 25,
            400);
    bar.Choice(PpText("ids_fontweight"), "SCALEBAR_fnWeight",
               PpChoices({PpText("ids_fontweightnormal"), PpText("ids_fontweightbold"),
                          PpText("ids_fontweightheavy")}),
               int(std::min<uint32_t>(b.weight, 2)));
    bar.Colour("ids_textcolor", "SCALEBAR_color", b.textColour, 0x0000FF);
    bar.Check("ids_ltrans", "SCALEBAR_bkmode", b.transparent);
    bar.Colour("ids_lbkclr", "SCALEBAR_bkcolor", b.backColour, 0xFFFFFF);
    bar.Check("ids_mf", "SCALEBAR_mag", b.magnification);
    const wxString degree = PpText("ids_anglesym1");
    // The stored rotation is the choice index in quarter turns: 1 is 90 degrees and 3 is 270. The
    // clamp keeps an out-of-range stored value from selecting an option that does not exist.
    bar.Choice(PpText("ids_rotate"), "SCALEBAR_rotate",
               PpChoices({"0" + degree, "90" + degree, "180" + degree, "270" + degree}),
               std::clamp(b.rotation, 0, 3));
    bar.Choice(PpText("ids_hsty"), "scalebar_hstyle",
               PpChoices({PpText("ids_no"), PpText("ids_yes"), PpText("ids_half")}),
               int(std::min<uint32_t>(b.endStyle, 2)));

    const TextDefaults& t = GetTextDefaults();
    PpBuilder text(grid, grid->Append(new wxPropertyCategory(PpText("ids_text"), "group23")));
    text.Check("ids_lframe", "TEXT_bPen", t.framed);
    text.Int("ids_linewidth", "TEXT_logpen.lopnWidth.x", t.logpen.widthX);
    text.Colour("ids_linecolor", "TEXT_logpen.lopnColor", t.logpen.colour, 0x800000);
    text.Style("ids_linestyle", "TEXT_logpen.lopnStyle", t.logpen.style);
    text.Check("ids_fill", "TEXT_bBrush", t.filled);
    text.Colour("ids_fillcolor", "TEXT_logbrush.lbColor", t.fillColour, 0xC0C0C0);
    // A height of 0 means that no text font is stored yet, so the built-in one is shown.
    // PpApplySpecialGroups treats 0 the same way.
    text.Add(new wxFontProperty(PpText("ids_font"), "TEXT_logfont",
                                PpFontOf(t.font.height != 0 ? t.font : BuiltinTextFont())));
    text.Colour("ids_textcolor", "TEXT_color", t.textColour, 0x0000FF);
    text.Choice(PpText("ids_textalign"), "TEXT_format",
                PpChoices({PpText("ids_textleft"), PpText("ids_toolbarcenter"), PpText("ids_textright")}),
                int(std::min<uint32_t>(t.align, 2)));

    const MobjStyleDefaults& a = GetStyleDefaults(StylePrefix::Arrow);
    PpBuilder arrow(grid, grid->Append(new wxPropertyCategory(PpText("ids_arrow"), "group24")));
    arrow.Int("ids_linewidth", "ARROW_logpen.lopnWidth.x", a.logpen.widthX);
    arrow.Colour("ids_linecolor", "ARROW_logpen.lopnColor", a.logpen.colour, 0x0000FF);
    // The arrow object has a set of two shapes, so its index is limited to 0..1 here and again on
    // Apply.
    arrow.Add(new CPropLineArrow(1, PpText("ids_arrow"), "ARROW_arrow", std::clamp(a.arrow1, 0, 1)));
}

// Readers of the grid's items by name.
class PpReader {
  public:
    explicit PpReader(wxPropertyGrid* grid) : grid_(grid) {}
    wxPGProperty* Item(const wxString& name) const { return grid_->GetPropertyByName(name); }
    // A missing item and an unspecified value, such as an emptied number field, both read as 0.
    // Callers that need a higher minimum get it by clamping.
    long Long(const wxString& name) const {
        wxPGProperty* item = Item(name);
        return item && !item->GetValue().IsNull() ? item->GetValue().GetLong() : 0;
    }
    // The value clamped and shown as stored.
    int32_t Clamped(const wxString& name, long low, long high) const {
        // Writing the result back keeps the grid showing what is stored: a line width of 20
        // becomes 8 in both places. An empty field counts as 0 and so takes the lower bound, which
        // for the marker length is 2.
        const long value = std::clamp(Long(name), low, high);
        if (wxPGProperty* item = Item(name)) item->SetValue(value);
        return int32_t(value);
    }
    bool Bool(const wxString& name) const {
        wxPGProperty* item = Item(name);
        return item && !item->GetValue().IsNull() && item->GetValue().GetBool();
    }
    ColorRef Colour(const wxString& name, ColorRef current) const {
        wxPGProperty* item = Item(name);
        return item ? PpRef(item->GetValue()) : current;
    }
    uint32_t Style(const wxString& name) const { return uint32_t(std::clamp(Long(name), 0L, 4L)); }
    // The index of a choice, -1 when its value names no option.
    long Choice(const wxString& name) const {
        // The stored value is checked against the item's own options before it is returned. What
        // -1 turns into is left to each caller: the label position and rotation become 0, while
        // the unsigned limits on font weight and text alignment turn it into 2.
        auto* item = dynamic_cast<wxEnumProperty*>(Item(name));
        if (!item || item->GetValue().IsNull()) return -1;
        return item->GetChoices().Index(int(item->GetValue().GetLong())) >= 0 ? Long(name) : -1;
    }

  private:
    wxPropertyGrid* grid_;
};

// Returns the mix of ticked built-in quantities and, as a side effect, rewrites the family's Lua
// ticks in LabelDefaultsList. Ticking quantities 2 and 8 gives 0x104. The ticks are taken over
// from the item's value first, because the loops below read the options and not the value.
uint64_t PpReadFamilyLabel(const PpFamilySpec& spec, CPropLabel& label) {
    label.TakeTicksFromValue();
    uint64_t mix = 0;
    for (const LabelOption& option : label.Options())
        if (option.key.empty() && option.ticked && option.quantity >= 0)
            mix |= uint64_t(1) << option.quantity;
    if (const TypeLabelDefaults* found = PpFamilyEntry(spec.family)) {
        // PpFamilyEntry gives out const access, and this is the place that writes through it.
        // Clearing the label does not disturb the loop, since PpQualifies looks only at the
        // entry's codes. The list is refilled in the order of LuaMeasureDefList.
        auto& entry = const_cast<TypeLabelDefaults&>(*found);
        entry.label.clear();
        for (const LuaMeasureDef& d : *LuaMeasureDefList)
            if (PpQualifies(d, entry) && label.HasKey(d.guid))
                entry.label.push_back(LabelItem{d.guid, label.GetTickByKey(d.guid) == 1});
    }
    return mix;
}

// Counterpart of PpBuildFamily: moves the group's items into the shared style defaults, testing
// the same part bits. The bits matter here, because reading an item that was never built would
// give 0 or false and overwrite a field the family does not offer.
void PpApplyFamilyStyle(const PpReader& read, const PpFamilySpec& spec) {
    MobjStyleDefaults& d = GetStyleDefaults(spec.prefix);
    const StylePrefix p = spec.prefix;
    if (auto* label = dynamic_cast<CPropLabel*>(read.Item(PpName(p, "labelMix"))))
        d.labelMix = PpReadFamilyLabel(spec, *label);
    if (spec.parts & kPpPosition) {
        const long position = read.Choice(PpName(p, "labelpos"));
        // Any answer other than the two known positions, including -1 for no valid choice, is
        // stored as the default position 0.
        d.labelpos = uint8_t(position == 0 || position == 1 ? position : 0);
    }
    if (spec.parts & kPpPointPen) {
        d.markerLength = read.Clamped(PpName(p, "len"), 2, 16);
    } else {
        d.logpen.widthX = read.Clamped(PpName(p, "logpen.lopnWidth.x"), 0, 8);
        d.logpen.style = read.Style(PpName(p, "logpen.lopnStyle"));
    }
    d.logpen.colour = read.Colour(PpName(p, "logpen.lopnColor"), d.logpen.colour);
    if (spec.parts & kPpLineArrows) {
        d.arrow1 = int32_t(std::clamp(read.Long(PpName(p, "arrow1")), 0L, 5L));
        d.arrow2 = int32_t(std::clamp(read.Long(PpName(p, "arrow2")), 0L, 5L));
    }
    if (spec.parts & kPpArrow) {
        // The four-point angle takes only the low byte of the value before limiting it, the others
        // clamp the whole value. For 0x101 the first gives 1 and the others 2; for -1 the first
        // gives 2 and the others 0.
        const long arrow = read.Long(PpName(p, "arrow"));
        d.arrow1 = p == StylePrefix::Angle4P ? std::min<int32_t>(int32_t(arrow & 0xff), 2)
                                             : int32_t(std::clamp(arrow, 0L, 2L));
    }
    if (spec.parts & kPpSecondPen) {
        d.auxiliaryPenOn = read.Bool(PpName(p, "blogpenx"));
        d.auxiliaryPen.widthX = read.Clamped(PpName(p, "logpenx.lopnWidth.x"), 0, 8);
        d.auxiliaryPen.colour = read.Colour(PpName(p, "logpenx.lopnColor"), d.auxiliaryPen.colour);
        d.auxiliaryPen.style = read.Style(PpName(p, "logpenx.lopnStyle"));
    }
    if (spec.parts & kPpFill) {
        d.bBrush = read.Bool(PpName(p, "bBrush"));
        d.logbrush.colour = read.Colour(PpName(p, "logbrush.lbColor"), d.logbrush.colour);
    }
    if (spec.parts & kPpMidpoint) {
        d.midpoint = read.Bool(PpName(p, "midpoint"));
        d.auxiliary = read.Bool(PpName(p, "auxiliary"));
    }
    if (spec.parts & kPpCumulative) d.cumulative = read.Bool(PpName(p, "cumulative"));
    if (spec.parts & kPpMarker) d.marker = read.Bool(PpName(p, "Marker"));
    // The rectangle-like families and the circle use the same item name and field for the centre
    // cross, so one read serves both bits.
    if (spec.parts & (kPpCross | kPpCircle)) d.bCross = read.Bool(PpName(p, "bCross"));
    if (spec.parts & kPpCircle) d.diameter = read.Bool(PpName(p, "bDiameter"));
    if (spec.parts & kPpConnection) d.connectionPoints = read.Bool(PpName(p, "bConnectionPoint"));
}

void PpApplySpecialGroups(const PpReader& read) {
    ScalebarDefaults& b = GetScalebarDefaults();
    b.widthPercent = read.Clamped("SCALEBAR_logpen.lopnWidth.x.Percent", 25, 400);
    b.lineColour = read.Colour("SCALEBAR_logpen.lopnColor", b.lineColour);
    // Compared unsigned: a negative size is the largest.
    const uint32_t font = std::clamp<uint32_t>(uint32_t(read.Long("SCALEBAR_fontsizePercent")), 25, 400);
    if (wxPGProperty* item = read.Item("SCALEBAR_fontsizePercent")) item->SetValue(long(font));
    b.fontPercent = int32_t(font);
    // The conversion to unsigned comes before the limit, so -1 for no valid choice becomes
    // 4294967295 and is stored as 2, the heaviest weight.
    b.weight = std::min<uint32_t>(uint32_t(read.Choice("SCALEBAR_fnWeight")), 2);
    b.textColour = read.Colour("SCALEBAR_color", b.textColour);
    b.transparent = read.Bool("SCALEBAR_bkmode");
    b.backColour = read.Colour("SCALEBAR_bkcolor", b.backColour);
    b.magnification = read.Bool("SCALEBAR_mag");
    // Here the clamp is signed, so no valid choice ends as 0, unlike the weight above.
    b.rotation = int32_t(std::clamp(read.Choice("SCALEBAR_rotate"), 0L, 3L));
    b.endStyle = uint32_t(std::clamp(read.Choice("scalebar_hstyle"), 0L, 2L));

    TextDefaults& t = GetTextDefaults();
    t.framed = read.Bool("TEXT_bPen");
    t.logpen.widthX = read.Clamped("TEXT_logpen.lopnWidth.x", 0, 8);
    t.logpen.colour = read.Colour("TEXT_logpen.lopnColor", t.logpen.colour);
    t.logpen.style = read.Style("TEXT_logpen.lopnStyle");
    t.filled = read.Bool("TEXT_bBrush");
    t.fillColour = read.Colour("TEXT_logbrush.lbColor", t.fillColour);
    // Taken only once the user (or Defaults) changed it: a face that is not installed would
    // otherwise come back as another one.
    if (wxPGProperty* item = read.Item("TEXT_logfont"); item && item->HasFlag(wxPG_PROP_MODIFIED)) {
        wxFont font;
        font << item->GetValue();
        if (font.IsOk()) {
            TextFont& f = t.font;
            // Starting from the built-in font fills the fields that are not set below and gives
            // the height a sign to keep.
            if (f.height == 0) f = BuiltinTextFont();
            const int points = std::clamp(font.GetPointSize(), 4, 144);
            // The sign of the old height is kept and only the size replaced: with -12 stored,
            // choosing 16 points gives -16. PpFontOf ignores the sign, so it would be lost if the
            // size were stored as it comes.
            f.height = f.height < 0 ? -points : points;
            // Only two weights are stored, 700 for bold or heavier and 400 for the rest. Slanted
            // styles likewise count as italic below.
            f.weight = font.GetWeight() >= wxFONTWEIGHT_BOLD ? 700 : 400;
            f.italic = font.GetStyle() == wxFONTSTYLE_NORMAL ? 0 : 1;
            f.SetFace(Utf8ToUtf16(font.GetFaceName().utf8_string()));
        }
    }
    t.textColour = read.Colour("TEXT_color", t.textColour);
    t.align = std::min<uint32_t>(uint32_t(read.Choice("TEXT_format")), 2);

    MobjStyleDefaults& a = GetStyleDefaults(StylePrefix::Arrow);
    a.logpen.widthX = read.Clamped("ARROW_logpen.lopnWidth.x", 0, 8);
    a.logpen.colour = read.Colour("ARROW_logpen.lopnColor", a.logpen.colour);
    a.arrow1 = int32_t(std::clamp(read.Long("ARROW_arrow"), 0L, 1L));
}

// Ignoring a null item lets OnDefaults run one list of settings over all families, although each
// family has only some of the items.
void PpSetValue(wxPGProperty* item, const wxVariant& value) {
    if (item) item->SetValue(value);
}

void PpResetColour(wxPGProperty* item, ColorRef colour) {
    if (!item) return;
    wxVariant value;
    value << PpColour(colour);
    item->SetValue(value);
}

}  // namespace

CPropPage::CPropPage(wxWindow* parent, const char* captionKey) : CMeasureOptionPage(parent, captionKey) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "Set the default properties of the measurement object:"), 0,
                wxALL, 6);
    // The grid has to exist before BuildDefaultsGrid fills it. With wxPG_BOLD_MODIFIED the values
    // the user has changed stand out in bold until the grid is built again.
    grid_ = new wxPropertyGrid(this, kGrid, wxDefaultPosition, FromDIP(wxSize(500, 300)),
                               wxPG_SPLITTER_AUTO_CENTER | wxPG_BOLD_MODIFIED | wxCLIP_CHILDREN);
    column->Add(grid_, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
    auto* defaults = new wxButton(this, kDefaults, "Defaults");
    column->Add(defaults, 0, wxALL | wxALIGN_RIGHT, 6);
    SetSizer(column);
    BuildDefaultsGrid();
    grid_->Bind(wxEVT_PG_CHANGED, [this](wxPropertyGridEvent&) { SetModified(); });
    defaults->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); });
    // A rebuild is requested by an event sent to the page, so the sender needs no access to the
    // grid.
    Bind(EVT_MEASURE_REBUILD_GRID, [this](wxCommandEvent&) { RebuildGrid(); });
}

// Appends to whatever the grid already holds, so the grid must be empty: it is called once from
// the constructor and afterwards through RebuildGrid, which clears it first. Repeated calls
// without clearing would add items under names already in use.
void CPropPage::BuildDefaultsGrid() {
    size_t position = 0;
    for (size_t i = 0; i < std::size(kPpFamilies); ++i) {
        if (i == kPpFamiliesBeforeSpecial) {
            PpBuildSpecialGroups(grid_);
            // Skips the numbers of the three special groups, which makes the profile degree
            // group25. The 27 families and three special groups use 0 to 29, and the first
            // compound type gets group30.
            position += 3;
        }
        PpBuildFamily(grid_, kPpFamilies[i], position++);
    }
    if (UserMeasureTypeList) {
        // Counted apart from the position because the item names use the type's place in its own
        // list: the first type is group30 but its label item is compound0_label.
        size_t index = 0;
        for (const UserMeasureType& type : *UserMeasureTypeList) {
            PpBuilder add(grid_,
                          grid_->Append(new wxPropertyCategory(wxString::FromUTF8(Utf16ToUtf8(type.name)),
                                                               wxString::Format("group%zu", position++))));
            PpAddCompoundLabel(add, type, index);
            add.Check("ids_showsublabel", wxString::Format("compound%zu_sub", index), type.showsublabel);
            ++index;
        }
    }
    grid_->CollapseAll();
    grid_->Refresh();
}

// Reads everything again from the stored defaults, so edits not yet applied are dropped. Property
// pointers obtained before the call are no longer valid after it.
void CPropPage::RebuildGrid() {
    grid_->Clear();
    BuildDefaultsGrid();
}

// Returns 0 when the text is rejected with a warning, 1 when SaveAutoNamePrefix reports true and
// -1 when it reports false. Only 0 stops Apply. After trimming both ends, the prefix must have 1
// to 8 characters; a missing item counts as empty.
int CPropPage::ApplyNamePrefix(wxPGProperty* item, int slot) {
    wxString text = item ? item->GetValueAsString() : wxString();
    text.Trim(true).Trim(false);
    if (text.empty() || text.length() >= 9) {
        ShowWarning(PpText(text.empty() ? "ids_errnullname" : "ids_nametolong"));
        return 0;
    }
    return SaveAutoNamePrefix(slot, Utf8ToUtf16(text.utf8_string())) ? 1 : -1;
}

// Moves the grid into the stored defaults in grid order, then saves and refreshes. A rejected
// prefix ends it with false, so the compound types, the label file and the redraw are reached only
// when the prefix of every family was accepted.
bool CPropPage::OnApply() {
    const PpReader read(grid_);
    bool prefixChanged = false;
    for (size_t i = 0; i < std::size(kPpFamilies); ++i) {
        if (i == kPpFamiliesBeforeSpecial) PpApplySpecialGroups(read);
        const PpFamilySpec& spec = kPpFamilies[i];
        PpApplyFamilyStyle(read, spec);
        const int result = ApplyNamePrefix(read.Item(PpName(spec.prefix, "prefix")), spec.slot);
        if (result == 0) return false;
        // Only a result of 1 counts as a change; -1 goes on without asking for the refresh at the
        // end.
        prefixChanged |= result == 1;
    }
    if (UserMeasureTypeList) {
        size_t index = 0;
        for (UserMeasureType& type : *UserMeasureTypeList) {
            // The label is rebuilt from nothing, with the name first and then the Lua values that
            // pass the same test as in PpAddCompoundLabel. Values that no longer belong to the
            // type drop out this way.
            type.label.clear();
            auto* label = dynamic_cast<CPropLabel*>(read.Item(wxString::Format("compound%zu_label", index)));
            if (label) label->TakeTicksFromValue();
            auto tick = [label](const std::string& key) {
                const int state = label ? label->GetTickByKey(key) : -1;
                // Only a state of 0 switches an item off. If the label item cannot be found, the
                // state is -1 and every value is stored as enabled.
                return state != 0;
            };
            type.label.push_back(LabelItem{"name", tick("name")});
            if (LuaMeasureDefList)
                for (const LuaMeasureDef& d : *LuaMeasureDefList)
                    if (d.compoundType == type.guid && (!d.column.empty() || d.mtype != 0))
                        type.label.push_back(LabelItem{d.guid, tick(d.guid)});
            type.showsublabel = read.Bool(wxString::Format("compound%zu_sub", index));
            ++index;
        }
        SaveUserMeasureTypeFile();
    }
    SaveLabelDefaultsFile();
    // The pane updates, the event and the redraw mark below are tied to a changed prefix. Changes
    // to styles or labels alone end here, after they have been stored.
    if (!prefixChanged) return true;
    // In astronomy mode or while a layer is loading, the panes and the event are left out, but the
    // layer sets are still marked for redraw.
    if (!IsMeasureAstronomyMode() && !IsLayerLoading()) {
        // The cast gives null for a pane that does not exist as well as for one of another type,
        // so a closed pane is simply skipped. The property pane must in addition be visible on
        // screen.
        if (auto* pane = dynamic_cast<CMeasurementPane*>(g_measurementSheetPane))
            pane->List()->RedrawAllRows();
        if (auto* pane = dynamic_cast<CPropertyPane*>(g_propertyPane); pane && pane->IsShownOnScreen())
            pane->List()->RefreshShown();
        NotifyMeasureEvent(nullptr, kEventAppearanceApplied, nullptr);
    }
    MarkAllLayerSetsForRedraw();
    return true;
}

// Changes only the items in the grid. The stored defaults stay as they are until OnApply reads the
// items, so the user can still leave the page without taking the defaults over.
void CPropPage::OnDefaults() {
    const PpReader read(grid_);
    auto check = [&read](const wxString& name, bool on) { PpSetValue(read.Item(name), wxVariant(on)); };
    auto number = [&read](const wxString& name, long value) {
        PpSetValue(read.Item(name), wxVariant(value));
    };
    for (const PpFamilySpec& spec : kPpFamilies) {
        const StylePrefix p = spec.prefix;
        if (auto* label = dynamic_cast<CPropLabel*>(read.Item(PpName(p, "labelMix")))) {
            long ticks = 0;
            for (LabelOption& option : label->Options()) {
                // Built-in quantities follow the factory mix and Lua values are always ticked.
                // Testing the key first matters, because a Lua option has quantity -1, which must
                // not be used as a shift count.
                option.ticked = option.key.empty() ? ((spec.factoryMix >> option.quantity) & 1) != 0 : true;
                // The item's value has one bit per option index, not per quantity. If quantity 2
                // is the option with index 0, a factory mix of 0x4 yields the value 1.
                if (option.ticked) ticks |= long(1) << option.index;
            }
            label->SetValue(ticks);
        }
        // From here on all suffixes are set for every family without looking at its parts; names
        // the family does not have are ignored.
        number(PpName(p, "labelpos"), 0);
        number(PpName(p, "len"), 8);
        number(PpName(p, "logpen.lopnWidth.x"), 0);
        number(PpName(p, "logpen.lopnStyle"), 0);
        PpResetColour(read.Item(PpName(p, "logpen.lopnColor")), spec.autoColour);
        for (const char* arrow : {"arrow", "arrow1", "arrow2"})
            number(PpName(p, arrow), 0);
        check(PpName(p, "blogpenx"), true);
        number(PpName(p, "logpenx.lopnWidth.x"), 0);
        PpResetColour(read.Item(PpName(p, "logpenx.lopnColor")), spec.autoColour);
        number(PpName(p, "logpenx.lopnStyle"), 2);
        check(PpName(p, "bBrush"), false);
        PpResetColour(read.Item(PpName(p, "logbrush.lbColor")), 0xC0C0C0);
        for (const char* flag : {"midpoint", "auxiliary", "cumulative", "Marker", "bCross"})
            check(PpName(p, flag), false);
        check(PpName(p, "bDiameter"), true);
        // Connection points start switched on for the two curve families only. The first polygon
        // family has the item too and gets it switched off.
        check(PpName(p, "bConnectionPoint"), p == StylePrefix::Curve1 || p == StylePrefix::Curve2);
        PpSetValue(read.Item(PpName(p, "prefix")),
                   wxVariant(wxString::FromUTF8(Utf16ToUtf8(DefaultAutoNamePrefix(spec.slot)))));
    }
    number("SCALEBAR_logpen.lopnWidth.x.Percent", 100);
    number("SCALEBAR_fontsizePercent", 100);
    number("SCALEBAR_fnWeight", 0);
    PpResetColour(read.Item("SCALEBAR_logpen.lopnColor"), 0x0000FF);
    PpResetColour(read.Item("SCALEBAR_color"), 0x0000FF);
    check("SCALEBAR_bkmode", true);
    PpResetColour(read.Item("SCALEBAR_bkcolor"), 0xFFFFFF);
    check("SCALEBAR_mag", false);
    number("SCALEBAR_rotate", 0);
    // Index 1 is the middle of the three end styles, the "yes" choice. For the text alignment
    // further down, 1 is likewise the centre.
    number("scalebar_hstyle", 1);
    check("TEXT_bPen", false);
    number("TEXT_logpen.lopnWidth.x", 0);
    PpResetColour(read.Item("TEXT_logpen.lopnColor"), 0x800000);
    number("TEXT_logpen.lopnStyle", 0);
    check("TEXT_bBrush", false);
    PpResetColour(read.Item("TEXT_logbrush.lbColor"), 0xC0C0C0);
    if (wxPGProperty* item = read.Item("TEXT_logfont")) {
        wxVariant font;
        font << PpFontOf(BuiltinTextFont());
        item->SetValue(font);
        // PpApplySpecialGroups takes the font only from an item flagged as modified, so the flag
        // is set explicitly; without it the reset font would be shown but not stored.
        item->SetModifiedStatus(true);
    }
    PpResetColour(read.Item("TEXT_color"), 0x0000FF);
    number("TEXT_format", 1);
    number("ARROW_logpen.lopnWidth.x", 0);
    PpResetColour(read.Item("ARROW_logpen.lopnColor"), 0x0000FF);
    number("ARROW_arrow", 0);
    if (UserMeasureTypeList)
        for (size_t index = 0; index < UserMeasureTypeList->size(); ++index) {
            if (auto* label =
                    dynamic_cast<CPropLabel*>(read.Item(wxString::Format("compound%zu_label", index)))) {
                long ticks = 0;
                for (LabelOption& option : label->Options()) {
                    // Compound types have no factory mix, so the name and every Lua value are
                    // switched on. Options with index 0 and 1 together give the value 3.
                    option.ticked = true;
                    ticks |= long(1) << option.index;
                }
                label->SetValue(ticks);
            }
            check(wxString::Format("compound%zu_sub", index), true);
        }
    grid_->Refresh();
    // Values set from code do not raise wxEVT_PG_CHANGED, so the page has to be marked as modified
    // here by hand.
    SetModified();
}
