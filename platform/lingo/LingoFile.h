// LingoFile.h - one language file: its header lines and its key=text table.
#pragma once

#include <map>
#include <optional>
#include <string>

// One language file: "#code=", "#name=", "#name2=", "#offered=" header lines, then
// key=text lines with \n, \t and \\ escapes. Lines starting with ';' are comments.
struct LingoFile {
    std::string code;
    std::string name;
    std::string name2;
    bool offered = true;
    std::map<std::string, std::string> texts;
};

std::optional<LingoFile> ReadLingoFile(const std::string& path);

// printf conversions of a text in order ("%d", "%s", "%.1f" ...), "%%" skipped. Two texts can
// stand in for one another as formats only when these agree.
std::string PrintfSignature(const std::string& text);
