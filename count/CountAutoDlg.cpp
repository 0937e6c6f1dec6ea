// CountAutoDlg.cpp - the automatic counting dialog's buttons, its method pages and the recount.
#include "count/CountAutoDlg.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <utility>

#include "commands/CommandNames.h"
#include "count/CountAutoListCtrl.h"
#include "count/CountColorCubeDlg.h"
#include "count/CountHistogramDlg.h"
#include "count/CountOptionDlg.h"
#include "count/CountOtsuDlg.h"
#include "count/CountViewHost.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/picfile/DibLayout.h"

namespace {

// Edits the view's list of counting categories and recounts the image when they change. Add and
// EditSelected open a modeless method page; when it ends, the matching Apply method reads it and
// StoreCategory writes the result into the view's list and posts a recount. Rejecting a page shows
// the last result again, and a deletion changes the existing run directly. Categories, image and
// run belong to the view, so after ForgetView sets viewGone_ the pending work and the destructor
// must leave the view alone.
struct AddCommand {
    int command;
    const char* label;
};

// The Add menu: the histogram and colour-cube pages come with their own dialogs.
constexpr AddCommand kAddCommands[] = {
    {kCmdCountRgbHistogram, "&RGB Histogram..."}, {kCmdCountHsvHistogram, "&HSV Histogram..."},
    {kCmdCountColorCube, "&Color Cube..."},       {kCmdCountWatershed, "&Watershed..."},
    {kCmdCountOtsuDark, "OTSU &Dark..."},         {kCmdCountOtsuBright, "OTSU &Bright..."},
};

// The commands that need nothing but a method number; -1 for the others, which Add either handles
// earlier or ignores.
int MethodOfCommand(int command) {
    switch (command) {
        case kCmdCountWatershed:
            return kSegmWatershed;
        case kCmdCountOtsuDark:
            return kSegmOtsuDark;
        case kCmdCountOtsuBright:
            return kSegmOtsuBright;
        default:
            return -1;
    }
}

// The methods that share one page, told apart there by the method number passed to it.
bool IsOtsuPageMethod(int method) {
    return method == kSegmWatershed || method == kSegmOtsuDark || method == kSegmOtsuBright;
}

}  // namespace

CCountAutoDlg::CCountAutoDlg(wxWindow* parent, CountViewHost* view)
    : wxDialog(parent, wxID_ANY, "Count", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      view_(view) {
    list_ = new CCountAutoListCtrl(this, kListId);
    auto* add = new wxButton(this, kAddId, "Add");
    delete_ = new wxButton(this, kDeleteId, "Delete");
    edit_ = new wxButton(this, kEditId, "Edit...");
    options_ = new wxButton(this, kOptionsId, "Options...");
    auto* preset = new wxButton(this, kPresetId, "Preset");
    // Nothing is selected yet; SelectionChanged enables these three once a valid row is.
    delete_->Disable();
    edit_->Disable();
    options_->Disable();

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (wxButton* b : {add, delete_, edit_, options_})
        buttons->Add(b, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    buttons->AddStretchSpacer();
    buttons->Add(preset, 0, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(list_, 1, wxEXPAND | wxALL, FromDIP(5));
    sizer->Add(buttons, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, FromDIP(5));
    SetSizer(sizer);
    SetSize(FromDIP(wxSize(420, 200)));

    add->Bind(wxEVT_BUTTON, &CCountAutoDlg::OnAddButton, this);
    preset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPresetButton(); });
    delete_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelected(); });
    edit_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditSelected(); });
    options_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditSelectedOptions(); });
    // The dialog destroys itself on closing instead of hiding, so its destructor is what tells the
    // view that it has gone.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    // Without OK and Cancel buttons the toolkit closes nothing on Enter or Escape; the name editor
    // of the list keeps them for ending its edit.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if (!list_->Editor() && (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER))
            Destroy();
        else
            e.Skip();
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Destroy(); }, wxID_CANCEL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Destroy(); }, wxID_OK);
    lingo_dialog(this, "IDD_COUNT_AUTO");
    list_->Reload();
}

CCountAutoDlg::~CCountAutoDlg() {
    // After ForgetView the pages are already closed and the view may not be called any more.
    if (viewGone_) return;
    // A method page left open goes with the dialog, its changes discarded; the last count stays.
    if (HasMethodDialog()) {
        view_->SetPickMode(false);
        ForgetMethodPages();
        RestoreLastResult();
    }
    view_->CountDialogGone();
}

// Builds the menu from the command table; the caller owns it, and its item ids are the commands
// that Add expects.
std::unique_ptr<wxMenu> CCountAutoDlg::BuildAddMenu() {
    auto menu = std::make_unique<wxMenu>();
    for (const AddCommand& c : kAddCommands)
        menu->Append(c.command, wxString::FromUTF8(c.label));
    return menu;
}

void CCountAutoDlg::OnAddButton(wxCommandEvent&) {
    // One method page at a time: a second would compete for the result that the view shows.
    if (HasMethodDialog()) return;
    std::unique_ptr<wxMenu> menu = BuildAddMenu();
    wxWindow* button = FindWindow(kAddId);
    // The menu opens at the button's lower left corner, or at the pointer if the button is not
    // found.
    const wxPoint below =
        button ? button->GetPosition() + wxPoint(0, button->GetSize().y) : wxDefaultPosition;
    const int command = GetPopupMenuSelectionFromUser(*menu, below);
    if (command != wxID_NONE) Add(command);
}

// Opens the page for a new category, with the view's default colour and options and an empty name.
// Nothing is stored until the page is accepted.
void CCountAutoDlg::Add(int command) {
    if (HasMethodDialog()) return;
    const NewCategoryDefaults defaults = view_->NewCategory();
    if (command == kCmdCountRgbHistogram || command == kCmdCountHsvHistogram) {
        const uint8_t* image = view_->CountImage();
        const auto top = uint16_t(CountDepthOf(image ? DibHeader(image)->biBitCount : 0).channelMax);
        // Index -1 marks a new category, which StoreCategory appends. The range starts as wide as
        // it can be, from 0 to the channel maximum of the image's depth in all three channels.
        OpenHistogramDlg(command == kCmdCountRgbHistogram, -1, {0, 0, 0}, {top, top, top}, u"",
                         defaults.colour, defaults.options);
        return;
    }
    if (command == kCmdCountColorCube) {
        colorCubeDlg_ = new CCountColorCubeDlg(this, -1, u"", defaults.colour, defaults.options, {});
        ShowMethodDialog(colorCubeDlg_);
        return;
    }
    const int method = MethodOfCommand(command);
    if (method < 0) return;
    OpenOtsuDlg(method, -1, u"", defaults.colour, defaults.options);
}

void CCountAutoDlg::OpenOtsuDlg(int method, int index, const std::u16string& name, uint32_t colour,
                                const CountOptions& options) {
    // The member marks the page as open until ApplyOtsuResult or ForgetMethodPages clears it.
    otsuDlg_ = new CCountOtsuDlg(this, method, index, name, colour, options);
    ShowMethodDialog(otsuDlg_);
}

void CCountAutoDlg::OpenHistogramDlg(bool rgb, int index, const std::array<uint16_t, 3>& low,
                                     const std::array<uint16_t, 3>& high, const std::u16string& name,
                                     uint32_t colour, const CountOptions& options) {
    histogramDlg_ = new CCountHistogramDlg(this, rgb, index, low, high, name, colour, options);
    ShowMethodDialog(histogramDlg_);
}

// Shown modeless, so the call returns at once and the outcome arrives later through an Apply
// method. Meanwhile pixel colours can still reach the page through ShowPixelColor.
void CCountAutoDlg::ShowMethodDialog(wxDialog* dialog) {
    dialog->CentreOnParent();
    dialog->Show();
}

int CCountAutoDlg::SelectedRow() const {
    return list_->Selection();
}

void CCountAutoDlg::SelectionChanged() {
    const int row = SelectedRow();
    // The row is checked against the view's list as well, since the two can differ until the list
    // is reloaded.
    const bool one = row >= 0 && size_t(row) < view_->CountCategories().size();
    delete_->Enable(one);
    edit_->Enable(one);
    options_->Enable(one);
}

void CCountAutoDlg::EditSelectedOptions() {
    const int row = SelectedRow();
    auto& categories = view_->CountCategories();
    if (row < 0 || size_t(row) >= categories.size()) return;
    // The dialog works on copies, so cancelling it leaves the category as it was.
    uint32_t colour = categories[size_t(row)].colour;
    CountOptions options = categories[size_t(row)].options;
    // The view or the row may go while the option dialog is up. viewGone_ is tested before the
    // size because categories refers to the view's own list.
    if (!RunCountOptionDlg(this, view_, colour, options) || viewGone_ || size_t(row) >= categories.size())
        return;
    categories[size_t(row)].colour = colour;
    categories[size_t(row)].options = options;
    list_->RowsWindow()->RefreshRow(size_t(row));
    PostRecount();
}

// Opens the page that fits the stored method, filled with the category's values and its row, so
// that accepting it replaces that row. A method with no page here does nothing.
void CCountAutoDlg::EditSelected() {
    const int row = SelectedRow();
    auto& categories = view_->CountCategories();
    if (HasMethodDialog() || row < 0 || size_t(row) >= categories.size()) return;
    const CountAutoCategory& c = categories[size_t(row)];
    if (IsOtsuPageMethod(c.params.method)) {
        OpenOtsuDlg(c.params.method, row, c.name, c.colour, c.options);
    } else if (c.params.method == kSegmRgbHistogram || c.params.method == kSegmHsvHistogram) {
        const ColorRange& r = c.params.range;
        // The stored range holds low and high pairs with the channels in the reverse of the page's
        // order: {10, 20, 30, 40, 50, 60} becomes low {50, 30, 10} and high {60, 40, 20}.
        OpenHistogramDlg(c.params.method == kSegmRgbHistogram, row,
                         {uint16_t(r[4]), uint16_t(r[2]), uint16_t(r[0])},
                         {uint16_t(r[5]), uint16_t(r[3]), uint16_t(r[1])}, c.name, c.colour, c.options);
    } else if (c.params.method == kSegmColorCube) {
        colorCubeDlg_ = new CCountColorCubeDlg(this, row, c.name, c.colour, c.options, c.params.ranges);
        ShowMethodDialog(colorCubeDlg_);
    }
}

void CCountAutoDlg::DeleteSelected() {
    const int row = SelectedRow();
    auto& categories = view_->CountCategories();
    if (row < 0 || size_t(row) >= categories.size()) return;
    categories.erase(categories.begin() + row);
    list_->Reload();
    SelectionChanged();
    // Recount passes the classes in category order, so the row also names the class in the run.
    // Only that class is removed, and no full recount is posted.
    if (PwxSegm run = view_->CountRun()) {
        pwx_segm_del(run, view_->CountImage(), row);
        view_->RefreshSegmentation(false);
    }
}

void CCountAutoDlg::ApplyOtsuResult(bool accepted) {
    // The member is cleared first, so the page no longer counts as open and a second report finds
    // null and returns. The local pointer still serves for reading the page's values.
    CCountOtsuDlg* page = std::exchange(otsuDlg_, nullptr);
    if (!page || viewGone_) return;
    if (!accepted) {
        RestoreLastResult();
        return;
    }
    CountAutoCategory category;
    category.name = page->Name();
    category.colour = page->Colour();
    category.options = page->Options();
    // This page supplies no record of its own, so the enable flag and the method are filled in
    // here.
    category.params.enable = 1;
    category.params.method = page->Method();
    StoreCategory(page->Index(), std::move(category));
}

// Works as ApplyOtsuResult does, except that the page supplies the whole method record, with its
// colour ranges.
void CCountAutoDlg::ApplyColorCubeResult(bool accepted) {
    CCountColorCubeDlg* page = std::exchange(colorCubeDlg_, nullptr);
    if (!page || viewGone_) return;
    if (!accepted) {
        RestoreLastResult();
        return;
    }
    CountAutoCategory category;
    category.name = page->Name();
    category.colour = page->Colour();
    category.options = page->Options();
    category.params = page->GetMethodRecord();
    StoreCategory(page->Index(), std::move(category));
}

void CCountAutoDlg::ApplyHistogramResult(bool accepted) {
    CCountHistogramDlg* page = std::exchange(histogramDlg_, nullptr);
    if (!page || viewGone_) return;
    if (!accepted) {
        RestoreLastResult();
        return;
    }
    CountAutoCategory category;
    category.name = page->Name();
    category.colour = page->Colour();
    category.options = page->Options();
    // The record carries the channel ranges, which EditSelected reads back when the category is
    // edited again.
    category.params = page->GetMethodRecord();
    StoreCategory(page->Index(), std::move(category));
}

// With three categories, index -1 appends a fourth, index 1 replaces the second, and index 5
// stores nothing. The list is reloaded and a recount posted in each case.
void CCountAutoDlg::StoreCategory(int index, CountAutoCategory category) {
    auto& categories = view_->CountCategories();
    if (index < 0) {
        categories.push_back(std::move(category));
    } else if (size_t(index) < categories.size()) {
        categories[size_t(index)] = std::move(category);
    }
    list_->Reload();
    PostRecount();
}

// Passes a pixel's channel values to the open colour-cube or histogram page; with neither open
// they are dropped.
void CCountAutoDlg::ShowPixelColor(int32_t red, int32_t green, int32_t blue) {
    if (colorCubeDlg_)
        colorCubeDlg_->ShowPixelColor(red, green, blue);
    else if (histogramDlg_)
        histogramDlg_->ShowPixelValue(red, green, blue);
}

// Closes whichever page is open without taking its values. Each page is told to forget this dialog
// before it is destroyed, since destruction may come later than this call.
void CCountAutoDlg::ForgetMethodPages() {
    if (CCountOtsuDlg* page = std::exchange(otsuDlg_, nullptr)) {
        page->ForgetOwner();
        page->Destroy();
    }
    if (CCountColorCubeDlg* page = std::exchange(colorCubeDlg_, nullptr)) {
        page->ForgetOwner();
        page->Destroy();
    }
    if (CCountHistogramDlg* page = std::exchange(histogramDlg_, nullptr)) {
        page->ForgetOwner();
        page->Destroy();
    }
}

// Has the existing run write its output for the image again and refreshes the view, without
// counting anew. Before the first run there is nothing to restore.
void CCountAutoDlg::RestoreLastResult() {
    if (PwxSegm run = view_->CountRun()) {
        pwx_segm_outimg(run, view_->CountImage());
        view_->RefreshSegmentation(false);
    }
}

void CCountAutoDlg::PostRecount() {
    // Deferred to the event loop, so the handler that changed the categories, often a page that is
    // just closing, returns before the count starts.
    CallAfter([this] { Recount(); });
}

void CCountAutoDlg::ForgetView() {
    // Set before the pages are closed, so anything they still report returns early instead of
    // reaching the view.
    viewGone_ = true;
    ForgetMethodPages();
}

void CCountAutoDlg::Recount() {
    // The view may have gone between the posting and this call.
    if (viewGone_) return;
    uint8_t* image = view_->CountImage();
    if (!image) return;
    const auto& categories = view_->CountCategories();
    const int32_t scale = CountSampleScale(DibHeader(image)->biBitCount);
    std::vector<SegmClassMethod> methods;
    std::vector<SegmClassFilter> filters;
    // Both lists get one entry per category in the same order, so entry i of each describes row i.
    for (const CountAutoCategory& c : categories) {
        methods.push_back(BuildSegmClassMethod(c.params));
        filters.push_back(BuildSegmClassFilter(c.colour, c.options, scale));
    }
    // The run is fetched only after the segmentation has been started; without one there is
    // nothing to count with.
    view_->StartSegmentation();
    PwxSegm run = view_->CountRun();
    if (!run) return;
    // An empty category list is passed on as a count of 0 with null pointers, so removing the last
    // category needs no special case here.
    const int32_t counted =
        pwx_segm_pro(run, image, int32_t(methods.size()), methods.empty() ? nullptr : methods.data(),
                     filters.empty() ? nullptr : filters.data());
    // The view is refreshed even when the object limit was hit, and before the warning, because
    // the message box blocks until it is dismissed.
    view_->RefreshSegmentation(true);
    if (counted == kSegmTooManyObjects)
        wxMessageBox(
            wxString::Format(wxString::FromUTF8(lingo_string_utf8("ids_toomanyobjects")), kSegmMaxObjects),
            GetTitle(), wxOK | wxICON_WARNING, this);
}
