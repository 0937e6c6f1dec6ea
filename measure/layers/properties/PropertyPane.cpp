// PropertyPane.cpp - the property pane around the property grid.
#include "measure/layers/properties/PropertyPane.h"

#include <wx/sizer.h>

#include "measure/layers/properties/PropertyList.h"

CPropertyPane::CPropertyPane(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {
    list_ = new CPropertyList(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND | wxALL, 1);
    SetSizer(sizer);
    // Shown again, the grid lists the selection anew; hidden, it keeps nothing.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.GetEventObject() != this) return;
        list_->ClearAllGroups();
        list_->ForgetShown();
        if (event.IsShown()) list_->CallAfter(&CPropertyList::UpdateFromSelection);
    });
    // The focus goes on to the grid.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { list_->SetFocus(); });
}
