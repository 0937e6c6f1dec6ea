// LabelFont.h - the one font of object and group labels and the size it is made in.
#pragma once

class wxFont;

// The shared font of object and group labels, made from the label font size in points
// ("Label_FontSize"); until a size is set it is the interface font's size scaled by 125 %.
const wxFont* GetLabelFont();
void RebuildLabelFont(int points);
int LabelFontSize();
// Sets the size without making the font (0: the default size); the font is made when first used.
void SetLabelFontPoints(int points);
// The size set, 0 while the default applies; asks nothing of the window system.
int LabelFontPointsSet();
