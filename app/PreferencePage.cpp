// PreferencePage.cpp - the page base's first showing, and the pages whose settings are still to come.
#include "app/PreferencePage.h"

#include "app/LookTexts.h"

CPreferencePage::CPreferencePage(wxWindow* parent, const char* captionKey)
    : wxPanel(parent, wxID_ANY), caption_(LookText(captionKey)) {}

void CPreferencePage::Activate() {
    if (shown_) return;
    shown_ = true;
    BuildPage();
    Layout();
}

CPreferencePage* CreatePendingPreferencePage(wxWindow* parent, const char* captionKey) {
    return new CPreferencePage(parent, captionKey);
}
