// ColorSpace.h - conversions of one colour between RGB and the HLS and HSI models, and the shifts
// that brighten or darken only highlights or only shadows. Hue in degrees, -1 for greys.
#pragma once

void RgbToHls(int red, int green, int blue, double& hue, double& lightness, double& saturation);
void HlsToRgb(double hue, double lightness, double saturation, int& red, int& green, int& blue);
int HueToChannel(double m1, double m2, double hue);
void RgbToHsi(int red, int green, int blue, double& hue, double& saturation, double& intensity);
void HsiToRgb(double hue, double saturation, double intensity, int& red, int& green, int& blue);
// Only colours whose R + G + B exceeds 510 (highlight) or stays below 255 (shadow) change.
void ShiftHighlightColour(int amount, int& red, int& green, int& blue);
void ShiftShadowColour(int amount, int& red, int& green, int& blue);
