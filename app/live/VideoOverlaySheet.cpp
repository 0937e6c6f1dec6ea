// VideoOverlaySheet.cpp - the Video Overlay sheet: the engine's marker and overlay-text pages.
#include "app/live/VideoOverlaySheet.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/datetime.h>
#include <wx/frame.h>
#include <wx/listbook.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>

#include "app/FrameMessage.h"
#include "app/chrome/LookTexts.h"
#include "app/live/VideoFrame.h"
#include "camera/EntryInput.h"
#include "commands/CommandNames.h"
#include "controls/ColorControls.h"
#include "controls/UpdateUiTable.h"

namespace {

// A colour button showing a stored colour; the automatic colour shows as the automatic entry.
CColorButton* OverlayColourButton(wxWindow* page, int id, long automatic, uint32_t stored) {
    auto* button = new CColorButton(page, id, automatic);
    button->SetColorRef(long(stored));
    return button;
}

// The cast is unchecked: `id` must belong to a CColorButton already created on this page.
uint32_t OverlayButtonBgr(wxWindow* page, int id) {
    return uint32_t(static_cast<CColorButton*>(page->FindWindow(id))->GetEffectiveColorRef());
}

// The order of the keys matters, because the pages store the selected index, or the index plus one
// for the position, as the setting itself. Moving a key would change the meaning of stored
// settings.
wxChoice* OverlayChoice(wxWindow* page, int id, std::initializer_list<const char*> keys) {
    auto* choice = new wxChoice(page, id);
    for (const char* key : keys)
        choice->Append(LookText(key));
    return choice;
}

// A text field with its up-down control that writes its position into the field.
wxBoxSizer* OverlayNumberRow(wxWindow* page, int editId, int spinId, int labelId, int maxLength, int low,
                             int high) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(page, labelId, wxString(), wxDefaultPosition, wxSize(140, -1)), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    auto* edit = new wxTextCtrl(page, editId, wxString(), wxDefaultPosition, wxSize(60, -1), wxTE_RIGHT);
    edit->SetMaxLength(maxLength);
    row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
    auto* spin =
        new wxSpinButton(page, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    // The range binds the arrows only. Typed text is limited by its length alone, so a size field
    // with range 1 to 100 and three characters also takes 999.
    spin->SetRange(low, high);
    // SetValue, unlike ChangeValue, sends a text event. That event climbs to the page, so an arrow
    // click marks the page as modified just as typing does. The captured field is a child of the
    // same page as the spin button.
    spin->Bind(wxEVT_SPIN,
               [edit](wxSpinEvent& event) { edit->SetValue(wxString::Format("%d", event.GetPosition())); });
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

wxTextCtrl* OverlayEdit(wxWindow* page, int id) {
    return static_cast<wxTextCtrl*>(page->FindWindow(id));
}

// ChangeValue sends no text event, so filling a field from the record does not mark the page as
// modified. The up-down is set too, so that its next step starts from the number shown.
void ShowOverlayNumber(wxWindow* page, int editId, int spinId, int value) {
    OverlayEdit(page, editId)->ChangeValue(wxString::Format("%d", value));
    static_cast<wxSpinButton*>(page->FindWindow(spinId))->SetValue(value);
}

// An unsigned number typed into a field; false keeps the caller's value.
bool ReadOverlayUnsigned(wxWindow* page, int id, uint32_t* value) {
    // The entry is parsed into 64 bits, so that a number above UINT32_MAX is refused and not cut
    // down to its low 32 bits.
    uint64_t number = 0;
    if (ParseUnsignedEntry(OverlayEdit(page, id)->GetValue().utf8_string(), &number) !=
            EntryVerdict::Number ||
        number > UINT32_MAX)
        return false;
    *value = uint32_t(number);
    return true;
}

// A signed number; a leading minus is taken here, the digits as an unsigned entry.
bool ReadOverlaySigned(wxWindow* page, int id, int32_t* value) {
    // "-50" sets the sign flag, parses "50" and gives -50. The digits may not exceed INT32_MAX, so
    // the negation cannot overflow. As in the unsigned reader, *value is written only on success.
    std::string text = OverlayEdit(page, id)->GetValue().utf8_string();
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    uint64_t number = 0;
    if (ParseUnsignedEntry(text, &number) != EntryVerdict::Number || number > INT32_MAX) return false;
    *value = negative ? -int32_t(number) : int32_t(number);
    return true;
}

// The message is posted, so the frame handles it later from the event loop. Without an active live
// frame nothing is sent, and the settings are stored all the same, since both pages store them
// before calling this.
void TellOverlayFrame(int what) {
    if (CVideoFrame* live = ActiveVideoFrame()) PostFrameMessage(live, kMsgOverlaySettingsChanged, what, 0);
}

// The sizes each marker type uses and the keys of their labels.
struct MarkerTypeLayout {
    // This many leading entries of `labels` are valid; label i names the record's size i + 1.
    int sizes;
    const char* labels[4];
};
// The index is the marker type, in the same order as the entries of the type choice, so the two
// must change together. The meaning of a size depends on the type: the radius is size1 for type 3
// but size3 for type 5, where size1 and size2 hold the cross.
constexpr MarkerTypeLayout kMarkerLayouts[6] = {
    {0, {}},
    {2, {"ids_markercrosswidth", "ids_markercrossheight"}},
    {2, {"ids_markerrectwidth", "ids_markerrectheight"}},
    {1, {"ids_markerradius"}},
    {4, {"ids_markercrosswidth", "ids_markercrossheight", "ids_markerrectwidth", "ids_markerrectheight"}},
    {3, {"ids_markercrosswidth", "ids_markercrossheight", "ids_markerradius"}},
};

}  // namespace

// The page works on its own copy of the engine's marker geometry, read here. BuildPage and
// LayoutByType fill the controls from that copy, and OnApply writes the edited fields into it and
// hands the whole record back, so fields without a control keep their values.
CMarkerGeoPage::CMarkerGeoPage(wxWindow* parent) : CPreferencePage(parent, "ids_markergeo") {
    marker_get_geo(&record_);
}

void CMarkerGeoPage::BuildPage() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    typeRow->Add(new wxStaticText(this, wxID_ANY, "Type:", wxDefaultPosition, wxSize(140, -1)), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    wxChoice* type = OverlayChoice(
        this, kTypeId,
        {"ids_marker", "ids_markercross", "ids_rect", "ids_markercircle", "ids_markercr", "ids_markercc"});
    // A stored type outside 0 to 5 selects nothing. LayoutByType then hides the size and offset
    // rows, and OnApply stores type 0 if the user picks none.
    type->SetSelection(record_.type >= 0 && record_.type <= 5 ? record_.type : wxNOT_FOUND);
    typeRow->Add(type, 1);
    column->Add(typeRow, 0, wxEXPAND | wxALL, 6);
    for (int i = 0; i < 4; ++i)
        column->Add(OverlayNumberRow(this, kSizeIds[i], kSizeSpinIds[i], kSizeLabelIds[i], 3, 1, 100), 0,
                    wxLEFT | wxRIGHT | wxBOTTOM, 6);
    // Three characters, so that "-50" of the up-down fits.
    for (int i = 0; i < 2; ++i)
        column->Add(OverlayNumberRow(this, kOffsetIds[i], kOffsetSpinIds[i], kOffsetLabelIds[i], 3, -50, 50),
                    0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    column->Add(OverlayNumberRow(this, kRotationId, kRotationSpinId, kRotationLabelId, 3, 0, 360), 0,
                wxLEFT | wxRIGHT | wxBOTTOM, 6);
    // The rotation label never changes, so it is set once here; LayoutByType sets the labels of
    // the size and offset rows.
    FindWindow(kRotationLabelId)->SetLabel("Rotate:");
    auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
    colourRow->Add(new wxStaticText(this, wxID_ANY, "Color:", wxDefaultPosition, wxSize(140, -1)), 0,
                   wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    colourRow->Add(OverlayColourButton(this, kColourId, 0x0000FF, record_.colour));
    column->Add(colourRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    auto* scale = new wxCheckBox(this, kScaleId, "Show the graduated scale");
    scale->SetValue(record_.flags & 1);
    column->Add(scale, 0, wxALL, 6);
    SetSizer(column);
    // The number rows are still empty at this point; this call fills them and hides those the type
    // does not use. It needs every control above to exist, because it finds them by id.
    LayoutByType();

    type->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        LayoutByType();
        SetModified();
    });
    // Command events climb from the child controls to the page, so one handler here covers all the
    // number fields.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { SetModified(); });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetModified(); });
    Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) { SetModified(); });
}

// The fields are refilled from record_ on each change of type, so numbers typed but not yet
// applied give way to the stored ones.
void CMarkerGeoPage::LayoutByType() {
    const int type = static_cast<wxChoice*>(FindWindow(kTypeId))->GetSelection();
    // The rotation is kept in thousandths of a degree, so 45500 shows as 45. The field is filled
    // even when its row is hidden, because OnApply reads it for every type.
    ShowOverlayNumber(this, kRotationId, kRotationSpinId, record_.rotation / 1000);
    const bool shown = type >= 1 && type <= 5;
    // Type 3 is a plain circle, which looks the same at any angle, and type 0 draws no marker, so
    // neither offers a rotation.
    const bool rotation = type != 0 && type != 3;
    for (int id : {int(kRotationId), int(kRotationSpinId), int(kRotationLabelId)})
        FindWindow(id)->Show(rotation);
    const uint32_t sizes[4] = {record_.size1, record_.size2, record_.size3, record_.size4};
    // Testing `shown` first keeps a selection of -1 from indexing the table. For type 5 the result
    // is 3: rows 0 to 2 show and row 3 is hidden.
    const int used = shown ? kMarkerLayouts[type].sizes : 0;
    for (int i = 0; i < 4; ++i) {
        const bool use = i < used;
        FindWindow(kSizeIds[i])->Show(use);
        FindWindow(kSizeSpinIds[i])->Show(use);
        FindWindow(kSizeLabelIds[i])->Show(use);
        if (use) {
            FindWindow(kSizeLabelIds[i])->SetLabel(LookText(kMarkerLayouts[type].labels[i]));
            // The limit of 999 fits the three-character field and keeps the conversion to int in
            // range; a stored 1500 shows as 999.
            ShowOverlayNumber(this, kSizeIds[i], kSizeSpinIds[i], int(std::min<uint32_t>(sizes[i], 999)));
        } else {
            // A hidden size is blanked in its field only. Its value stays in record_, and OnApply
            // does not read the field while the type leaves it unused.
            OverlayEdit(this, kSizeIds[i])->ChangeValue(wxString());
        }
    }
    const int32_t offsets[2] = {record_.offsetX, record_.offsetY};
    const char* offsetLabels[2] = {"ids_markerx", "ids_markery"};
    for (int i = 0; i < 2; ++i) {
        FindWindow(kOffsetIds[i])->Show(shown);
        FindWindow(kOffsetSpinIds[i])->Show(shown);
        FindWindow(kOffsetLabelIds[i])->Show(shown);
        FindWindow(kOffsetIds[i])->Enable(shown);
        FindWindow(kOffsetLabelIds[i])->SetLabel(LookText(offsetLabels[i]));
        if (shown) ShowOverlayNumber(this, kOffsetIds[i], kOffsetSpinIds[i], offsets[i]);
    }
    FindWindow(kColourId)->Enable(shown);
    // The sizer gives hidden windows no room, so it has to run again after rows were shown or
    // hidden to close or open the gaps.
    Layout();
}

// Unless WasShown() holds, this reports success before it touches a control or the stored
// settings. Otherwise it takes the controls into record_, stores the record and then tells the
// live frame.
bool CMarkerGeoPage::OnApply() {
    if (!WasShown()) return true;
    const int selection = static_cast<wxChoice*>(FindWindow(kTypeId))->GetSelection();
    // The result lies within 0 to 5, which the table lookup below relies on; no selection counts
    // as type 0.
    record_.type = selection == wxNOT_FOUND ? 0 : std::min(selection, 5);
    uint32_t* sizes[4] = {&record_.size1, &record_.size2, &record_.size3, &record_.size4};
    const int used = kMarkerLayouts[record_.type].sizes;
    // A size the type does not use, or one that does not read, keeps its value.
    for (int i = 0; i < used; ++i)
        ReadOverlayUnsigned(this, kSizeIds[i], sizes[i]);
    // The offset rows are hidden for type 0, so its stored offsets are left alone for a later
    // change back to a visible marker.
    if (record_.type >= 1) {
        ReadOverlaySigned(this, kOffsetIds[0], &record_.offsetX);
        ReadOverlaySigned(this, kOffsetIds[1], &record_.offsetY);
    }
    record_.colour = OverlayButtonBgr(this, kColourId);
    // Whole degrees are edited; a rotation left as shown keeps its thousandths.
    uint32_t degrees = 0;
    // With 45500 stored and 45 in the field, the two agree and 45500 stays. Typing 46 stores
    // 46000, and typing 400 is limited to 360 and stores 360000.
    if (ReadOverlayUnsigned(this, kRotationId, &degrees) && int64_t(degrees) != record_.rotation / 1000)
        record_.rotation = int32_t(std::min<uint32_t>(degrees, 360) * 1000);
    record_.flags = static_cast<wxCheckBox*>(FindWindow(kScaleId))->GetValue() ? 1 : 0;
    // The record is stored before the notice goes out, so the settings are already in place when
    // the frame handles it.
    marker_set_geo(&record_);
    TellOverlayFrame(1);
    SetModified(false);
    return true;
}

// The astronomy flag chooses the page's title and is kept, because BuildPage, UpdateEnabled and
// OnApply all leave out the scale settings when it is set.
CMarkerTxtPage::CMarkerTxtPage(wxWindow* parent, bool astronomy)
    : CPreferencePage(parent, astronomy ? "ids_video" : "ids_markertxt"), astronomy_(astronomy) {
    marker_get_txt(&record_);
}

void CMarkerTxtPage::BuildPage() {
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    auto add = [this, grid](const char* label, wxWindow* control) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 0, wxEXPAND);
    };
    // The seven sizes stand for the values 0 to 6, for the text and the scale alike. The limits in
    // the selection code below and in OnApply depend on this count.
    const std::initializer_list<const char*> sizeKeys = {
        "ids_smallest", "ids_smaller", "ids_small", "ids_medium", "ids_large", "ids_larger", "ids_largest"};
    add("Position:", OverlayChoice(this, kPositionId,
                                   {"ids_lefttop", "ids_righttop", "ids_leftbottom", "ids_rightbottom"}));
    add("Font Size:", OverlayChoice(this, kFontSizeId, sizeKeys));
    add("Background:", OverlayChoice(this, kBackgroundId, {"ids_overlaybgtrans", "ids_black", "ids_white"}));
    add("Font Weight:", OverlayChoice(this, kFontWeightId,
                                      {"ids_fontweightnormal", "ids_fontweightbold", "ids_fontweightheavy"}));
    // The date types with a sample of the current local time.
    auto* date = new wxChoice(this, kDateTypeId);
    const wxDateTime now = wxDateTime::Now();
    const wxString sample = LookText("ids_sample");
    const wxString clock = now.Format("%H:%M:%S");
    struct DateEntry {
        const char* key;
        int type;
        wxString example;
    };
    // The entries are listed in display order, which differs from the stored type: the second
    // entry stores 4, the last one 3. wxDateTime counts months from 0, hence the added one in the
    // numeric sample.
    const DateEntry entries[] = {
        {"ids_overlaydatenone", 0, wxString()},
        {"ids_overlaydateshort", 4, now.Format("%x")},
        {"ids_overlaydatelong", 5, now.Format("%A, %B %d, %Y")},
        {"ids_overlaydatetshort", 1, now.Format("%x") + " " + clock},
        {"ids_overlaydatetlong", 2, now.Format("%A, %B %d, %Y") + " " + clock},
        {"ids_overlaydate1", 3,
         wxString::Format("%04d-%02d-%02d %s", now.GetYear(), int(now.GetMonth()) + 1, now.GetDay(), clock)},
    };
    for (const DateEntry& entry : entries) {
        date->Append(entry.type == 0
                         ? LookText(entry.key)
                         : wxString::Format("%s (%s: %s)", LookText(entry.key), sample, entry.example));
        // dateTypes_ runs parallel to the choice, entry for entry, and translates a selected index
        // into the stored type. Each entry appended to the choice needs its type pushed here.
        dateTypes_.push_back(entry.type);
    }
    add("Date Time:", date);
    add("Color:", OverlayColourButton(this, kDateColourId, 0x00FF00, record_.dateColour));
    add("Clarity Factor:", new wxCheckBox(this, kClarityId, "Show"));
    add("Color:", OverlayColourButton(this, kClarityColourId, 0xFF0000, record_.clarityColour));
    // In astronomy mode these four controls do not exist and FindWindow would return null for
    // them, so each later use of their ids has to stand behind the same test.
    if (!astronomy_) {
        add("Scale:", new wxCheckBox(this, kScaleShowId, "Show"));
        add("", new wxCheckBox(this, kMagnificationId, "Show magnification"));
        add("Size:", OverlayChoice(this, kScaleSizeId, sizeKeys));
        add("Color:", OverlayColourButton(this, kScaleColourId, 0x00FFFF, record_.scaleColour));
        static_cast<wxCheckBox*>(FindWindow(kScaleShowId))->SetValue(record_.showScale != 0);
        static_cast<wxCheckBox*>(FindWindow(kMagnificationId))->SetValue(record_.showMagnification != 0);
        const int scaleSize = record_.scaleSize;
        static_cast<wxChoice*>(FindWindow(kScaleSizeId))
            ->SetSelection(scaleSize >= 0 && scaleSize <= 6 ? scaleSize : wxNOT_FOUND);
    }
    // A stored value outside the list leaves the choice without a selection, which OnApply turns
    // into that setting's lowest value.
    auto select = [this](int id, int value, int count) {
        static_cast<wxChoice*>(FindWindow(id))
            ->SetSelection(value >= 0 && value < count ? value : wxNOT_FOUND);
    };
    // Stored positions count from 1 and the choice from 0, so a stored 4 selects index 3; OnApply
    // adds the one back.
    select(kPositionId, record_.position - 1, 4);
    select(kFontSizeId, record_.fontSize, 7);
    select(kBackgroundId, record_.background, 3);
    select(kFontWeightId, record_.fontWeight, 3);
    // This is the reverse lookup, from stored type to list index: type 4 is found at index 1. An
    // unknown type selects nothing.
    const auto found = std::find(dateTypes_.begin(), dateTypes_.end(), record_.dateType);
    date->SetSelection(found == dateTypes_.end() ? wxNOT_FOUND : int(found - dateTypes_.begin()));
    static_cast<wxCheckBox*>(FindWindow(kClarityId))->SetValue(record_.showClarity != 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 8);
    SetSizer(column);
    // The enabled states follow from the check boxes and the date choice, so this has to come
    // after their values are set.
    UpdateEnabled();
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        UpdateEnabled();
        SetModified();
    });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        UpdateEnabled();
        SetModified();
    });
    Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) { SetModified(); });
}

// Each dependent control is enabled from the present state of the one that governs it, not from
// record_, so it is right for changes not yet applied.
void CMarkerTxtPage::UpdateEnabled() {
    const int date = static_cast<wxChoice*>(FindWindow(kDateTypeId))->GetSelection();
    // The stored type decides, not the list index. The test for no selection comes first, because
    // -1 would index outside dateTypes_.
    FindWindow(kDateColourId)->Enable(date != wxNOT_FOUND && dateTypes_[size_t(date)] != 0);
    FindWindow(kClarityColourId)->Enable(static_cast<wxCheckBox*>(FindWindow(kClarityId))->GetValue());
    if (astronomy_) return;
    const bool scale = static_cast<wxCheckBox*>(FindWindow(kScaleShowId))->GetValue();
    for (int id : {int(kMagnificationId), int(kScaleColourId), int(kScaleSizeId)})
        FindWindow(id)->Enable(scale);
}

bool CMarkerTxtPage::OnApply() {
    if (!WasShown()) return true;
    // No selection becomes `low`, and the clamp keeps the value within what BuildPage can select
    // again.
    auto selection = [this](int id, int low, int high) {
        const int at = static_cast<wxChoice*>(FindWindow(id))->GetSelection();
        return std::clamp(at == wxNOT_FOUND ? low : at, low, high);
    };
    auto colour = [this](int id) { return OverlayButtonBgr(this, id); };
    auto checked = [this](int id) { return static_cast<wxCheckBox*>(FindWindow(id))->GetValue() ? 1 : 0; };
    const int position = static_cast<wxChoice*>(FindWindow(kPositionId))->GetSelection();
    record_.position = position == wxNOT_FOUND ? 1 : std::clamp(position + 1, 1, 4);
    record_.fontSize = selection(kFontSizeId, 0, 6);
    record_.background = selection(kBackgroundId, 0, 2);
    record_.fontWeight = selection(kFontWeightId, 0, 2);
    const int date = static_cast<wxChoice*>(FindWindow(kDateTypeId))->GetSelection();
    // The list index goes back through dateTypes_: index 1 stores type 4. No selection stores 0,
    // the entry without a date.
    record_.dateType = date == wxNOT_FOUND ? 0 : std::clamp(dateTypes_[size_t(date)], 0, 5);
    record_.clarityColour = colour(kClarityColourId);
    record_.dateColour = colour(kDateColourId);
    if (astronomy_) {
        // The scale has no controls in this mode, so both switches are forced off. The scale's
        // colour and size stay in the record as they were read.
        record_.showScale = 0;
        record_.showMagnification = 0;
    } else {
        record_.scaleColour = colour(kScaleColourId);
        record_.showScale = checked(kScaleShowId);
        record_.scaleSize = selection(kScaleSizeId, 0, 6);
        record_.showMagnification = checked(kMagnificationId);
    }
    record_.showClarity = checked(kClarityId);
    marker_set_txt(&record_);
    TellOverlayFrame(2);
    SetModified(false);
    return true;
}

// CreateSheet comes first because the pages take the book control as their parent. Centring comes
// last, once the layout and the minimum size have settled how large the sheet is.
CVideoOverlaySheet::CVideoOverlaySheet(wxWindow* parent, bool astronomy) {
    CreateSheet(parent, LookText("ids_videooverlay"));
    wxBookCtrlBase* book = GetBookCtrl();
    AddPages({new CMarkerTxtPage(book, astronomy), new CMarkerGeoPage(book)}, 0);
    LayoutDialog();
    SetMinSize(wxSize(560, 460));
    CentreOnParent();
}

void BindVideoOverlayCommand(wxFrame& main, bool astronomy) {
    // The astronomy flag is captured by value, so the command keeps the mode given at binding
    // time. The handler is bound to `main` itself, so the captured reference stays valid whenever
    // it runs.
    main.Bind(
        wxEVT_MENU,
        [&main, astronomy](wxCommandEvent&) {
            // A new sheet is built for each use, so its pages read the engine's current settings.
            // It can live on the stack because ShowModal returns only after the sheet has been
            // closed.
            CVideoOverlaySheet sheet(&main, astronomy);
            sheet.ShowModal();
        },
        kCmdVideoOverlay);
    BindUpdateUi(
        main, [](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdVideoOverlay);
}
