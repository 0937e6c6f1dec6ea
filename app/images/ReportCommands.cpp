// ReportCommands.cpp - building a report of a view, running it and opening the filled copy.
#include "app/images/ReportCommands.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>

#include "app/SystemErrorMessage.h"
#include "files/SettingsStore.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/sheet/SheetColumns.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "records/ReportTemplates.h"
#include "records/reports/ReportGenerate.h"
#include "view/DesktopShow.h"
#include "view/ExportOptionsDlg.h"
#include "view/ScopeView.h"

namespace {

// Turns one or more views into a filled report. ReportOfView and ReportOfViews render the images
// and collect the measurements into a request, DescribeReportColumns adds captions and units, and
// RunReport generates the document and turns a failed outcome into a message. The request must be
// complete before RunReport, which only reads it. A view that renders no image adds nothing, and
// with no image at all no report is made.
void Warn(wxWindow* parent, const std::string& text) {
    wxMessageBox(wxString::FromUTF8(text), wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, parent);
}

}  // namespace

void DescribeReportColumns(ReportRequest& request) {
    const ColumnTable& columns = GetColumnTable();
    // Cleared first, so a request described twice does not hold its captions twice.
    request.captions.clear();
    for (int position = 0; position < kSheetColumnCount; ++position)
        if (columns.IsShown(position)) request.captions.push_back(Utf16ToUtf8(columns.caption[position]));
    const LengthUnit& current = CurrentLengthUnitEntry();
    // Relies on the pixel being the first entry of the unit table.
    const LengthUnit& pixel = LengthUnits()[0];
    request.currentUnit = {Utf16ToUtf8(current.name), Utf16ToUtf8(current.abbreviation)};
    request.pixelUnit = {Utf16ToUtf8(pixel.name), Utf16ToUtf8(pixel.abbreviation)};
    request.angleUnit = AngleUnit();
}

void RunReport(const ReportRequest& request, const std::optional<std::string>& name, wxWindow* parent,
               SettingsStore& settings, const std::string& programFolder) {
    ReportSource source;
    source.programFolder = programFolder;
    // The stored choice is handed over even when `name` is given; ReportTemplateApplication
    // supplies the default for a profile without one.
    source.currentTemplate = settings.GetString("Settings", "Report", ReportTemplateApplication());
    source.office = DesktopOfficeHost();
    ReportOutcome outcome;
    {
        // The block ends the busy cursor before any message box below appears.
        wxBusyCursor busy;
        outcome = GenerateReport(request, name, source);
    }
    switch (outcome.kind) {
        // These two outcomes need no message.
        case ReportOutcome::kNothing:
        case ReportOutcome::kFilled:
            break;
        case ReportOutcome::kDenied:
            Warn(parent, lingo_string_utf8("ids_reportdenied") + "\n" + outcome.path);
            break;
        case ReportOutcome::kDamaged:
            Warn(parent, lingo_string_utf8("ids_reportdamaged") + "\n" + outcome.path);
            break;
        case ReportOutcome::kNoApplication:
            Warn(parent, lingo_string_utf8(outcome.excel ? "ids_noexcel" : "ids_noword"));
            break;
        case ReportOutcome::kOfficeError:
            ShowSystemErrorMessage(parent, outcome.code);
            break;
        case ReportOutcome::kSystemError:
            Warn(parent, outcome.message);
            break;
    }
}

void ReportOfView(CScopeView& view, const std::optional<std::string>& name, wxWindow* parent,
                  const std::string& programFolder) {
    ReportRequest request;
    DibBuffer image = view.RenderForExport(nullptr);
    // Stops before the measurements are collected, so a cancelled export leaves nothing behind.
    if (!image) return;
    request.images.push_back(std::move(image));
    view.CollectMeasurements(request.tables);
    DescribeReportColumns(request);
    RunReport(request, name, parent, view.Document().Context().settings, programFolder);
}

void ReportOfViews(const std::vector<CScopeView*>& views, const std::optional<std::string>& name,
                   wxWindow* parent, const std::string& programFolder) {
    // The label font is asked once, for the first image that has rows of pixels.
    auto first = std::find_if(views.begin(), views.end(), [](CScopeView* view) {
        // The null test must come first, since the header is read through the image pointer.
        return view->Image() && DibHeight(*DibHeader(view->Image())) > 0;
    });
    // Also covers an empty list; the code below dereferences `first`.
    if (first == views.end()) return;
    // The first usable view's settings serve the whole report, including the choice of template.
    SettingsStore& settings = (*first)->Document().Context().settings;
    CExportOptionsDlg options(parent, settings, int(DibHeight(*DibHeader((*first)->Image()))));
    const bool measured = std::any_of(views.begin(), views.end(),
                                      [](CScopeView* view) { return view->Layers().GetObjectCount() > 0; });
    // The dialog appears only if some view has an object and ShowDlg is not 0. With three views,
    // one of them measured, it is shown once; with ShowDlg at 0 it is skipped and every view gets
    // a null options pointer.
    const bool asked = measured && settings.GetInt("ExportOptions", "ShowDlg", 1) != 0;
    // Cancelling here drops the whole report, not just one view.
    if (asked && options.ShowModal() != wxID_OK) return;
    ReportRequest request;
    for (CScopeView* view : views) {
        // Without the shown dialog each view takes the stored options: none of them asks.
        DibBuffer image = view->RenderForExport(asked ? &options : nullptr);
        // Skipping before CollectMeasurements keeps out the tables of a view whose image is
        // missing.
        if (!image) continue;
        request.images.push_back(std::move(image));
        view->CollectMeasurements(request.tables);
    }
    if (request.images.empty()) return;
    DescribeReportColumns(request);
    RunReport(request, name, parent, settings, programFolder);
}

std::vector<std::string> ReportTemplateList() {
    std::vector<std::string> names;
    // Both searches fill the same vector, so the order of these calls sets the order of the
    // commands.
    FindReportTemplates(names, "*.docx");
    FindReportTemplates(names, "*.xlsx");
    return names;
}
