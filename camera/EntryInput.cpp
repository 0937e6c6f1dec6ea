// EntryInput.cpp - reading numbers typed into the pane's entry fields.
#include "camera/EntryInput.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace {

// The text without trailing white space, or empty; a leading sign makes it no number.
std::string EntryTrimmed(const std::string& text, bool* signed_) {
    size_t end = text.size();
    while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    size_t start = 0;
    while (start < end && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    *signed_ = start < end && (text[start] == '-' || text[start] == '+');
    return text.substr(start, end - start);
}

}  // namespace

EntryVerdict ParseUnsignedEntry(const std::string& text, uint64_t* value, int base) {
    bool hasSign = false;
    const std::string trimmed = EntryTrimmed(text, &hasSign);
    if (trimmed.empty()) return EntryVerdict::Empty;
    if (hasSign) return EntryVerdict::Invalid;
    errno = 0;
    char* stop = nullptr;
    const unsigned long long parsed = std::strtoull(trimmed.c_str(), &stop, base);
    if (stop == trimmed.c_str() || *stop != '\0') return EntryVerdict::Invalid;
    *value = errno == ERANGE ? UINT64_MAX : parsed;
    return EntryVerdict::Number;
}

EntryVerdict ParseDecimalEntry(const std::string& text, double* value) {
    bool hasSign = false;
    const std::string trimmed = EntryTrimmed(text, &hasSign);
    if (trimmed.empty()) return EntryVerdict::Empty;
    if (hasSign || !(std::isdigit(static_cast<unsigned char>(trimmed[0])) || trimmed[0] == '.'))
        return EntryVerdict::Invalid;
    std::istringstream in(trimmed);
    in.imbue(std::locale::classic());
    double parsed = 0;
    in >> parsed;
    if (in.fail() || !in.eof() || !std::isfinite(parsed)) return EntryVerdict::Invalid;
    *value = parsed;
    return EntryVerdict::Number;
}
