// ResolutionInput.h - the input rules of the Resolution and DPI dialogs.
#pragma once
// The rules of the Resolution and DPI inputs: a typed length value in a unit becomes pixels per
// metre, a typed DPI a 32-bit header value; bad input names the message to show.

#include <optional>
#include <string>

struct ResolutionInput {
    double pixelsPerMetre = 0;
    const char* error = nullptr;  // "ids_inputv" or "ids_outofrange"; null when accepted
};

// Pixels per unit typed in a unit of `unitsPerMetre`: zero or negative stores 0 (not calibrated).
ResolutionInput ParseResolutionInput(const std::string& text, double unitsPerMetre);
// A whole number 0..2,147,483,647; nullopt for anything else ("ids_integerinvalid").
std::optional<int> ParseDpiInput(const std::string& text);
// The calibration pane: "N/A (Not calibrated)" without a resolution, else the value per unit with
// the magnification's name when one has this resolution. Names are inserted as they are.
std::string CalibrationPaneText(double resolution, int precision);
