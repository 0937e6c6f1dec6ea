// ImagePicker.cpp - choosing images into the Selected list, with the size rule of the HDR dialog.
#include "imaging/multi/stitch/ImagePicker.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "platform/lingo/Lingo.h"
#include "platform/picfile/DibLayout.h"

namespace {

// Runs two list boxes and the buttons that move images from one to the other. The choice is held
// as indices into available_, and row n of the Selected list must always show the item at
// selected_[n], so the list box and the vector are changed together. Adding goes through one
// method that applies the pick rule. Changes end in UpdateButtons, which also tells the owner
// through its callback.
constexpr size_t kLongestName = 259;
constexpr int kListWidth = 220;
constexpr int kListHeight = 200;
constexpr int kPickerGap = 4;

wxString PickerText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

}  // namespace

// Both kinds of slash count as separators, so "scans\a.png" gives "a.png". A title without one is
// kept whole, and a title that ends in one gives an empty name.
std::string ImageListName(const std::string& title) {
    std::string name =
        title.substr(title.find_last_of("/\\") == std::string::npos ? 0 : title.find_last_of("/\\") + 1);
    if (name.size() > kLongestName) name.resize(kLongestName);
    return name;
}

ImagePicker::ImagePicker(wxWindow* parent, std::vector<ImageListItem> available, PickRule rule,
                         std::function<void()> changed)
    : wxPanel(parent), available_(std::move(available)), rule_(rule), changed_(std::move(changed)) {
    availableList_ = new wxListBox(this, kAvailableList, wxDefaultPosition, wxSize(kListWidth, kListHeight),
                                   0, nullptr, wxLB_EXTENDED);
    selectedList_ = new wxListBox(this, kSelectedList, wxDefaultPosition, wxSize(kListWidth, kListHeight), 0,
                                  nullptr, wxLB_EXTENDED);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (auto [id, label] : {std::pair{kAdd, "Add>>"}, std::pair{kAddAll, "Add all>>"},
                             std::pair{kRemove, "Remove"}, std::pair{kClear, "Clear"}})
        buttons->Add(new wxButton(this, id, label), 0, wxEXPAND | wxBOTTOM, kPickerGap);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "Available:"));
    left->Add(availableList_, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, "Selected:"));
    right->Add(selectedList_, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, 1, wxEXPAND | wxALL, kPickerGap);
    row->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxALL, kPickerGap);
    row->Add(right, 1, wxEXPAND | wxALL, kPickerGap);
    SetSizerAndFit(row);
    // Rows are appended in the order of available_, so a row number of this list is also an index
    // into the items.
    for (const ImageListItem& item : available_)
        availableList_->Append(wxString::FromUTF8(item.name));
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            wxArrayInt picked;
            availableList_->GetSelections(picked);
            // Sorting adds the images in list order, whatever order the selections are reported
            // in.
            std::sort(picked.begin(), picked.end());
            Add({picked.begin(), picked.end()}, true);
        },
        kAdd);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            std::vector<size_t> all(available_.size());
            for (size_t i = 0; i < all.size(); ++i)
                all[i] = i;
            Add(all, false);
        },
        kAddAll);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            wxArrayInt picked;
            selectedList_->GetSelections(picked);
            std::sort(picked.begin(), picked.end());
            // Rows are removed from the last to the first so that the remaining numbers stay
            // valid: with rows 1 and 3 picked, deleting 1 first would move 3 to 2.
            for (auto i = picked.rbegin(); i != picked.rend(); ++i) {
                selectedList_->Delete(unsigned(*i));
                selected_.erase(selected_.begin() + *i);
            }
            UpdateButtons();
        },
        kRemove);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            selectedList_->Clear();
            selected_.clear();
            UpdateButtons();
        },
        kClear);
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    // Sets the first button states, and calls the owner's callback while the owner's constructor
    // may still be waiting for this object.
    UpdateButtons();
}

// The result has one pointer for each selected row, repeats included, and an entry is null where
// the item's image function gives null.
std::vector<uint8_t*> ImagePicker::SelectedImages() const {
    std::vector<uint8_t*> images;
    for (size_t i : selected_)
        images.push_back(available_[i].image());
    return images;
}

// Items without an image are passed over. The flag only chooses the icon of the size message.
void ImagePicker::Add(const std::vector<size_t>& entries, bool informationIcon) {
    for (size_t i : entries) {
        const uint8_t* image = available_[i].image();
        if (!image) continue;
        // The first selected image sets the size, so clearing the list lets the next one set
        // another.
        if (rule_ == PickRule::kEachOnceSameSize && !selected_.empty()) {
            const BitmapInfoHeader& first = *DibHeader(available_[selected_.front()].image());
            const BitmapInfoHeader& h = *DibHeader(image);
            // Images added before the mismatch stay and later ones are not tried: from 800x600,
            // 640x480, 800x600 into an empty list, only the first is added.
            if (h.biWidth != first.biWidth || h.biHeight != first.biHeight) {
                // The lists and buttons are brought up to date before the message box holds up
                // this method.
                availableList_->DeselectAll();
                UpdateButtons();
                wxMessageBox(wxString::Format(PickerText("ids_imagesizenotsame"),
                                              wxString::FromUTF8(available_[i].name)),
                             wxGetTopLevelParent(this)->GetLabel(),
                             wxOK | (informationIcon ? wxICON_INFORMATION : wxICON_NONE),
                             wxGetTopLevelParent(this));
                return;
            }
        }
        // Images are compared by their block and not by index, so two items that give the same
        // block count as one; the repeat is skipped without a message.
        if (rule_ != PickRule::kRepeats && std::any_of(selected_.begin(), selected_.end(), [&](size_t s) {
                return available_[s].image() == image;
            }))
            continue;
        selected_.push_back(i);
        selectedList_->Append(wxString::FromUTF8(available_[i].name));
    }
    availableList_->DeselectAll();
    UpdateButtons();
}

// Runs on list clicks as well as on changes, so the owner's callback must accept calls where the
// selection is the same as before.
void ImagePicker::UpdateButtons() {
    wxArrayInt picked;
    FindWindow(kAdd)->Enable(availableList_->GetSelections(picked) > 0);
    FindWindow(kAddAll)->Enable(availableList_->GetCount() > 0);
    FindWindow(kRemove)->Enable(selectedList_->GetSelections(picked) > 0);
    FindWindow(kClear)->Enable(selectedList_->GetCount() > 0);
    if (changed_) changed_();
}
