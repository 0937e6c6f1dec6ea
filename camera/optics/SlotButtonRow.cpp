// SlotButtonRow.cpp - placing the slot buttons across the row and drawing the current-slot mark.
#include "camera/optics/SlotButtonRow.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>

#include <algorithm>
#include <string>

namespace {

constexpr int kMarkWidth = 8;  // at 96 dots per inch
constexpr int kMarkHeight = 12;

// A small right-pointing triangle in front of the caption; without `drawn` the empty place it leaves
// (GTK cannot take a button's image away again).
wxBitmap DrawMark(wxWindow* parent, bool drawn) {
    const wxSize size = parent->FromDIP(wxSize(kMarkWidth, kMarkHeight));
    wxBitmap bitmap(size, 32);
    bitmap.UseAlpha();
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxTRANSPARENT_BRUSH);
    dc.Clear();
    if (!drawn) {
        dc.SelectObject(wxNullBitmap);
        return bitmap;
    }
    dc.SetBrush(*wxRED_BRUSH);
    dc.SetPen(*wxRED_PEN);
    const wxPoint corners[] = {{0, 0}, {size.x - 1, size.y / 2}, {0, size.y - 1}};
    dc.DrawPolygon(3, corners);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

}  // namespace

SlotButtonRow::SlotButtonRow(wxWindow* parent, wxSizer* column)
    : parent_(parent), mark_(DrawMark(parent, true)), blank_(DrawMark(parent, false)) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < kSlotButtonCount; ++i) {
        buttons_[size_t(i)] = new wxButton(parent, kSlotButtonIds[size_t(i)], std::to_string(i + 1),
                                           wxDefaultPosition, parent->FromDIP(wxSize(30, -1)), wxBU_EXACTFIT);
        row->Add(buttons_[size_t(i)], 1, wxLEFT | wxRIGHT, 2);
    }
    column->Add(row, 0, wxEXPAND | wxALL, 2);
}

void SlotButtonRow::Layout(int count) {
    for (int i = 0; i < kSlotButtonCount; ++i)
        buttons_[size_t(i)]->Show(i < std::min(count, kSlotButtonCount));
    parent_->Layout();
}

void SlotButtonRow::Mark(int index) {
    for (int i = 0; i < kSlotButtonCount; ++i) {
        const bool mark = i == index;
        if (marked_[size_t(i)] == mark) continue;
        marked_[size_t(i)] = mark;
        buttons_[size_t(i)]->SetBitmap(mark ? mark_ : blank_);
        buttons_[size_t(i)]->Refresh();
    }
}

int SlotButtonRow::Marked() const {
    const auto it = std::find(marked_.begin(), marked_.end(), true);
    return it == marked_.end() ? -1 : int(it - marked_.begin());
}
