// SlotButtonRow.h - the row of nine numbered buttons of the nosepiece and filter-wheel groups, with the
// mark on the current position or slot.
#pragma once

#include <wx/bitmap.h>

#include <array>

class wxButton;
class wxSizer;
class wxWindow;

inline constexpr int kSlotButtonCount = 9;
// The button ids of positions or slots 1 to 9.
inline constexpr std::array<int, kSlotButtonCount> kSlotButtonIds = {1092, 1101, 1131, 1063, 1097,
                                                                     1111, 1095, 1234, 1636};

class SlotButtonRow {
  public:
    // Creates the nine buttons captioned "1" to "9" in a row sizer of their own, added to `column`.
    SlotButtonRow(wxWindow* parent, wxSizer* column);

    // Shows the first `count` buttons (at most nine) sharing the row's width; hides the others.
    void Layout(int count);
    // Moves the mark to button `index`; buttons whose state does not change are not touched.
    void Mark(int index);
    // The marked button's index, or -1.
    int Marked() const;
    wxButton* Button(int index) const { return buttons_[size_t(index)]; }

  private:
    wxWindow* parent_;
    std::array<wxButton*, kSlotButtonCount> buttons_{};
    std::array<bool, kSlotButtonCount> marked_{};
    wxBitmap mark_;
    wxBitmap blank_;
};
