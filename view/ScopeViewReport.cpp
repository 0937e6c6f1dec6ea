// ScopeViewReport.cpp - what a report takes of the view: its image with the measurements drawn in, and its
// rows.
#include <wx/app.h>

#include "measure/layers/sheet/SheetRowTable.h"
#include "platform/lingo/Utf.h"
#include "view/ExportOptionsDlg.h"
#include "view/ScopeView.h"
#include "view/dib/ExportRender.h"

// A live view depends on its frame being able to deliver a picture, not on a stored image.
bool CScopeView::CanReport() const {
    return IsLive() ? m_frame && m_frame->CanGrabLivePicture() : HasImage();
}

DibBuffer CScopeView::RenderForExport(const CExportOptionsDlg* options) {
    // Owns the live picture while source points into it, so it must live until the layers are
    // drawn in.
    DibBuffer grabbed;
    const uint8_t* source = Image();
    if (IsLive()) {
        grabbed = m_frame ? m_frame->GrabLivePicture() : nullptr;
        source = grabbed.get();
    }
    if (!source) return nullptr;
    // Options from the caller skip both the stored settings and the dialog.
    if (options) return BurnLayersIntoImage(source, m_layers, options->FontHeight(), options->FontWeight());
    SettingsStore& settings = m_document.Context().settings;
    CExportOptionsDlg stored(wxGetTopLevelParent(this), settings, int(DibHeight(*DibHeader(source))));
    // The dialog appears only if the setting allows it and there are objects to draw. Otherwise
    // the unshown dialog just supplies the stored font values. Cancelling returns null, like a
    // missing picture.
    if (settings.GetInt("ExportOptions", "ShowDlg", 1) != 0 && m_layers.GetObjectCount() > 0 &&
        stored.ShowModal() != wxID_OK)
        return nullptr;
    return BurnLayersIntoImage(source, m_layers, stored.FontHeight(), stored.FontWeight());
}

void CScopeView::CollectMeasurements(std::vector<ReportTable>& tables) {
    CollectLayerMeasurements(m_layers, tables);
}

// Adds exactly one table per call, even when there are no rows. Hidden columns are left out of
// each row, so cell numbers do not match sheet positions.
void CollectLayerMeasurements(const LayerSet& layers, std::vector<ReportTable>& tables) {
    SheetRowTable rows;
    BuildAllSheetRows(layers, rows);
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
