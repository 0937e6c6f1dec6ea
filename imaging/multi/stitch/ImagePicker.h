// ImagePicker.h - the Available and Selected image lists of the stitching wizard and the HDR dialog.
#pragma once

#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class wxListBox;

// One image offered for choosing. `image` gives the view's image at the time it is asked, so an
// image the view replaced meanwhile is the one used; two items are the same image when it gives
// the same block.
struct ImageListItem {
    std::string name;
    std::function<uint8_t*()> image;
    double resolution;  // pixels per metre, 0 uncalibrated
};

// What the Selected list admits: each image once; each image once and all of the first one's size
// (adding stops at the first of another size, and a message names it); any image any number of times.
enum class PickRule { kEachOnce, kEachOnceSameSize, kRepeats };

// The two lists with "Add>>", "Add all>>", "Remove" and "Clear".
class ImagePicker : public wxPanel {
  public:
    static constexpr int kAdd = 1437;
    static constexpr int kRemove = 1438;
    static constexpr int kClear = 1439;
    static constexpr int kSelectedList = 1440;
    static constexpr int kAvailableList = 1441;
    static constexpr int kAddAll = 1445;

    ImagePicker(wxWindow* parent, std::vector<ImageListItem> available, PickRule rule,
                std::function<void()> changed);

    // Indices into the available items, in the order of the Selected list.
    const std::vector<size_t>& Selected() const { return selected_; }
    const std::vector<ImageListItem>& Available() const { return available_; }
    // The chosen images as the views hold them now, in the order of the Selected list.
    std::vector<uint8_t*> SelectedImages() const;

  private:
    void Add(const std::vector<size_t>& entries, bool informationIcon);
    void UpdateButtons();

    std::vector<ImageListItem> available_;
    PickRule rule_;
    std::function<void()> changed_;
    std::vector<size_t> selected_;
    wxListBox* availableList_;
    wxListBox* selectedList_;
};

// The display name of a view's title: its last path component, cut to 259 characters.
std::string ImageListName(const std::string& title);
