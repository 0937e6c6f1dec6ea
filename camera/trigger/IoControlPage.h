// IoControlPage.h - the trigger sheet's page of the camera's programmable I/O lines.
#pragma once

// Shows and writes, line by line, how each I/O line of the camera works: direction, input activation,
// debouncer and trigger delay for inputs; output mode, inverter, strobe and user value for outputs; and
// the counter and PWM settings the camera keeps once for all lines.

#include <wx/panel.h>

#include <cstdint>

class ICam;
class wxChoice;

enum IoControlPageId : int {
    kIoGpioMode = 1608,
    kIoFormat = 1609,
    kIoOutputInverter = 1610,
    kIoInputActivation = 1612,
    kIoStrobeDuration = 1613,
    kIoDebouncer = 1614,
    kIoLineSelect = 1615,
    kIoCounterSource = 1616,
    kIoPwmSource = 1617,
    kIoCounterValue = 1618,
    kIoOutputMode = 1619,
    kIoUserValue = 1620,
    kIoStrobeDelayMode = 1621,
    kIoStrobeDelayTime = 1622,
    kIoCounterReset = 1623,
    kIoTriggerDelay = 1624,
    kIoDebouncerSpin = 1149,
    kIoUserValueSpin = 1155,
    kIoTriggerDelaySpin = 1167,
    kIoStrobeDelaySpin = 1353,
    kIoStrobeDurationSpin = 1399,
    kIoCounterValueSpin = 1448,
};

class CIoControlPage : public wxPanel {
  public:
    // `lines`: the camera model's I/O line count (GPIO 1 is listed only above 3).
    CIoControlPage(wxWindow* parent, ICam* camera, uint32_t lines);
    // Writes the selected line's settings; false after telling the user of a bad field (the sheet stays).
    bool Apply();

  private:
    void SelectLine(int line);
    // Enables the input or output fields, the strobe fields for output modes 2 and 5, the user value for 3.
    void EnableFields(bool input, int outputMode);
    void OnModeChanged();
    bool ReadInto(uint32_t line, uint32_t code, int id);
    int32_t Write(uint32_t line, uint32_t code, int32_t value);
    // Empty: skipped, true. Else the whole number in [low, high] is written with `code`.
    bool WriteField(int id, uint32_t line, uint32_t code, uint32_t low, uint32_t high);
    uint32_t Directions(int line);
    wxChoice* Choice(int id) const;

    ICam* camera_;
};
