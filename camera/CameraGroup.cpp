// CameraGroup.cpp - the base of the camera pane's group windows.
#include "camera/CameraGroup.h"

#include <wx/app.h>

#include <atomic>
#include <unordered_map>

#include "files/SettingsStore.h"

namespace {

std::atomic<uintptr_t> nextGroupToken{1};

// Groups by token; touched on the user-interface thread only.
std::unordered_map<uintptr_t, CCameraBaseDlg*>& LiveGroups() {
    static std::unordered_map<uintptr_t, CCameraBaseDlg*> groups;
    return groups;
}

}  // namespace

CCameraBaseDlg::CCameraBaseDlg(wxWindow* parent, const CameraGroupContext& context)
    : wxPanel(parent, wxID_ANY), context_(context), ports_(context_), token_(nextGroupToken.fetch_add(1)) {
    LiveGroups()[token_] = this;
}

CCameraBaseDlg::~CCameraBaseDlg() {
    LiveGroups().erase(token_);
}

CCameraBaseDlg* CCameraBaseDlg::FromToken(uintptr_t token) {
    const auto it = LiveGroups().find(token);
    return it == LiveGroups().end() ? nullptr : it->second;
}

bool CCameraBaseDlg::GetPara(uint32_t para, int32_t* value) const {
    return IsNetwork() && context_.net.get && context_.net.get(State().camera, para, value) >= 0;
}

bool CCameraBaseDlg::PutPara(uint32_t para, int32_t value) const {
    return IsNetwork() && context_.net.put && context_.net.put(State().camera, para, value) >= 0;
}

int CCameraBaseDlg::ProfileInt(const char* section, const char* name, int def) const {
    return context_.store ? context_.store->GetInt(section, name, def) : def;
}

void CCameraBaseDlg::WriteProfileInt(const char* section, const char* name, int value) const {
    if (context_.store) context_.store->WriteInt(section, name, value);
}

void CCameraBaseDlg::EnableItems(std::initializer_list<int> ids, bool enable) {
    for (int id : ids)
        if (wxWindow* item = FindWindow(id)) item->Enable(enable);
}

void QueueGroupCall(uintptr_t token, void (*call)(CCameraBaseDlg& group, intptr_t value), intptr_t value) {
    if (!wxTheApp) return;
    wxTheApp->CallAfter([token, call, value] {
        if (CCameraBaseDlg* group = CCameraBaseDlg::FromToken(token)) call(*group, value);
    });
}
