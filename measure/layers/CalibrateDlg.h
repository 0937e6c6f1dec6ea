// CalibrateDlg.h - the modeless dialog that turns a line of known length into a calibration.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <optional>
#include <string>

class wxButton;
class wxChoice;
class wxComboBox;
class wxStaticBitmap;
class wxTextCtrl;

// What the dialog asks of the image view it belongs to.
class CalibrationHost {
  public:
    virtual ~CalibrationHost() = default;
    virtual void RepaintCalibration() = 0;
    // A still image whose calibration Apply and OK set.
    virtual bool CalibratesImage() const = 0;
    virtual void ApplyCalibration(double pixelsPerMetre) = 0;
    // The dialog is going: the view forgets it.
    virtual void CalibrationDialogGone() = 0;
    // While the dialog's own message box is open the view must not close it.
    virtual void KeepCalibrationDialog(bool keep) = 0;
    virtual int ReadCalibrationSetting(const char* name, int fallback) const = 0;
    virtual void WriteCalibrationSetting(const char* name, int value) = 0;
};

// One objective of a nosepiece that the dialog calibrates in place of adding a magnification entry.
struct CalibrationPosition {
    std::string name;  // shown fixed in the magnification box
    // OK's resolution in pixels per metre and the chosen unit's abbreviation, for the position to keep.
    std::function<void(double pixelsPerMetre, const std::u16string& unit)> store;
    // The window that asked, which may close the dialog again when it goes itself.
    const void* owner = nullptr;
};

// End marks of the calibration line ("EndPoint" of section "Settings").
constexpr int kCalibrationEndNormal = 0;
constexpr int kCalibrationEndHStyle = 1;

class CCalibrateDlg : public wxDialog {
  public:
    CCalibrateDlg(wxWindow* parent, CalibrationHost& host, std::optional<CalibrationPosition> position = {});
    ~CCalibrateDlg() override;

    // The line's end points in image pixels; shows its length and evaluates again.
    void SetMeasuredLine(double x1, double y1, double x2, double y2);
    // The resolution in pixels per metre, or -1 with the result field telling why; `unit` receives the
    // chosen unit's abbreviation.
    double Evaluate(std::u16string* unit, bool moveFocus);
    // The label drawn beside the line: "<pixels> pixels, <length> <unit>", empty without a unit.
    std::string FormatResultText() const;
    // OK's steps; false keeps the dialog open.
    bool Accept();
    void ChooseEndPointStyle(int style);
    int EndPointStyle() const { return endPointStyle_; }
    double PixelLength() const { return pixelLength_; }
    // The view is going away: the dialog no longer reports to it.
    void DetachHost() { host_ = nullptr; }
    bool CalibratesFor(const void* owner) const { return position_ && position_->owner == owner; }

    wxComboBox* magnification = nullptr;
    wxTextCtrl* length = nullptr;
    wxChoice* unit = nullptr;
    wxTextCtrl* pixels = nullptr;
    wxTextCtrl* result = nullptr;
    wxButton* endPoint = nullptr;
    wxButton* apply = nullptr;
    wxButton* ok = nullptr;
    // The illustration; null when its drawing could not be rendered.
    wxStaticBitmap* picture = nullptr;

  private:
    void OnInputChanged();
    void ShowEndPointMenu();
    void CloseDialog();

    CalibrationHost* host_;
    std::optional<CalibrationPosition> position_;
    double line_[4] = {};
    double pixelLength_ = 0;
    double lastResult_ = -1;
    int endPointStyle_ = kCalibrationEndNormal;
    bool closing_ = false;
};
