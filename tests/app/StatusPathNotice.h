// StatusPathNotice.h - what a status-bar pane shows of a notice that names a file.
#pragma once

#include <gtest/gtest.h>
#include <wx/dcclient.h>

#include <filesystem>
#include <string>

#include "app/chrome/StatusBarLayouts.h"

// The pane shows `prefix` and the file's name whole, all of it inside the pane, and its tooltip the whole
// notice with the whole path.
inline ::testing::AssertionResult ShowsPathNotice(MainStatusBar* bar, int paneId, const std::string& prefix,
                                                  const std::string& path) {
    const std::string shown = bar->PaneText(paneId).utf8_string();
    const std::string name = std::filesystem::path(path).filename().string();
    wxRect field;
    if (!bar->GetFieldRect(bar->PaneIndex(paneId), field)) return ::testing::AssertionFailure() << "no pane";
    wxClientDC dc(bar);
    dc.SetFont(bar->GetFont());
    const int width = dc.GetTextExtent(wxString::FromUTF8(shown)).x;
    if (shown.rfind(prefix, 0) != 0 || shown.size() < name.size() ||
        shown.compare(shown.size() - name.size(), name.size(), name) != 0)
        return ::testing::AssertionFailure()
               << "shown \"" << shown << "\" in a pane of " << field.width << " px";
    // The bar draws a pane's text inside a margin of 2 pixels on either side.
    if (width > field.width - 4)
        return ::testing::AssertionFailure()
               << "\"" << shown << "\" is " << width << " px in a pane of " << field.width;
    const std::string tip = bar->PaneTip(paneId).utf8_string();
    if (tip != prefix + path) return ::testing::AssertionFailure() << "tooltip \"" << tip << "\"";
    return ::testing::AssertionSuccess() << "\"" << shown << "\"";
}
