// Lingo.cpp - reads the language files, merges them over English and looks texts up by key.
#include "platform/lingo/Lingo.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/lingo/LingoFile.h"
#include "platform/lingo/Utf.h"

namespace {

struct Entry {
    std::string utf8;
    std::u16string utf16;
};

struct LanguageInfo {
    std::u16string code, name, name2;
    bool offered = true;
};

struct LingoState {
    std::map<std::string, Entry> texts;
    std::vector<LanguageInfo> languages;  // stable storage behind `list`
    std::vector<LingoLanguage> list;
    LingoLanguage current{};
};

std::unique_ptr<LingoState>& State() {
    static std::unique_ptr<LingoState> state;
    return state;
}

const Entry& EmptyEntry() {
    static const Entry empty;
    return empty;
}

std::string LocaleLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string code(value);
        code = code.substr(0, code.find_first_of("_.@"));
        if (code == "C" || code == "POSIX") return "en";
        return code;
    }
    return "en";
}

// A translated format whose conversions differ from the English one would read the wrong
// arguments, so such a text falls back to English.
void MergeTranslation(LingoState& state, const LingoFile& english, const LingoFile& chosen) {
    for (const auto& [key, text] : english.texts) {
        std::string use = text;
        const auto it = chosen.texts.find(key);
        if (it != chosen.texts.end() && PrintfSignature(it->second) == PrintfSignature(text))
            use = it->second;
        state.texts[key] = Entry{use, Utf8ToUtf16(use)};
    }
    for (const auto& [key, text] : chosen.texts)
        if (!english.texts.count(key) && PrintfSignature(text).empty())
            state.texts[key] = Entry{text, Utf8ToUtf16(text)};
}

std::map<std::string, LingoFile> ReadLanguages(const std::string& folder) {
    std::map<std::string, LingoFile> files;
    std::error_code ec;
    for (const auto& dir : std::filesystem::directory_iterator(folder, ec)) {
        if (!dir.is_directory(ec)) continue;
        auto file = ReadLingoFile((dir.path() / "lingo.txt").string());
        if (file && file->code == dir.path().filename().string()) files.emplace(file->code, std::move(*file));
    }
    return files;
}

void BuildList(LingoState& state, const std::map<std::string, LingoFile>& files, const std::string& chosen) {
    for (const auto& [code, file] : files)
        state.languages.push_back(
            {Utf8ToUtf16(code), Utf8ToUtf16(file.name), Utf8ToUtf16(file.name2), file.offered});
    for (const auto& lang : state.languages) {
        const LingoLanguage entry{lang.offered ? 1 : 0, lang.code.c_str(), lang.name.c_str(),
                                  lang.name2.c_str()};
        state.list.push_back(entry);
        if (lang.code == Utf8ToUtf16(chosen)) state.current = entry;
    }
    state.list.push_back(LingoLanguage{0, nullptr, nullptr, nullptr});
}

}  // namespace

bool lingo_init(const std::string& folder, const std::string& language) {
    auto state = std::make_unique<LingoState>();
    const auto files = ReadLanguages(folder);
    const auto english = files.find("en");
    if (english == files.end()) {
        State() = std::move(state);
        return false;
    }
    std::string chosen = language == "auto" || language.empty() ? LocaleLanguage() : language;
    if (!files.count(chosen)) chosen = "en";
    MergeTranslation(*state, english->second, files.at(chosen));
    BuildList(*state, files, chosen);
    State() = std::move(state);
    return true;
}

static const Entry& Find(const char* key) {
    const auto& state = State();
    if (!state || !key) return EmptyEntry();
    const auto it = state->texts.find(key);
    return it == state->texts.end() ? EmptyEntry() : it->second;
}

const char16_t* lingo_string(const char* key) {
    return Find(key).utf16.c_str();
}

const std::string& lingo_string_utf8(const char* key) {
    return Find(key).utf8;
}

bool lingo_has(const char* key) {
    return &Find(key) != &EmptyEntry();
}

const LingoLanguage* lingo_current() {
    const auto& state = State();
    return state && state->current.code ? &state->current : nullptr;
}

const LingoLanguage* lingo_list() {
    static const LingoLanguage kEmpty{0, nullptr, nullptr, nullptr};
    const auto& state = State();
    return state && !state->list.empty() ? state->list.data() : &kEmpty;
}
