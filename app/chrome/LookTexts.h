// LookTexts.h - localised texts of the preferences, the About box and the engineering dialogs.
#pragma once

#include <wx/string.h>

// The text of a lingo key; the English text when the language files have none, else the key.
wxString LookText(const char* key);
// The text with its "%d" (or "%u") placeholders filled in order.
wxString LookTextInts(const char* key, int first, int second);
