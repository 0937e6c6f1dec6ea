// CountResultPane.cpp - building the count results pane's list and registering it as the main frame's.
#include "count/CountResultPane.h"

#include <wx/sizer.h>

CCountResultPane* g_countResultPane = nullptr;

CCountResultPane::CCountResultPane(wxWindow* parent, bool showObjects)
    : wxPanel(parent, kPaneId), showObjects_(showObjects) {
    list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND);
    SetSizer(sizer);
    g_countResultPane = this;
}

CCountResultPane::~CCountResultPane() {
    if (g_countResultPane == this) g_countResultPane = nullptr;
}
