// Multi-line label texts (lines separated by a line feed): their extent, their drawing from a
// top-left corner, and the dotted blue frame a selected label shows.
#pragma once

#include <string>

#include <wx/dc.h>
#include <wx/graphics.h>

#include "measure/objects/MobjPoint.h"

wxSize MeasureLabelText(wxDC& dc, const std::string& text);
wxSize MeasureLabelText(wxGraphicsContext& gc, const std::string& text);
void DrawLabelLines(wxDC& dc, const std::string& text, IPoint topLeft);
void DrawLabelLines(wxGraphicsContext& gc, const std::string& text, IPoint topLeft);
void DrawLabelFrame(wxDC& dc, const IRect& rect);
void DrawLabelFrame(wxGraphicsContext& gc, const IRect& rect);
