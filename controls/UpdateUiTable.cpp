// UpdateUiTable.cpp - command-state handlers found by command id.
#include "controls/UpdateUiTable.h"

#include <limits>

namespace {

// The owners' tables, for code that binds on a window it is handed. Windows live on the interface thread.
std::unordered_map<const wxEvtHandler*, UpdateUiTable*>& Tables() {
    static std::unordered_map<const wxEvtHandler*, UpdateUiTable*> tables;
    return tables;
}

}  // namespace

UpdateUiTable::UpdateUiTable(wxEvtHandler& owner) : owner_(owner) {
    Tables()[&owner_] = this;
}

UpdateUiTable::~UpdateUiTable() {
    Tables().erase(&owner_);
    if (bound_) owner_.Unbind(wxEVT_UPDATE_UI, &UpdateUiTable::Dispatch, this);
}

UpdateUiTable* UpdateUiTable::Of(const wxEvtHandler& owner) {
    const auto found = Tables().find(&owner);
    return found == Tables().end() ? nullptr : found->second;
}

void UpdateUiTable::Add(Handler handler, int id, int lastId) {
    // Where the first handler is added, so that handlers the owner binds itself keep their order to it.
    if (!bound_) owner_.Bind(wxEVT_UPDATE_UI, &UpdateUiTable::Dispatch, this);
    bound_ = true;
    Entry entry{added_++, std::move(handler)};
    if (id == wxID_ANY)
        ranges_.push_back(
            {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), std::move(entry)});
    else if (lastId == wxID_ANY || lastId == id)
        byId_[id].push_back(std::move(entry));
    else
        ranges_.push_back({id, lastId, std::move(entry)});
}

void UpdateUiTable::Dispatch(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    // The entries, not the map's iterator, and counted down from the latest: a handler may add to the table
    // while it runs.
    const auto found = byId_.find(id);
    const std::deque<Entry>* singles = found == byId_.end() ? nullptr : &found->second;
    size_t single = singles ? singles->size() : 0;
    size_t range = ranges_.size();
    const auto nextRange = [&] {
        while (range > 0 && !(ranges_[range - 1].first <= id && id <= ranges_[range - 1].last))
            --range;
    };
    nextRange();
    while (single > 0 || range > 0) {
        // The later of the two candidates runs first.
        const bool takeSingle =
            single > 0 && (range == 0 || (*singles)[single - 1].order > ranges_[range - 1].entry.order);
        const Handler& handler = takeSingle ? (*singles)[--single].handler : ranges_[--range].entry.handler;
        if (!takeSingle) nextRange();
        event.Skip(false);
        handler(event);
        if (!event.GetSkipped()) return;
    }
    event.Skip();
}

void BindUpdateUi(wxEvtHandler& owner, UpdateUiTable::Handler handler, int id, int lastId) {
    if (UpdateUiTable* table = UpdateUiTable::Of(owner))
        table->Add(std::move(handler), id, lastId);
    else
        owner.Bind(wxEVT_UPDATE_UI, std::move(handler), id, lastId);
}
