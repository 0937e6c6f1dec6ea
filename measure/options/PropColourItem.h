// PropColourItem.h - the colour item of the default-properties grid, with the automatic colour entry.
#pragma once

#include <wx/propgrid/advprops.h>

#include <cstdint>

class CMFCColorPopupMenuEx;

// A colour cell whose button opens the program's colour popup: the automatic entry ("ids_default")
// stands for the item's automatic colour, the palette has 10 columns and "ids_colorbuttonother" opens
// the colour dialog. The chosen colour becomes the item's value as if the user had typed it.
class CPropColourItem : public wxColourProperty {
  public:
    CPropColourItem(const wxString& caption, const wxString& name, const wxColour& value, uint32_t automatic);
    ~CPropColourItem() override;

    const wxPGEditor* DoGetEditorClass() const override;
    bool OnEvent(wxPropertyGrid* grid, wxWindow* primary, wxEvent& event) override;

    uint32_t AutomaticColour() const { return automatic_; }
    // The open popup, null when none is open.
    CMFCColorPopupMenuEx* Popup() const { return popup_; }
    // Opens the popup under the item's value cell.
    void ShowPopup(wxPropertyGrid* grid);

  private:
    class Chooser;
    friend class Chooser;
    void Choose(wxPropertyGrid* grid, long colour);

    uint32_t automatic_;
    CMFCColorPopupMenuEx* popup_ = nullptr;
    Chooser* chooser_ = nullptr;
};
