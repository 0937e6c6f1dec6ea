// LayerDialogs.h - the Layer menu's dialogs: choose the current layer, remove a layer, and show or
// hide layers.
#pragma once

#include <vector>

#include <wx/dialog.h>

class LayerSet;
class wxCheckListBox;
class wxChoice;

// A drop-down of layers. Current lists the background first and chooses position - 1; Remove lists
// the layers only and chooses the position itself.
class CLayerChoiceDlg : public wxDialog {
  public:
    enum Mode { kCurrent, kRemove };
    CLayerChoiceDlg(wxWindow* parent, LayerSet& set, Mode mode);
    // The layer index the drop-down designates; -1 for the background or no selection.
    int ChosenIndex() const;

    wxChoice* choice = nullptr;

  private:
    Mode mode_;
};

// One tick per layer for its visibility; the current layer's tick never changes. OK applies them.
class CLayerManageDlg : public wxDialog {
  public:
    CLayerManageDlg(wxWindow* parent, LayerSet& set);
    // Inverts the tick of a row, unless it is the current layer's or out of range.
    void Toggle(int row);
    // Every layer but the current one takes its tick as its visibility.
    void Apply();

    wxCheckListBox* list = nullptr;
    std::vector<int> flags;

  private:
    LayerSet& set_;
};

// Layer › Current..., Remove... and Show/Hide... on the shown set; nothing without one.
void RunCurrentLayerDialog(wxWindow* parent);
void RunRemoveLayerDialog(wxWindow* parent);
void RunShowHideLayersDialog(wxWindow* parent);
