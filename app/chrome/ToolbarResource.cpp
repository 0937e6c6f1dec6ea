// ToolbarResource.cpp - the main toolbar's button lists from their files, and the tooltip key table.
#include "app/chrome/ToolbarResource.h"

#include <fstream>
#include <sstream>

#include "commands/CommandNames.h"

// Turns a button list in plain text into command numbers and maps commands to the keys of their
// tooltip texts. LoadToolbarResource reads a numbered file and hands its text to the parser, which
// yields the buttons in order, with 0 for a separator. A list with one bad word is refused as a
// whole, so callers get a complete list or nothing. The label functions are independent of this:
// one builds the table for the chosen mode, the other searches it.
std::optional<std::vector<int>> ParseToolbarResource(const std::string& text) {
    std::vector<int> buttons;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // A comment needs the ";" in the first column. After a leading blank it would be read as a
        // word and make the whole list fail.
        if (line.empty() || line[0] == ';') continue;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            if (word == "|") {
                // 0 is free to mean a separator because the check below refuses it as a command
                // number.
                buttons.push_back(0);
                continue;
            }
            char* end = nullptr;
            const long command = std::strtol(word.c_str(), &end, 10);
            // *end is non-zero when characters are left over, so "12x" fails. "0", "-5" and
            // "65536" fail the range check, as does a number too big for long, which strtol caps
            // at the largest value. "12 | 40" gives 12, 0, 40.
            if (*end || command <= 0 || command > 0xFFFF) return std::nullopt;
            buttons.push_back(static_cast<int>(command));
        }
    }
    if (buttons.empty()) return std::nullopt;
    return buttons;
}

// Number 7 in folder "res" is read from "res/7.txt". A file that can't be opened, one without
// buttons and one with a bad word all give the same empty result.
std::optional<std::vector<int>> LoadToolbarResource(const std::string& folder, int number) {
    std::ifstream in(folder + "/" + std::to_string(number) + ".txt");
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return ParseToolbarResource(text.str());
}

// The mode changes one entry, the text of kCmdTimeLapse. The keys are string literals, so a key
// stays valid after the table is gone.
std::vector<std::pair<int, const char*>> ToolbarLabelTable(bool astronomy) {
    std::vector<std::pair<int, const char*>> table = {
        {kCmdObjectSelect, "ids_toolbarselect"},
        {kCmdParallelTool, "ids_parallel"},
        {kCmdCircleTool, "ids_circle"},
        {kCmdArc, "ids_arc"},
        {kCmdAnnulusTool, "ids_annulus"},
        {kCmdBrowse, "ids_browse"},
        {kCmdImageSelect, "ids_toolbarrectselect"},
        {kCmdTrack, "ids_toolbartrack"},
        {kCmdVerticalTool, "ids_vertical"},
        {kCmdTwoCirclesTool, "ids_twocircles"},
        {kCmdAngleTool, "ids_angle"},
        {kCmdCurveTool, "ids_curve"},
        {kCmdRectangleTool, "ids_rect"},
        {kCmdEllipseTool, "ids_ellipse"},
        {kCmdPolygonTool, "ids_polygon"},
        {kCmdText, "ids_text"},
        {kCmdCalibrate, "ids_calibrate"},
        {kCmdQuickSave, "ids_quicksave"},
        {kCmdZoomCombo, "ids_zoom"},
        {kCmdMagnificationCombo, "ids_beilv"},
        {kCmdUnitCombo, "ids_unit"},
        {kCmdLineArbitrary, "ids_line"},
        {kCmdLine3PointsArbitrary, "ids_line3p"},
        {kCmdFocusStack, "ids_edf"},
        {kCmdHdr, "ids_hdr"},
        {kCmdGreyCalibration, "ids_toolbargray"},
        {kCmdStitch, "ids_stitch"},
        {kCmdReticleCrosshairs, "ids_toolbarcrosshair"},
        {kCmdReticleCircle, "ids_circle"},
        {kCmdReticleHollowCircle, "ids_toolbarcirclehole"},
        {kCmdOpen, "ids_open"},
        {kCmdSave, "ids_save"},
        {kCmdSt4Test, "ids_toolbar_st4"},
        {kCmdSerNextFrame, "ids_sernext"},
        {kCmdSerPreviousFrame, "ids_serprev"},
        {kCmdBatchRecord, "ids_batchrecord"},
        {kCmdPreferences, "ids_preferences"},
        {kCmdTimeLapse, astronomy ? "ids_autocapture" : "ids_tl"},
        {kCmdAstronomyHistogram, "ids_histogram"},
        {kCmdTargetCombo, "ids_target"},
        {kCmdGoToFolder, "ids_toolbargoto"},
        {kCmdReticleCenter, "ids_toolbarcenter"},
        {kCmdScaleBar, "ids_scalebar"},
        {kCmdArrow, "ids_arrow"},
        {kCmdThumbnails, "ids_thumbnail"},
        {kCmdImageTypeCombo, "ids_imagetype"},
        {kCmdExternalProgram, "ids_external"},
        {kCmdCurrentReport, "ids_report"},
        {kCmdPlaybackFreeze, "ids_pause"},
        {kCmdCustomMeasureTool, "ids_custommo"},
        {kCmdCaptureImage, "ids_edfcapture"}};
    return table;
}

// Returns the first match in table order, and null for a command without an entry, which callers
// have to check.
const char* ToolbarLabelKey(const std::vector<std::pair<int, const char*>>& table, int command) {
    for (const auto& [id, key] : table)
        if (id == command) return key;
    return nullptr;
}
