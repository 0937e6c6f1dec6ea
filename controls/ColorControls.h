// ColorControls.h - the program's colour button, its popup colour bar and its colour dialog.
#pragma once

#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/colordlg.h>
#include <wx/panel.h>
#include <wx/popupwin.h>

#include <cstdint>
#include <vector>

// Colours are Windows colour values (0x00BBGGRR); -1 stands for the automatic entry.
constexpr long kAutomaticColor = -1;
wxColour ColorRefToColour(long colour);
long ColourToColorRef(const wxColour& colour);

// What a colour bar opened by a list or grid reports to its owner.
class IColorBar {
  public:
    virtual ~IColorBar() = default;
    virtual void ColorChosen(long colour) = 0;
    virtual void ColorBarClosed() = 0;
    // True before the colour dialog opens, false after it closed.
    virtual void ColorDialogOpening(bool opening) = 0;
};

// The colour dialog with the program's texts.
class CMFCColorDialogEx : public wxColourDialog {
  public:
    CMFCColorDialogEx(wxWindow* parent, long initial);
    long GetColorRef() { return ColourToColorRef(GetColourData().GetColour()); }
};

class CColorButton;

// The bar of colour cells: the automatic entry on top, the palette in `columns` columns, and the
// other-colour entry that opens the colour dialog.
class CMFCColorBarEx : public wxPanel {
  public:
    static constexpr int kAutomaticId = 100;
    static constexpr int kOtherId = 101;
    static constexpr int kFirstCellId = 200;

    CMFCColorBarEx(wxWindow* parent, CColorButton* button, const std::vector<long>& colours, long current,
                   const wxString& automaticText, const wxString& otherText, int columns, long automatic);
    ~CMFCColorBarEx() override;

    void SetCallback(IColorBar* callback) { callback_ = callback; }
    long selected() const { return selected_; }
    // The colour of a chosen cell or entry: reports it and closes the popup.
    void Choose(long colour);
    // Opens the colour dialog from the other-colour entry; true with `chosen` set when OK was pressed.
    bool OpenColorDialog(long initial, long& chosen);

  private:
    CColorButton* button_;
    IColorBar* callback_ = nullptr;
    long selected_;
};

// The popup that shows one colour bar under a button or a list cell; it closes on a click outside
// and on Escape.
class CMFCColorPopupMenuEx : public wxPopupTransientWindow {
  public:
    CMFCColorPopupMenuEx(wxWindow* parent, CColorButton* button, const std::vector<long>& colours,
                         long current, const wxString& automaticText, const wxString& otherText, int columns,
                         long automatic);
    CMFCColorBarEx* bar() const { return bar_; }
    // Shows the popup with its top left corner at a screen point.
    void ShowAt(const wxPoint& screen);
    // Hides the popup and destroys it once the current event is done.
    void Dismiss() override;

  private:
    CMFCColorBarEx* bar_;
    bool closing_ = false;
};

// A button showing a colour; a click opens the colour popup with the automatic entry ("ids_default",
// standing for the automatic colour) and the other-colour entry ("ids_colorbuttonother"), 10 columns.
// A choice sends wxEVT_COLOURPICKER_CHANGED to the parent.
class CColorButton : public wxButton {
  public:
    CColorButton(wxWindow* parent, wxWindowID id, long automatic);
    ~CColorButton() override;

    // -1 while the automatic entry is chosen.
    long GetColorRef() const { return colour_; }
    // A colour equal to the automatic colour shows as the automatic entry.
    void SetColorRef(long colour);
    // The colour shown: the automatic colour while the automatic entry is chosen.
    long GetEffectiveColorRef() const { return colour_ == kAutomaticColor ? automatic_ : colour_; }
    wxColour GetColour() const { return ColorRefToColour(GetEffectiveColorRef()); }
    void SetPalette(std::vector<long> colours) { palette_ = std::move(colours); }

    void ShowColorPopup();
    CMFCColorPopupMenuEx* popup() const { return popup_; }
    // From the popup's bar: the user's choice.
    void ChooseFromBar(long colour);

  private:
    void UpdateSwatch();

    long automatic_;
    long colour_ = kAutomaticColor;
    std::vector<long> palette_;
    CMFCColorPopupMenuEx* popup_ = nullptr;
};

// The palette the popup shows when its owner gives none.
const std::vector<long>& DefaultColorPalette();
