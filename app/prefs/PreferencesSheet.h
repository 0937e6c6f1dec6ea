// PreferencesSheet.h - the modal sheet of the application's preferences, its pages listed at the left.
#pragma once

#include <functional>
#include <vector>

#include "app/prefs/PreferencePage.h"
#include "files/MetadataPage.h"

struct AppState;
class MetadataList;
class Profile;

// What the sheet's pages read and change.
struct PreferencesContext {
    Profile& profile;
    AppState& state;
    MetadataList& metadata;
    CMetadataPage::StoreValues storeMetadata;
    // Applies a new recent-file limit at once.
    std::function<void(int)> setRecentLimit;
};

// Pages in the product mode's order: nine in astronomy mode, eight in microscope mode. OK and
// Apply make every page that has been shown apply; a page that refuses keeps the sheet on it.
class CPreferencesSheet : public CPreferencePageSheet {
  public:
    CPreferencesSheet(wxWindow* parent, PreferencesContext context, int captureFormat, int firstPage);

    int CaptureFormat() const { return captureFormat_; }
    // The navigation list's width: the widest caption of the mode's own pages plus a margin.
    int NavigationWidth() const { return navigationWidth_; }

  private:
    PreferencesContext context_;
    int captureFormat_;
    int navigationWidth_ = 0;
};

// Setup > Preferences: the sheet opened on its first page; the grids' Settings... opens it on the
// grids page (kGridsPreferencePage).
void RunPreferencesSheet(wxWindow* parent, PreferencesContext context, int firstPage = 0);
// The grids page's place: 5 in astronomy mode, 4 in microscope mode.
int GridsPreferencePage(bool astronomy);
