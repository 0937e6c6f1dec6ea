// CheckComboBox.h - a drop-down list whose entries carry check boxes the user toggles in the open list.
#pragma once

#include <wx/combo.h>
#include <wx/vlbox.h>

#include <algorithm>

#include <vector>

class CCheckComboBox;

// The dropped list: a click toggles the entry under the mouse and the list stays open; no entry is
// ever selected.
class CheckComboList : public wxVListBox, public wxComboPopup {
  public:
    bool Create(wxWindow* parent) override;
    wxWindow* GetControl() override { return this; }
    void SetStringValue(const wxString&) override {}
    wxString GetStringValue() const override;
    wxSize GetAdjustedSize(int minWidth, int prefHeight, int maxHeight) override;
    void OnPopup() override;
    // The entry at a point of the list's client area, -1 for none.
    int RowAt(const wxPoint& point) const;

  protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;

  private:
    CCheckComboBox* Owner() const;
    void OnLeftDown(wxMouseEvent& event);
};

class CCheckComboBox : public wxComboCtrl {
  public:
    CCheckComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);

    int Append(const wxString& text);
    unsigned GetCount() const { return unsigned(texts_.size()); }
    const wxString& GetString(unsigned index) const { return texts_[index]; }
    // The check state is the entry's data: 0 unchecked, anything else checked.
    bool SetCheck(int index, bool checked);
    bool GetCheck(int index) const;
    // Owner-drawn entry height: the font's line height plus 2 pixels at 96 dots per inch.
    int ItemHeight() const;
    CheckComboList* list() const { return list_; }
    // From the list: toggles an entry and tells the parent (wxEVT_COMBOBOX with the entry's index).
    void ToggleFromList(int index);

  private:
    CheckComboList* list_;
    std::vector<wxString> texts_;
    std::vector<long> data_;
};
