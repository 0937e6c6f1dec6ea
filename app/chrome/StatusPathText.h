// StatusPathText.h - a notice that names a file, shortened to the width of its status-bar pane.
#pragma once

#include <wx/string.h>

#include <functional>

// The shortest text FitPathText makes with the file's name whole: `prefix`, "…/" and the name.
wxString ShortestPathText(const wxString& prefix, const wxString& path);

// `prefix` and `path` as one text no wider than `width` by `measure`: whole when it fits; else the file
// name whole behind its folder shortened in the middle ("/home/…/quick/"); else the file name shortened
// in its middle, without its folder.
wxString FitPathText(const wxString& prefix, const wxString& path, int width,
                     const std::function<int(const wxString&)>& measure);
