// LookTexts.cpp - English texts of the look-and-feel dialogs for keys the language files lack.
#include "app/chrome/LookTexts.h"

#include <cstring>

#include "platform/lingo/Lingo.h"

namespace {

struct LookEnglishText {
    const char* key;
    const char* text;
};

const LookEnglishText kLookEnglish[] = {
    {"ids_preferences", "Preferences"},
    {"ids_misc", "Misc"},
    {"ids_quicksave", "Quick Save"},
    {"ids_quickrecord", "Quick Record"},
    {"ids_record", "Record"},
    {"ids_autocapture", "Auto Capture"},
    {"ids_batchrecord", "Batch Record"},
    {"ids_file", "File"},
    {"ids_grids", "Grids"},
    {"ids_linestyle", "Line Style"},
    {"ids_linestylesolid", "Solid"},
    {"ids_linestyledash", "Dash"},
    {"ids_linestyledot", "Dot"},
    {"ids_linestyledashdot", "Dash Dot"},
    {"ids_video", "Video"},
    {"ids_markertxt", "Marker Text"},
    {"ids_capture", "Capture"},
    {"ids_target", "Target"},
    {"ids_meta", "Metadata"},
    {"ids_report", "Report"},
    {"ids_merge", "Merge"},
    {"ids_yes", "Yes"},
    {"ids_no", "No"},
    {"ids_fnew", "Always switch focus window to newly captured image"},
    {"ids_integerinvalid", "Please enter a valid integer."},
    {"ids_inputv", "Please enter a valid value."},
    {"ids_outofrange", "The value is out of range."},
    {"ids_intminmax", "Please enter an integer between %d and %d."},
    {"ids_default", "Default"},
    {"ids_miscte", "Takes effect after restart"},
    {"ids_tecam", "Takes effect after the camera is reopened"},
    {"ids_miscsplash", "Show splash window at startup"},
    {"ids_miscscreensaver", "Prevent the screen saver while previewing"},
    {"ids_triggerseqnew", "Trigger sequence creates a new window"},
    {"ids_whitebalance", "White Balance"},
    {"ids_temptint", "Temp/Tint"},
    {"ids_rgbgain", "RGB Gain"},
    {"ids_coloradjust", "Color Adjustment"},
    {"ids_maxgamma", "Maximum gamma"},
    {"ids_range", "Range"},
    {"ids_cool", "Cooling"},
    {"ids_mintectarget", "Lowest cooling target"},
    {"ids_tecd", "Camera default"},
    {"ids_tech", "User defined"},
    {"ids_usrv", "User value"},
    {"ids_ucelsius",
     "\xC2\xB0"
     "C"},
    {"ids_ufahrenheit",
     "\xC2\xB0"
     "F"},
    {"ids_tecfan", "Fan"},
    {"ids_tempunit", "Temperature Unit"},
    {"ids_celsius", "Celsius"},
    {"ids_fahrenheit", "Fahrenheit"},
    {"ids_gainshow", "Gain Display"},
    {"ids_gainpercent", "Percent"},
    {"ids_gainmul", "Multiple"},
    {"ids_gaindb", "Decibel (dB)"},
    {"ids_aeo", "Exposure"},
    {"ids_basic", "Basic"},
    {"ids_adv", "Advanced"},
    {"ids_miscsidebar", "Side Panes"},
    {"ids_miscsidebarmeasurement", "Show the measurement pane automatically"},
    {"ids_miscsidebarfolders", "Show the folders pane automatically"},
    {"ids_miscsidebarbrowse", "Double-click a folder to browse it"},
    {"ids_miscsidebarcamerastartup", "Show the camera pane at startup"},
    {"ids_interp", "Interpolation"},
    {"ids_imag", "Image"},
    {"ids_auto", "Auto"},
    {"ids_interpnn", "Nearest neighbour"},
    {"ids_lowestcpu", "lowest CPU"},
    {"ids_bilinear", "Bilinear"},
    {"ids_highcpu", "high CPU"},
    {"ids_bicubic", "Bicubic"},
    {"ids_highercpu", "higher CPU"},
    {"ids_interparea", "Area"},
    {"ids_interplanczos", "Lanczos"},
    {"ids_highestcpu", "highest CPU"},
    {"ids_deqdepth", "Queue Depth"},
    {"ids_fend", "Front end"},
    {"ids_bend", "Back end"},
    {"ids_toolbargray", "Grey Calibration"},
    {"ids_mean", "Mean"},
    {"ids_sum", "Sum"},
    {"ids_starddev", "Standard deviation"},
    {"ids_fscr", "Full Screen"},
    {"ids_fstbar", "Show the toolbar in full screen"},
    {"ids_fsamd", "Fit the image to the window in full screen"},
    {"ids_zoom", "Zoom"},
    {"ids_zoomnoctrl", "Mouse wheel zooms"},
    {"ids_zoomctrl", "Mouse wheel zooms with Ctrl held"},
    {"ids_misctft", "Saving"},
    {"ids_misctftremind", "Remind to save measurements"},
    {"ids_miscbmp", "Use the .bmp extension"},
    {"ids_csvutf8", "Export CSV as UTF-8"},
    {"ids_exportmea", "Export with Measurements"},
    {"ids_exportshowdlg", "Ask for the export options"},
    {"ids_exe", "Program"},
    {"ids_camsidebarbtn", "Capture Buttons"},
    {"ids_snap", "Snap"},
    {"ids_timestamp", "Time Stamp"},
    {"ids_timestamptxt", "Write time stamps to timestamp.txt"},
    {"ids_cursor", "Cursor"},
    {"ids_cursorcross", "Cross"},
    {"ids_none", "None"},
    {"ids_crosssingle", "Single"},
    {"ids_cross1", "1 pixel"},
    {"ids_cross3", "3 pixels"},
    {"ids_cross5", "5 pixels"},
    {"ids_cross7", "7 pixels"},
    {"ids_cross9", "9 pixels"},
    {"ids_miscuistyle", "Interface Style"},
    {"ids_misclang", "Language"},
    {"ids_miscprivacy", "Privacy"},
    {"ids_miscrecent", "Number of recent files"},
    {"ids_miscclear", "Clear the recent files at exit"},
    {"ids_miscrestore", "Remember the current folder"},
    {"ids_filefmtcol0", "Extension"},
    {"ids_format", "Format"},
    {"ids_filefmtcol2", "Description"},
    {"ids_browse", "Browse"},
    {"ids_about", "About"},
    {"ids_version", "Version"},
    {"ids_compatible", "Compatible"},
    {"ids_built", "Built"},
    {"ids_rchar", "\xC2\xAE"},
    {"ids_tmchar", "\xE2\x84\xA2"},
    {"ids_tel", "Tel"},
    {"ids_email", "E-mail"},
    {"ids_resetask", "All changes made to the toolbar will be lost. Do you want to continue?"},
    {"ids_toolbarreset", "Reset Toolbar"},
    {"ids_customize", "Customize"},
    {"ids_tctitle", "Commands"},
    {"ids_tckey", "Keyboard"},
    {"ids_tccat", "Categories:"},
    {"ids_tccmd", "Commands:"},
    {"ids_tctip", "Drag a command onto the toolbar to add it as a button."},
    {"ids_kcmd", "Commands:"},
    {"ids_kcur", "Current Keys:"},
    {"ids_close", "Close"},
    {"ids_kcate", "Category:"},
    {"ids_kass", "Assign"},
    {"ids_krem", "Remove"},
    {"ids_kres", "Reset All"},
    {"ids_kato", "Assigned to:"},
    {"ids_knew", "Press New Shortcut Key:"},
    {"ids_kreset", "Do you want to reset all keyboard shortcuts?"},
    {"ids_unass", "Unassigned"},
    {"ids_tcallcmd", "All Commands"},
    {"ids_addrbtn", "Add or Remove Buttons"},
    {"IDM_31174", "&Customize Toolbar..."},
};

}  // namespace

wxString LookText(const char* key) {
    if (lingo_has(key)) return wxString::FromUTF8(lingo_string_utf8(key));
    for (const LookEnglishText& entry : kLookEnglish)
        if (std::strcmp(entry.key, key) == 0) return wxString::FromUTF8(entry.text);
    return wxString::FromUTF8(key);
}

wxString LookTextInts(const char* key, int first, int second) {
    wxString text = LookText(key);
    const int values[] = {first, second};
    for (int value : values) {
        int at = text.Find("%d");
        if (at == wxNOT_FOUND) at = text.Find("%u");
        if (at == wxNOT_FOUND) break;
        text = text.Left(size_t(at)) + wxString::Format("%d", value) + text.Mid(size_t(at) + 2);
    }
    return text;
}
