// The measurement sheet pane: export buttons and the sheet list.
#include "measure/layers/sheet/MeasurementSheetPane.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "commands/CommandNames.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MeasureDefaultsStore.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/layers/sheet/SheetExport.h"
#include "measure/layers/sheet/SheetList.h"
#include "measure/layers/sheet/SheetRows.h"
#include "measure/objects/DocumentOpener.h"
#include "platform/lingo/Lingo.h"

namespace {

// Builds the pane around the measurement sheet, a column of buttons beside the list, and runs what
// the buttons ask for. The constructor makes the buttons from one table and binds each command id
// to its handler. The exports work on the shown layer set and return quietly when there is none;
// failures end in a message box. Button states are not pushed by the code that changes them but
// compared with the shown set and the settings at UI update events. The append mode and the
// subobject setting live outside the pane, which only changes and mirrors them.
struct SheetPaneButton {
    int command;
    const char* art;
    const char* tipKey;
    bool built;  // commands whose work is not built stay greyed
};

// The order here is the order of the buttons from top to bottom.
constexpr SheetPaneButton kSheetPaneButtons[] = {
    {kCmdSheetExportExcel, wxART_REPORT_VIEW, "ids_exportexcel", true},
    {kCmdSheetExportCsv, wxART_FILE_SAVE, "ids_exportcsv", true},
    {kCmdSheetExportHtml, wxART_HELP_PAGE, "ids_toolbarhtml", true},
    {kCmdSheetCsvAppend, wxART_FILE_SAVE_AS, "ids_csvplus", true},
    {kCmdSheetShowSubobjects, wxART_LIST_VIEW, "ids_showsub", true},
    {kCmdSheetSettings, wxART_EXECUTABLE_FILE, "ids_settings", true},
};

void ShowSheetExportFailure(wxWindow* parent, const std::string& detail) {
    wxMessageBox(wxString::FromUTF8(lingo_string_utf8("ids_errgeneric") + ". " + detail),
                 wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION, parent);
}

// The CSV entry must stay first, because CsvPathWithExtension takes filter index 0 to mean CSV.
wxString CsvFileFilter() {
    return wxString::Format("%s|%s|*", "CSV Files|*.csv",
                            wxString::FromUTF8(lingo_string_utf8("ids_allfiles")));
}

// The chosen path, a folder typed with the name included; ".csv" is added while the CSV filter is chosen.
wxString CsvPathWithExtension(const wxFileDialog& dialog) {
    wxString path = dialog.GetPath();
    // The test ignores case: "report" becomes "report.csv", while "report.CSV" is kept. With the
    // all-files filter the name stays as typed.
    if (dialog.GetFilterIndex() == 0 && !path.Lower().EndsWith(".csv")) path += ".csv";
    return path;
}

}  // namespace

CMeasurementPane::CMeasurementPane(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (const SheetPaneButton& spec : kSheetPaneButtons) {
        const wxBitmap bitmap = wxArtProvider::GetBitmap(spec.art, wxART_BUTTON);
        // These two commands switch a lasting state, so they get toggle buttons, which send
        // wxEVT_TOGGLEBUTTON instead of wxEVT_BUTTON; the bindings below must match.
        const bool toggle = spec.command == kCmdSheetCsvAppend || spec.command == kCmdSheetShowSubobjects;
        wxControl* button =
            toggle ? static_cast<wxControl*>(new wxBitmapToggleButton(this, spec.command, bitmap))
                   : new wxBitmapButton(this, spec.command, bitmap);
        button->SetToolTip(wxString::FromUTF8(lingo_string_utf8(spec.tipKey)));
        // Push buttons start greyed until UpdateExportButtons finds something for them to act on.
        // The toggles are usable from the start and are not disabled later.
        button->Enable(toggle);
        buttons->Add(button, 0, wxALL, 1);
    }
    list_ = new CMeasureList(this, 1);
    list_->BuildColumns();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(buttons, 0, wxEXPAND);
    row->Add(list_, 1, wxEXPAND | wxALL, 1);
    SetSizer(row);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnExportExcel(); }, kCmdSheetExportExcel);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnExportCsv(); }, kCmdSheetExportCsv);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnExportHtml(); }, kCmdSheetExportHtml);
    Bind(
        wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnCsvAppend(); }, kCmdSheetCsvAppend);
    Bind(
        wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnShowSubobjects(); }, kCmdSheetShowSubobjects);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (MeasurementOptionsOpener()) MeasurementOptionsOpener()(3, this);
        },
        kCmdSheetSettings);
    // Bound without an id, so it also receives the update events that propagate up from the child
    // controls.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) { UpdateExportButtons(); });
}

// Returns a reference so that other code can install the opener by assignment. It starts empty,
// and while it is empty the settings button stays greyed.
std::function<void(int page, wxWindow* parent)>& MeasurementOptionsOpener() {
    static std::function<void(int, wxWindow*)> opener;
    return opener;
}

void CMeasurementPane::UpdateExportButtons() {
    const LayerSet* set = ShownLayerSet();
    const bool enable = set && set->GetObjectCount() > 0;
    for (int command : {kCmdSheetExportExcel, kCmdSheetExportCsv, kCmdSheetExportHtml}) {
        // This runs very often, so Enable is called only when the state really changes.
        if (wxWindow* button = FindWindow(command); button && button->IsEnabled() != enable)
            button->Enable(enable);
    }
    // Brings the button in line when the setting was changed elsewhere. SetValue sends no toggle
    // event, so OnShowSubobjects is not triggered by it.
    if (auto* sub = dynamic_cast<wxBitmapToggleButton*>(FindWindow(kCmdSheetShowSubobjects));
        sub && sub->GetValue() != GetSheetSettings().showSubobjects)
        sub->SetValue(GetSheetSettings().showSubobjects);
    const bool options = bool(MeasurementOptionsOpener());
    if (wxWindow* button = FindWindow(kCmdSheetSettings); button && button->IsEnabled() != options)
        button->Enable(options);
}

void CMeasurementPane::OnShowSubobjects() {
    // The setting is kept at once; every sheet lists its rows again.
    SheetSettings& settings = GetSheetSettings();
    // Flips the stored setting instead of reading the button. It must change before the event goes
    // out, so that listeners that read it see the new value.
    settings.showSubobjects = !settings.showSubobjects;
    WriteLayerdllFlag("ShowSubobj", settings.showSubobjects);
    NotifyMeasureEvent(nullptr, kEventShowSubobjects, nullptr);
}

void CMeasurementPane::OnExportExcel() {
    const LayerSet* set = ShownLayerSet();
    if (!set) return;
    HRESULT hr = 0;
    const OfficeHost host = ExportOfficeHost();
    {
        // The inner block ends the busy cursor before any message box appears.
        wxBusyCursor busy;
        hr = ExportCurrentLayerToExcel(*set, host);
    }
    // Every non-negative HRESULT counts as success, S_FALSE included. Below, the two class lookup
    // errors get the text about Excel; others show their code, for example E_FAIL as "hr =
    // 0x80004005".
    if (hr >= 0) return;
    // A workbook that reached the desktop's opener is the opener's to tell about.
    if (hr == CO_E_CLASSSTRING || hr == REGDB_E_CLASSNOTREG)
        wxMessageBox(wxString::FromUTF8(lingo_string_utf8("ids_noexcel")), wxTheApp->GetAppDisplayName(),
                     wxOK | wxICON_WARNING, this);
    else
        ShowSheetExportFailure(this, wxString::Format("hr = 0x%08x", uint32_t(hr)).utf8_string());
}

void CMeasurementPane::OnExportCsv() {
    const LayerSet* set = ShownLayerSet();
    if (!set) return;
    SheetRowTable rows;
    // The rows are built only to find out whether there is anything to write, before a file name
    // is asked; the export itself starts from the set.
    BuildAllSheetRows(*set, rows);
    if (rows.rows.empty()) return;
    wxFileDialog dialog(nullptr, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, CsvFileFilter(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    // Receives the error number that strerror turns into the message text.
    int error = 0;
    if (!ExportSheetCsv(*set, CsvPathWithExtension(dialog).utf8_string(), GetSheetExportOptions().csvUtf8,
                        &error))
        ShowSheetExportFailure(this, std::strerror(error));
}

void CMeasurementPane::OnExportHtml() {
    const LayerSet* set = ShownLayerSet();
    if (!set) return;
    const std::string path = WriteSheetHtmlReport(*set);
    // An empty path means that the report was not written. errno is read before the message is put
    // together, since later calls could overwrite it.
    if (path.empty()) {
        ShowSheetExportFailure(this, std::strerror(errno));
        return;
    }
    ShowWrittenDocument(path, lingo_string_utf8("ids_nohtml"), this);
}

void CMeasurementPane::OnCsvAppend() {
    CsvAppendState& state = GetCsvAppendState();
    // Switching off needs no dialog and keeps the path; switching on always asks for one.
    if (state.on) {
        state.on = false;
    } else {
        // There is no overwrite prompt here, so an existing file can be picked without a question.
        wxFileDialog dialog(nullptr, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, CsvFileFilter(),
                            wxFD_SAVE);
        if (dialog.ShowModal() == wxID_OK) {
            state.path = CsvPathWithExtension(dialog).utf8_string();
            state.on = true;
        }
    }
    // The click has already flipped the button. After a cancelled dialog the mode is still off, so
    // the button is set back to match it.
    if (auto* button = dynamic_cast<wxBitmapToggleButton*>(FindWindow(kCmdSheetCsvAppend)))
        button->SetValue(state.on);
}
