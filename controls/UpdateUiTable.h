// UpdateUiTable.h - a window's command-state handlers found by command id, behind one bound handler.
#pragma once

#include <wx/event.h>

#include <deque>
#include <functional>
#include <unordered_map>

// Every shown window and tool sends an update event at each idle pass, and a handler that binds one
// update handler per command compares each such event with every bound entry in turn. The table binds
// one handler on its owner, where its first handler is added, and finds the event's own handlers by id.
// As with Bind, a handler added later runs first, and one that skips the event hands it to the one
// before; an event no handler takes goes on as if the table were not there.
class UpdateUiTable {
  public:
    using Handler = std::function<void(wxUpdateUIEvent&)>;

    explicit UpdateUiTable(wxEvtHandler& owner);
    ~UpdateUiTable();
    UpdateUiTable(const UpdateUiTable&) = delete;
    UpdateUiTable& operator=(const UpdateUiTable&) = delete;

    // The handler for command `id`, or for `id` to `lastId` inclusive when `lastId` is given; for every
    // command when `id` is wxID_ANY.
    void Add(Handler handler, int id, int lastId = wxID_ANY);

    // The table `owner` keeps, if any.
    static UpdateUiTable* Of(const wxEvtHandler& owner);

  private:
    struct Entry {
        unsigned order;
        Handler handler;
    };
    struct Range {
        int first;
        int last;
        Entry entry;
    };
    void Dispatch(wxUpdateUIEvent& event);

    wxEvtHandler& owner_;
    // Deques: a handler may add to the table while it runs, which must not move the entries.
    std::unordered_map<int, std::deque<Entry>> byId_;
    std::deque<Range> ranges_;
    unsigned added_ = 0;
    bool bound_ = false;
};

// The handler for command `id` (to `lastId`) of `owner`: in the owner's table where it keeps one, bound
// on it otherwise.
void BindUpdateUi(wxEvtHandler& owner, UpdateUiTable::Handler handler, int id, int lastId = wxID_ANY);
