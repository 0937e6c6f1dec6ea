// PropertyItems.h - the property-grid items of measurement appearance: drawn line-style and arrow
// lists, the label check list, and a read-only text whose button opens an outside dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/propgrid/props.h>

// Pen styles 0..4 drawn as samples in the cell and in the dropped list.
class CPropLineStyle : public wxEnumProperty {
  public:
    CPropLineStyle(const wxString& label, const wxString& name, int style);
    wxSize OnMeasureImage(int item) const override;
    void OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData& paintData) override;
};

// Arrow heads: variant 0 the six styles, 1 open and filled head, 2 none, open and filled head.
class CPropLineArrow : public wxEnumProperty {
  public:
    CPropLineArrow(int variant, const wxString& label, const wxString& name, int style);
    wxSize OnMeasureImage(int item) const override;
    void OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData& paintData) override;
    // The sample drawn for option `index`.
    int SampleStyle(int index) const { return variant_ == 1 ? index + 1 : index; }

  private:
    int variant_;
};

// One tick of the label list: a label quantity (key empty) or a user column (key = its identifier).
struct LabelOption {
    int index = 0;
    std::string key;
    int quantity = -1;
    bool ticked = false;
};

// The label contents as ticks; the cell lists the ticked options joined by "; ", or "None".
class CPropLabel : public wxFlagsProperty {
  public:
    CPropLabel(const wxString& label, const wxString& name);
    // False when an option of that caption exists already (it gets no tick record).
    bool AddOption(const std::string& caption, bool ticked, const std::string& key, int quantity);
    // After the options are added: the ticks become the value and the check boxes exist.
    void Finish();
    void SetTickByKey(const std::string& key, bool ticked);
    // 1 ticked, 0 not, -1 no option has the key.
    int GetTickByKey(const std::string& key) const;
    bool HasKey(const std::string& key) const;
    // Reads the ticks back from the value.
    void TakeTicksFromValue();
    std::vector<LabelOption>& Options() { return options_; }
    wxString ValueToString(wxVariant& value, int argFlags = 0) const override;

  private:
    std::vector<LabelOption> options_;
    std::vector<std::string> captions_;
};

// A read-only text whose button runs `onButton` once the grid's event has returned.
class CPropEditDlg : public wxLongStringProperty {
  public:
    CPropEditDlg(const wxString& label, const wxString& name, const wxString& text,
                 std::function<void()> onButton);

  protected:
    bool DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) override;

  private:
    std::function<void()> onButton_;
};
