// Localisation by key: texts of "ids_" keys, dialog and menu labels, in the current language.
// Language files live in <folder>/<code>/lingo.txt; English is the reference every other
// language falls back to.
#pragma once

#include <string>

struct LingoLanguage {
    int offered;           // non-zero when the language can be chosen
    const char16_t* code;  // "en", "de" ...; null ends a list
    const char16_t* name;
    const char16_t* name2;  // may be empty
};

// Reads the languages found under folder and makes `language` current ("auto": from the
// environment's locale, else English). Returns false when no English file exists.
bool lingo_init(const std::string& folder, const std::string& language);

// Text of a key in the current language; empty (never null) when the key has no text.
// The text stays valid until the next lingo_init.
const char16_t* lingo_string(const char* key);
// The same text as UTF-8, for the program's own string handling.
const std::string& lingo_string_utf8(const char* key);
// Whether the key has a text at all.
bool lingo_has(const char* key);

const LingoLanguage* lingo_current();
// Every language found, ended by an entry whose code is null.
const LingoLanguage* lingo_list();
