// ListCopy.cpp - Ctrl+C of list rows, and the list control that copies on Ctrl+C.
#include "app/chrome/ListCopy.h"

#include <vector>

bool CopyListCtrlText(wxListCtrl* list) {
    if (!list || list->GetColumnCount() == 0) return false;
    std::vector<long> rows;
    for (long row = -1; (row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
        rows.push_back(row);
    if (rows.empty())
        for (long row = 0; row < list->GetItemCount(); ++row)
            rows.push_back(row);
    std::string text;
    for (long row : rows) {
        if (!text.empty()) text += "\r\n";
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            if (column > 0) text += '\t';
            text += list->GetItemText(row, column).Left(4095).utf8_string();
        }
    }
    if (text.empty()) return false;
    return CopyTextToClipboard(wxString::FromUTF8(text));
}

CListCtrlCy::CListCtrlCy(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style) {
    // The key's own modifier state: the key may be up again before its event is handled.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (GetSelectedItemCount() > 0 && (key == 'C' || key == 'c') && event.ControlDown()) {
            CopyListCtrlText(this);
            return;
        }
        event.Skip();
    });
}
