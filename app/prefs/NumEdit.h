// NumEdit.h - the real-valued edit with range, step and shown decimals, and its spin control.
#pragma once

#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <string>

// The screen's logical DPI, read once (96 each until a screen could be asked).
void InitScreenDpi();
// n DIPs as horizontal and vertical pixels: n * dpi / 96, rounded.
int DipsX(int n);
int DipsY(int n);

// A number typed into an edit: an invalid character never stays, the last valid value returns.
// The edit's own int Validate() const keeps its name beside the toolkit's bool Validate(), which it does
// not override.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
class CNumEdit : public wxTextCtrl {
  public:
    enum Result { kValid = 0, kOutOfRange = 1, kNotANumber = 2, kLoneSign = 3 };

    CNumEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);

    virtual void Step(int n);
    virtual float GetStep() const { return step_; }
    virtual void SetStep(float step) { step_ = step; }
    virtual void GetRange(float& min, float& max) const;
    // The text range of the edit stays reachable beside the number range.
    using wxTextCtrl::GetRange;
    virtual void SetRange(float min, float max);
    virtual bool GetShowErrors() const { return showErrors_; }
    virtual void SetShowErrors(bool show) { showErrors_ = show; }
    virtual int ValidateText(const std::string& text) const;
    virtual int Validate() const;
    virtual bool SetNumber(float x);
    virtual float GetNumber() const;
    // The "%.Nf" format x is shown with (decimals raised as SetNumber raises them).
    virtual std::string GetValueFormat(float x);

    int Decimals() const { return decimals_; }

  private:
    void RaiseDecimals(float x);
    void OnChar(wxKeyEvent& event);

    uint8_t decimals_ = 0;
    bool showErrors_ = false;
    float step_ = 1.0f;
    float min_;
    float max_;
};
#pragma GCC diagnostic pop

// Arrows that step the buddy CNumEdit; the position stays near 50 so the arrows never stop.
class CNumSpinCtrl : public wxSpinButton {
  public:
    CNumSpinCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);

    virtual void SetStep(float step);
    virtual float GetStep() const;
    virtual void SetBuddy(wxWindow* edit);
    virtual wxWindow* GetBuddy() const { return buddy_; }
    virtual void GetRange(float& min, float& max) const;
    virtual void SetRange(float min, float max);
    // A whole-number range is the buddy's too: the arrows' own range stays fixed.
    void SetRange(int min, int max) override { SetRange(float(min), float(max)); }
    virtual float GetNumber() const;
    virtual void SetNumber(float x);

  private:
    void OnSpin(wxSpinEvent& event, int direction);

    wxWindow* buddy_ = nullptr;
};
