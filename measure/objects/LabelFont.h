#pragma once

class wxFont;

// The shared font of object and group labels, made from the label font size in points
// ("Label_FontSize"); until a size is set it is the interface font's size scaled by 125 %.
const wxFont* GetLabelFont();
void RebuildLabelFont(int points);
int LabelFontSize();
