// MeasurementSheetPane.h - the measurement sheet pane with its command buttons.
#pragma once

#include <wx/panel.h>

#include <functional>

class CMeasureList;

// The measurement sheet pane: a column of command buttons (exports and display commands) left of
// the sheet list.
class CMeasurementPane : public wxPanel {
  public:
    CMeasurementPane(wxWindow* parent, wxWindowID id);

    CMeasureList* List() const { return list_; }
    // Enables the export buttons while the shown layer set holds at least one object, and the settings
    // button while the measurement options can be opened.
    void UpdateExportButtons();

    void OnExportExcel();
    void OnExportCsv();
    void OnExportHtml();
    // Switches CSV-append mode off, or asks for a target file and switches it on.
    void OnCsvAppend();
    // Members of compound groups get rows of their own in the sheets, or not.
    void OnShowSubobjects();

  private:
    CMeasureList* list_ = nullptr;
};

// Opens the measurement options at a page (3: the measurement sheet page); set by the program while
// the options exist, null otherwise.
std::function<void(int page, wxWindow* parent)>& MeasurementOptionsOpener();
