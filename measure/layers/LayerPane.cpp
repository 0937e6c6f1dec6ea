// The layer pane: the layer list with its boxes and popup menu, the row of layer commands and the
// layer name dialog.
#include "measure/layers/LayerPane.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "commands/CommandNames.h"
#include "measure/layers/LayerMessages.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MeasureEvents.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// Counted in UTF-16 units, as Accept compares it with the size of a u16string; one below the 63
// units stated for CLayer::name.
constexpr size_t kLayerNameMax = 62;

// Images of the list: 0 an empty box, 1 a ticked box.
constexpr int kLayerBoxEmpty = 0;
// These values are image list indexes, so the CLayerList constructor must add the empty box first
// and the ticked one second.
constexpr int kLayerBoxTicked = 1;

wxString LayerText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// No set counts as zero layers, so callers may ask before they test the pointer.
int LayerCount(const LayerSet* set) {
    return set ? int(set->Layers().size()) : 0;
}

// The native renderer draws the box inside a white margin of 2 pixels on each side. At 100%
// scaling that gives a 13 pixel box at (2, 2) in a 17 pixel bitmap; at 200%, 26 in 30.
wxBitmap LayerCheckBoxBitmap(wxWindow* window, bool ticked) {
    const wxSize size = window->FromDIP(wxSize(13, 13)) + wxSize(4, 4);
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxRendererNative::Get().DrawCheckBox(window, dc, wxRect(wxPoint(2, 2), size - wxSize(4, 4)),
                                         ticked ? int{wxCONTROL_CHECKED} : 0);
    // The bitmap has to leave the DC before it is returned, as it must not be used elsewhere while
    // still selected.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The list's rows window, where its mouse events arrive (the list itself otherwise).
wxWindow* LayerRowsWindow(wxListCtrl& list) {
    // The generic wxListCtrl draws its rows in a private child window whose class can't be named
    // in code, so it is found by its class name. A native list has no such child.
    for (wxWindow* child : list.GetChildren())
        if (wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow") return child;
    return &list;
}

// The command doubles as the button's window id, which lets one handler serve all buttons by
// passing on the event's id.
struct LayerPaneButton {
    int command;
    const char* art;
    const char* tipKey;
};

// The order here is the order of the buttons from left to right.
constexpr LayerPaneButton kLayerPaneButtons[] = {
    {kCmdLayerPaneNew, wxART_NEW, "ids_new"},
    {kCmdLayerPaneRemove, wxART_DELETE, "ids_remove"},
    {kCmdLayerPaneCurrent, wxART_TICK_MARK, "ids_current"},
    {kCmdLayerPaneShowHide, wxART_FIND, "ids_ltoolbarshow"},
    {kCmdLayerPaneRename, wxART_EDIT, "ids_rename"},
    {kCmdClearLayers, wxART_DEL_BOOKMARK, "ids_layercleartip"},
    {kCmdClearObjects, wxART_CUT, "ids_layerclearobjtip"},
};

}  // namespace

// Names need not be unique: a duplicate only leads to a question, and Yes accepts it. An empty
// name passes at once, since the layer then shows its default name. `except` is the layer being
// renamed, so that it does not clash with itself; pass null for a new layer. Stored names are
// compared, so a default name on display does not count as taken.
bool AcceptLayerName(LayerSet& set, const std::u16string& name, const CLayer* except, wxWindow* parent) {
    if (name.empty()) return true;
    bool taken = false;
    for (const auto& layer : set.Layers())
        if (layer.get() != except && layer->name == name) taken = true;
    if (!taken) taken = name == GetBackgroundLayerName();
    return !taken || GetLayerMessages().askYesNo(parent, "ids_layersamename");
}

// The text starts from the layer's stored name, which is empty while it shows its default name.
// `initial` is used only without a layer and with layerMode 0.
CLayerNameDlg::CLayerNameDlg(wxWindow* parent, int layerMode, CLayer* layer, const std::u16string& initial)
    : wxDialog(parent, wxID_ANY, layerMode ? LayerText("ids_layer") : wxString("Name")), layer_(layer) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const std::u16string text = layer ? layer->name : (layerMode ? std::u16string() : initial);
    edit = new wxTextCtrl(this, 1412, wxString::FromUTF8(Utf16ToUtf8(text)), wxDefaultPosition,
                          FromDIP(wxSize(260, -1)));
    if (layerMode) {
        auto* group = new wxStaticBoxSizer(wxVERTICAL, this, LayerText("ids_name"));
        group->Add(edit, 0, wxALL | wxEXPAND, 4);
        sizer->Add(group, 0, wxALL | wxEXPAND, 8);
    } else {
        sizer->Add(edit, 0, wxALL | wxEXPAND, 8);
    }
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(sizer);
    // This handler does not skip the event, so it alone ends the dialog: Accept reads the text
    // while the control still exists, then the modal loop ends with OK.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            Accept();
            EndModal(wxID_OK);
        },
        wxID_OK);
}

// `name` is filled in every case, for callers to read after the dialog closes. Only a rename,
// which has a layer, goes on to change the model; for a new layer the caller does the name check
// and the adding.
void CLayerNameDlg::Accept() {
    name = Utf8ToUtf16(edit->GetValue().utf8_string());
    // Longer input is cut without a message: 70 units become the first 62.
    if (name.size() > kLayerNameMax) name.resize(kLayerNameMax);
    if (!layer_) return;
    LayerSet& set = layer_->Owner();
    // An unchanged name asks no question. If the user refuses a duplicate, the layer keeps its old
    // name and the dialog still closes with OK.
    if (name != layer_->name && AcceptLayerName(set, name, layer_, this)) layer_->name = name;
    set.RunChangeCallback();
    set.InvalidateView();
}

// True only when a layer was added; cancelling, refusing a duplicate name and a failed AddLayer
// all give false.
bool NewLayerWithDialog(wxWindow* parent) {
    LayerSet* set = ShownLayerSet();
    if (!set) return false;
    CLayerNameDlg dialog(parent, 1, nullptr);
    if (dialog.ShowModal() != wxID_OK) return false;
    // The dialog had no layer to check against, so the duplicate question comes here, after it has
    // closed, with the outer window as parent.
    if (!AcceptLayerName(*set, dialog.name, nullptr, parent)) return false;
    if (!set->AddLayer(&dialog.name)) return false;
    set->RunChangeCallback();
    set->InvalidateView();
    return true;
}

// Returns 1 once the dialog is closed with OK, even if the name stayed the same, and 0 for cancel
// or an index that names no layer.
int RenameLayerWithDialog(LayerSet* set, wxWindow* parent, int index) {
    if (!set || index < 0 || index >= LayerCount(set) || !set->Layers()[size_t(index)]) return 0;
    CLayerNameDlg dialog(parent, 1, set->Layers()[size_t(index)].get());
    if (dialog.ShowModal() != wxID_OK) return 0;
    const MeasureEventHooks& hooks = GetMeasureEventHooks();
    // The list is told of a visibility change because its answer to that is a plain repaint, which
    // fetches the row texts again and so shows the new name.
    if (set == ShownLayerSet() && hooks.layerList) hooks.layerList(set, kEventLayerVisibility);
    return 1;
}

// A virtual list: it stores no rows and asks OnGetItemText and OnGetItemColumnImage for what it
// paints. Row 0 is the background and row n is layer n - 1. Column 0 shows visibility, column 1
// the current layer and column 2 the name.
CLayerList::CLayerList(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES) {
    const wxBitmap empty = LayerCheckBoxBitmap(this, false);
    auto* images = new wxImageList(empty.GetWidth(), empty.GetHeight());
    images->Add(empty);
    images->Add(LayerCheckBoxBitmap(this, true));
    // AssignImageList hands the images over to the control, which deletes them.
    AssignImageList(images, wxIMAGE_LIST_SMALL);
    const int box = empty.GetWidth();
    // Takes the wider of the box with its least padding and the heading with 6 DIP to spare. At
    // 100%, a least width of 16 and a 17 pixel box make 33, so a 40 pixel heading wins with 46.
    auto columnWidth = [this, box](const char* key, int least) {
        return std::max(FromDIP(least) + box, GetTextExtent(LayerText(key)).x + FromDIP(6));
    };
    AppendColumn(LayerText("ids_layer0"), wxLIST_FORMAT_LEFT, columnWidth("ids_layer0", 16));
    AppendColumn(LayerText("ids_current"), wxLIST_FORMAT_CENTRE, columnWidth("ids_current", 24));
    AppendColumn(LayerText("ids_name"), wxLIST_FORMAT_LEFT, FromDIP(128));
    wxWindow* rows = LayerRowsWindow(*this);
    // Skipping the event lets the list still do its own selection; the click on a box is handled
    // on top of that.
    rows->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        ClickAt(event.GetPosition());
    });
    rows->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
        event.Skip();
        LayerSet* set = ShownLayerSet();
        int flags = 0;
        const long row = HitTest(event.GetPosition(), flags);
        // Row 0 gives -1, which makes the background current.
        if (set && row >= 0 && row <= LayerCount(set)) set->SetCurrentLayer(int(row) - 1);
    });
    rows->Bind(wxEVT_RIGHT_DOWN, &CLayerList::OnRightDown, this);
    Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& event) {
        LayerSet* set = ShownLayerSet();
        const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        // Row 0, the background, can't be removed, and other keys are passed on to the list.
        if (event.GetKeyCode() != WXK_DELETE || !set || row < 1 || row > LayerCount(set)) {
            event.Skip();
            return;
        }
        // The member is tested first because calling an empty std::function throws. Holding Shift
        // turns the second argument of RemoveLayer to false; the menu and button commands pass
        // true.
        const bool shift = GetLayerMessages().isShiftDown && GetLayerMessages().isShiftDown();
        set->RemoveLayer(int(row) - 1, !shift);
    });
    // Each hook is a single slot, so a second list would take the events from the first. The
    // lambdas hold `this`, which is why the destructor has to empty both slots.
    GetMeasureEventHooks().layerList = [this](LayerSet* set, int code) { OnMeasureEvent(set, code); };
    GetMeasureEventHooks().shownSetChanged = [this](LayerSet*) { ResetItems(); };
    ResetItems();
}

// Without this, the next measure event would call into a destroyed list.
CLayerList::~CLayerList() {
    GetMeasureEventHooks().layerList = nullptr;
    GetMeasureEventHooks().shownSetChanged = nullptr;
}

void CLayerList::ResetItems() {
    const LayerSet* set = ShownLayerSet();
    // One row more than there are layers, for the background: 3 layers make 4 rows. Without a set
    // the list is empty.
    SetItemCount(set ? LayerCount(set) + 1 : 0);
    Refresh();
}

void CLayerList::OnMeasureEvent(LayerSet* set, int code) {
    // These events rebuild the list whichever set they name, so they are handled before the test
    // that ignores sets not shown.
    if (code == kEventSetCleared || code == kEventSetLoaded || code == kEventLayersCleared) {
        ResetItems();
        return;
    }
    if (set != ShownLayerSet()) return;
    switch (code) {
        case kEventLayerAdded:
            ResetItems();
            break;
        case kEventLayerRemoved:
            // Selection belongs to row numbers, not layers. Left alone, it would pass to the layer
            // that moves up into the removed one's row. The loop runs before ResetItems, while the
            // old row count still holds.
            for (long row = 0; row < GetItemCount(); ++row)
                SetItemState(row, 0, wxLIST_STATE_SELECTED);
            ResetItems();
            break;
        // The number of rows is unchanged, so repainting is enough.
        case kEventLayerVisibility:
        case kEventCurrentLayerChanged:
            Refresh();
            break;
        default:
            break;
    }
}

wxString CLayerList::OnGetItemText(long item, long column) const {
    if (column != 2) return {};
    const LayerSet* set = ShownLayerSet();
    // The row count is only updated by events, so a row may be asked for that the set no longer
    // has; it gets an empty text.
    if (!set || item > LayerCount(set)) return {};
    if (item == 0) return wxString::FromUTF8(Utf16ToUtf8(GetBackgroundLayerName()));
    return wxString::FromUTF8(Utf16ToUtf8(set->Layers()[size_t(item - 1)]->DisplayName()));
}

int CLayerList::OnGetItemColumnImage(long item, long column) const {
    const LayerSet* set = ShownLayerSet();
    if (!set || item > LayerCount(set) || column > 1) return -1;
    // The background has no visibility of its own here and is drawn ticked at all times.
    if (column == 0)
        return item == 0 || set->Layers()[size_t(item - 1)]->IsVisible() ? kLayerBoxTicked : kLayerBoxEmpty;
    // Background current means index -1, which ticks row 0; index 2 ticks row 3.
    return item == set->CurrentIndex() + 1 ? kLayerBoxTicked : kLayerBoxEmpty;
}

// A click on the visibility box does nothing for the background row, while the current box works
// on every row. A click on the name only selects.
void CLayerList::ClickAt(const wxPoint& point) {
    LayerSet* set = ShownLayerSet();
    if (!set) return;
    int flags = 0;
    long column = -1;
    const long row = HitTest(point, flags, &column);
    if (row < 0 || row > LayerCount(set)) return;
    if (column == 0 && row >= 1) {
        ToggleLayerVisibility(int(row) - 1);
        RefreshItem(row);
    } else if (column == 1) {
        set->SetCurrentLayer(int(row) - 1);
    }
}

// `row` is a list row, or -1 when the click hit none; then only New is enabled.
bool CLayerList::IsMenuCommandEnabled(int command, int row) const {
    const LayerSet* set = ShownLayerSet();
    const int count = LayerCount(set);
    switch (command) {
        case kCmdLayerNew:
            return true;
        case kCmdLayerRemove:
            // The current layer can't be removed from the menu: with current index 2, row 3 is
            // refused.
            return set && row >= 1 && row <= count && row != set->CurrentIndex() + 1;
        case kCmdLayerCurrent:
            return set && row >= 0 && row <= count;
        case kCmdLayerPaneMenuShowHide:
        case kCmdLayerRename:
            return set && row >= 1 && row <= count;
        default:
            return false;
    }
}

void CLayerList::RunMenuCommand(int command, int row) {
    LayerSet* set = ShownLayerSet();
    // The enabled state is tested again, so the row - 1 indexes below are in range even when this
    // is not called from the menu.
    if (!set || !IsMenuCommandEnabled(command, row)) return;
    switch (command) {
        case kCmdLayerNew:
            NewLayerWithDialog(GetParent());
            break;
        case kCmdLayerRemove:
            set->RemoveLayer(row - 1, true);
            break;
        case kCmdLayerCurrent:
            set->SetCurrentLayer(row - 1);
            break;
        case kCmdLayerPaneMenuShowHide:
            ToggleLayerVisibility(row - 1);
            RefreshItem(row);
            break;
        case kCmdLayerRename:
            RenameLayerWithDialog(set, GetParent(), row - 1);
            break;
        default:
            break;
    }
}

// The commands act on the row under the pointer, which need not be the selected one.
void CLayerList::OnRightDown(wxMouseEvent& event) {
    if (!ShownLayerSet()) return;
    int flags = 0;
    const long hit = HitTest(event.GetPosition(), flags);
    const int row = hit >= 0 ? int(hit) : -1;
    wxMenu menu;
    menu.Append(kCmdLayerNew, "&New...");
    menu.Append(kCmdLayerRemove, "&Remove");
    menu.Append(kCmdLayerCurrent, "&Current");
    menu.Append(kCmdLayerPaneMenuShowHide, "&Show/Hide");
    menu.Append(kCmdLayerRename, "R&ename...");
    for (int command :
         {kCmdLayerNew, kCmdLayerRemove, kCmdLayerCurrent, kCmdLayerPaneMenuShowHide, kCmdLayerRename})
        menu.Enable(command, IsMenuCommandEnabled(command, row));
    // The position is relative to the window that got the event, but the menu is placed relative
    // to the list, so it is converted through screen coordinates.
    auto* rows = static_cast<wxWindow*>(event.GetEventObject());
    // The choice is returned here rather than sent as a menu event; wxID_NONE means the menu was
    // dismissed.
    const int chosen =
        GetPopupMenuSelectionFromUser(menu, ScreenToClient(rows->ClientToScreen(event.GetPosition())));
    if (chosen != wxID_NONE) RunMenuCommand(chosen, row);
}

CLayerPane::CLayerPane(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (const LayerPaneButton& spec : kLayerPaneButtons) {
        auto* button =
            new wxBitmapButton(this, spec.command, wxArtProvider::GetBitmap(spec.art, wxART_BUTTON));
        button->SetToolTip(LayerText(spec.tipKey));
        buttons->Add(button, 0, wxALL, 1);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent& event) { RunCommand(event.GetId()); }, spec.command);
        // wx sends update events repeatedly while idle, so the buttons follow the selection and
        // the set without being told of changes.
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& event) { event.Enable(IsCommandEnabled(event.GetId())); }, spec.command);
    }
    list_ = new CLayerList(this, 1);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(buttons, 0, wxEXPAND);
    column->Add(list_, 1, wxEXPAND | wxALL, 1);
    SetSizer(column);
    // The name column takes the width the two box columns leave.
    list_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // With a 300 pixel client area and box columns of 33 and 46, at 100% scaling, the name
        // column gets 300 - (6 + 33 + 46) = 215. At 64 or less the column keeps its last width.
        const int width =
            list_->GetClientSize().x - (FromDIP(6) + list_->GetColumnWidth(0) + list_->GetColumnWidth(1));
        if (width > FromDIP(64)) list_->SetColumnWidth(2, width);
    });
}

// Returns -1 for several selected rows as well as for none, so commands that need a row are off in
// both cases.
int CLayerPane::SelectedRow() const {
    if (list_->GetSelectedItemCount() != 1) return -1;
    return int(list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

bool CLayerPane::IsCommandEnabled(int command) const {
    const LayerSet* set = ShownLayerSet();
    const int count = LayerCount(set);
    const int row = SelectedRow();
    switch (command) {
        case kCmdLayerPaneNew:
            return set != nullptr;
        case kCmdLayerPaneRemove:
        case kCmdLayerPaneShowHide:
            // Stricter than the popup menu, which offers Show/Hide for the current layer too.
            return set && count > 0 && row >= 1 && row <= count && row != set->CurrentIndex() + 1;
        case kCmdLayerPaneCurrent:
            return set && row >= 0;
        case kCmdLayerPaneRename:
            return set && count > 0 && row >= 1;
        case kCmdClearLayers:
            // A count above zero already implies that there is a set.
            return count > 0;
        case kCmdClearObjects:
            return set && set->GetObjectCount() > 0;
        default:
            return false;
    }
}

void CLayerPane::RunCommand(int command) {
    LayerSet* set = ShownLayerSet();
    // Each command's enabling rule requires a set, so this test also guarantees that `set` is not
    // null below, and that `row` names a fitting row for the commands that use it.
    if (!IsCommandEnabled(command)) return;
    const int row = SelectedRow();
    switch (command) {
        case kCmdLayerPaneNew:
            NewLayerWithDialog(this);
            break;
        case kCmdLayerPaneRemove:
            set->RemoveLayer(row - 1, true);
            break;
        case kCmdLayerPaneCurrent:
            set->SetCurrentLayer(row - 1);
            break;
        case kCmdLayerPaneShowHide:
            ToggleLayerVisibility(row - 1);
            break;
        case kCmdLayerPaneRename:
            RenameLayerWithDialog(set, this, row - 1);
            break;
        case kCmdClearLayers:
            ClearLayerContents(false);
            break;
        case kCmdClearObjects:
            ClearLayerContents(true);
            break;
        default:
            break;
    }
}
