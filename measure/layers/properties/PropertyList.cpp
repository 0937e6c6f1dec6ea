// PropertyList.cpp - the property grid of the selected measurement object or object pair.
#include "measure/layers/properties/PropertyList.h"

#include <algorithm>
#include <cstdio>

#include <wx/propgrid/advprops.h>

#include "measure/layers/LayerPane.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/layers/properties/GroupProperties.h"
#include "measure/layers/properties/LabelCheckEditor.h"
#include "measure/layers/properties/PropertyItems.h"
#include "measure/objects/DrawHelpers.h"
#include "measure/objects/IntensityCells.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/Mobj.h"
#include "measure/objects/MobjPropertyItem.h"
#include "measure/objects/ObjectLabels.h"
#include "measure/objects/ObjectPairs.h"
#include "measure/objects/SegmentExport.h"
#include "platform/lingo/Lingo.h"

namespace {

// The data word of an item: the section tag in the high four bits, the index in the rest; the
// coordinates keep their axis in bits 24..27.
constexpr uintptr_t kTagAppearance = 1, kTagCoordinates = 2, kTagValues = 4;
// Separate bits, so that Schedule can gather both kinds of work in one word for a single Flush.
constexpr int kPendingSelect = 1, kPendingRefresh = 2;

// Coordinates item 3, axis 1 gives 0x21000003; OnChanged takes the word apart with the same
// shifts. The index must stay below 2 to the power of 24, as higher bits are cut off.
uintptr_t PropertyWord(uintptr_t tag, size_t index, int axis = 0) {
    return tag << 28 | uintptr_t(axis) << 24 | (index & 0xFFFFFF);
}

wxString LingoText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// These kind tests steer building, showing and applying an item alike, so a new kind must be
// thought through in BuildAppearance, ShowItemValue and ApplyAppearanceItem together. A kind that
// no branch there claims is treated as a yes/no item.
bool IsIntegerKind(int kind) {
    return kind == kItemMarkerSize || kind == kItemPenWidth || kind == kItemAuxPenWidth ||
           kind == kItemFontSize || kind == kItemPenWidthPercent;
}
bool IsColourKind(int kind) {
    return kind == kItemPenColour || kind == kItemBrushColour || kind == kItemTextColour ||
           kind == kItemAuxPenColour || kind == kItemLabelBackColour || kind == kItemLabelColour;
}
bool IsStyleKind(int kind) {
    return kind == kItemPenStyle || kind == kItemAuxPenStyle || kind == kItemStartArrow ||
           kind == kItemEndArrow || kind == kItemArrowhead || kind == kItemArrowheadStyle;
}
bool IsListKind(int kind) {
    return kind == kItemTextAlign || kind == kItemFontWeight || kind == kItemRotation ||
           kind == kItemEndStyle;
}
bool IsTextKind(int kind) {
    return kind == kItemText || kind == kItemSheet || kind == kItemName;
}

// The value of a choice is its position, and that position is what gets stored as the style: for a
// rotation, 270 degrees is stored as 3. Reordering the keys would therefore change the meaning of
// existing values.
wxPGChoices ListChoices(int kind) {
    wxPGChoices choices;
    auto add = [&](const wxString& text) { choices.Add(text, int(choices.GetCount())); };
    if (kind == kItemTextAlign)
        for (const char* key : {"ids_textleft", "ids_toolbarcenter", "ids_textright"})
            add(LingoText(key));
    if (kind == kItemFontWeight)
        for (const char* key : {"ids_fontweightnormal", "ids_fontweightbold", "ids_fontweightheavy"})
            add(LingoText(key));
    if (kind == kItemRotation)
        for (int degrees : {0, 90, 180, 270})
            add(wxString::Format("%d", degrees) + LingoText("ids_anglesym1"));
    if (kind == kItemEndStyle)
        for (const char* key : {"ids_no", "ids_yes", "ids_half"})
            add(LingoText(key));
    if (kind == kItemLabelPosition)
        for (const char* key : {"ids_default", "ids_sheet7"})
            add(LingoText(key));
    return choices;
}

// The variant may hold a plain wxColour or a wxColourPropertyValue, and each needs its own
// extraction. The result has red in the low byte: red 255, green 128, blue 0 gives 0x0080FF.
ColorRef RefOfGridColour(const wxVariant& value) {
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

wxFont FontOfChoice(const FontChoice& choice) {
    wxFontInfo info(std::max(1, choice.points));
    info.FaceName(wxString::FromUTF8(choice.face));
    if (choice.bold) info.Bold();
    info.Italic(choice.italic).Underlined(choice.underline).Strikethrough(choice.strikeOut);
    return wxFont(info);
}

FontChoice ChoiceOfFont(const wxFont& font) {
    FontChoice choice;
    choice.face = font.GetFaceName().utf8_string();
    choice.points = font.GetPointSize();
    // Only bold or not bold is kept, so any weight from bold upwards comes back as plain bold from
    // FontOfChoice.
    choice.bold = font.GetWeight() >= wxFONTWEIGHT_BOLD;
    choice.italic = font.GetStyle() == wxFONTSTYLE_ITALIC;
    choice.underline = font.GetUnderlined();
    choice.strikeOut = font.GetStrikethrough();
    return choice;
}

// An item whose high lies below its low carries no range and its value passes unchanged. With a
// range of 1 to 20, 35 becomes 20.
int64_t ClampToItem(int64_t value, const MobjPropertySet::Item& item) {
    return item.high >= item.low ? std::clamp(value, item.low, item.high) : value;
}

// The label ticks of an object: its quantities by its mix, its user columns by its keys.
long LabelTicks(CPropLabel& label, uint64_t mix, const std::vector<std::string>& keys) {
    long ticks = 0;
    for (LabelOption& option : label.Options()) {
        // The quantity number and the option's position are unrelated: quantity 5 offered as
        // option 2 is read from bit 5 of the mix and sets bit 2 of the ticks. Options with a key
        // have quantity -1 here, so the key has to be tested before the shift.
        option.ticked = option.key.empty() ? ((mix >> option.quantity) & 1) != 0
                                           : std::find(keys.begin(), keys.end(), option.key) != keys.end();
        if (option.ticked) ticks |= long(1) << option.index;
    }
    return ticks;
}

// A segment row's options: up to ten values, "..." when there are more, then the three exports.
wxPGChoices SegmentChoices(const Mobj& object, bool lengths) {
    const std::vector<std::optional<std::string>> values = SegmentValueTexts(object, lengths);
    wxPGChoices choices;
    auto add = [&](const wxString& text) { choices.Add(text, int(choices.GetCount())); };
    // A value without text still takes an entry, because RunSegmentCommand recognises the exports
    // purely by their position after the values.
    for (size_t i = 0; i < values.size() && i < 10; ++i)
        add(wxString::FromUTF8(values[i].value_or(std::string())));
    if (values.size() > 10) add("...");
    for (const char* key : {"ids_expseglen0", "ids_expseglen1", "ids_expseglen2"})
        add(LingoText(key));
    return choices;
}

bool IsSegmentRow(int id) {
    return id == 15 || id == 16;
}

// The top item an edit belongs to: the child of a group, not a part of a font or label item.
wxPGProperty* OwningItem(wxPGProperty* property) {
    // An edit inside a composite item, such as the size within a font, can arrive for the child,
    // but the data word is set on the top item alone. Climbing stops below a category or the root.
    while (property && property->GetParent() && !property->GetParent()->IsCategory() &&
           !property->GetParent()->IsRoot())
        property = property->GetParent();
    return property;
}

}  // namespace

// The captions are looked up once, on the first call, and kept for the life of the program, so the
// returned reference stays valid. A kind outside 0 to 39 is clamped and gets the caption of the
// nearest end.
const std::string& GetAppearanceCaption(int kind) {
    static const std::vector<std::string> captions = [] {
        static const char* const keys[40] = {
            "ids_lsize",       "ids_linewidth",    "ids_linecolor",  "ids_linestyle",
            "ids_fill",        "ids_fillcolor",    nullptr,          nullptr,
            "ids_font",        "ids_textcolor",    "ids_textalign",  "ids_lframe",
            "ids_mline",       "ids_mlinewidth",   "ids_mlinecolor", "ids_mlinestyle",
            "ids_edittext",    "ids_labeltype",    nullptr,          "ids_sheet5",
            "ids_lbkclr",      "ids_ltrans",       "ids_fontweight", "ids_name",
            "ids_arrow",       "ids_arrow",        "ids_rotate",     nullptr,
            "ids_labelpos",    "ids_circled",      "ids_circlec",    "ids_showcp",
            "ids_hsty",        "ids_showmp",       "ids_acum",       "ids_amarker",
            "ids_markercross", "ids_showsublabel", "ids_llcolor",    "ids_mf"};
        std::vector<std::string> out(40);
        for (int k = 0; k < 40; ++k)
            if (keys[k]) out[size_t(k)] = lingo_string_utf8(keys[k]);
        // These four entries are null in the table because their captions are a looked-up text
        // with a suffix.
        out[6] = lingo_string_utf8("ids_arrow") + "1";
        out[7] = lingo_string_utf8("ids_arrow") + "2";
        out[18] = lingo_string_utf8("ids_fontsize") + "(%)";
        out[27] = lingo_string_utf8("ids_linewidth") + "(%)";
        return out;
    }();
    return captions[size_t(std::clamp(kind, 0, 39))];
}

CPropertyList::CPropertyList(wxWindow* parent)
    : wxPropertyGrid(parent, 1, wxDefaultPosition, wxDefaultSize,
                     wxPG_DEFAULT_STYLE | wxPG_SPLITTER_AUTO_CENTER) {
    // The extra editors belong to the library as a whole, not to one grid, so they are registered
    // once per process. The spin control used for integer items is among them.
    static bool editorsRegistered = false;
    if (!editorsRegistered) {
        wxPropertyGrid::RegisterAdditionalEditors();
        editorsRegistered = true;
    }
    wxPropertyGrid::SetBoolChoices(LingoText("ids_true"), LingoText("ids_false"));
    const char* const captions[4] = {"ids_appearance", "ids_geometry", "ids_intensity", "ids_coordinates"};
    // The four categories are created here and stay; showing something else only replaces their
    // children. Their order must match the kGroup indices used with groups_.
    for (int i = 0; i < 4; ++i)
        groups_[size_t(i)] =
            Append(new wxPropertyCategory(LingoText(captions[i]), wxString::Format("group%d", i)));
    Bind(wxEVT_PG_CHANGED, &CPropertyList::OnChanged, this);
    // The hook captures this, which is why the destructor has to clear it before the grid goes
    // away.
    GetMeasureEventHooks().propertyGrid = [this](LayerSet* set, int code, const void*) {
        OnMeasureEvent(set, code);
    };
}

CPropertyList::~CPropertyList() {
    GetMeasureEventHooks().propertyGrid = nullptr;
}

// Only compares addresses and never reads through the pointer, so it can be asked about an object
// that may be deleted already. Null is not live, and neither is an object outside the layer set
// now shown.
bool CPropertyList::IsLive(const Mobj* object) const {
    const LayerSet* set = ShownLayerSet();
    if (!object || !set) return false;
    for (const auto& layer : set->Layers())
        for (const auto& candidate : layer->objects)
            if (candidate.get() == object) return true;
    return false;
}

// Drops what is shown but leaves the grid items and kept_ in place. With the pointers gone, the
// next UpdateFromSelection finds the selection different from what is shown and builds it afresh.
void CPropertyList::ForgetShown() {
    object_ = pairFirst_ = pairSecond_ = nullptr;
    group_.compoundType.clear();
    group_.members.clear();
}

// group_ is a copy, so the layer's own record is searched for by members and type. The first
// member is checked for life before its layer is read. The pointer returned points into the
// layer's list and must not be held across changes to that list.
ObjectGroup* CPropertyList::LiveGroup() const {
    if (!GroupShown()) return nullptr;
    auto* layer =
        IsLive(group_.members.front()) ? dynamic_cast<CLayer*>(group_.members.front()->layer) : nullptr;
    if (!layer) return nullptr;
    for (ObjectGroup& group : layer->groups)
        if (group.members == group_.members && group.compoundType == group_.compoundType) return &group;
    return nullptr;
}

void CPropertyList::ShowGroup(const ObjectGroup& group) {
    ClearAllGroups();
    // This empties group_ before the argument is copied, so the argument must not be group_
    // itself.
    ForgetShown();
    // Must be set before Build, which asks GroupShown to decide how the label item is made and
    // ticked.
    group_ = group;
    MobjPropertySet fresh;
    fresh.request = MobjPropertySet::kAppearance | MobjPropertySet::kMeasuredValues;
    FillGroupProperties(fresh, group_);
    Build(fresh);
    kept_ = std::move(fresh);
}

void CPropertyList::ClearAllGroups() {
    // Deselecting without validation closes the editor even when it holds an unacceptable entry,
    // so no editor remains on an item about to be deleted.
    ClearSelection(false);
    // Children are removed from the last to the first, and the categories themselves remain for
    // the next Build.
    for (wxPGProperty* group : groups_)
        while (group->GetChildCount() > 0)
            DeleteProperty(group->Item(group->GetChildCount() - 1));
}

// Brings the grid into line with the selection: one object, a complete compound group, a pair, or
// nothing. Whatever is already shown is not built again, so repeated selection events leave the
// grid's items and selection alone.
void CPropertyList::UpdateFromSelection() {
    LayerSet* set = ShownLayerSet();
    MobjSelection* selection = set ? set->Selection() : nullptr;
    const size_t count = selection ? selection->selected.size() : 0;
    // Dead objects are forgotten before the comparisons below, so that a stale pointer cannot
    // count as the thing already shown.
    if (object_ && !IsLive(object_)) ForgetShown();
    if (pairFirst_ && (!IsLive(pairFirst_) || !IsLive(pairSecond_))) ForgetShown();
    // The group is tried before the pair: two selected objects that make up a whole compound group
    // show the group's properties, not the measurements between them.
    ObjectGroup* combined = count > 1 ? FindCombinedGroup(*set) : nullptr;
    if (count == 1) {
        if (selection->selected[0] != object_) ShowObject(selection->selected[0]);
    } else if (combined) {
        if (combined->compoundType != group_.compoundType || combined->members != group_.members)
            ShowGroup(*combined);
    } else if (count == 2) {
        // Order counts here; the same two objects selected the other way round are measured and
        // built again.
        if (selection->selected[0] != pairFirst_ || selection->selected[1] != pairSecond_)
            ShowPair(selection->selected[0], selection->selected[1]);
    } else if (object_ || pairFirst_ || GroupShown() || !kept_.items.empty() || !kept_.rows.empty() ||
               !kept_.points.empty()) {
        ClearAllGroups();
        ForgetShown();
        kept_ = MobjPropertySet();
        cells_.clear();
    }
    RefreshGrid();
}

void CPropertyList::ShowObject(Mobj* object) {
    ClearAllGroups();
    ForgetShown();
    // Stays set even when the object supplies no rows, so further events for the same selection do
    // not build the empty grid again. It also has to precede Build, which reads it for segment
    // rows and label ticks.
    object_ = object;
    MobjPropertySet fresh;
    fresh.request =
        MobjPropertySet::kAppearance | MobjPropertySet::kControlPoints | MobjPropertySet::kMeasuredValues;
    if (!object->FillResultRows(fresh, false)) fresh = MobjPropertySet();
    Build(fresh);
    kept_ = std::move(fresh);
}

void CPropertyList::ShowPair(Mobj* first, Mobj* second) {
    ClearAllGroups();
    ForgetShown();
    // Only measured values are requested, and OnChanged turns away edits while a pair is shown, so
    // the pair view is for reading.
    pairFirst_ = first;
    pairSecond_ = second;
    MobjPropertySet fresh;
    fresh.request = MobjPropertySet::kMeasuredValues;
    if (!MeasureObjectPair(fresh, *first, *second)) fresh = MobjPropertySet();
    Build(fresh);
    kept_ = std::move(fresh);
}

// Fetches the shown thing's data anew and writes it into the existing items where the layout
// allows, which keeps the user's selection and expanded items. A source that reports failure
// leaves the grid as it was.
void CPropertyList::RefreshShown() {
    if ((object_ && !IsLive(object_)) || (pairFirst_ && (!IsLive(pairFirst_) || !IsLive(pairSecond_))) ||
        (GroupShown() && !LiveGroup())) {
        // Forgetting first makes every comparison in UpdateFromSelection fail, so the current
        // selection is built from scratch.
        ForgetShown();
        UpdateFromSelection();
        return;
    }
    MobjPropertySet fresh;
    if (object_) {
        fresh.request = 7;
        if (!object_->FillResultRows(fresh, true)) return;
    } else if (pairFirst_) {
        fresh.request = MobjPropertySet::kMeasuredValues;
        if (!MeasureObjectPair(fresh, *pairFirst_, *pairSecond_)) return;
    } else if (ObjectGroup* live = LiveGroup()) {
        // Takes over label contents and colour from the layer, as they may have changed since the
        // copy was made.
        group_ = *live;
        fresh.request = MobjPropertySet::kAppearance | MobjPropertySet::kMeasuredValues;
        FillGroupProperties(fresh, group_);
    } else {
        return;
    }
    // In-place updating finds items by position, so the counts must agree and each position must
    // hold the same kind or row id. Going from kinds 1, 2, 3 to 1, 3 rebuilds the grid, while new
    // values under the same kinds do not.
    bool same = fresh.items.size() == kept_.items.size() && fresh.rows.size() == kept_.rows.size() &&
                fresh.points.size() == kept_.points.size() &&
                fresh.intensity.has_value() == kept_.intensity.has_value();
    for (size_t i = 0; same && i < fresh.items.size(); ++i)
        same = fresh.items[i].kind == kept_.items[i].kind;
    for (size_t i = 0; same && i < fresh.rows.size(); ++i)
        same = fresh.rows[i].id == kept_.rows[i].id;
    if (same) {
        UpdateInPlace(fresh);
    } else {
        ClearAllGroups();
        Build(fresh);
    }
    // Replaced only now, because UpdateInPlace compares the new captions with the old ones in
    // kept_.
    kept_ = std::move(fresh);
    RefreshGrid();
}

// kept_ still describes the former contents while this runs, so everything must be taken from the
// argument; AppearanceItem would search the old list. The names given here, such as row0 or
// point2_1, are the ones UpdateInPlace looks up later.
void CPropertyList::Build(const MobjPropertySet& set) {
    BuildAppearance(set);
    for (size_t i = 0; i < set.rows.size(); ++i) {
        const wxString caption = wxString::FromUTF8(set.rows[i].caption);
        const wxString name = wxString::Format("row%zu", i);
        // Only a single object can supply segment values, so the same row ids in a pair's results
        // become plain text.
        const bool segments = IsSegmentRow(set.rows[i].id) && object_;
        wxPGProperty* row = nullptr;
        if (segments) {
            wxPGChoices choices = SegmentChoices(*object_, set.rows[i].id == 15);
            row = new wxEnumProperty(caption, name, choices, 0);
        } else {
            row = new wxStringProperty(caption, name, wxString::FromUTF8(set.rows[i].value));
        }
        row->SetClientData(reinterpret_cast<void*>(PropertyWord(kTagValues, i)));
        AppendIn(groups_[kGroupGeometry], row);
        if (!segments) row->ChangeFlag(wxPG_PROP_READONLY, true);
    }
    BuildIntensity(set);
    BuildCoordinates(set);
    // Empty categories are left as they are; expanding is only asked for where there is something
    // to see.
    for (wxPGProperty* group : groups_)
        if (group->GetChildCount() > 0) group->SetExpanded(true);
    RefreshGrid();
}

void CPropertyList::BuildAppearance(const MobjPropertySet& set) {
    for (size_t i = 0; i < set.items.size(); ++i) {
        const MobjPropertySet::Item& item = set.items[i];
        const int kind = item.kind;
        // A skipped item still uses up its index, so names and data words keep matching the
        // positions in the set. Kinds 3, 50, 12 give item0 and item2.
        if (kind < 0 || kind > 39) continue;
        const wxString caption = wxString::FromUTF8(GetAppearanceCaption(kind));
        const wxString name = wxString::Format("item%zu", i);
        wxPGProperty* property = nullptr;
        if (IsIntegerKind(kind)) {
            property = new wxIntProperty(caption, name, long(item.value));
        } else if (IsColourKind(kind)) {
            property = new wxColourProperty(caption, name, ColourFromRef(ColorRef(item.value)));
        } else if (kind == kItemPenStyle || kind == kItemAuxPenStyle) {
            property = new CPropLineStyle(caption, name, int(std::clamp<int64_t>(item.value, 0, 4)));
        } else if (kind == kItemStartArrow || kind == kItemEndArrow || kind == kItemArrowhead ||
                   kind == kItemArrowheadStyle) {
            const int variant = kind == kItemArrowhead ? 1 : kind == kItemArrowheadStyle ? 2 : 0;
            property = new CPropLineArrow(variant, caption, name, int(item.value));
        } else if (kind == kItemFont) {
            property = new wxFontProperty(caption, name, FontOfChoice(item.font.value_or(FontChoice{})));
        } else if (IsListKind(kind) || kind == kItemLabelPosition) {
            wxPGChoices choices = ListChoices(kind);
            // The entry starts at 0 merely as a placeholder; ShowItemValue at the end of the loop
            // selects the real one.
            property = new wxEnumProperty(caption, name, choices, 0);
        } else if (kind == kItemName) {
            property = new CPropEditDlg(caption, name, wxString::FromUTF8(item.text), [this] { EditName(); });
        } else if (kind == kItemText || kind == kItemSheet) {
            property =
                new CPropEditDlg(caption, name, wxString::FromUTF8(item.text), [this] { EditInDialog(); });
        } else if (kind == kItemLabelItems && GroupShown()) {
            // A group's label shows its name; the script columns of its compound type are not offered.
            auto* label = new CPropLabel(caption, name);
            // The empty tick is filled in by ShowItemValue from the group's label items, where the
            // name is present as a key.
            label->AddOption(lingo_string_utf8(LabelCaptionKey(kLabelName)), false, kGroupNameKey, -1);
            label->Finish();
            property = label;
        } else if (kind == kItemLabelItems) {
            auto* label = new CPropLabel(caption, name);
            // For a label item, low and high are not a range: low picks the quantities on offer
            // and high is the measure type that user columns must match.
            for (int quantity : GetLabelQuantities(int(item.low)))
                label->AddOption(lingo_string_utf8(LabelCaptionKey(quantity)), false, std::string(),
                                 quantity);
            // AddOption refuses a caption already in use, so a column named like a quantity or an
            // earlier column gets no check box.
            for (const UserColumn& column : GetMeasureSettings().userColumns)
                if (column.forObjects && !column.valueId.empty() && column.measureType == int(item.high))
                    label->AddOption(column.caption, false, column.key, -1);
            label->Finish();
            property = label;
        } else {
            property = new wxBoolProperty(caption, name, item.value != 0);
        }
        // Set on the top item alone; parts of a font carry no word, which is why OnChanged climbs
        // through OwningItem first.
        property->SetClientData(reinterpret_cast<void*>(PropertyWord(kTagAppearance, i)));
        AppendIn(groups_[kGroupAppearance], property);
        if (IsIntegerKind(kind)) property->SetEditor(wxPGEditor_SpinCtrl);
        // The label item is ticked in its check-box combo (or its own check boxes).
        if (kind == kItemLabelItems) property->SetEditor(LabelCheckComboEditor());
        if (kind != kItemFont && kind != kItemLabelItems && !IsTextKind(kind))
            property->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
        ShowItemValue(property, item);
    }
}

void CPropertyList::BuildIntensity(const MobjPropertySet& set) {
    if (!set.intensity) {
        cells_.clear();
        return;
    }
    FormatIntensityCells(cells_, *set.intensity);
    const char* const captions[6] = {"ids_count", "ids_mean",     "ids_min",
                                     "ids_max",   "ids_starddev", "ids_samstarddev"};
    for (size_t i = 0; i < cells_.size(); ++i) {
        auto* cell = new wxStringProperty(LingoText(captions[i]), wxString::Format("cell%zu", i),
                                          wxString::FromUTF8(cells_[i]));
        // Cells carry the same tag as result rows, so a cell and a row of equal index have the
        // same word. The read-only flag below stops users from editing a cell, and with it a
        // change event that would be taken for one of that row.
        cell->SetClientData(reinterpret_cast<void*>(PropertyWord(kTagValues, i)));
        AppendIn(groups_[kGroupIntensity], cell);
        cell->ChangeFlag(wxPG_PROP_READONLY, true);
    }
}

void CPropertyList::BuildCoordinates(const MobjPropertySet& set) {
    for (size_t i = 0; i < set.points.size(); ++i) {
        const MobjPropertySet::NamedPoint& entry = set.points[i];
        for (int axis = 0; axis < 2; ++axis) {
            const char* suffix = axis == 0 ? "X" : "Y";
            // A point named P gives P.X and P.Y; a nameless one gives just X and Y.
            const std::string caption = entry.name.empty() ? suffix : entry.name + "." + suffix;
            auto* item =
                new wxIntProperty(wxString::FromUTF8(caption), wxString::Format("point%zu_%d", i, axis),
                                  axis == 0 ? entry.point.x : entry.point.y);
            item->SetClientData(reinterpret_cast<void*>(PropertyWord(kTagCoordinates, i, axis)));
            AppendIn(groups_[kGroupCoordinates], item);
        }
    }
}

// Used both for a new item and for a refresh. SetPropertyValue raises no change event, so showing
// a value does not come back through OnChanged as an edit.
void CPropertyList::ShowItemValue(wxPGProperty* property, const MobjPropertySet::Item& item) {
    const int kind = item.kind;
    if (IsIntegerKind(kind) || IsStyleKind(kind)) {
        SetPropertyValue(property, long(item.value));
    } else if (IsColourKind(kind)) {
        wxVariant value;
        value << ColourFromRef(ColorRef(item.value));
        SetPropertyValue(property, value);
    } else if (kind == kItemFont) {
        wxVariant value;
        value << FontOfChoice(item.font.value_or(FontChoice{}));
        SetPropertyValue(property, value);
    } else if (IsListKind(kind)) {
        SetPropertyValue(property, long(ClampToItem(item.value, item)));
    } else if (kind == kItemLabelPosition) {
        // Only the low byte holds the position, and any number above 1 shows as the second choice:
        // 0x0305 has low byte 5 and selects entry 1.
        SetPropertyValue(property, long(std::min<int64_t>(item.value & 0xFF, 1)));
    } else if (IsTextKind(kind)) {
        SetPropertyValue(property, wxString::FromUTF8(item.text));
    } else if (kind == kItemLabelItems) {
        auto* label = dynamic_cast<CPropLabel*>(property);
        if (label && object_)
            SetPropertyValue(property, LabelTicks(*label, uint64_t(item.value), object_->labelItems));
        // A group has no quantities, hence the mix of 0; only the keys in its label items decide
        // the ticks.
        if (label && GroupShown()) SetPropertyValue(property, LabelTicks(*label, 0, group_.labelItems));
    } else {
        SetPropertyValue(property, item.value != 0);
    }
}

// Relies on RefreshShown having found the layouts equal, since kept_.rows is read with the index
// of the fresh rows.
void CPropertyList::UpdateInPlace(const MobjPropertySet& fresh) {
    for (size_t i = 0; i < fresh.items.size(); ++i)
        if (wxPGProperty* property = GetPropertyByName(wxString::Format("item%zu", i)))
            ShowItemValue(property, fresh.items[i]);
    for (size_t i = 0; i < fresh.rows.size(); ++i)
        if (wxPGProperty* row = GetPropertyByName(wxString::Format("row%zu", i))) {
            if (fresh.rows[i].caption != kept_.rows[i].caption)
                row->SetLabel(wxString::FromUTF8(fresh.rows[i].caption));
            if (IsSegmentRow(fresh.rows[i].id) && object_) {
                // The number of values may have changed, which moves the export entries, so the
                // list is replaced and the selection set back to its first entry.
                row->SetChoices(SegmentChoices(*object_, fresh.rows[i].id == 15));
                SetPropertyValue(row, long(0));
            } else {
                SetPropertyValue(row, wxString::FromUTF8(fresh.rows[i].value));
            }
        }
    if (fresh.intensity) {
        FormatIntensityCells(cells_, *fresh.intensity);
        for (size_t i = 0; i < cells_.size(); ++i)
            if (wxPGProperty* cell = GetPropertyByName(wxString::Format("cell%zu", i)))
                SetPropertyValue(cell, wxString::FromUTF8(cells_[i]));
    }
    for (size_t i = 0; i < fresh.points.size(); ++i) {
        if (wxPGProperty* x = CoordinateItem(i, 0)) SetPropertyValue(x, long(fresh.points[i].point.x));
        if (wxPGProperty* y = CoordinateItem(i, 1)) SetPropertyValue(y, long(fresh.points[i].point.y));
    }
}

// Searches kept_, so it answers for the last set stored there and returns the first item of that
// kind, or null.
wxPGProperty* CPropertyList::AppearanceItem(int kind) const {
    for (size_t i = 0; i < kept_.items.size(); ++i)
        if (kept_.items[i].kind == kind) return GetPropertyByName(wxString::Format("item%zu", i));
    return nullptr;
}

wxPGProperty* CPropertyList::CoordinateItem(size_t point, int axis) const {
    return GetPropertyByName(wxString::Format("point%zu_%d", point, axis));
}

void CPropertyList::OnChanged(wxPropertyGridEvent& event) {
    wxPGProperty* property = OwningItem(event.GetProperty());
    // Needs a live object or a group that still exists, as the handlers below read through those
    // pointers.
    if (!property || ((!object_ || !IsLive(object_)) && !LiveGroup())) return;
    const auto word = reinterpret_cast<uintptr_t>(property->GetClientData());
    const size_t index = word & 0xFFFFFF;
    // A handler returns true when it has written to the cell itself, for instance to correct a
    // number out of range.
    bool repaint = false;
    if (word >> 28 == kTagAppearance) repaint = ApplyAppearanceItem(index, property);
    if (word >> 28 == kTagCoordinates) repaint = ApplyCoordinate(index, int(word >> 24 & 0xF), property);
    if (word >> 28 == kTagValues) repaint = RunSegmentCommand(index, property);
    if (repaint) RefreshGrid();
}

bool CPropertyList::RunSegmentCommand(size_t index, wxPGProperty* property) {
    // The index test also covers a shown group, which has no rows, so object_ is not touched while
    // it is null.
    if (index >= kept_.rows.size() || !IsSegmentRow(kept_.rows[index].id)) return false;
    const bool lengths = kept_.rows[index].id == 15;
    const long chosen = property->GetValue().GetLong();
    const uint32_t count = lengths ? object_->GetSegmentLengthCount() : object_->GetSegmentAngleCount();
    // Up to ten values fill one entry each, and more than ten take ten plus the "..." entry, so
    // the exports begin at the smaller of count and 11. Four values put them at 4, 5 and 6; 25
    // values put them at 11, 12 and 13.
    const long commands = long(std::min<uint32_t>(count, 11));
    // The row is a list to read and a menu at once, so it goes back to its first entry after the
    // choice has been read. Picking a plain value does nothing more.
    SetPropertyValue(property, long(0));
    if (chosen >= commands && chosen < commands + 3)
        ExportSegmentValues(*object_, lengths, int(chosen - commands), this);
    return true;
}

void CPropertyList::ApplyStyle(MobjPropertySet::Item& kept, const MobjEdit& edit) {
    // The kept value has to follow each edit, since the next one is compared with it to tell
    // whether anything changed. For the label item it holds the mix of quantities.
    kept.value = edit.kind == kItemLabelItems ? int64_t(edit.mix) : edit.value;
    object_->SetStyleValue(edit);
}

bool CPropertyList::ApplyGroupItem(MobjPropertySet::Item& kept, wxPGProperty* property) {
    MobjEdit edit;
    edit.kind = kept.kind;
    if (kept.kind == kGroupLabelColourKind) {
        edit.value = RefOfGridColour(property->GetValue());
    } else if (kept.kind == kGroupMemberLabelsKind) {
        edit.value = property->GetValue().GetBool() ? 1 : 0;
    } else if (kept.kind == kGroupLabelListKind) {
        auto* label = dynamic_cast<CPropLabel*>(property);
        if (!label) return false;
        // The name shows unless its option is there and not ticked.
        if (label->GetTickByKey(kGroupNameKey) != 0) edit.labelItems.push_back(kGroupNameKey);
    } else {
        return false;
    }
    // A copy, because ApplyGroupProperty runs a change callback while it still holds a reference
    // to this list, and group_ could be altered meanwhile.
    std::vector<Mobj*> members = group_.members;
    auto* layer = dynamic_cast<CLayer*>(members.front()->layer);
    if (!layer || !layer->ApplyGroupProperty(members, edit)) return false;
    kept.value = edit.value;
    // Reads back the label contents and colour just applied, so that showing the item again starts
    // from the layer's state.
    if (ObjectGroup* live = LiveGroup()) group_ = *live;
    return false;
}

// Turns the edited cell into a MobjEdit and passes it on only when it differs from the kept value.
// The result says whether the cell was rewritten, not whether the object changed.
bool CPropertyList::ApplyAppearanceItem(size_t index, wxPGProperty* property) {
    if (index >= kept_.items.size()) return false;
    if (GroupShown()) return ApplyGroupItem(kept_.items[index], property);
    MobjPropertySet::Item& kept = kept_.items[index];
    const int kind = kept.kind;
    if (kind > 39) return false;
    MobjEdit edit;
    edit.kind = kind;
    bool corrected = false;
    if (IsIntegerKind(kind) || IsStyleKind(kind) || IsListKind(kind)) {
        const int64_t typed = property->GetValue().GetLong();
        edit.value = ClampToItem(typed, kept);
        // The cell is corrected even when the object needs no change: with a range of 1 to 20 and
        // 20 already kept, typing 35 writes 20 back and applies nothing.
        if (edit.value != typed) {
            SetPropertyValue(property, long(edit.value));
            corrected = true;
        }
        if (edit.value != kept.value) ApplyStyle(kept, edit);
    } else if (IsColourKind(kind)) {
        edit.value = RefOfGridColour(property->GetValue());
        if (edit.value != kept.value) ApplyStyle(kept, edit);
    } else if (kind == kItemFont) {
        wxFont font;
        font << property->GetValue();
        edit.font = ChoiceOfFont(font);
        if (edit.font != kept.font) {
            kept.font = edit.font;
            object_->SetStyleValue(edit);
        }
    } else if (kind == kItemLabelPosition) {
        // The position replaces the low byte and the higher bits survive: 0x0300 with entry 1
        // chosen becomes 0x0301.
        edit.value = (kept.value & ~int64_t(0xFF)) | (property->GetValue().GetLong() & 0xFF);
        if (edit.value != kept.value) ApplyStyle(kept, edit);
    } else if (kind == kItemLabelItems) {
        auto* label = dynamic_cast<CPropLabel*>(property);
        if (!label) return false;
        // The editor changed only the value, so the option flags read in the loop below are still
        // the old ones until this call.
        label->TakeTicksFromValue();
        for (const LabelOption& option : label->Options()) {
            if (!option.ticked) continue;
            // An empty key marks a quantity, which goes into the mix under its own number and not
            // its option position; other ticks are collected as column keys.
            if (option.key.empty())
                edit.mix |= uint64_t(1) << option.quantity;
            else
                edit.labelItems.push_back(option.key);
        }
        if (edit.mix != 0) MaskLabelMix(edit.mix, int(kept.low));
        // Both parts are compared, because ticking a user column leaves the mix as it was.
        if (edit.mix != uint64_t(kept.value) || edit.labelItems != object_->labelItems)
            ApplyStyle(kept, edit);
    } else if (!IsTextKind(kind)) {
        edit.value = property->GetValue().GetBool() ? 1 : 0;
        // Any kept value other than 0 counts as true, so a kept 5 and a ticked box are equal and
        // nothing is applied.
        if (edit.value != (kept.value != 0 ? 1 : 0)) ApplyStyle(kept, edit);
    }
    return corrected;
}

bool CPropertyList::ApplyCoordinate(size_t index, int axis, wxPGProperty* property) {
    // A shown group has no points, so the index test returns before the null object_ is read.
    if (index >= kept_.points.size() || !object_->layer) return false;
    const IRect image = object_->layer->ImageRect();
    const int64_t typed = property->GetValue().GetLong();
    // Both edges are included: in an image spanning 0 to 640, typing 700 gives 640.
    const int64_t value = axis == 0 ? std::clamp<int64_t>(typed, image.left, image.right)
                                    : std::clamp<int64_t>(typed, image.top, image.bottom);
    MobjPropertySet::NamedPoint& entry = kept_.points[index];
    IPoint moved = entry.point;
    (axis == 0 ? moved.x : moved.y) = int32_t(value);
    // An unmoved point is not sent to the object. This covers typing beyond an edge on which the
    // point already lies, where only the cell is put right below.
    if (!(moved == entry.point)) {
        entry.point = moved;
        MobjEdit edit;
        edit.point = moved;
        object_->SetGeometryValue(int(index), edit);
    }
    if (value == typed) return false;
    SetPropertyValue(property, long(value));
    return true;
}

// Runs from the event queue after the button click, so the object is checked again; the selection
// may have changed in between.
void CPropertyList::EditName() {
    if (!object_ || !IsLive(object_)) return;
    // Held locally because events handled while the dialog is open can make object_ point
    // elsewhere or clear it.
    Mobj* object = object_;
    LayerSet* set = ShownLayerSet();
    CLayerNameDlg dialog(set && set->OwnerView() ? set->OwnerView() : GetParent(), 0, nullptr, object->name);
    // The object may be deleted while the dialog is open, so IsLive has to come before the
    // comparison that reads its name.
    if (dialog.ShowModal() != wxID_OK || !IsLive(object) || dialog.name == object->name) return;
    object->name = dialog.name;
    object->NotifyChanged();
    object->PostMeasureEvent(kEventAppearanceApplied);
}

void CPropertyList::EditInDialog() {
    if (!object_ || !IsLive(object_)) return;
    // The dialog can outlast the object, and IsLive also refuses null, so nothing is posted once
    // the grid has been emptied.
    if (object_->EditInDialog() && IsLive(object_)) object_->PostMeasureEvent(kEventObjectStyle);
}

// Sorts events by how much they invalidate: removal forgets the shown pointers and selects again,
// a changed selection or layer selects again, and changed values or units only refresh.
void CPropertyList::OnMeasureEvent(LayerSet* set, int code) {
    switch (code) {
        case kEventSetCleared:
        case kEventSetReset:
        case kEventSetLoaded:
        case kEventLayerRemoved:
        case kEventObjectsDeleted:
        case kEventLayersCleared:
            // Done at once and not left to Flush, because the objects may be gone before the queue
            // gets there. An event without a set is taken to concern the shown one.
            if (!set || set == ShownLayerSet()) ForgetShown();
            Schedule(kPendingSelect);
            break;
        case kEventLayerAdded:
        case kEventCurrentLayerChanged:
        case kEventObjectsAdded:
        case kEventSelectionChanged:
        case kEventSelectionNotEmpty:
        case kEventShowAllAngle:
        case kEventCompoundCompleted:
            Schedule(kPendingSelect);
            break;
        case kEventResolutionChanged:
        case kEventObjectEdited:
        case kEventObjectStyle:
        case kEventAppearanceApplied:
        case kEventUserUnitsEdited:
        case kEventLengthUnitChanged:
        case kEventAngleUnitChanged:
        case kEventDecimalsChanged:
        case kEventImageChanged:
        case kEventObjectsMoved:
        case kEventObjectFinished:
            Schedule(kPendingRefresh);
            break;
        default:
            break;
    }
}

// The grid is rebuilt once the change that caused the event is complete, never inside its own
// change notification.
void CPropertyList::Schedule(int what) {
    // Several events before the next Flush add their bits but queue a single call: deleting
    // objects and then changing the selection leads to one rebuild.
    pending_ |= what;
    if (scheduled_) return;
    scheduled_ = true;
    CallAfter(&CPropertyList::Flush);
}

void CPropertyList::Flush() {
    const int pending = pending_;
    // Both fields are reset before the work starts, so an event raised during the rebuild queues a
    // new Flush and is not lost.
    pending_ = 0;
    scheduled_ = false;
    if (!IsShownOnScreen()) {
        // Nothing is built while the grid is hidden; forgetting makes the next UpdateFromSelection
        // build the selection anew instead of taking it for shown.
        if (pending & kPendingSelect) ForgetShown();
        return;
    }
    // Selecting goes first, so that a refresh asked for in the same round works on what is now
    // selected.
    if (pending & kPendingSelect) UpdateFromSelection();
    if (pending & kPendingRefresh) RefreshShown();
}
