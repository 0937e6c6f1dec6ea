// CompositeDlg.cpp - the composite window's list, colours, shifts, levels and its colour dialog.
#include "imaging/multi/composite/CompositeDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <algorithm>

#include "imaging/multi/composite/CompositeSourcesDlg.h"
#include "imaging/multi/composite/PresetManagerDlg.h"
#include "imaging/multi/composite/SelectColorDlg.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Runs the colour composite window for still images and, when live_ is set, for a camera. Its
// handlers change the composite's channels, shifts and levels, then call Recompose, which composes
// and shows still images at once but only requests a composition when live. RefreshList rebuilds
// the list and the source choice together with rows_ and offered_, which map their positions to
// channel indices, so it has to follow a change in which channels are listed. UpdateControls
// writes the current values back into the controls. Presets copy the whole state out and in again,
// pairing channels by position.
constexpr int kCompositeLevelTop = 100;
constexpr int kCompositeGap = 4;
constexpr int kCompositeSliderHeight = 120;
constexpr int kCompositeListWidth = 300;
constexpr int kCompositeListHeight = 140;
constexpr uint32_t kCompositeWhite = 0xFFFFFF;
// The dye column's cell margin on each side, at 96 dots per inch; its swatch is a character high.
constexpr int kDyeCellMargin = 3;
// The preset menu's own items, numbered above the toolkit's ids.
constexpr int kSavePresetItem = wxID_HIGHEST + 1;
constexpr int kManagePresetsItem = kSavePresetItem + 1;
constexpr int kExposureGainItem = kManagePresetsItem + 1;
// Preset i has the id kFirstPresetItem + i, so this must stay the highest of the fixed ids; one
// added above it would be taken for a preset.
constexpr int kFirstPresetItem = kExposureGainItem + 1;
// More bytes than an empty list's: a stored list worth reading.
constexpr size_t kEmptyPresetBytes = 32;

wxColour ColourOf(uint32_t c) {
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// An empty text for the key selects the fallback, so a missing translation still leaves a readable
// label.
wxString CompositeText(const char* key, const char* fallback) {
    const std::string& text = lingo_string_utf8(key);
    return wxString::FromUTF8(text.empty() ? fallback : text);
}

}  // namespace

CDialogColorComposite::CDialogColorComposite(wxWindow* parent,
                                             const std::vector<CompositeSourceEntry>& entries,
                                             ShowResult show, std::function<bool()> sourcesAlive)
    : wxDialog(parent, wxID_ANY, "Color Composite", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      show_(std::move(show)),
      sourcesAlive_(std::move(sourcesAlive)) {
    // The composite keeps pointers to the entries' images without copying them, so these must live
    // as long as the window uses them; the idle handler watches sourcesAlive_ for that. Opening
    // comes before BuildWindow because the latter ends by filling the list from the channels.
    composite_.OpenForImages(entries);
    BuildWindow();
}

void CDialogColorComposite::BuildWindow() {
    sources_ = new wxChoice(this, kSources);
    list_ = new CListCtrlEx(this, kList, wxSize(kCompositeListWidth, kCompositeListHeight),
                            wxLC_REPORT | wxLC_SINGLE_SEL, this);
    list_->EnableCheckBoxes();
    list_->AppendColumn(CompositeText("ids_en", "En"));
    // The dye column is as wide as the background channel's text.
    const wxString background = CompositeText("ids_background", "Background");
    list_->AppendColumn(CompositeText("ids_dye", "Dye"), wxLIST_FORMAT_LEFT,
                        list_->GetTextExtent(background).x + 4 * list_->FromDIP(kDyeCellMargin));
    list_->AppendColumn(CompositeText("ids_name", "Name"), wxLIST_FORMAT_LEFT, kCompositeListWidth / 2);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Source Images:"), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             kCompositeGap);
    top->Add(sources_, 1, wxALL, kCompositeGap);
    top->Add(new wxButton(this, kSourceImages, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0,
             wxALL, kCompositeGap);
    top->Add(new wxButton(this, kAdd, "Add"), 0, wxALL, kCompositeGap);
    top->Add(new wxButton(this, kDye, "Dye..."), 0, wxALL, kCompositeGap);
    top->Add(new wxButton(this, kPreset, "Preset"), 0, wxALL, kCompositeGap);
    top->Add(new wxButton(this, kItem, "Item"), 0, wxALL, kCompositeGap);

    // wxRB_GROUP starts a new group here, so All and the Selected button created next exclude each
    // other.
    all_ = new wxRadioButton(this, kAll, "All", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* selected = new wxRadioButton(this, kSelected, "Selected");
    selected->SetValue(true);
    auto* arrows = new wxGridSizer(3, 3, 0, 0);
    // Cells of the 3 x 3 grid in reading order; wxID_ANY marks an empty cell, which leaves the
    // four arrows as a cross around the button that zeroes the shift.
    const int arrowIds[9] = {wxID_ANY, kUp, wxID_ANY, kLeft, kZeroOffset, kRight, wxID_ANY, kDown, wxID_ANY};
    const char* arrowLabels[9] = {"", "^", "", "<", "0,0", ">", "", "v", ""};
    for (int i = 0; i < 9; ++i)
        if (arrowIds[i] == wxID_ANY)
            arrows->AddSpacer(0);
        else
            arrows->Add(new wxButton(this, arrowIds[i], arrowLabels[i], wxDefaultPosition, wxDefaultSize,
                                     wxBU_EXACTFIT));
    auto* offsets = new wxBoxSizer(wxVERTICAL);
    offsets->Add(all_);
    offsets->Add(selected);
    offsets->Add(arrows, 0, wxTOP, kCompositeGap);
    for (int id : kOffsetTexts)
        offsets->Add(
            new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY));
    auto* levels = new wxBoxSizer(wxHORIZONTAL);
    const char* levelLabels[3] = {"B", "C", "G"};
    for (int i = 0; i < 3; ++i) {
        auto* one = new wxBoxSizer(wxVERTICAL);
        one->Add(new wxStaticText(this, wxID_ANY, levelLabels[i]), 0, wxALIGN_CENTER);
        // A vertical slider has its smallest value at the top, so its position is 100 minus the
        // level: level 80 stands at 20, and pushing the slider up raises the level. UpdateControls
        // makes the same conversion the other way.
        sliders_[i] = new wxSlider(this, kSliders[i], kCompositeLevelTop / 2, 0, kCompositeLevelTop,
                                   wxDefaultPosition, wxSize(-1, kCompositeSliderHeight), wxSL_VERTICAL);
        one->Add(sliders_[i], 1, wxALIGN_CENTER);
        one->Add(new wxTextCtrl(this, kLevelTexts[i], wxEmptyString, wxDefaultPosition, wxSize(40, -1),
                                wxTE_READONLY));
        levels->Add(one, 0, wxALL, kCompositeGap);
        sliders_[i]->Bind(wxEVT_SLIDER, [this, i](wxCommandEvent&) {
            SetLevel(i, kCompositeLevelTop - sliders_[i]->GetValue());
        });
    }
    auto* levelButtons = new wxBoxSizer(wxVERTICAL);
    levelButtons->Add(new wxButton(this, kBestFit, "Best Fit"), 0, wxEXPAND | wxBOTTOM, kCompositeGap);
    levelButtons->Add(new wxButton(this, kResetLevels, "Reset"), 0, wxEXPAND);
    levels->Add(levelButtons, 0, wxALIGN_CENTER_VERTICAL | wxALL, kCompositeGap);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(offsets, 0, wxALL, kCompositeGap);
    bottom->Add(levels, 0, wxALL, kCompositeGap);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxEXPAND);
    column->Add(list_, 1, wxEXPAND | wxALL, kCompositeGap);
    column->Add(bottom);
    SetSizerAndFit(column);
    lingo_dialog(this, "IDD_COLOR_COMPOSITE");

    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (live_) {
                CaptureLive();
                return;
            }
            AddSelectedSource();
        },
        kAdd);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (live_)
                ChooseLiveDye();
            else
                ChooseDye();
        },
        kDye);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EditSourceImages(); }, kSourceImages);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ShowPresetMenu(); }, kPreset);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ShowItemMenu(); }, kItem);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Move(0, 1); }, kUp);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Move(0, -1); }, kDown);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Move(-1, 0); }, kLeft);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Move(1, 0); }, kRight);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            {
                // The inner block ends the lock before Recompose is called, so changing the values
                // and composing from them are separate steps. The other handlers that take
                // frameLock_ and then recompose follow the same pattern.
                std::lock_guard lock(frameLock_);
                if (all_->GetValue()) {
                    composite_.offsetX() = composite_.offsetY() = 0;
                } else if (CompositeChannel* c = SelectedChannel()) {
                    c->offsetX = c->offsetY = 0;
                }
            }
            Recompose();
        },
        kZeroOffset);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            wxBusyCursor busy;
            if (all_->GetValue()) {
                {
                    std::lock_guard lock(frameLock_);
                    composite_.BestFitAll();
                    // BestFitAll has already composed with the new levels, so the result is shown
                    // from here; going through Recompose would do that work a second time. The
                    // branch for one channel changes only its levels and does need Recompose.
                    if (composite_.result() && show_) show_(composite_.result(), composite_.resolution());
                }
                UpdateControls();
            } else if (CompositeChannel* c = SelectedChannel()) {
                {
                    std::lock_guard lock(frameLock_);
                    composite_.BestFitChannel(*c);
                }
                Recompose();
            }
        },
        kBestFit);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // With Selected chosen but no row selected, the reference falls back to the global
            // levels, as it does in SetLevel and UpdateControls.
            CompositeLevels& levels =
                all_->GetValue() ? composite_.levels()
                                 : (SelectedChannel() ? SelectedChannel()->levels : composite_.levels());
            {
                std::lock_guard lock(frameLock_);
                // The empty braces take the struct's default values, so this sets 50, 50 and 50
                // and not zeros.
                levels = {};
            }
            Recompose();
        },
        kResetLevels);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateControls(); });
    // The modeless window goes away with Enter, Escape and the close box.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    // Closes the window by itself once the images it points to are gone. Destroy only schedules
    // the deletion of a top-level window, and idle events can still arrive before it, hence the
    // test of IsBeingDeleted. Skip leaves the event to the toolkit's own idle work.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        if (sourcesAlive_ && !sourcesAlive_() && !IsBeingDeleted()) Destroy();
    });
    // The toolkit's own Cancel handling only hides a modeless dialog, which would leave the object
    // and its idle handler in existence.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Destroy(); }, wxID_CANCEL);
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateControls(); });
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateControls(); });
    list_->Bind(wxEVT_LIST_BEGIN_DRAG, [this](wxListEvent& e) { DragChannelOut(e.GetIndex()); });
    auto toggled = [this](wxListEvent& event) {
        const long row = event.GetIndex();
        // RefreshList ticks a new row before it adds the row to rows_. A check event raised by
        // that finds no entry here and is dropped, so refilling the list neither changes a channel
        // nor starts a composition. That order in RefreshList must be kept.
        if (row < 0 || size_t(row) >= rows_.size()) return;
        {
            std::lock_guard lock(frameLock_);
            composite_.channels()[rows_[size_t(row)]].enabled = list_->IsItemChecked(row);
        }
        Recompose();
    };
    list_->Bind(wxEVT_LIST_ITEM_CHECKED, toggled);
    list_->Bind(wxEVT_LIST_ITEM_UNCHECKED, toggled);
    RefreshList();
    UpdateControls();
}

void CDialogColorComposite::SetDyes(std::vector<DyeEntry> dyes) {
    dyes_ = std::move(dyes);
    RefreshList();
}

// Deleting the rows also loses the selection, so afterwards the controls show the global values
// unless the caller selects a row again, as ChooseDye does.
void CDialogColorComposite::RefreshList() {
    list_->DeleteAllItems();
    const wxSize swatchSize(list_->GetColumnWidth(1) - 2 * list_->FromDIP(kDyeCellMargin),
                            list_->GetCharHeight());
    auto* swatches = new wxImageList(swatchSize.x, swatchSize.y, false);
    // Assigning, unlike setting, hands the image list over to the control, which deletes it. The
    // local pointer stays usable for adding swatches below.
    list_->AssignImageList(swatches, wxIMAGE_LIST_SMALL);
    const auto Swatch = [&](uint32_t colour) {
        wxBitmap bitmap(swatchSize);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(ColourOf(colour)));
        dc.Clear();
        // The bitmap has to be released from the drawing context before it is used elsewhere, here
        // by the image list.
        dc.SelectObject(wxNullBitmap);
        return bitmap;
    };
    sources_->Clear();
    rows_.clear();
    offered_.clear();
    const auto& channels = composite_.channels();
    for (size_t i = 0; i < channels.size(); ++i) {
        const CompositeChannel& c = channels[i];
        // A channel appears in one place only: not yet listed, it is offered in the source choice;
        // listed, it becomes a row. Its index i goes into the matching map in both cases.
        if (!c.inList) {
            sources_->Append(wxString::FromUTF8(c.name));
            offered_.push_back(i);
            continue;
        }
        const long row = list_->InsertItem(list_->GetItemCount(), wxEmptyString);
        list_->CheckItem(row, c.enabled);
        // The dye column: the background channel's text, or a swatch of the channel's colour.
        if (c.background)
            list_->SetItem(row, 1, CompositeText("ids_background", "Background"));
        else
            list_->SetItemColumnImage(row, 1, swatches->Add(Swatch(c.colour)));
        // A live channel: captured, the one waiting for the next capture, or one to come.
        wxString name = wxString::FromUTF8(c.name);
        if (live_)
            name = !c.placeholder ? CompositeText("ids_yes", "Yes")
                                  : (&c == composite_.FirstPlaceholder() ? wxString("*") : wxString());
        list_->SetItem(row, 2, name);
        rows_.push_back(i);
    }
    if (!sources_->IsEmpty()) sources_->SetSelection(0);
    UpdateControls();
}

// Null when no row is selected. The pointer goes into the channel vector, so it must not be kept
// across a change of the number of channels.
CompositeChannel* CDialogColorComposite::SelectedChannel() {
    const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0 || size_t(row) >= rows_.size()) return nullptr;
    return &composite_.channels()[rows_[size_t(row)]];
}

wxString CDialogColorComposite::GetTipText(long row) {
    if (row < 0 || size_t(row) >= rows_.size()) return {};
    const CompositeChannel& c = composite_.channels()[rows_[size_t(row)]];
    // The channel's own dye, else the dye of exactly its colour.
    wxString dye = wxString::FromUTF8(c.dyeName);
    if (dye.empty()) {
        const std::map<uint32_t, std::string> dyeNames = DyeColourNames({{}, dyes_});
        if (const auto named = dyeNames.find(c.colour); named != dyeNames.end())
            dye = wxString::FromUTF8(named->second);
    }
    wxString tip = wxString::Format("%s: %u, %u, %u", CompositeText("ids_color", "Color"), c.colour & 0xFF,
                                    (c.colour >> 8) & 0xFF, (c.colour >> 16) & 0xFF);
    if (!dye.empty()) tip += wxString::Format("; %s: %s", CompositeText("ids_dye", "Dye"), dye);
    CompositeExposure now;
    // The reading is only a test that the camera's exposure is available; the text below uses the
    // values stored with the channel, and `now` is not looked at again.
    if (!live_ || !liveSource_.readExposure || !liveSource_.readExposure(now)) return tip;
    // A live channel without usable settings, such as manual exposure with gain 0, keeps the
    // colour text only if a dye name was found. Otherwise the tip is empty.
    if (!c.HasExposureSettings()) return dye.empty() ? wxString() : tip;
    if (c.exposure.autoExposure) return tip + "; " + CompositeText("ids_autoe", "Auto Exposure");
    // Without a formatter the stored number of microseconds is shown as it is.
    const std::string time = liveSource_.formatExposure
                                 ? liveSource_.formatExposure(uint32_t(c.exposure.exposureTime))
                                 : std::to_string(c.exposure.exposureTime);
    return tip + wxString::Format("; %s: %s; %s: %u", CompositeText("ids_expti", "Exposure Time"),
                                  wxString::FromUTF8(time), CompositeText("ids_gain", "Gain"),
                                  unsigned(c.exposure.gain));
}

void CDialogColorComposite::UpdateControls() {
    const bool rows = !rows_.empty();
    CompositeChannel* selected = SelectedChannel();
    // Shifts and levels need a listed channel to act on, and a selected one unless All is chosen.
    const bool acts = rows && (all_->GetValue() || selected);
    sources_->Enable(!live_ && !sources_->IsEmpty());
    FindWindow(kSourceImages)->Enable(!live_ && composite_.channels().size() != 1);
    FindWindow(kAdd)->Enable(live_ ? PendingColour() >= 0 : !sources_->IsEmpty());
    // A background channel is kept white, so there is no dye to choose for it.
    FindWindow(kDye)->Enable(live_ || (selected && !selected->background));
    for (int id : {kUp, kDown, kLeft, kRight, kZeroOffset, kResetLevels, kBestFit})
        FindWindow(id)->Enable(acts);
    for (wxSlider* slider : sliders_)
        slider->Enable(acts);
    // `selected` is read below only where this is false, and it is then known not to be null.
    const bool whole = all_->GetValue() || !selected;
    const CompositeLevels& levels = whole ? composite_.levels() : selected->levels;
    const int x = whole ? composite_.offsetX() : selected->offsetX;
    const int y = whole ? composite_.offsetY() : selected->offsetY;
    const int values[3] = {levels.brightness, levels.contrast, levels.gamma};
    for (int i = 0; i < 3; ++i) {
        sliders_[i]->SetValue(kCompositeLevelTop - values[i]);
        // ChangeValue sets the text without sending a text event, which SetValue would do.
        static_cast<wxTextCtrl*>(FindWindow(kLevelTexts[i]))->ChangeValue(wxString::Format("%d", values[i]));
    }
    static_cast<wxTextCtrl*>(FindWindow(kOffsetTexts[0]))->ChangeValue(wxString::Format("X:%3d", x));
    static_cast<wxTextCtrl*>(FindWindow(kOffsetTexts[1]))->ChangeValue(wxString::Format("Y:%3d", y));
}

void CDialogColorComposite::EditSourceImages() {
    if (live_ || composite_.channels().size() == 1) return;
    CCompositeAvaDlg dialog(this, composite_.channels());
    // Cancelling or confirming the same sources ends here, so the present channels are neither
    // replaced nor reset.
    if (dialog.ShowModal() != wxID_OK || SameCompositeSources(composite_.channels(), dialog.channels()))
        return;
    {
        std::lock_guard lock(frameLock_);
        composite_.channels() = dialog.channels();
        ResetCompositeSourceChannels(composite_.channels());
    }
    // The channels were replaced as a whole, so rows_ and offered_ still hold indices into the old
    // set until this call. It has to come before anything that looks up a channel by its row.
    RefreshList();
    UpdateControls();
    Recompose();
}

// Live, the result is not shown from here, only asked for. With still images the composition runs
// inside this call under a busy cursor, and show_ is skipped when there is no result, as when no
// source could join.
void CDialogColorComposite::Recompose() {
    if (live_) {
        RequestCompose();
        UpdateControls();
        return;
    }
    {
        wxBusyCursor busy;
        composite_.Compose();
    }
    UpdateControls();
    if (composite_.result() && show_) show_(composite_.result(), composite_.resolution());
}

void CDialogColorComposite::Move(int dx, int dy) {
    {
        std::lock_guard lock(frameLock_);
        if (all_->GetValue()) {
            // The shared shift and a channel's own are kept apart and added when blending: a
            // channel at 3 under a shared shift of -1 is drawn at 2. Moving all channels therefore
            // keeps their positions relative to each other.
            composite_.offsetX() += dx;
            composite_.offsetY() += dy;
        } else if (CompositeChannel* c = SelectedChannel()) {
            c->offsetX += dx;
            c->offsetY += dy;
        }
    }
    Recompose();
}

void CDialogColorComposite::SetLevel(int index, int level) {
    CompositeChannel* selected = SelectedChannel();
    CompositeLevels& levels = all_->GetValue() || !selected ? composite_.levels() : selected->levels;
    // The order has to match that of the sliders and of the values in UpdateControls: 0
    // brightness, 1 contrast, 2 gamma.
    int* fields[3] = {&levels.brightness, &levels.contrast, &levels.gamma};
    {
        std::lock_guard lock(frameLock_);
        *fields[index] = level;
    }
    Recompose();
}

void CDialogColorComposite::AddSelectedSource() {
    const int item = sources_->GetSelection();
    if (item == wxNOT_FOUND) return;
    // The reference stays good over the dialog and the assignments because no channel is added or
    // removed before RefreshList; adding a source only sets inList on a channel that already
    // exists. The Add button comes here just for still images, as the live case captures a frame
    // instead.
    CompositeChannel& c = composite_.channels()[offered_[size_t(item)]];
    // One background channel at most.
    const auto& channels = composite_.channels();
    const bool anyBackground = std::any_of(channels.begin(), channels.end(),
                                           [](const CompositeChannel& other) { return other.background; });
    CDialogAddImage dialog(this, dyes_, c.colour, c.dyeName, false, !anyBackground);
    if (dialog.ShowModal() != wxID_OK) return;
    c.background = dialog.Background();
    // White is a factor of 255 for each colour, so a background image is added with its own
    // colours unchanged.
    c.colour = c.background ? kCompositeWhite : dialog.Colour();
    c.enabled = true;
    c.inList = true;
    c.offsetX = c.offsetY = 0;
    c.levels = {};
    c.dyeName = dialog.DyeName();
    // The source after the one added, or the last one left.
    const int next = std::max(0, std::min(int(sources_->GetCount()) - 2, item));
    RefreshList();
    if (next < int(sources_->GetCount())) sources_->SetSelection(next);
    Recompose();
}

void CDialogColorComposite::ChooseDye() {
    CompositeChannel* c = SelectedChannel();
    if (!c || c->background) return;
    // The row is remembered because RefreshList drops the selection. A new dye does not change
    // which channels are listed, so the same number still means the same channel.
    const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // The dialog edits these copies, so cancelling it leaves the channel as it was.
    uint32_t colour = c->colour;
    std::string dyeName = c->dyeName;
    if (!SelectDyeColour(this, dyes_, colour, dyeName)) return;
    {
        std::lock_guard lock(frameLock_);
        c->colour = colour;
        c->dyeName = dyeName;
    }
    RefreshList();
    list_->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Recompose();
}

void CDialogColorComposite::SetPresetStore(PresetStore store) {
    presetStore_ = std::move(store);
    presets_.clear();
    // Without a loader the list of presets stays empty.
    if (!presetStore_.load) return;
    const std::vector<uint8_t> stored = presetStore_.load();
    if (stored.size() > kEmptyPresetBytes) presets_ = ParseCompositePresets(stored.data(), stored.size());
}

void CDialogColorComposite::ShowPresetMenu() {
    wxMenu menu;
    const auto& channels = composite_.channels();
    // Live with a camera whose exposure can be read: whether each channel's exposure goes back on it.
    if (live_ && liveSource_.readExposure) {
        menu.AppendCheckItem(kExposureGainItem, "&Exposure && Gain")->Check(liveSource_.exposureGain);
        menu.AppendSeparator();
    }
    const bool anyShown = std::any_of(channels.begin(), channels.end(),
                                      [](const CompositeChannel& c) { return c.inList && c.enabled; });
    // A live placeholder has no exposure of its own yet, so a composite that still waits is not saved.
    const bool waits = live_ && std::any_of(channels.begin(), channels.end(), [](const CompositeChannel& c) {
                           return c.inList && c.enabled && c.placeholder;
                       });
    menu.Append(kSavePresetItem, "&Save...")->Enable(presets_.size() < kMostPresets && anyShown && !waits);
    menu.Append(kManagePresetsItem, "&Management...");
    if (!presets_.empty()) menu.AppendSeparator();
    for (size_t i = 0; i < presets_.size(); ++i) {
        wxString label = wxString::FromUTF8(presets_[i].name);
        // A menu takes a single ampersand as the mark of a shortcut letter, so those in a preset's
        // name are doubled to be shown.
        label.Replace("&", "&&");
        // A preset fits the composite it was made of: one channel for each.
        // Live, a preset makes the channels it needs.
        menu.Append(kFirstPresetItem + int(i), label)
            ->Enable(live_ || presets_[i].channels.size() == channels.size());
    }
    // Closing the menu without a choice returns wxID_NONE, which is negative and so matches none
    // of the branches below.
    const int chosen = GetPopupMenuSelectionFromUser(menu, FindWindow(kPreset)->GetPosition());
    if (chosen == kSavePresetItem) {
        SavePreset();
    } else if (chosen == kManagePresetsItem) {
        CPresetManagerDlg manager(this, presets_);
        if (manager.ShowModal() != wxID_OK) return;
        // The manager's list is taken over on OK alone, and it goes to the store first, from where
        // the next call reads it back into presets_.
        if (presetStore_.save) presetStore_.save(SerializeCompositePresets(manager.presets()));
        SetPresetStore(presetStore_);
    } else if (chosen == kExposureGainItem) {
        liveSource_.exposureGain = !liveSource_.exposureGain;
        if (liveSource_.storeExposureGain) liveSource_.storeExposureGain(liveSource_.exposureGain);
    }
    if (chosen >= kFirstPresetItem && size_t(chosen - kFirstPresetItem) < presets_.size())
        LoadPreset(size_t(chosen - kFirstPresetItem));
}

void CDialogColorComposite::SavePreset() {
    wxTextEntryDialog ask(this, "Name:", CompositeText("ids_presetname", "Name"));
    ask.SetMaxLength(kLongestPresetName);
    if (ask.ShowModal() != wxID_OK) return;
    const std::string name = ask.GetValue().utf8_string();
    // Names are compared exactly, so two that differ only in upper and lower case can stand side
    // by side.
    const bool taken = std::any_of(presets_.begin(), presets_.end(),
                                   [&](const CompositePreset& p) { return p.name == name; });
    if (name.empty() || taken) {
        wxMessageBox(
            CompositeText(taken ? "ids_presetexist" : "ids_presetnoname", "The name cannot be used."),
            GetTitle(), wxOK | wxICON_WARNING, this);
        return;
    }
    CompositePreset preset;
    preset.name = name;
    const CompositeLevels& levels = composite_.levels();
    preset.brightness = levels.brightness;
    preset.contrast = levels.contrast;
    preset.gamma = levels.gamma;
    preset.offsetX = composite_.offsetX();
    preset.offsetY = composite_.offsetY();
    // Channels that are not listed are saved as well, since LoadPreset needs one entry for each
    // channel and pairs them by position. Loading the preset then lists and enables them all.
    for (const CompositeChannel& c : composite_.channels())
        preset.channels.push_back({int32_t(c.colour), c.levels.brightness, c.levels.contrast, c.levels.gamma,
                                   c.offsetX, c.offsetY, c.background, c.exposure.autoExposure,
                                   c.exposure.exposureTime, c.exposure.gain, c.dyeName});
    presets_.push_back(std::move(preset));
    // The store gets the complete list each time, not just the new preset.
    if (presetStore_.save) presetStore_.save(SerializeCompositePresets(presets_));
}

void CDialogColorComposite::LoadPreset(size_t index) {
    const CompositePreset& preset = presets_[index];
    auto& channels = composite_.channels();
    // A unique_lock is used because the lock must end before the method does; on the early return
    // its destructor releases it.
    std::unique_lock lock(frameLock_);
    // Live, every channel waits again, as many as the preset has.
    if (live_) {
        // A captured channel owns its frame, so image is cleared together with it and cannot go on
        // pointing at memory that has been freed.
        for (CompositeChannel& c : channels) {
            c.placeholder = true;
            c.captured.reset();
            c.image = nullptr;
        }
        // From two channels to a preset of four, two white placeholders are added; from four to
        // two, the last two go. Either way pointers to channels taken earlier may no longer hold.
        channels.resize(preset.channels.size(), CompositeChannel::Placeholder(kCompositeWhite));
    }
    // Live, the counts are equal by now, so only still images can end here, with nothing changed.
    if (preset.channels.size() != channels.size()) return;
    composite_.levels() = {preset.brightness, preset.contrast, preset.gamma};
    composite_.offsetX() = preset.offsetX;
    composite_.offsetY() = preset.offsetY;
    for (size_t i = 0; i < channels.size(); ++i) {
        const CompositePresetChannel& p = preset.channels[i];
        CompositeChannel& c = channels[i];
        c.background = p.background != 0;
        // The stored colour of a background channel is ignored in favour of white, the same rule
        // that AddSelectedSource follows.
        c.colour = c.background ? kCompositeWhite : uint32_t(p.colour);
        c.levels = {p.brightness, p.contrast, p.gamma};
        c.offsetX = p.offsetX;
        c.offsetY = p.offsetY;
        c.exposure = {p.autoExposure, p.exposureTime, p.gain};
        c.inList = true;
        c.enabled = true;
        c.dyeName = p.dyeName;
    }
    // The exposure is worked out from the channels while the lock is held but put to use only
    // after it is released. For still images the optional is empty.
    const std::optional<CompositeExposure> exposure =
        live_ ? UpdatePendingColourLocked() : std::optional<CompositeExposure>();
    lock.unlock();
    ApplyExposure(exposure);
    // The loop above listed every channel, so this moves any that were still offered as sources
    // into the list before the new composition.
    RefreshList();
    Recompose();
}
