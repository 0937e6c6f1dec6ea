// SurfacePlotStore.h - the two surface-plot choices kept between runs: axes shown and light on.
#pragma once

// The values "Axis" and "EnableLight" under the image-operation key's "3DDlg"; a value that is
// missing, of another type or size reads as off, and nothing is stored without the key.
inline constexpr const char* kSurfaceAxisValue = "Axis";
inline constexpr const char* kSurfaceLightValue = "EnableLight";

bool ReadSurfacePlotChoice(const char* value);
void WriteSurfacePlotChoice(const char* value, bool on);
