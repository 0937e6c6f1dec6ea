// CompositeItemMenu.cpp - the composite window's item menu: export, delete and reset of channels.
#include <wx/listctrl.h>
#include <wx/menu.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "imaging/multi/composite/CompositeDlg.h"
#include "platform/lingo/Lingo.h"

namespace {

enum CompositeItemCommand : int {
    kItemExport = wxID_HIGHEST + 100,
    kItemDelete,
    kItemReset,
    kItemRemove,
    kItemImage,
    kItemRemoveAll,
    kItemImageAll,
};

constexpr uint32_t kItemWhite = 0xFFFFFF;

wxString ItemText(const char* key, const char* fallback) {
    const std::string& text = lingo_string_utf8(key);
    return wxString::FromUTF8(text.empty() ? fallback : text);
}

}  // namespace

void CDialogColorComposite::SetItemTargets(OpenImage exportImage, std::function<void()> unlinkOutput) {
    exportImage_ = std::move(exportImage);
    unlinkOutput_ = std::move(unlinkOutput);
}

void CDialogColorComposite::ShowItemMenu() {
    const bool one = list_->GetSelectedItemCount() == 1;
    wxMenu menu;
    if (live_) {
        const auto& channels = composite_.channels();
        const bool anyCaptured = std::any_of(channels.begin(), channels.end(),
                                             [](const CompositeChannel& c) { return !c.placeholder; });
        auto* remove = new wxMenu;
        remove->Append(kItemRemove, ItemText("ids_itemitem", "I&tem"))->Enable(one);
        remove->Append(kItemImage, ItemText("ids_itemimage", "&Image"))->Enable(one);
        remove->Append(kItemRemoveAll, ItemText("ids_itemallitems", "A&ll Items"));
        remove->Append(kItemImageAll, ItemText("ids_itemallimages", "&All Images"))->Enable(anyCaptured);
        menu.AppendSubMenu(remove, ItemText("ids_itemdelete", "&Delete"));
        menu.Append(kItemExport, ItemText("ids_itemexport", "E&xport"))->Enable(one);
    } else {
        menu.Append(kItemExport, ItemText("ids_itemexport", "E&xport"))->Enable(one);
        menu.Append(kItemDelete, ItemText("ids_itemdelete", "&Delete"))->Enable(one);
        menu.Append(kItemReset, ItemText("ids_itemreset", "&Reset"))->Enable(!rows_.empty());
    }
    switch (GetPopupMenuSelectionFromUser(menu, FindWindow(kItem)->GetPosition())) {
        case kItemExport:
            ExportSelected();
            break;
        case kItemDelete:
            if (CompositeChannel* c = SelectedChannel()) {
                // Back among the sources, its shift kept.
                c->levels = {};
                c->colour = kItemWhite;
                c->background = false;
                c->inList = false;
                c->enabled = true;
                RefreshList();
                Recompose();
            }
            break;
        case kItemReset:
            ResetChannels();
            break;
        case kItemRemove:
            ForgetLive(false, true);
            break;
        case kItemImage:
            ForgetLive(false, false);
            break;
        case kItemRemoveAll:
            ForgetLive(true, true);
            break;
        case kItemImageAll:
            ForgetLive(true, false);
            break;
        default:
            break;
    }
}

void CDialogColorComposite::ExportSelected() {
    CompositeChannel* c = SelectedChannel();
    if (!c || !c->image || c->placeholder || !exportImage_) return;
    const size_t size = c->captured ? c->captured->size() : DibBlockSize(*DibHeader(c->image));
    DibBuffer copy(static_cast<uint8_t*>(std::malloc(size)));
    if (!copy) return;
    std::memcpy(copy.get(), c->image, size);
    if (!c->levels.Neutral()) ApplyCompositeLevels(copy.get(), composite_.bitsPerChannel(), c->levels);
    exportImage_(std::move(copy), c->resolution);
}

void CDialogColorComposite::DragChannelOut(long row) {
    if (!live_ || !dragImage_ || row < 0 || size_t(row) >= rows_.size()) return;
    // Held while the drag runs, whatever the worker and the list do with the channel meanwhile.
    std::shared_ptr<const std::vector<uint8_t>> image;
    {
        std::lock_guard lock(frameLock_);
        const auto& channels = composite_.channels();
        if (rows_[size_t(row)] >= channels.size()) return;
        const CompositeChannel& c = channels[rows_[size_t(row)]];
        if (c.placeholder || !c.captured) return;
        image = c.captured;
    }
    dragImage_(list_, image->data());
}

void CDialogColorComposite::ResetChannels() {
    for (CompositeChannel& c : composite_.channels()) {
        c.levels = {};
        c.inList = false;
        c.offsetX = c.offsetY = 0;
        c.colour = kItemWhite;
        c.background = false;
        c.enabled = true;
    }
    composite_.offsetX() = composite_.offsetY() = 0;
    composite_.levels() = {};
    composite_.Compose();
    if (unlinkOutput_) unlinkOutput_();
    RefreshList();
}

void CDialogColorComposite::ForgetLive(bool all, bool remove) {
    std::optional<CompositeExposure> exposure;
    {
        std::lock_guard lock(frameLock_);
        auto& channels = composite_.channels();
        CompositeChannel* selected = SelectedChannel();
        if (!all && !selected) return;
        if (remove) {
            if (all)
                channels.clear();
            else
                channels.erase(channels.begin() + (selected - channels.data()));
        } else {
            for (CompositeChannel& c : channels)
                if (all || &c == selected) {
                    c.captured.reset();
                    c.image = nullptr;
                    c.placeholder = true;
                }
        }
        exposure = UpdatePendingColourLocked();
    }
    ApplyExposure(exposure);
    RefreshList();
    RequestCompose();
}
