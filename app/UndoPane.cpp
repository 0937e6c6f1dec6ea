/*
 * Builds a panel whose single list box stretches to fill it.
 */
#include "app/UndoPane.h"

#include <wx/sizer.h>

CUrImplPane::CUrImplPane(wxWindow* parent) : wxPanel(parent, kPaneId) {
    list_ = new wxListBox(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND);
    SetSizer(sizer);
}
