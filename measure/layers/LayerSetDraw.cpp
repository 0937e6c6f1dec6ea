#include <memory>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include "measure/layers/LayerSet.h"
#include "measure/objects/Mobj.h"
#include "platform/lingo/Utf.h"

// Drawing of the layers over the image and the layout of the group labels.

namespace {

wxString ToWx(const std::u16string& text) {
    std::wstring wide(text.begin(), text.end());
    return wxString(wide);
}

IRect PlaceLabel(const MobjSelection& selection, IPoint anchor, wxSize extent) {
    int x = anchor.x + selection.originX, y = anchor.y + selection.originY;
    return {x, y, x + extent.x, y + extent.y};
}

}  // namespace

bool CLayer::FormatGroupLabel(std::u16string& out, const ObjectGroup& group) const {
    out.clear();
    for (const std::string& item : group.labelItems) {
        std::u16string part;
        if (item == "name") {
            group.GetDisplayName(part, groups);
        } else if (auto cached = group.valueCache.find(item); cached != group.valueCache.end()) {
            part = Utf8ToUtf16(cached->second.text);
        }
        if (part.empty()) continue;
        if (!out.empty()) out += u'\n';
        out += part;
    }
    if (out.size() > 255) out.resize(255);
    return !out.empty();
}

IPoint CLayer::GetGroupLabelAnchor(const ObjectGroup& group) const {
    if (group.members.empty()) return {};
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

void CLayer::UpdateLabelRects(wxDC& dc) {
    MobjSelection* selection = Owner().Selection();
    for (ObjectGroup& group : groups) {
        group.labelRect = {};
        std::u16string text;
        if (!selection || !group.ShowsLabel() || !FormatGroupLabel(text, group)) continue;
        group.labelRect =
            PlaceLabel(*selection, GetGroupLabelAnchor(group), dc.GetMultiLineTextExtent(ToWx(text)));
    }
}

void CLayer::DrawToDC(wxDC& dc, bool forOutput, const wxFont* font) {
    if (!IsVisible() && !forOutput) return;
    for (const auto& object : objects) {
        object->DrawGdi(dc, forOutput ? 1 : 0);
        if (!forOutput && IsSelected(*object)) object->DrawHandlesGdi(dc, 0);
    }
    MobjSelection* selection = Owner().Selection();
    for (ObjectGroup& group : groups) {
        std::u16string text;
        if (!selection || !group.ShowsLabel() || !FormatGroupLabel(text, group)) continue;
        wxFont previous = dc.GetFont();
        dc.SetFont(font ? *font : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        dc.SetTextForeground(wxColour(group.labelColour & 0xFF, group.labelColour >> 8 & 0xFF,
                                      group.labelColour >> 16 & 0xFF));
        wxString label = ToWx(text);
        group.labelRect =
            PlaceLabel(*selection, GetGroupLabelAnchor(group), dc.GetMultiLineTextExtent(label));
        dc.DrawText(label, group.labelRect.left, group.labelRect.top);
        dc.SetFont(previous);
    }
}

void CLayer::DrawD2D(wxGraphicsContext& gc, wxColour& brush) {
    for (const auto& object : objects) {
        object->DrawD2D(gc, brush, 0);
        if (IsSelected(*object)) object->DrawHandlesD2D(gc, brush, 0);
    }
    for (ObjectGroup& group : groups) {
        std::u16string text;
        if (!group.ShowsLabel() || !FormatGroupLabel(text, group) || group.labelRect.IsEmpty()) continue;
        ColorRef c = group.labelColour;
        gc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT),
                   wxColour(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF));
        gc.DrawText(ToWx(text), group.labelRect.left, group.labelRect.top);
    }
}

void LayerSet::DrawD2D(wxGraphicsContext* gc, wxColour& brush) {
    if (!gc) return;
    for (const auto& layer : layers_)
        if (layer->IsVisible()) layer->DrawD2D(*gc, brush);
}

void LayerSet::UpdateIfDirty() {
    if (!current_ || !labelsDirty) return;
    labelsDirty = false;
    for (const auto& object : current_->objects)
        object->ResetOwnLabelRects();
    MobjSelection* selection = selection_.get();
    for (ObjectGroup& group : current_->groups) {
        group.labelRect = {};
        std::u16string text;
        if (!selection || !group.ShowsLabel() || !current_->FormatGroupLabel(text, group)) continue;
        // Without a display to measure on, the label keeps its anchor with no extent.
        IPoint anchor = current_->GetGroupLabelAnchor(group);
        group.labelRect = PlaceLabel(*selection, anchor, {0, 0});
    }
}

void LayerSet::DrawForOutput(wxDC* dc, bool forOutput, int fontPoints, int weight) {
    if (!selection_ || !dc) return;
    wxCoord x = 0, y = 0, w = 0, h = 0;
    dc->GetClippingBox(&x, &y, &w, &h);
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
    }
    for (const auto& layer : layers_)
        layer->DrawToDC(*dc, forOutput, font.get());
    dc->SetTextForeground(text);
}
