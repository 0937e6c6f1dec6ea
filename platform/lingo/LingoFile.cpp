// LingoFile.cpp - parses one language file's header lines and escaped key=text lines.
#include "platform/lingo/LingoFile.h"

#include <cstring>
#include <fstream>

namespace {

std::string Unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == 'n')
            out += '\n';
        else if (next == 't')
            out += '\t';
        else
            out += next;
    }
    return out;
}

void ReadHeader(LingoFile& file, const std::string& line) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) return;
    const std::string name = line.substr(1, eq - 1);
    const std::string value = line.substr(eq + 1);
    if (name == "code")
        file.code = value;
    else if (name == "name")
        file.name = value;
    else if (name == "name2")
        file.name2 = value;
    else if (name == "offered")
        file.offered = value != "0";
}

}  // namespace

std::optional<LingoFile> ReadLingoFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    LingoFile file;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '#') {
            ReadHeader(file, line);
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        file.texts.emplace(line.substr(0, eq), Unescape(line.substr(eq + 1)));
    }
    if (file.code.empty()) return std::nullopt;
    return file;
}

std::string PrintfSignature(const std::string& text) {
    static const char* const kFlags = "-+ #0123456789.*";
    static const char* const kLength = "hlLqjzt";
    std::string signature;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        size_t j = i + 1;
        if (j < text.size() && text[j] == '%') {
            i = j;
            continue;
        }
        while (j < text.size() && text[j] && std::strchr(kFlags, text[j]))
            ++j;
        const size_t lengthStart = j;
        while (j < text.size() && text[j] && std::strchr(kLength, text[j]))
            ++j;
        if (j >= text.size()) {
            signature += "%!";  // a dangling '%' never matches a real conversion
            break;
        }
        signature += '%';
        signature += text.substr(lengthStart, j - lengthStart + 1);
        // Star widths take an int argument of their own.
        for (size_t k = i; k < lengthStart; ++k)
            if (text[k] == '*') signature += "*";
        i = j;
    }
    return signature;
}
