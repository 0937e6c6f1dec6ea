// CameraPseudoDlg.cpp - the live pseudo-colour group of the camera pane.
#include "camera/levels/CameraPseudoDlg.h"

#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cctype>
#include <string>

#include "camera/ports/OptionPort.h"
#include "controls/ColorControls.h"
#include "driver/include/zenvoycam.h"
#include "imaging/analysis/GradientStrip.h"
#include "platform/lingo/Lingo.h"

namespace {

// The automatic colours of the blend's ends (colour references, red in the low byte).
constexpr long kAutomaticStart = 0x0000FF;
// Red is 0xFF, green 0x80 and blue 0x40, since the lowest byte is red.
constexpr long kAutomaticEnd = 0x4080FF;
constexpr int kPseudoOff = 0;
// The first two entries of the mode list are fixed; the colour maps follow from entry 2 on.
constexpr int kEntryOff = 0;
constexpr int kEntryCustom = 1;
constexpr int kPseudoGap = 4;
constexpr int kPreviewHeight = 20;

wxString PseudoText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// The list entry of a mode, and the mode of an entry: entry k >= 2 is colour map k - 1.
int EntryOfMode(int mode) {
    // The two-colour blend is tested first because its mode number does not follow the rule for
    // the maps. Mode 1 gives entry 2 and mode 3 gives entry 4; 0 and negative modes give the off
    // entry.
    return mode == kTwoColourMap ? kEntryCustom : mode > kPseudoOff ? mode + 1 : kEntryOff;
}
// Entry 4 gives map 3. An entry of -1, which a list without a selection reports, gives off.
int ModeOfEntry(int entry) {
    return entry == kEntryCustom ? kTwoColourMap : entry > kEntryCustom ? entry - 1 : kPseudoOff;
}

}  // namespace

// Lays out the controls and binds them. The mode list stays empty until InitControls fills it.
CCameraPseudoDlg::CCameraPseudoDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    mode_ = new wxChoice(this, kPseudoMode);
    column->Add(mode_, 0, wxEXPAND | wxALL, kPseudoGap);
    auto* colours = new wxFlexGridSizer(2, kPseudoGap, kPseudoGap);
    colours->AddGrowableCol(1);
    end_ = new CColorButton(this, kPseudoEndColor, kAutomaticEnd);
    start_ = new CColorButton(this, kPseudoStartColor, kAutomaticStart);
    colours->Add(new wxStaticText(this, wxID_ANY, "Start Color:"), 0, wxALIGN_CENTER_VERTICAL);
    colours->Add(end_, 1, wxEXPAND);
    colours->Add(new wxStaticText(this, wxID_ANY, "End Color:"), 0, wxALIGN_CENTER_VERTICAL);
    colours->Add(start_, 1, wxEXPAND);
    column->Add(colours, 0, wxEXPAND | wxLEFT | wxRIGHT, kPseudoGap);
    column->Add(new wxStaticText(this, wxID_ANY, "Color Table:"), 0, wxALL, kPseudoGap);
    preview_ = new CPddllGradient(this, kPseudoPreview);
    preview_->SetMinSize(FromDIP(wxSize(-1, kPreviewHeight)));
    column->Add(preview_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kPseudoGap);
    SetSizer(column);
    start_->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) { PickedColor(true); });
    end_->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) { PickedColor(false); });
    mode_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { ModeChosen(e.GetSelection()); });
}

// Puts the group into its state without a camera: automatic colours, the mode off and both colour
// buttons disabled. UpdateControls and RefreshValues open it up later.
void CCameraPseudoDlg::InitControls() {
    start_->SetColorRef(kAutomaticColor);
    end_->SetColorRef(kAutomaticColor);
    // The buttons have just been given kAutomaticColor, so the preview gets the effective colour
    // instead of that setting.
    preview_->leftColor = uint32_t(start_->GetEffectiveColorRef());
    preview_->rightColor = uint32_t(end_->GetEffectiveColorRef());
    preview_->Refresh();
    mode_->Clear();
    mode_->Append(PseudoText("ids_dis"));
    mode_->Append(PseudoText("ids_custom"));
    // Entries are appended in the order of the names, and a map's number follows from its
    // position: the first name is entry 2 and map 1. Reordering the names would therefore select
    // other maps on the camera.
    for (std::string name : GetColormapNames()) {
        // The text keys are in lower case at this place, so a name such as "Abc" is looked up as
        // "ids_psabc". The loop works on a copy of the name, and the cast keeps tolower defined
        // for characters that are negative as char.
        name[0] = char(std::tolower(static_cast<unsigned char>(name[0])));
        mode_->Append(PseudoText(("ids_ps" + name).c_str()));
    }
    mode_->SetSelection(kEntryOff);
    start_->Disable();
    end_->Disable();
}

void CCameraPseudoDlg::UpdateControls() {
    const bool served = Served();
    for (wxWindow* control :
         {static_cast<wxWindow*>(start_), static_cast<wxWindow*>(end_), static_cast<wxWindow*>(mode_)})
        control->Enable(served);
    // Must follow the loop, which enables everything: RefreshValues then turns the colour buttons
    // off again unless the custom blend is chosen.
    if (served) RefreshValues(false);
}

// Reads colours and mode from the camera and writes nothing to it.
void CCameraPseudoDlg::RefreshValues(bool) {
    OptionPort* camera = Served() ? Port<OptionPort>() : nullptr;
    if (!camera) return;
    // A colour the camera cannot report shows as the automatic one.
    const auto readColour = [camera](uint32_t option, CColorButton* button, long automatic) {
        int32_t value = 0;
        button->SetColorRef(camera->GetOption(option, &value) < 0 ? automatic : long(value));
    };
    readColour(ZENVOYCAM_OPTION_PSEUDO_COLOR_START, start_, kAutomaticStart);
    readColour(ZENVOYCAM_OPTION_PSEUDO_COLOR_END, end_, kAutomaticEnd);
    preview_->leftColor = uint32_t(start_->GetEffectiveColorRef());
    preview_->rightColor = uint32_t(end_->GetEffectiveColorRef());
    // Begins as off, so an option that the camera leaves unwritten shows as disabled.
    int32_t mode = kPseudoOff;
    camera->GetOption(ZENVOYCAM_OPTION_PSEUDO_COLOR_ENABLE, &mode);
    // The list holds two fixed entries and the maps. With 10 maps the count is 12, so modes up to
    // 10 pass and mode 10 is entry 11, the last; mode 11 has no entry and is shown as off.
    const int entry =
        mode == kTwoColourMap || mode < int(mode_->GetCount()) - 1 ? EntryOfMode(mode) : kEntryOff;
    mode_->SetSelection(entry);
    start_->Enable(entry == kEntryCustom);
    end_->Enable(entry == kEntryCustom);
    // The mode is taken back from the entry, so the preview agrees with the list even when the
    // camera reported a mode the list does not know.
    ShowPreview(ModeOfEntry(entry));
}

// Takes a mode as ModeOfEntry gives it, which can also be off or the two-colour blend, not just a
// map number.
void CCameraPseudoDlg::ShowPreview(int map) {
    preview_->colorMap = map;
    preview_->Refresh();
}

// Updates the preview at once and writes only the colour that was picked; the other end and the
// mode stay as they are on the camera.
void CCameraPseudoDlg::PickedColor(bool start) {
    OptionPort* camera = Served() ? Port<OptionPort>() : nullptr;
    // Only the blend takes colours; a pick while a colour map is chosen writes nothing.
    if (!camera || mode_->GetSelection() != kEntryCustom) return;
    CColorButton* button = start ? start_ : end_;
    const long colour = button->GetEffectiveColorRef();
    (start ? preview_->leftColor : preview_->rightColor) = uint32_t(colour);
    preview_->Refresh();
    camera->PutOption(start ? ZENVOYCAM_OPTION_PSEUDO_COLOR_START : ZENVOYCAM_OPTION_PSEUDO_COLOR_END,
                      int32_t(colour));
}

// Opens the colour buttons only for the custom blend, updates the preview and then writes to the
// camera. Without a served camera nothing changes, not even the preview.
void CCameraPseudoDlg::ModeChosen(int entry) {
    OptionPort* camera = Served() ? Port<OptionPort>() : nullptr;
    if (!camera) return;
    const int mode = ModeOfEntry(entry);
    const bool custom = mode == kTwoColourMap;
    start_->Enable(custom);
    end_->Enable(custom);
    ShowPreview(mode);
    // The colours go first, so the camera never blends with stale ones.
    if (custom) {
        camera->PutOption(ZENVOYCAM_OPTION_PSEUDO_COLOR_START, int32_t(start_->GetEffectiveColorRef()));
        camera->PutOption(ZENVOYCAM_OPTION_PSEUDO_COLOR_END, int32_t(end_->GetEffectiveColorRef()));
    }
    // Written for every entry, including Disabled, which sends 0 and so turns the pseudo-colour
    // off.
    camera->PutOption(ZENVOYCAM_OPTION_PSEUDO_COLOR_ENABLE, mode);
}

const PaneGroupFactory pane_group::kPseudo{"ids_pdpseudocolor", MakePlainGroup<CCameraPseudoDlg>};
