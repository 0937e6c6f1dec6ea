// The saved layout's version check.
#include "app/LayoutVersion.h"

#include "app/Profile.h"

bool IsLayoutCurrent(Profile& profile, const std::string& languageName) {
    bool current = profile.GetInt("Ui", "UiVersion", 0) == kCurrentLayoutVersion &&
                   profile.GetString("Ui", "UiLangName") == languageName;
    // The marker is cleared as it is read, so one request forces a single false result, even when
    // version and language match.
    if (profile.GetInt("Ui", "ResetLayout", 0) == kResetLayoutMarker) {
        profile.WriteInt("Ui", "ResetLayout", 0);
        current = false;
    }
    return current;
}

bool KeepOrDiscardWorkspace(Profile& profile, const std::string& languageName) {
    if (IsLayoutCurrent(profile, languageName)) return true;
    // Recording version and language lets the next start pass the check, so the panes are emptied
    // just once.
    profile.WriteInt("Ui", "UiVersion", kCurrentLayoutVersion);
    profile.WriteString("Ui", "UiLangName", languageName);
    profile.WriteString("Workspace", "Panes", "");
    return false;
}
