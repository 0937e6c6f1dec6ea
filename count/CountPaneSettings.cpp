// CountPaneSettings.cpp - the count result pane's Settings button: the counting settings dialog,
// fresh columns when the scene changed and a recount of the attached view's open run.
#include <utility>

#include "count/CountDlgBusyGuard.h"
#include "count/CountResultPane.h"
#include "count/CountViewHost.h"

void CCountResultPane::SetCountSettings(CountGlobal* settings, CountGlobalWriter write) {
    settings_ = settings;
    settingsWriter_ = std::move(write);
}

void CCountResultPane::OnCountSettings() {
    if (!settings_) return;
    const int scene = settings_->scene;
    CCountGlobalDlg dialog(wxGetTopLevelParent(this), *settings_,
                           [this](const std::string& name, int64_t value) {
                               if (settingsWriter_) settingsWriter_(name, value);
                           });
    int answer;
    {
        const CountDlgBusyGuard busy(view_);
        answer = dialog.ShowModal();
    }
    if (answer != wxID_OK) return;
    if (settings_->scene != scene) {
        list_->DeleteAllItems();
        // The next switch to object rows lists them in reverse result order.
        objectSort_ = {-1, false};
        sortColumn_ = -1;
        SwitchColumns();
    }
    if (view_ && view_->CountRun())
        view_->ApplyCountSettings();
    else
        FillList();
    UpdateToolbar();
}
