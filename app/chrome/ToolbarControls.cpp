// The main toolbar's zoom, length-unit, magnification, target and image-type combos.
#include "app/chrome/ToolbarControls.h"

#include <wx/mdi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <utility>

#include "app/AppState.h"
#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/images/CompareFrame.h"
#include "app/images/ScopeFrame.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "camera/NoseConfig.h"
#include "camera/optics/NoseGroup.h"
#include "commands/CommandNames.h"
#include "controls/WindowMessages.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MagnificationTable.h"
#include "measure/objects/Geometry.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "view/CommandIds.h"

namespace {

// AddControl selects entry 7, "100%", by position, so inserting or removing an entry before it
// must change that index too.
constexpr const char* kToolbarZoomList[] = {"10%", "20%",  "25%",  "33%",  "50%",  "67%",
                                            "75%", "100%", "150%", "200%", "300%", "400%"};
// The WParam of kMsgLengthUnitsChanged that makes the unit combo rebuild its items; with another
// value only the selection is set again.
constexpr int kEventUnitsRefilled = 17;
// The frame types: text key, and the English name that is the saved value's default.
constexpr std::pair<const char*, const char*> kImageTypes[] = {{"ids_lightf", "Light Frame"},
                                                               {"ids_biasf", "Bias Frame"},
                                                               {"ids_darkf", "Dark Frame"},
                                                               {"ids_flatf", "Flat Frame"},
                                                               {"ids_tricolor", "Tricolor Image"}};

bool IsZoomBlank(char c) {
    return c == ' ' || c == '\t';
}

// Copies at most `max` units and stops earlier at a zero, so a fixed-size table field that is
// filled to its last unit needs no terminator.
std::string Narrow(const char16_t* text, size_t max) {
    std::u16string wide;
    for (size_t i = 0; i < max && text[i]; ++i)
        wide.push_back(text[i]);
    return Utf16ToUtf8(wide);
}

// The gate for every use of the nose positions here: callers dereference `nose` only after this
// returned true, and otherwise count zero positions.
bool NoseConfigured(const std::optional<NoseConfig>& nose) {
    return IsNoseConfigComplete(nose);
}

wxString ToolbarText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

}  // namespace

// Turns the text of the zoom box into a fit mode or a reduced ratio. Fit texts give fitMode -1, -2
// or -3 by their place in `fitTexts`; a number gives fitMode 0 and a ratio, so callers can test
// fitMode for non-zero. Text that is neither yields nullopt.
std::optional<ZoomChoice> ParseToolbarZoom(const std::string& text,
                                           const std::array<std::string, 3>& fitTexts) {
    size_t i = 0;
    while (i < text.size() && IsZoomBlank(text[i]))
        ++i;
    const std::string rest = text.substr(i);
    if (rest.empty()) return std::nullopt;
    // The fit texts must match to the last character; only blanks in front of them were dropped.
    for (int k = 0; k < 3; ++k)
        if (rest == fitTexts[k]) return ZoomChoice{-1 - k, {}};
    size_t j = 0;
    while (j < rest.size() && std::isdigit(static_cast<unsigned char>(rest[j])))
        ++j;
    if (j < rest.size() && rest[j] == '.') {
        ++j;
        while (j < rest.size() && std::isdigit(static_cast<unsigned char>(rest[j])))
            ++j;
    }
    // At least one digit is needed: "50", "50." and ".5" pass, while "." and text starting with
    // another character are refused.
    if (j == 0 || rest.substr(0, j) == ".") return std::nullopt;
    const double x = std::strtod(rest.substr(0, j).c_str(), nullptr);
    size_t k = j;
    while (k < rest.size() && IsZoomBlank(rest[k]))
        ++k;
    // Blanks are allowed around the percent sign but nothing else may follow: "50", "50%" and "50
    // % " are accepted, "50 x" and "50%%" are not.
    if (k < rest.size()) {
        if (rest[k] != '%') return std::nullopt;
        ++k;
        while (k < rest.size() && IsZoomBlank(rest[k]))
            ++k;
        if (k < rest.size()) return std::nullopt;
    } else if (k > j) {
        return std::nullopt;  // blanks without a percent sign
    }
    if (!(x > 0)) return std::nullopt;
    // Above the largest zoom the ratio is the largest zoom; the text may hold any number of digits.
    if (x > 1600) return ZoomChoice{0, {16, 1}};
    // The zoom is rounded to tenths of a percent and put over 1000. For "150%" m is 1500 and the
    // common divisor 500, giving 3/1; that is then 1500/500 over 1000/500, or 3/2. "0.04" rounds
    // to m = 0 and is refused, so the numerator is never zero.
    const int m = int(std::lround(10 * x));
    if (m <= 0) return std::nullopt;
    const int g = std::gcd(m, 1000);
    return ZoomChoice{0, {m / g, 1000 / g}};
}

std::string FormatToolbarZoom(unsigned num, unsigned den) {
    if (den == 0) return {};
    char text[32];
    // Widened before multiplying, so a large numerator cannot overflow unsigned arithmetic.
    const unsigned long long hundred = 100ULL * num;
    // Whole percentages are printed without decimals and the rest with one: 1/4 gives "25%", 1/3
    // gives "33.3%". A zero denominator has already returned an empty text, which
    // UpdateToolbarZoom ignores.
    if (hundred % den == 0)
        std::snprintf(text, sizeof text, "%llu%%", hundred / den);
    else
        std::snprintf(text, sizeof text, "%.1f%%", 100.0 * num / den);
    return text;
}

// The item order is a contract with MagnificationComboSelection and ChooseMagnification, which
// work with bare indices: nose positions first, then the named table records, then the "not
// available" text. With 3 positions and 4 records the positions are 0 to 2, the records 3 to 6 and
// the last item is 7.
std::vector<std::string> MagnificationComboItems(const std::optional<NoseConfig>& nose,
                                                 const std::string& naText) {
    std::vector<std::string> items;
    if (NoseConfigured(nose))
        for (const NosePosition& p : nose->positions)
            items.push_back(p.name);
    for (const MagnificationRecord& r : MagnificationTable()) {
        // The first record without a name ends the table, so records behind a gap are not listed.
        if (!r.name[0]) break;
        items.push_back(Narrow(r.name, 32));
    }
    items.push_back(naText);
    return items;
}

// A valid nose position wins over the table's magnification. Otherwise the table index is shifted
// by the number of positions: with 3 positions, record 2 is item 5.
int MagnificationComboSelection(const std::optional<NoseConfig>& nose) {
    const int positions = NoseConfigured(nose) ? int(nose->positions.size()) : 0;
    const int current = CurrentNosePosition();
    if (positions > 0 && current >= 0 && current < positions) return current;
    if (IsMagnificationUnset()) return positions + CountMagnifications(MagnificationTable());
    return positions + CurrentMagnificationIndex();
}

// Item i is unit i, which FillUnitCombo, ChooseUnit and SyncUnitComboToMagnification rely on when
// they pass indices straight through. Unit 0 is listed by name alone whether or not it is in use,
// and the list ends at the first later unit that is not in use.
std::vector<std::string> UnitComboItems() {
    const auto& units = LengthUnits();
    std::vector<std::string> items{Utf16ToUtf8(units[0].name)};
    for (int i = 1; i < kLengthUnitCount && units[i].inUse; ++i) {
        const std::string name = Utf16ToUtf8(units[i].name);
        const std::string abbreviation = Utf16ToUtf8(units[i].abbreviation);
        items.push_back(name == abbreviation ? name : name + " (" + abbreviation + ")");
    }
    return items;
}

std::vector<std::string> ImageTypeComboItems() {
    std::vector<std::string> items;
    for (const auto& [key, english] : kImageTypes)
        items.push_back(lingo_string_utf8(key));
    return items;
}

// The result for "NA" or an unknown name is one past the last target, which is where
// FillTargetCombo appends its "not available" item. "NA" is reserved: it selects that item even if
// a target bears the same name.
int TargetComboSelection(const std::vector<std::string>& targets, const std::string& current) {
    if (current != "NA") {
        const auto found = std::find(targets.begin(), targets.end(), current);
        if (found != targets.end()) return int(found - targets.begin());
    }
    return int(targets.size());
}

int MainToolbarControls::TextWidth(const wxString& text) const {
    // The window measures in its own font without a drawing context of its own for each text.
    return main_.GetTextExtent(text).x;
}

// Creates the combo that belongs to `command`, adds it to the bar and keeps the pointer for the
// other methods. False means that no control was made, either because the command is not one of
// these combos or because its conditions are not met.
bool MainToolbarControls::AddControl(wxToolBar* bar, int command) {
    // Scales a length given for 96 dpi to the window's resolution, so 80 becomes 120 at 144 dpi. A
    // reported resolution of zero counts as 96.
    auto dips = [this](int n) { return MulDiv(n, main_.GetDPI().x > 0 ? main_.GetDPI().x : 96, 96); };
    const int id = WxCommandId(command);
    if (command == kCmdZoomCombo) {
        int width = dips(80);
        for (const char* key : {"ids_zoom0", "ids_zoom1", "ids_zoom2"})
            width = std::max(width, TextWidth(ToolbarText(key)) + dips(8) + dips(24));
        zoom_ = new wxComboBox(bar, id, "100%", wxDefaultPosition, wxSize(width, -1), 0, nullptr,
                               wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
        for (const char* item : kToolbarZoomList)
            zoom_->Append(item);
        for (const char* key : {"ids_zoom0", "ids_zoom1", "ids_zoom2"})
            zoom_->Append(ToolbarText(key));
        // zoomText_ has to agree with what the box shows from the start, since UpdateToolbarZoom
        // skips a text equal to it.
        zoom_->SetSelection(7);
        zoomText_ = "100%";
        zoom_->SetToolTip(ToolbarText("ids_zoom"));
        bar->AddControl(zoom_, ToolbarText("ids_zoom"));
        return true;
    }
    if (command == kCmdUnitCombo) {
        int width = dips(90);
        for (const std::string& item : UnitComboItems())
            width = std::max(width, TextWidth(wxString::FromUTF8(item)) + dips(12) + dips(32));
        unit_ = new wxComboBox(bar, id, wxString(), wxDefaultPosition, wxSize(width, -1), 0, nullptr,
                               wxCB_READONLY);
        unit_->SetToolTip(ToolbarText("ids_unit"));
        bar->AddControl(unit_, ToolbarText("ids_unit"));
        // Filling comes after unit_ is set, because FillUnitCombo returns at once while the
        // pointer is null.
        FillUnitCombo(true);
        return true;
    }
    if (command == kCmdMagnificationCombo) {
        int width = dips(80);
        for (const std::string& item :
             MagnificationComboItems(CurrentNoseConfig(), lingo_string_utf8("ids_na")))
            width = std::max(width, TextWidth(wxString::FromUTF8(item)) + dips(12) + dips(32));
        magnification_ = new wxComboBox(bar, id, wxString(), wxDefaultPosition, wxSize(width, -1), 0, nullptr,
                                        wxCB_READONLY);
        magnification_->SetToolTip(ToolbarText("ids_beilv"));
        bar->AddControl(magnification_, ToolbarText("ids_beilv"));
        FillMagnificationCombo(true);
        return true;
    }
    // From here on the target and image-type combos exist only in astronomy mode, and both need
    // the state and the profile. When they are left out, their pointers are not set here and the
    // other methods test for that.
    if (!state_ || !profile_ || !state_->astronomy()) return false;
    const int listWidth = std::max(dips(80), TextWidth(ToolbarText("ids_na")) + dips(24));
    if (command == kCmdTargetCombo) {
        int width = listWidth;
        for (const std::string& name : state_->targets)
            width = std::max(width, TextWidth(wxString::FromUTF8(name)) + dips(24) + dips(24));
        target_ = new wxComboBox(bar, id, wxString(), wxDefaultPosition, wxSize(width, -1), 0, nullptr,
                                 wxCB_READONLY);
        target_->SetToolTip(ToolbarText("ids_target"));
        bar->AddControl(target_, ToolbarText("ids_target"));
        FillTargetCombo();
        return true;
    }
    if (command == kCmdImageTypeCombo) {
        int width = listWidth;
        const std::vector<std::string> items = ImageTypeComboItems();
        for (const std::string& item : items)
            width = std::max(width, TextWidth(wxString::FromUTF8(item)) + dips(24) + dips(24));
        imageType_ = new wxComboBox(bar, id, wxString(), wxDefaultPosition, wxSize(width, -1), 0, nullptr,
                                    wxCB_READONLY);
        for (const std::string& item : items)
            imageType_->Append(wxString::FromUTF8(item));
        const std::string saved = profile_->GetString("Settings", "ImageType", kImageTypes[0].second);
        // The profile holds the label as displayed, so it is looked up among the current labels. A
        // saved text that matches none of them selects the first type.
        const auto found = std::find(items.begin(), items.end(), saved);
        imageType_->SetSelection(found == items.end() ? 0 : int(found - items.begin()));
        imageType_->SetToolTip(ToolbarText("ids_imagetype"));
        bar->AddControl(imageType_, ToolbarText("ids_imagetype"));
        return true;
    }
    return false;
}

void MainToolbarControls::FillTargetCombo() {
    if (!target_ || !state_) return;
    target_->Clear();
    for (const std::string& name : state_->targets)
        target_->Append(wxString::FromUTF8(name));
    target_->Append(ToolbarText("ids_na"));
    // The selection is computed from the same state_->targets that filled the items just above, so
    // the index fits the list.
    target_->SetSelection(TargetComboSelection(state_->targets, state_->target));
    target_->Refresh();
}

void MainToolbarControls::ChooseTarget(int index) {
    if (!state_ || !profile_) return;
    // The item behind the last target has an index equal to the list's size and so becomes "NA",
    // as does -1 for no selection.
    state_->target =
        index >= 0 && index < int(state_->targets.size()) ? state_->targets[size_t(index)] : "NA";
    profile_->WriteString("Settings", "Target", state_->target);
}

void MainToolbarControls::ChooseImageType() {
    if (!profile_) return;
    profile_->WriteString("Settings", "ImageType", ImageTypeText());
}

std::string MainToolbarControls::ImageTypeText() const {
    if (!imageType_ || imageType_->GetSelection() < 0) return "NA";
    return imageType_->GetString(unsigned(imageType_->GetSelection())).utf8_string();
}

// Must run after the AddControl calls, because it attaches handlers only to combos that already
// exist.
void MainToolbarControls::Bind() {
    main_.Bind(EVT_FRAME_MESSAGE, &MainToolbarControls::OnFrameMessage, this);
    // The combos take a choice at any time; the toolbar answers for them before the frame's rule that
    // greys commands nobody handles.
    for (wxComboBox* combo : {zoom_, unit_, magnification_, target_, imageType_}) {
        if (!combo) continue;
        combo->GetParent()->Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, combo->GetId());
    }
    if (zoom_) {
        zoom_->Bind(wxEVT_TEXT_ENTER,
                    [this](wxCommandEvent&) { ApplyZoomText(zoom_->GetValue().utf8_string()); });
        zoom_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
            const int i = zoom_->GetSelection();
            ApplyZoomText((i >= 0 ? zoom_->GetString(i) : zoom_->GetValue()).utf8_string());
            // Picking from the list hands the keyboard back to the picture; pressing Enter in the
            // box leaves the focus where it is.
            if (wxMDIChildFrame* child = main_.GetActiveChild()) child->SetFocus();
        });
    }
    if (unit_) unit_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ChooseUnit(unit_->GetSelection()); });
    if (magnification_)
        magnification_->Bind(
            wxEVT_COMBOBOX, [this](wxCommandEvent&) { ChooseMagnification(magnification_->GetSelection()); });
    if (target_)
        target_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ChooseTarget(target_->GetSelection()); });
    if (imageType_) imageType_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ChooseImageType(); });
}

// Zoom and magnification messages end here, while the length-unit message is skipped after use so
// that other handlers also receive it.
void MainToolbarControls::OnFrameMessage(FrameMessageEvent& event) {
    switch (event.Message()) {
        case kMsgToolbarZoom:
            UpdateToolbarZoom(unsigned(event.WParam()), unsigned(event.LParam()));
            break;
        case kMsgMagnificationChanged:
            FillMagnificationCombo(event.WParam() != 0);
            // The combo is brought up to date first, then the unit that belongs to the
            // magnification, and only then is the live video told.
            SyncUnitComboToMagnification();
            if (CVideoFrame* live = ActiveVideoFrame())
                PostFrameMessage(live, kMsgMagnificationChanged, 1, 0);
            break;
        case kMsgLengthUnitsChanged:
            FillUnitCombo(event.WParam() == kEventUnitsRefilled);
            event.Skip();
            break;
        default:
            event.Skip();
            break;
    }
}

void MainToolbarControls::UpdateToolbarZoom(unsigned num, unsigned den) {
    const std::string text = FormatToolbarZoom(num, den);
    // An unchanged text is not written again, so repeated reports of the same zoom do not
    // overwrite what the user is typing.
    if (text.empty() || text == zoomText_) return;
    zoomText_ = text;
    // ChangeValue, unlike SetValue, sends no text event.
    if (zoom_) zoom_->ChangeValue(wxString::FromUTF8(text));
}

// Applies a typed or picked zoom to the active child frame. A comparison frame is handled first
// and returns; its box keeps the entered text even when that text cannot be parsed. For a scope
// frame the box is afterwards set from the zoom really in force.
void MainToolbarControls::ApplyZoomText(const std::string& text) {
    const std::array<std::string, 3> fits = {lingo_string_utf8("ids_zoom0"), lingo_string_utf8("ids_zoom1"),
                                             lingo_string_utf8("ids_zoom2")};
    const std::optional<ZoomChoice> choice = ParseToolbarZoom(text, fits);
    if (auto* compare = dynamic_cast<CCompareFrame*>(main_.GetActiveChild())) {
        zoomText_ = text;
        if (!choice) return;
        if (choice->fitMode)
            compare->View()->ZoomToFit(choice->fitMode);
        else
            compare->View()->SetZoom(choice->ratio);
        return;
    }
    auto* frame = dynamic_cast<CScopeFrame*>(main_.GetActiveChild());
    // A live view zooms its video while it shows one; an image view zooms only with an image.
    if (frame && choice && frame->View()->CommandZoom()) {
        if (choice->fitMode)
            frame->View()->SetZoomPercent(choice->fitMode);
        else
            frame->View()->SetZoom(choice->ratio);
    }
    // The box shows the zoom the picture took, which a view may have limited or refused; with no picture
    // in front it keeps what was typed.
    zoomText_.clear();
    if (frame) frame->ShowZoomOnToolbar();
    // Nothing was reported back, so the entered text becomes the remembered one and again matches
    // the box.
    if (zoomText_.empty()) zoomText_ = text;
}

// With `refill` false only the selection follows the current magnification; true is needed when
// the nose positions or table names changed, since the item indices shift with them.
void MainToolbarControls::FillMagnificationCombo(bool refill) {
    if (!magnification_) return;
    if (refill) {
        magnification_->Clear();
        for (const std::string& item :
             MagnificationComboItems(CurrentNoseConfig(), lingo_string_utf8("ids_na")))
            magnification_->Append(wxString::FromUTF8(item));
    }
    const int selection = MagnificationComboSelection(CurrentNoseConfig());
    // An index outside the items leaves the selection as it is. SetSelection sends no combo event,
    // so this does not lead back into ChooseMagnification.
    if (selection >= 0 && selection < int(magnification_->GetCount()))
        magnification_->SetSelection(selection);
    magnification_->Refresh();
}

void MainToolbarControls::FillUnitCombo(bool refill) {
    if (!unit_) return;
    if (refill) {
        unit_->Clear();
        for (const std::string& item : UnitComboItems())
            unit_->Append(wxString::FromUTF8(item));
    }
    const int current = CurrentLengthUnit();
    // The unit index is used directly as the item index; one beyond the listed units changes
    // nothing.
    if (current >= 0 && current < int(unit_->GetCount())) unit_->SetSelection(current);
    unit_->Refresh();
}

// Reverses the item order of MagnificationComboItems: indices below the number of nose positions
// choose a position, the others a table record.
void MainToolbarControls::ChooseMagnification(int index) {
    if (index < 0) return;
    const std::optional<NoseConfig>& nose = CurrentNoseConfig();
    const int positions = NoseConfigured(nose) ? int(nose->positions.size()) : 0;
    if (index < positions) {
        CurrentNosePosition() = index;
        // The position is recorded even without a camera pane or nose group; only the move itself
        // depends on them.
        if (auto* frame = dynamic_cast<CMainFrame*>(&main_); frame && frame->cameraPane())
            if (CCameraNoseDlg* nose = frame->cameraPane()->NoseGroup()) nose->MoveToPosition(index);
    } else {
        // With 3 positions and 4 records, item 5 is record 2. Item 7, the "not available" one,
        // gives entry 4, whose name is empty, so the index becomes -1. The bound is tested first
        // because with a full table that entry lies past its end.
        const int entry = index - positions;
        CurrentMagnificationIndex() =
            entry < kMagnificationCount && MagnificationTable()[entry].name[0] ? entry : -1;
    }
    // The unit is settled before the live video and the active child are told to update, so they
    // find the new unit in place.
    SyncUnitComboToMagnification();
    // The live video takes the new calibration.
    if (CVideoFrame* live = ActiveVideoFrame()) PostFrameMessage(live, kMsgMagnificationChanged, 0, 1);
    RefreshActiveChild();
    if (wxMDIChildFrame* child = main_.GetActiveChild()) child->SetFocus();
}

void MainToolbarControls::ChooseUnit(int index) {
    if (index < 0) return;
    SetCurrentLengthUnit(index);
    RefreshActiveChild();
    if (wxMDIChildFrame* child = main_.GetActiveChild()) child->SetFocus();
}

// Makes the unit of the chosen nose position, or else of the chosen table record, the current
// length unit. With neither chosen, or with a unit text that is empty or unknown, the present unit
// stays.
void MainToolbarControls::SyncUnitComboToMagnification() {
    const std::optional<NoseConfig>& nose = CurrentNoseConfig();
    std::string unit;
    const int position = CurrentNosePosition();
    if (NoseConfigured(nose) && position >= 0 && position < int(nose->positions.size()))
        unit = nose->positions[position].unit;
    else if (!IsMagnificationUnset())
        unit = Narrow(MagnificationTable()[CurrentMagnificationIndex()].unit, 16);
    if (unit.empty()) return;
    const auto& units = LengthUnits();
    // The match is by abbreviation and starts at 1, so a magnification never selects unit 0. The
    // search ends at the first unit not in use, as the combo's list does, which keeps i valid as
    // an item index.
    for (int i = 1; i < kLengthUnitCount && units[i].inUse; ++i) {
        if (Utf16ToUtf8(units[i].abbreviation) != unit) continue;
        // The current unit is set even when the toolbar has no unit combo.
        if (unit_) unit_->SetSelection(i);
        SetCurrentLengthUnit(i);
        return;
    }
}

// Callers change the current unit or magnification first, so the rulers and the view are redrawn
// with the new values. Without an active child nothing is sent.
void MainToolbarControls::RefreshActiveChild() {
    if (wxMDIChildFrame* child = main_.GetActiveChild())
        SendFrameMessage(child, kMsgInvalidateRulersAndView, 0, 0);
}
