// InterfaceStyles.h - the eleven interface styles, their colour sets, the dialog colour helpers.
#pragma once

#include <cstdint>

#include "measure/objects/DrawHelpers.h"
#include "measure/objects/MobjPoint.h"

class wxAuiManager;
class wxColour;
class wxWindow;
class Profile;

// Colours are exchanged as ColorRef, 0x00BBGGRR.
// "No colour": the caller keeps its own default.
constexpr ColorRef kNoColorRef = 0xFFFFFFFFu;
constexpr ColorRef RgbRef(int r, int g, int b) {
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}
ColorRef RefFromColour(const wxColour& colour);

constexpr int kUiStyleCount = 11;
constexpr int kUiStyleObsidianBlack = 4;
constexpr int kUiStyleSilver = 6;

// The style the interface is drawn in now (0 until a style is applied).
int CurrentUiStyle();
// Codes 3 to 6: the four styles with their own dialog colours.
bool IsOfficeStyle(int code);
// The program's dark look.
bool IsObsidianBlack();

// Background and text colour of every skinned dialog and control: the style's own for codes 3..6,
// else the system's window and window-text colours.
ColorRef GetDialogBackColor();
ColorRef GetDialogTextColor();
// 0 (black) in the dark look, else kNoColorRef.
ColorRef GetGroupBackColor();

// The preferences' name of a style: "Windows (<default>)", "Windows 7" ...
const char* UiStyleDisplayName(int code);

// Makes the code current and repaints the docking panes' captions, sashes and the skinned
// windows below `top` in it. The manager may be null (no docking panes).
void ApplyInterfaceStyle(wxWindow* top, wxAuiManager* manager, int code);
// Switches the running program to the style (clamped to 0..10) and stores it as Settings\UIStyle.
void ApplyUiStyle(Profile& profile, int code);
// Gives a dialog and its children the dialog colours of the current style (system colours outside
// codes 3..6), so that no control draws dark text on a dark background.
void SkinWindowTree(wxWindow* window);
