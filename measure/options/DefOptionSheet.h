// DefOptionSheet.h - the modal measurement options sheet and the base of its pages.
#pragma once

#include <wx/event.h>
#include <wx/panel.h>
#include <wx/propdlg.h>

#include <string>
#include <vector>

// A page of the sheet: it works on its own values and changes the program's settings only in OnApply.
class CMeasureOptionPage : public wxPanel {
  public:
    CMeasureOptionPage(wxWindow* parent, const char* captionKey);

    const wxString& Caption() const { return caption_; }
    bool IsModified() const { return modified_; }
    void SetModified(bool modified = true) { modified_ = modified; }
    // False keeps the sheet open on this page.
    virtual bool OnApply() { return true; }

  protected:
    // Shows a refusal in a warning box; tests read it instead.
    virtual void ShowWarning(const wxString& text);

  private:
    wxString caption_;
    bool modified_ = false;
};

// Message 32769, sent to every window of the sheet after the Lua definitions or the user columns
// changed: the default-properties page rebuilds its grid from the stored values.
constexpr int kRebuildGridMessage = 32769;
wxDECLARE_EVENT(EVT_MEASURE_REBUILD_GRID, wxCommandEvent);
void SendRebuildGridMessage(wxWindow* root);

// The page indexes, in the order of the list at the sheet's left.
enum MeasureOptionPageIndex {
    kOptionPageGeneral = 0,
    kOptionPageLengthUnit = 1,
    kOptionPageAngleUnit = 2,
    kOptionPageMeasureList = 3,
    kOptionPageProperties = 4,
};

class CDefOptionSheet : public wxPropertySheetDialog {
  public:
    CDefOptionSheet(wxWindow* parent, int startPage);

    const std::vector<CMeasureOptionPage*>& Pages() const { return pages_; }
    // Asks every page to apply; a page that refuses is shown and false returned.
    bool ApplyPages();

  private:
    std::vector<CMeasureOptionPage*> pages_;
};

// Runs the sheet at a page; after OK every image view redraws its measurements.
void ShowMeasurementOptions(int page, wxWindow* parent);
// Every layer set is drawn again: every open window repaints.
void MarkAllLayerSetsForRedraw();
