// ReportCommands.cpp - building a report of a view, running it and opening the filled copy.
#include "app/images/ReportCommands.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/SystemErrorMessage.h"
#include "app/images/ExportOptionsDlg.h"
#include "app/images/ExportRender.h"
#include "files/SettingsStore.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/sheet/SheetRowTable.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "records/ReportTemplates.h"
#include "records/reports/ReportGenerate.h"
#include "view/ScopeView.h"
#include "view/SpawnProgram.h"

namespace {

void Warn(wxWindow* parent, const std::string& text) {
    wxMessageBox(wxString::FromUTF8(text), wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, parent);
}

}  // namespace

DibBuffer RenderForExport(CScopeView& view, wxWindow* parent) {
    if (!view.Image()) return nullptr;
    SettingsStore& settings = view.Document().Context().settings;
    CExportOptionsDlg options(parent, settings, int(DibHeight(*DibHeader(view.Image()))));
    if (settings.GetInt("ExportOptions", "ShowDlg", 1) != 0 && view.Layers().GetObjectCount() > 0 &&
        options.ShowModal() != wxID_OK)
        return nullptr;
    return BurnLayersIntoDib(view, options.FontHeight(), options.FontWeight());
}

void CollectMeasurements(CScopeView& view, std::vector<ReportTable>& tables) {
    SheetRowTable rows;
    BuildAllSheetRows(view.Layers(), rows);
    const ColumnTable& columns = GetColumnTable();
    ReportTable table;
    table.calibrated = rows.calibrated != 0;
    for (const SheetRow& row : rows.rows) {
        std::vector<std::string> cells;
        for (int position = 0; position < kSheetColumnCount; ++position)
            if (columns.IsShown(position)) cells.push_back(Utf16ToUtf8(row.cells[position]));
        table.rows.push_back(std::move(cells));
    }
    tables.push_back(std::move(table));
}

void DescribeReportColumns(ReportRequest& request) {
    const ColumnTable& columns = GetColumnTable();
    request.captions.clear();
    for (int position = 0; position < kSheetColumnCount; ++position)
        if (columns.IsShown(position)) request.captions.push_back(Utf16ToUtf8(columns.caption[position]));
    const LengthUnit& current = CurrentLengthUnitEntry();
    const LengthUnit& pixel = LengthUnits()[0];
    request.currentUnit = {Utf16ToUtf8(current.name), Utf16ToUtf8(current.abbreviation)};
    request.pixelUnit = {Utf16ToUtf8(pixel.name), Utf16ToUtf8(pixel.abbreviation)};
    request.angleUnit = AngleUnit();
}

void RunReport(const ReportRequest& request, const std::optional<std::string>& name, wxWindow* parent,
               SettingsStore& settings, const std::string& programFolder) {
    ReportSource source;
    source.programFolder = programFolder;
    source.currentTemplate = settings.GetString("Settings", "Report", ReportTemplateApplication());
    source.office = {FolderOpenerProgram(), SpawnProgram};
    ReportOutcome outcome;
    {
        wxBusyCursor busy;
        outcome = GenerateReport(request, name, source);
    }
    switch (outcome.kind) {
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
    DibBuffer image = RenderForExport(view, parent);
    if (!image) return;
    request.images.push_back(std::move(image));
    CollectMeasurements(view, request.tables);
    DescribeReportColumns(request);
    RunReport(request, name, parent, view.Document().Context().settings, programFolder);
}

void ReportOfViews(const std::vector<CScopeView*>& views, const std::optional<std::string>& name,
                   wxWindow* parent, const std::string& programFolder) {
    if (views.empty()) return;
    ReportRequest request;
    for (CScopeView* view : views) {
        DibBuffer image = RenderForExport(*view, parent);
        if (!image) return;
        request.images.push_back(std::move(image));
        CollectMeasurements(*view, request.tables);
    }
    DescribeReportColumns(request);
    RunReport(request, name, parent, views.front()->Document().Context().settings, programFolder);
}

std::vector<std::string> ReportTemplateList() {
    std::vector<std::string> names;
    FindReportTemplates(names, "*.docx");
    FindReportTemplates(names, "*.xlsx");
    return names;
}
