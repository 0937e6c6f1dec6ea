// TempFolder.cpp - creating and removing the program's private temporary folder.
#include "app/TempFolder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Makes one private folder at a time under the first usable base directory and deletes it with its
// contents on Remove, on a new Create or on destruction; an empty path_ means there is none.
std::string BaseFolder() {
    for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(var);
        struct stat st;
        if (value && *value == '/' && stat(value, &st) == 0 && S_ISDIR(st.st_mode)) return value;
    }
    return "/tmp";
}

std::string SafeName(const std::string& application) {
    std::string name;
    for (char c : application)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') name += c;
    return name.empty() ? "app" : name;
}

}  // namespace

TempFolder::~TempFolder() {
    Remove();
}

bool TempFolder::Create(const std::string& application) {
    Remove();
    std::string templ = BaseFolder() + "/" + SafeName(application) + "-XXXXXX";
    std::vector<char> buffer(templ.begin(), templ.end());
    // mkdtemp overwrites the X's in place, so it needs a writable, zero-ended copy.
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return false;  // mkdtemp creates the folder with mode 0700
    path_ = buffer.data();
    return true;
}

void TempFolder::Remove() {
    if (path_.empty()) return;
    std::error_code ec;
    // With the error_code overload a failed deletion does not throw out of the destructor; path_
    // is cleared either way.
    std::filesystem::remove_all(path_, ec);
    path_.clear();
}
