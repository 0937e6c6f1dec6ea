// SvgBitmap.h - SVG drawings rendered into bitmaps of an exact pixel size.
#pragma once

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>

#include <string>

// The SVG file rendered at exactly width x height pixels onto a transparent background; an invalid
// bitmap when the file cannot be read, parsed or rendered.
wxBitmap LoadSvgFileBitmap(const std::string& path, int width, int height);

// The folder whose svg/ holds the program's numbered SVG resources; set once at start-up.
void SetSvgResourceFolder(const std::string& folder);
// The numbered SVG resource (svg/<id>.svg of that folder) at that size; invalid without a folder.
wxBitmap LoadSvgResourceBitmap(int id, int width, int height);

// The SVG file as a bundle of default size `size`, parsed once and rendered at each scale the screen asks
// for; an empty bundle when it cannot be read, parsed or rendered.
wxBitmapBundle SvgFileBundle(const std::string& path, const wxSize& size);
