// LayerPane.h - the layer pane: its layer list with the background row and its toolbar of layer
// commands, and the layer name dialog.
#pragma once

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/panel.h>

#include <string>

class CLayer;
class LayerSet;
class wxTextCtrl;
class wxToolBar;

// The name of a new layer or a new name of one: at most 62 characters. With a layer, OK renames it
// (asking first when another layer or the background row has the name).
class CLayerNameDlg : public wxDialog {
  public:
    // `layerMode` 1 names layers; 0 is the generic name entry ("Name" caption).
    CLayerNameDlg(wxWindow* parent, int layerMode, CLayer* layer, const std::u16string& initial = {});
    // OK's step: takes the text and renames the layer, if any.
    void Accept();

    wxTextCtrl* edit = nullptr;
    std::u16string name;

  private:
    CLayer* layer_;
};

// Asks for a name and adds a layer to the shown set; false when cancelled or refused.
bool NewLayerWithDialog(wxWindow* parent);
// Renames a layer of the set; 1 after OK, 0 otherwise.
int RenameLayerWithDialog(LayerSet* set, wxWindow* parent, int index);
// "ids_layersamename" is asked when the name is taken by a layer of `set` (other than `except`) or
// by the background row; false when the user declined.
bool AcceptLayerName(LayerSet& set, const std::u16string& name, const CLayer* except, wxWindow* parent);

// Rows: 0 the background (no current layer), r the layer r - 1 of the shown set. Column 0 ticks the
// visible layers, column 1 the current row, column 2 the name.
class CLayerList : public wxListCtrl {
  public:
    CLayerList(wxWindow* parent, wxWindowID id);
    ~CLayerList() override;
    void ResetItems();
    void OnMeasureEvent(LayerSet* set, int code);
    // The menu row's commands (New..., Remove, Current, Show/Hide, Rename...).
    bool IsMenuCommandEnabled(int command, int row) const;
    void RunMenuCommand(int command, int row);
    // A click at a point of the list: the boxes of columns 0 and 1.
    void ClickAt(const wxPoint& point);

  protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemColumnImage(long item, long column) const override;

  private:
    void OnRightDown(wxMouseEvent& event);
};

class CLayerPane : public wxPanel {
  public:
    CLayerPane(wxWindow* parent, wxWindowID id);
    CLayerList* List() const { return list_; }
    wxToolBar* ToolBar() const { return toolbar_; }
    // The one selected row, -1 unless exactly one row is selected.
    int SelectedRow() const;
    bool IsCommandEnabled(int command) const;
    void RunCommand(int command);

  private:
    wxToolBar* toolbar_ = nullptr;
    CLayerList* list_ = nullptr;
};
