#include "files/FileTexts.h"

#include <cstring>

#include "platform/lingo/Lingo.h"

namespace {

struct EnglishText {
    const char* key;
    const char* text;
};

const EnglishText kEnglish[] = {
    {"ids_savefilefail2", "The image could not be saved as %s."},
    {"ids_savefilefail3", "The image could not be saved."},
    {"ids_erropenfile", "The file could not be opened."},
    {"ids_savedlgreplace", "%s already exists.\nDo you want to replace it?"},
    {"ids_allsupported", "All Supported Files"},
    {"ids_open", "Open"},
    {"ids_urlrefused", "Only http and https addresses can be opened."},
    {"ids_unsupportformat", "The file uses a format that is not supported."},
    {"ids_hord", "Zero padding in the high-order bits"},
    {"ids_lord", "Zero padding in the low-order bits"},
};

}  // namespace

std::string FileText(const char* key) {
    if (lingo_has(key)) return lingo_string_utf8(key);
    for (const EnglishText& e : kEnglish) {
        if (std::strcmp(e.key, key) == 0) return e.text;
    }
    return key;
}

std::string FormatOne(const std::string& text, const std::string& value) {
    size_t at = text.find("%s");
    if (at == std::string::npos) return text;
    return text.substr(0, at) + value + text.substr(at + 2);
}
