// ToolbarResource.cpp - the main toolbar's button lists from their files, and the tooltip key table.
#include "app/chrome/ToolbarResource.h"

#include <fstream>
#include <sstream>

std::optional<std::vector<int>> ParseToolbarResource(const std::string& text) {
    std::vector<int> buttons;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == ';') continue;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            if (word == "|") {
                buttons.push_back(0);
                continue;
            }
            char* end = nullptr;
            const long command = std::strtol(word.c_str(), &end, 10);
            if (*end || command <= 0 || command > 0xFFFF) return std::nullopt;
            buttons.push_back(static_cast<int>(command));
        }
    }
    if (buttons.empty()) return std::nullopt;
    return buttons;
}

std::optional<std::vector<int>> LoadToolbarResource(const std::string& folder, int number) {
    std::ifstream in(folder + "/" + std::to_string(number) + ".txt");
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return ParseToolbarResource(text.str());
}

std::vector<std::pair<int, const char*>> ToolbarLabelTable(bool astronomy) {
    std::vector<std::pair<int, const char*>> table = {{30864, "ids_toolbarselect"},
                                                      {31661, "ids_parallel"},
                                                      {30927, "ids_circle"},
                                                      {30932, "ids_arc"},
                                                      {30933, "ids_annulus"},
                                                      {30771, "ids_browse"},
                                                      {30774, "ids_toolbarrectselect"},
                                                      {30775, "ids_toolbartrack"},
                                                      {30944, "ids_vertical"},
                                                      {30947, "ids_twocircles"},
                                                      {30849, "ids_angle"},
                                                      {1261, "ids_curve"},
                                                      {30854, "ids_rect"},
                                                      {30856, "ids_ellipse"},
                                                      {30857, "ids_polygon"},
                                                      {30858, "ids_text"},
                                                      {31002, "ids_calibrate"},
                                                      {30248, "ids_quicksave"},
                                                      {30980, "ids_zoom"},
                                                      {31075, "ids_beilv"},
                                                      {30232, "ids_unit"},
                                                      {31017, "ids_line"},
                                                      {31475, "ids_line3p"},
                                                      {31078, "ids_edf"},
                                                      {30261, "ids_hdr"},
                                                      {31399, "ids_toolbargray"},
                                                      {30244, "ids_stitch"},
                                                      {31441, "ids_toolbarcrosshair"},
                                                      {31447, "ids_circle"},
                                                      {31450, "ids_toolbarcirclehole"},
                                                      {57601, "ids_open"},
                                                      {57603, "ids_save"},
                                                      {31402, "ids_toolbar_st4"},
                                                      {31446, "ids_sernext"},
                                                      {31448, "ids_serprev"},
                                                      {31452, "ids_batchrecord"},
                                                      {31107, "ids_preferences"},
                                                      {30844, astronomy ? "ids_autocapture" : "ids_tl"},
                                                      {31453, "ids_histogram"},
                                                      {31456, "ids_target"},
                                                      {31457, "ids_toolbargoto"},
                                                      {31458, "ids_toolbarcenter"},
                                                      {31439, "ids_scalebar"},
                                                      {31474, "ids_arrow"},
                                                      {31476, "ids_thumbnail"},
                                                      {31022, "ids_imagetype"},
                                                      {31478, "ids_external"},
                                                      {31516, "ids_report"},
                                                      {31597, "ids_pause"},
                                                      {31620, "ids_custommo"},
                                                      {30835, "ids_edfcapture"}};
    return table;
}

const char* ToolbarLabelKey(const std::vector<std::pair<int, const char*>>& table, int command) {
    for (const auto& [id, key] : table)
        if (id == command) return key;
    return nullptr;
}
