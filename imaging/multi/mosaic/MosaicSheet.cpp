// MosaicSheet.cpp - the Mosaic sheet's two pages, its pending change and the making of the pages.
#include "imaging/multi/mosaic/MosaicSheet.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/cmndata.h>
#include <wx/fontdlg.h>
#include <wx/generic/prntdlgg.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/paper.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

#include "controls/TabFreeNotebook.h"
#include "imaging/multi/mosaic/MosaicPages.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Builds the two tabs of the sheet, follows every edit and turns the chosen images into pages.
// Edits lead to Changed, which refreshes the automatic grid and marks a change as pending. Apply
// then reads the fields into the caller's settings, lays the pages out, draws them and hands them
// on one at a time. When the sheet sets fields itself, it raises showing_ meanwhile, so that these
// writes are not taken for edits. The printer's page size is remembered apart from the size
// fields, so switching to the default size and back does not lose it.
constexpr int kMosaicGap = 4;
constexpr int kMostCells = 100000;
constexpr int kMostField = 100000;
constexpr int kFewest = 1;
constexpr int kDefaultPageWidth = 1024, kDefaultPageHeight = 1280;
// A printer that does not tell its density is taken at a laser printer's.
constexpr int kPrinterDotsPerInch = 600;
constexpr int kQuarterFactor = 4;
// Paper sizes come in tenths of a millimetre; the page is worked out in thousandths of an inch.
constexpr double kTenthMillimetresPerInch = 254;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kThousandths = 1000;

// The fallback is used when the language table gives an empty text for the key.
wxString MosaicText(const char* key, const char* fallback) {
    const std::string& text = lingo_string_utf8(key);
    return wxString::FromUTF8(text.empty() ? fallback : text);
}

}  // namespace

// Keeps a reference to the settings, so the caller's object has to outlive the sheet. The
// controls' events can reach Changed while the sheet is being built, and Changed relies on
// rowSpacing_ being the last of the controls it needs; a control it comes to use should be created
// before that one.
CMosaicSheet::CMosaicSheet(wxWindow* parent, std::vector<ImageListItem> available, MosaicSettings& settings,
                           std::function<void(DibBuffer)> open)
    : wxDialog(parent, wxID_ANY, MosaicText("ids_mosaicimages", "Mosaic")),
      settings_(settings),
      open_(std::move(open)) {
    auto* book = new TabFreeNotebook(this, wxID_ANY);
    auto* images = new wxPanel(book);
    // The picker can call back before picker_ is assigned, which is why Changed tests that
    // pointer.
    picker_ = new ImagePicker(images, std::move(available), PickRule::kRepeats, [this] { Changed(); });
    auto* imagesSizer = new wxBoxSizer(wxVERTICAL);
    imagesSizer->Add(picker_, 1, wxEXPAND);
    images->SetSizer(imagesSizer);
    lingo_dialog_controls(images, "IDD_PROPPAGE_MOSAICMEDIUM");
    book->AddPage(images, MosaicText("ids_mosaicimage", "Images"));

    auto* layout = new wxPanel(book);
    auto* grid = new wxFlexGridSizer(2, kMosaicGap, kMosaicGap);
    // Adds a label and its number field as one grid row. Both events are bound, so typed digits
    // count as a change just as the arrows do.
    auto spin = [&](int id, const char* label, int low, int value) {
        grid->Add(new wxStaticText(layout, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* control = new wxSpinCtrl(layout, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                       wxSP_ARROW_KEYS, low, kMostField, value);
        grid->Add(control);
        control->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { Changed(); });
        control->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Changed(); });
        return control;
    };
    // The same for a text field, which is stretched across its column.
    auto text = [&](int id, const char* label, const std::string& value) {
        grid->Add(new wxStaticText(layout, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* control = new wxTextCtrl(layout, id, wxString::FromUTF8(value));
        grid->Add(control, 1, wxEXPAND);
        control->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Changed(); });
        return control;
    };
    grid->AddSpacer(0);
    auto_ = new wxCheckBox(layout, kAuto, "Auto");
    auto_->SetValue(true);
    grid->Add(auto_);
    columns_ = spin(kColumns, "Columns:", kFewest, 1);
    rows_ = spin(kRows, "Rows:", kFewest, 1);
    // Page sizes are taken as typed and refused at Apply when they cannot make a page.
    width_ = spin(kWidth, "Width:", 0, settings_.pageWidth);
    height_ = spin(kHeight, "Height:", 0, settings_.pageHeight);
    title_ = text(kTitle, "Title:", settings_.title);
    footer_ = text(kFooter, "Footer:", settings_.footer);
    columnSpacing_ = spin(kColumnSpacing, "Col spacing:", 0, settings_.columnSpacing);
    rowSpacing_ = spin(kRowSpacing, "Row spacing:", 0, settings_.rowSpacing);
    // The pages' font, and where the page size comes from.
    font_ = MosaicFont();
    grid->Add(new wxButton(layout, kFont, "Font..."));
    fontText_ = new wxStaticText(layout, kFontText, MosaicText("ids_systemfont", "System font"));
    grid->Add(fontText_, 0, wxALIGN_CENTER_VERTICAL);
    auto* defaultSize =
        new wxRadioButton(layout, kDefaultSize, "Default size", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* printerSize = new wxRadioButton(layout, kPrinterSize, "Use printer's size");
    printerSize->SetValue(true);
    grid->Add(defaultSize);
    grid->Add(printerSize);
    change_ = new wxButton(layout, kChange, "Change...");
    grid->Add(change_);
    paperText_ = new wxStaticText(layout, kPaperText, wxEmptyString);
    grid->Add(paperText_, 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(0);
    quarter_ = new wxCheckBox(layout, kQuarter, "Use 1/4 Size");
    quarter_->SetValue(true);
    grid->Add(quarter_);
    // The size passed in counts as the quarter size, because the box starts ticked. Clearing it
    // turns 1024 x 1280 into 4096 x 5120.
    printerWidth_ = settings_.pageWidth;
    printerHeight_ = settings_.pageHeight;
    layout->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseFont(); }, kFont);
    layout->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ChangePaper(); }, kChange);
    quarter_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ToggleQuarter(); });
    defaultSize->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UseDefaultSize(); });
    printerSize->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UsePrinterSize(); });
    // Auto starts ticked, so the grid fields only display the computed grid until it is cleared.
    columns_->Enable(false);
    rows_->Enable(false);
    // Clearing Auto leaves the last computed numbers in the fields as a starting point; ticking it
    // replaces them through ShowGrid.
    auto_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        columns_->Enable(!auto_->GetValue());
        rows_->Enable(!auto_->GetValue());
        ShowGrid();
        Changed();
    });
    auto* layoutSizer = new wxBoxSizer(wxVERTICAL);
    layoutSizer->Add(grid, 0, wxALL, kMosaicGap);
    layout->SetSizer(layoutSizer);
    lingo_dialog_controls(layout, "IDD_PROPPAGE_MOSAICSET");
    book->AddPage(layout, MosaicText("ids_mosaicpar", "Parameters"));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    for (auto [id, label] :
         {std::pair{wxID_OK, "OK"}, std::pair{wxID_CANCEL, "Cancel"}, std::pair{wxID_APPLY, "Apply"}})
        buttons->Add(new wxButton(this, id, label), 0, wxALL, kMosaicGap);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(book, 1, wxEXPAND | wxALL, kMosaicGap);
    column->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(column);
    // Nothing is pending yet; Changed enables the button once there are images to lay out.
    FindWindow(wxID_APPLY)->Enable(false);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(); }, wxID_APPLY);
    // The sheet closes only if Apply succeeds. The event is not skipped, so the dialog's own OK
    // handling does not close it after a failure.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (Apply()) EndModal(wxID_OK);
        },
        wxID_OK);
    CentreOnParent();
}

// Does nothing while Auto is off, so numbers typed by the user stay. With no images it shows a
// grid of 1 x 1, where MosaicAutoGrid would give 0 rows.
void CMosaicSheet::ShowGrid() {
    if (!auto_->GetValue()) return;
    int columns = 1, rows = 1;
    if (!picker_->Selected().empty()) MosaicAutoGrid(picker_->Selected().size(), columns, rows);
    // Setting a field can raise the very events that call Changed, which calls this method again;
    // the flag breaks that circle.
    showing_ = true;
    columns_->SetValue(columns);
    rows_->SetValue(rows);
    showing_ = false;
}

// The common end of every edit. A change is pending only while images are selected, so emptying
// the selection also disables Apply.
void CMosaicSheet::Changed() {
    // The lists report their first state while the sheet is still being built.
    if (showing_ || !picker_ || !rowSpacing_) return;
    if (picker_->Selected().empty()) {
        // Clear resets the grid whatever Auto says.
        showing_ = true;
        columns_->SetValue(kFewest);
        rows_->SetValue(kFewest);
        showing_ = false;
    } else {
        ShowGrid();
    }
    pending_ = !picker_->Selected().empty();
    FindWindow(wxID_APPLY)->Enable(pending_);
}

// Writes straight into the caller's settings, so applied values remain even if the sheet is
// cancelled afterwards, and so do values whose layout Apply then refuses.
void CMosaicSheet::ReadFields() {
    settings_.pageWidth = width_->GetValue();
    settings_.pageHeight = height_->GetValue();
    settings_.title = title_->GetValue().utf8_string();
    settings_.footer = footer_->GetValue().utf8_string();
    settings_.columnSpacing = columnSpacing_->GetValue();
    settings_.rowSpacing = rowSpacing_->GetValue();
}

bool CMosaicSheet::Apply() {
    // Having nothing to do counts as success, so that OK can close the sheet.
    if (!pending_ || picker_->Selected().empty()) return true;
    ReadFields();
    const wxFont& font = font_;
    // Measured after ReadFields, since it depends on the title just read.
    const int titleHeight = MosaicTitleHeight(settings_, font);
    // Local copies, because LayoutMosaicPages overwrites them when Auto is on.
    int columns = std::min(columns_->GetValue(), kMostCells), rows = std::min(rows_->GetValue(), kMostCells);
    const std::vector<MosaicPageLayout> layout = LayoutMosaicPages(
        picker_->Selected().size(), settings_, titleHeight, auto_->GetValue(), columns, rows);
    // With images selected, an empty layout can only mean that the page size or the grid was
    // refused. The change stays pending, so the user can correct the fields and try again.
    if (layout.empty()) {
        wxMessageBox(MosaicText("ids_mosaicsize", "The page is too small for the grid."), GetTitle(),
                     wxOK | wxICON_WARNING, this);
        return false;
    }
    std::vector<MosaicImage> images;
    for (size_t i : picker_->Selected())
        images.push_back({picker_->Available()[i].name, picker_->Available()[i].image()});
    std::vector<DibBuffer> pages = DrawMosaicPages(images, layout, settings_, font);
    // DrawMosaicPages stops at the first page it cannot make, so fewer pages than planned means
    // failure.
    const bool complete = pages.size() == layout.size();
    // Pages that were finished are handed over even when later ones failed. Each is moved out, so
    // the vector holds no usable page after this loop.
    for (DibBuffer& page : pages)
        if (open_) open_(std::move(page));
    // The change stays pending here, and another Apply starts again from the first page.
    if (!complete) return false;
    pending_ = false;
    FindWindow(wxID_APPLY)->Enable(false);
    return true;
}

// Puts a size into both the fields and the settings. Changed is called once by hand at the end,
// because the flag holds back the fields' own events.
void CMosaicSheet::ShowPageSize(int width, int height) {
    showing_ = true;
    width_->SetValue(width);
    height_->SetValue(height);
    showing_ = false;
    settings_.pageWidth = width;
    settings_.pageHeight = height;
    Changed();
}

void CMosaicSheet::ChooseFont() {
    wxFontData data;
    data.SetInitialFont(font_);
    data.SetChosenFont(font_);
    data.EnableEffects(true);
    wxFontDialog dialog(this, data);
    // Leaving the dialog by Cancel keeps the present font and marks no change.
    if (dialog.ShowModal() != wxID_OK) return;
    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    if (!chosen.IsOk()) return;
    font_ = chosen;
    // The point size is rounded up for display only: a font of 9.75 points is shown as 10.
    fontText_->SetLabel(
        wxString::Format("%s  %d", font_.GetFaceName(), int(std::ceil(font_.GetFractionalPointSize()))));
    Changed();
}

// Works out the page from paper size and density. A4 is 2100 x 2970 tenths of a millimetre, which
// gives 8268 x 11693 thousandths of an inch; at 600 dots per inch and quarter size that makes 1240
// x 1753 pixels.
void CMosaicSheet::ChangePaper() {
    wxPageSetupDialogData data;
    wxGenericPageSetupDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxPageSetupDialogData& chosen = dialog.GetPageSetupDialogData();
    // The paper in thousandths of an inch: from the paper table when it names the paper.
    double paperWidth = chosen.GetPaperSize().x / kMillimetresPerInch * kThousandths;
    double paperHeight = chosen.GetPaperSize().y / kMillimetresPerInch * kThousandths;
    if (const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(chosen.GetPaperId())) {
        paperWidth = paper->GetWidth() / kTenthMillimetresPerInch * kThousandths;
        paperHeight = paper->GetHeight() / kTenthMillimetresPerInch * kThousandths;
    }
    const int quality = chosen.GetPrintData().GetQuality();
    // Only a positive quality is a density in dots per inch; wxWidgets uses negative values for
    // grades such as draft or high.
    const int density = quality > 0 ? quality : kPrinterDotsPerInch;
    const int pw = int(std::lround(paperWidth)), ph = int(std::lround(paperHeight));
    const MosaicPageSize page = MosaicPrinterPage(pw, ph, density, density, quarter_->GetValue());
    // Remembered as already quartered if the box is ticked, which is the state ToggleQuarter
    // expects.
    printerWidth_ = page.width;
    printerHeight_ = page.height;
    paperText_->SetLabel(wxString::Format("%d x %d", pw, ph));
    ShowPageSize(printerWidth_, printerHeight_);
}

// Works from the remembered size, not the paper, and quarterOn_ tells which way to go. Truncated
// pixels do not come back: a height of 1753 grows to 7012, where ChangePaper with the box cleared
// gives 7015 for the same paper.
void CMosaicSheet::ToggleQuarter() {
    if (quarterOn_) {
        printerWidth_ *= kQuarterFactor;
        printerHeight_ *= kQuarterFactor;
    } else {
        printerWidth_ /= kQuarterFactor;
        printerHeight_ /= kQuarterFactor;
    }
    quarterOn_ = !quarterOn_;
    ShowPageSize(printerWidth_, printerHeight_);
}

// Opens the size fields for typing and locks the paper controls. The printer's size is left
// untouched for UsePrinterSize to restore.
void CMosaicSheet::UseDefaultSize() {
    change_->Enable(false);
    quarter_->Enable(false);
    width_->Enable(true);
    height_->Enable(true);
    ShowPageSize(kDefaultPageWidth, kDefaultPageHeight);
}

// The reverse: the size now follows the paper, so the fields are locked and the remembered size
// replaces whatever was typed.
void CMosaicSheet::UsePrinterSize() {
    width_->Enable(false);
    height_->Enable(false);
    change_->Enable(true);
    quarter_->Enable(true);
    ShowPageSize(printerWidth_, printerHeight_);
}
