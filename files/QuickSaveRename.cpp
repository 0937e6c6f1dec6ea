// QuickSaveRename.cpp - the name question before a quick save and the rules for a typed file name.
#include "files/QuickSaveRename.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "files/SettingsStore.h"

namespace {

// Compares from the last character backwards. The size test must come first, because std::equal
// reads tail.size() characters from `text`. The casts matter too: std::tolower is undefined for a
// negative char, which UTF-8 bytes can be.
bool RenameEndsWithNoCase(const std::string& text, const std::string& tail) {
    if (tail.size() > text.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

bool HasForbiddenNameCharacter(const std::string& name) {
    return name.find_first_of("<>:\"/\\|?*") != std::string::npos;
}

// With path "/a/x.png", typed "y" gives "/a/y.png", "y.PNG" stays as typed, and "y." gives
// "/a/y.png".
std::string JoinQuickSaveName(const std::string& path, const std::string& typed) {
    const std::filesystem::path original(path);
    const std::string extension = original.extension().string();
    std::string joined = (original.parent_path() / typed).string();
    if (extension.empty() || RenameEndsWithNoCase(joined, extension)) return joined;
    if (!joined.empty() && joined.back() == '.')
        joined += extension.substr(1);
    else
        joined += extension;
    return joined;
}

bool AskQuickSaveName(const FileContext& ctx, std::string& path) {
    if (ctx.settings.GetInt("QuickSave", "ShowRenameDlg", 0) == 0) return true;
    // stem() drops only the last extension, so "a.b.png" is offered as "a.b" and JoinQuickSaveName
    // puts ".png" back.
    std::string name = std::filesystem::path(path).stem().string();
    bool dontShowAgain = false;
    if (!ctx.ui.AskFileName(name, dontShowAgain)) return false;
    // Reached only after the name was accepted, so ticking the box and then cancelling keeps the
    // question on.
    if (dontShowAgain) ctx.settings.WriteInt("QuickSave", "ShowRenameDlg", 0);
    path = JoinQuickSaveName(path, name);
    return true;
}
