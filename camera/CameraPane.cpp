#include "camera/CameraPane.h"

#include <wx/sizer.h>

#include "platform/lingo/Lingo.h"

CCameraPane::CCameraPane(wxWindow* parent, const std::string& layoutText, int button)
    : wxPanel(parent, kPaneId), layoutText_(layoutText), button_(button) {
    list_ = new wxListBox(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND);
    SetSizer(sizer);
    FillDeviceList({});
}

void CCameraPane::FillDeviceList(const std::vector<std::string>& deviceNames) {
    list_->Clear();
    deviceCount_ = static_cast<int>(deviceNames.size());
    for (const auto& name : deviceNames)
        list_->Append(wxString::FromUTF8(name));
    if (deviceNames.empty()) list_->Append(wxString::FromUTF8(lingo_string_utf8("ids_nodevice")));
}
