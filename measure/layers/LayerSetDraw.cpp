// Drawing of the layers over the image and the layout of the group labels.
#include <algorithm>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include "measure/layers/LayerSet.h"
#include "measure/layers/sheet/SheetColumns.h"
#include "measure/layers/sheet/SheetScripts.h"
#include "measure/objects/DrawHelpers.h"
#include "measure/objects/LabelFont.h"
#include "measure/objects/LabelText.h"
#include "measure/objects/Mobj.h"
#include "measure/objects/ObjectLabels.h"
#include "measure/settings/MeasureTypes.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// The caption of a script value: the name of the user column it fills, else its built-in column's.
std::string ScriptColumnCaption(const LuaMeasureDef& def) {
    // The list pointer can be null. A user column with the script's column id wins over the
    // built-in caption.
    if (UserColumnList)
        for (const UserColumnDef& column : *UserColumnList)
            if (column.guid == def.column) return Utf16ToUtf8(column.name);
    const char* key = QuantityCaptionKey(def.mtype);
    return key ? lingo_string_utf8(key) : std::string();
}

}  // namespace

// One value item joins the name with an equals sign: "A" and "5" give "A=5". From two value items
// on, the values start on a new line below the name. A group with neither name nor values has no
// label, and the result is false.
bool CLayer::FormatGroupLabel(std::u16string& out, const ObjectGroup& group) const {
    out.clear();
    if (!group.ShowsLabel()) return false;
    if (ContainsString("name", group.labelItems)) group.GetDisplayName(out, groups);
    std::string values;
    if (AppendGroupLabelValues(values, group)) {
        const bool captions = GroupValueItemCount(group) >= 2;
        if (!out.empty()) out += captions ? u'\n' : u'=';
        out += Utf8ToUtf16(values);
    }
    // Cuts the finished label, name included, to 255 UTF-16 units.
    if (out.size() > 255) out.resize(255);
    return !out.empty();
}

bool CLayer::AppendGroupLabelValues(std::string& text, const ObjectGroup& group) const {
    if (!LuaMeasureDefList) return false;
    // Counts the chosen items, not the values found, so captions stay on when one of two chosen
    // values turns out empty.
    const bool captions = GroupValueItemCount(group) >= 2;
    for (const LuaMeasureDef& def : *LuaMeasureDefList) {
        if (def.draw != kMeasureCompound || def.compoundType != group.compoundType ||
            !ContainsString(def.guid, group.labelItems))
            continue;
        auto cached = group.valueCache.find(def.guid);
        // The value is computed only when the group has none cached. The evaluation leaves its
        // result in valueCache, hence the second lookup; a failed or empty value adds no line.
        if (cached == group.valueCache.end() && ::EvaluateLuaColumn(group, def))
            cached = group.valueCache.find(def.guid);
        if (cached == group.valueCache.end() || cached->second.text.empty()) continue;
        AppendColumnLine(text, cached->second.text, ScriptColumnCaption(def), captions);
    }
    return !text.empty();
}

// Averages the members' reference points, adds the label offset in image pixels and then applies
// the zoom. Members at (10, 20) and (30, 40) with offset (5, 0) at zoom 2/1 average to (20, 30),
// move to (25, 30) and give (50, 60). The view's origin is not included.
IPoint CLayer::GetGroupLabelAnchor(const ObjectGroup& group) const {
    if (group.members.empty()) return {};
    // 64-bit sums keep many large coordinates, and the later product with the zoom numerator, from
    // overflowing 32 bits.
    int64_t sx = 0, sy = 0;
    for (const Mobj* member : group.members) {
        IPoint p = member->GetReferencePoint();
        sx += p.x;
        sy += p.y;
    }
    int64_t n = int64_t(group.members.size());
    auto [num, den] = Zoom();
    if (den == 0) den = 1;
    return {int32_t((sx / n + group.labelOffset.x) * num / den),
            int32_t((sy / n + group.labelOffset.y) * num / den)};
}

namespace {

bool AllMembersSelected(const ObjectGroup& group) {
    return std::all_of(group.members.begin(), group.members.end(),
                       [](const Mobj* m) { return m->IsSelected(); });
}

}  // namespace

// Any item but "name" is a value. A result of 2 or more switches the label to captioned lines.
int CLayer::GroupValueItemCount(const ObjectGroup& group) {
    return int(std::count_if(group.labelItems.begin(), group.labelItems.end(),
                             [](const std::string& item) { return item != "name"; }));
}

bool CLayer::GroupLabelText(const ObjectGroup& group, std::string& text) const {
    std::u16string wide;
    if (!FormatGroupLabel(wide, group)) return false;
    text = Utf16ToUtf8(wide);
    return true;
}

// Adds the origin that the anchor leaves out. Anchor (50, 60), origin (-10, 0) and a 40 by 12 text
// give left 40, top 60, right 80, bottom 72.
IRect CLayer::GroupLabelRect(const ObjectGroup& group, wxSize extent) const {
    IPoint anchor = GetGroupLabelAnchor(group);
    IPoint origin = Origin();
    return {anchor.x + origin.x, anchor.y + origin.y, anchor.x + origin.x + extent.x,
            anchor.y + origin.y + extent.y};
}

void CLayer::UpdateLabelRects(wxDC& dc) {
    wxFont previous = dc.GetFont();
    if (const wxFont* font = GetLabelFont()) dc.SetFont(*font);
    for (const auto& object : objects)
        object->UpdateLabelRectGdi(dc);
    for (ObjectGroup& group : groups) {
        // Emptied first, so a group that no longer has a label does not keep its old rectangle.
        group.labelRect = {};
        std::string text;
        if (GroupLabelText(group, text)) group.labelRect = GroupLabelRect(group, MeasureLabelText(dc, text));
    }
    dc.SetFont(previous);
}

// The caller sets the font and text colour beforehand, since the size is measured with the font in
// `dc`. The frame marks a group whose members are all selected and is left out of output.
void CLayer::DrawGroupLabelGdi(const ObjectGroup& group, wxDC& dc, const std::string& text, bool forOutput) {
    IPoint anchor = GetGroupLabelAnchor(group);
    wxSize size = MeasureLabelText(dc, text);
    DrawLabelLines(dc, text, anchor);
    if (!forOutput && AllMembersSelected(group))
        DrawLabelFrame(dc, {anchor.x, anchor.y, anchor.x + size.x, anchor.y + size.y});
}

void CLayer::DrawGroupLabelD2D(const ObjectGroup& group, wxGraphicsContext& gc, wxColour& brush,
                               const std::string& text) {
    brush = ColourFromRef(group.labelColour);
    // The label font must exist here; CLayer::DrawD2D checks that before it draws any group label.
    gc.SetFont(*GetLabelFont(), brush);
    wxSize size = MeasureLabelText(gc, text);
    if (size.x <= 0) return;
    IPoint anchor = GetGroupLabelAnchor(group);
    DrawLabelLines(gc, text, anchor);
    if (AllMembersSelected(group))
        DrawLabelFrame(gc, {anchor.x, anchor.y, anchor.x + size.x, anchor.y + size.y});
}

void CLayer::DrawToDC(wxDC& dc, bool forOutput, const wxFont* font) {
    if (!IsVisible() && !forOutput) return;
    for (const auto& object : objects) {
        object->DrawGdi(dc, forOutput ? 1 : 0);
        if (!forOutput && IsSelected(*object)) object->DrawHandlesGdi(dc, 0);
    }
    // A font passed in for output wins over the label font setting. With neither, the objects are
    // already drawn and just the group labels are left out.
    const wxFont* labelFont = font ? font : GetLabelFont();
    if (!labelFont) return;
    for (ObjectGroup& group : groups) {
        std::string text;
        if (!GroupLabelText(group, text)) continue;
        wxFont previous = dc.GetFont();
        dc.SetFont(*labelFont);
        dc.SetTextForeground(ColourFromRef(group.labelColour));
        DrawGroupLabelGdi(group, dc, text, forOutput);
        dc.SetFont(previous);
    }
}

void CLayer::DrawD2D(wxGraphicsContext& gc, wxColour& brush) {
    for (const auto& object : objects) {
        object->DrawD2D(gc, brush, 0);
        if (IsSelected(*object)) object->DrawHandlesD2D(gc, brush, 0);
    }
    if (!GetLabelFont()) return;
    for (ObjectGroup& group : groups) {
        std::string text;
        if (GroupLabelText(group, text)) DrawGroupLabelD2D(group, gc, brush, text);
    }
}

void LayerSet::DrawD2D(wxGraphicsContext* gc, wxColour& brush) {
    if (!gc) return;
    for (const auto& layer : layers_)
        if (layer->IsVisible()) layer->DrawD2D(*gc, brush);
}

// Lays out the current layer only. Without one the flag stays set, so the work is done once a
// layer becomes current.
void LayerSet::UpdateIfDirty() {
    if (!current_ || !labelsDirty) return;
    labelsDirty = false;
    for (const auto& object : current_->objects)
        object->UpdateLabelRectD2D();
    // A memory DC needs a bitmap to work on. One pixel is enough, as the DC only measures text.
    wxBitmap surface(1, 1);
    wxMemoryDC dc(surface);
    if (const wxFont* font = GetLabelFont()) dc.SetFont(*font);
    for (ObjectGroup& group : current_->groups) {
        group.labelRect = {};
        std::string text;
        if (current_->GroupLabelText(group, text))
            group.labelRect = current_->GroupLabelRect(group, MeasureLabelText(dc, text));
    }
}

void LayerSet::DrawForOutput(wxDC* dc, bool forOutput, int fontPoints, int weight) {
    if (!selection_ || !dc) return;
    wxCoord x = 0, y = 0, w = 0, h = 0;
    dc->GetClippingBox(&x, &y, &w, &h);
    // With nothing to paint the method leaves before the layout step, so a pending labelsDirty
    // survives until a paint that has an area.
    if (w <= 0 || h <= 0) return;
    wxColour text = dc->GetTextForeground();
    std::unique_ptr<wxFont> font;
    if (forOutput) {
        font = std::make_unique<wxFont>(
            wxFontInfo(double(fontPoints))
                .FaceName(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName())
                .Weight(weight == 1   ? 700
                        : weight == 2 ? 900
                                      : 400));
    } else if (current_) {
        // On screen the label rectangles the hit tests use follow every change of the layout,
        // zooming and scrolling included.
        const std::array<int32_t, 4> mapping{selection_->zoomNumerator, selection_->zoomDenominator,
                                             selection_->originX, selection_->originY};
        // The flag alone would miss a bare change of mapping: going from zoom 1/1 to 2/1 with
        // labelsDirty false still moves the rectangles, and the comparison catches it.
        if (labelsDirty || mapping != layoutMapping_) {
            labelsDirty = false;
            layoutMapping_ = mapping;
            current_->UpdateLabelRects(*dc);
        }
    }
    // Lent to the set just for the loop below, because `font` dies with this call; it is set back
    // to null afterwards. On screen it is null throughout.
    outputFont_ = font.get();
    for (const auto& layer : layers_)
        layer->DrawToDC(*dc, forOutput, font.get());
    outputFont_ = nullptr;
    // DrawToDC sets the text colour for each group label and restores only the font, so the
    // caller's colour is put back here.
    dc->SetTextForeground(text);
}
