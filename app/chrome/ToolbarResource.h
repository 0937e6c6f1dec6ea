// ToolbarResource.h - the main toolbar's buttons from resource files, and their tooltip keys.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The main toolbar's buttons from resources/toolbars/<number>.txt: command identifiers in
// order, 0 for a separator.
std::optional<std::vector<int>> ParseToolbarResource(const std::string& text);
std::optional<std::vector<int>> LoadToolbarResource(const std::string& folder, int number);

// The 51 (command, text key) pairs whose localised texts become the toolbar's tooltips.
std::vector<std::pair<int, const char*>> ToolbarLabelTable(bool astronomy);
// Tooltip key of a command (the first pair for it wins); null when it has none.
const char* ToolbarLabelKey(const std::vector<std::pair<int, const char*>>& table, int command);
