// TreeOptionsCtrl.cpp - the options tree: glyphs, check cascade, radio groups, in-place value editing.
#include "app/prefs/TreeOptionsCtrl.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>

// Shows options as tree items whose TreeOptionItem record holds the state, while state images and
// label text only display it. Clicks on a glyph and the space key go through ActivateOption, which
// changes the records, redraws them with ShowState and tells the parent window. Selecting a value
// item opens child controls over its row; their text lives in the edit until CommitAndCloseEditor
// writes it back into the label. At most one item is edited at a time, so an open editor is
// committed before the next one opens or the rows move.
wxDEFINE_EVENT(EVT_TREE_OPTION_CHANGED, wxCommandEvent);

namespace {

// Divides label from value in an item's text. The first occurrence counts, so a label must not
// contain it, but a value may: "Title: a: b" has the value "a: b".
const wxString kTreeValueSeparator = ": ";
// The browse button's width where the tree cannot measure its caption.
constexpr int kBrowseWidthUnmeasured = 20;
// The height the tree asks of its page: it scrolls, so its options unfolded (thousands of pixels) must
// not make the page, and the sheet holding it, taller than the screen.
constexpr int kSmallestTreeHeight = 200;

// State images: check box off, on, semi; radio off, on; each also disabled.
enum TreeGlyph {
    kGlyphUnchecked,
    kGlyphChecked,
    kGlyphSemi,
    kGlyphUncheckedOff,
    kGlyphCheckedOff,
    kGlyphRadio,
    kGlyphRadioOn,
    kGlyphRadioOff,
    kGlyphRadioOnOff,
};

}  // namespace

// The hidden root is created at once because AppendOption hangs top-level options on it.
CTreeOptionsCtrl::CTreeOptionsCtrl(wxWindow* parent, wxWindowID id)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE) {
    SetMinSize(wxSize(wxDefaultCoord, FromDIP(kSmallestTreeHeight)));
    AddRoot("");
    BuildStateImages();
    Bind(wxEVT_TREE_STATE_IMAGE_CLICK, [this](wxTreeEvent& event) {
        ActivateOption(event.GetItem());
        event.Skip();
    });
    Bind(wxEVT_TREE_KEY_DOWN, [this](wxTreeEvent& event) {
        const wxTreeItemId item = GetFocusedItem();
        TreeOptionItem* record = item.IsOk() ? Record(item) : nullptr;
        // A space that toggles an option is not skipped, so the tree does not handle the key a
        // second time. On other kinds and on disabled options the key passes through.
        if (event.GetKeyCode() == WXK_SPACE && record && record->enabled &&
            (record->kind == kTreeOptionCheck || record->kind == kTreeOptionRadio)) {
            ActivateOption(item);
            return;
        }
        event.Skip();
    });
    Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) {
        // The old value must be written back first, since OpenEditor overwrites the editor
        // pointers and the edited item.
        CommitAndCloseEditor();
        OpenEditor(event.GetItem());
        event.Skip();
    });
    // The editor controls sit at fixed client coordinates. Folding, unfolding or wheel scrolling
    // would move the rows away beneath them, so each of these commits and closes the editor first.
    Bind(wxEVT_TREE_ITEM_EXPANDING, [this](wxTreeEvent& event) {
        CommitAndCloseEditor();
        event.Skip();
    });
    Bind(wxEVT_TREE_ITEM_COLLAPSING, [this](wxTreeEvent& event) {
        CommitAndCloseEditor();
        event.Skip();
    });
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
        CommitAndCloseEditor();
        event.Skip();
    });
}

// Text still in an open edit is dropped here, not written back to its item.
CTreeOptionsCtrl::~CTreeOptionsCtrl() {
    CloseEditors();
}

void CTreeOptionsCtrl::BuildStateImages() {
    wxRendererNative& renderer = wxRendererNative::Get();
    const wxSize glyph = renderer.GetCheckBoxSize(this);
    auto* images = new wxImageList(glyph.x, glyph.y, true);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // The rows must stand in the order of TreeGlyph, because ShowState uses the enum value as the
    // image index. The third row, for instance, becomes image 2, kGlyphSemi.
    const struct {
        bool radio;
        int flags;
        bool semi;
    } glyphs[] = {
        {false, 0, false},
        {false, wxCONTROL_CHECKED, false},
        {false, wxCONTROL_CHECKED, true},
        {false, wxCONTROL_DISABLED, false},
        {false, wxCONTROL_CHECKED | wxCONTROL_DISABLED, false},
        {true, 0, false},
        {true, wxCONTROL_CHECKED, false},
        {true, wxCONTROL_DISABLED, false},
        {true, wxCONTROL_CHECKED | wxCONTROL_DISABLED, false},
    };
    for (const auto& entry : glyphs) {
        wxBitmap bitmap(glyph.x, glyph.y);
        {
            // The inner block ends the drawing context, which releases the bitmap before it is
            // added to the image list.
            wxMemoryDC dc(bitmap);
            // A semi-checked box stands on the button face.
            dc.SetBackground(wxBrush(entry.semi ? face : window));
            dc.Clear();
            const wxRect rect(0, 0, glyph.x, glyph.y);
            if (entry.radio)
                renderer.DrawRadioBitmap(this, dc, rect, entry.flags);
            else
                renderer.DrawCheckBox(this, dc, rect, entry.flags);
        }
        images->Add(bitmap);
    }
    // Assigning, unlike setting, makes the tree the owner of the list, which it deletes itself.
    AssignStateImageList(images);
}

// Null for an invalid item and for one without an option record, such as the root. The tree owns
// the record and deletes it with the item, so the pointer must not be kept beyond that.
TreeOptionItem* CTreeOptionsCtrl::Record(wxTreeItemId item) const {
    return item.IsOk() ? dynamic_cast<TreeOptionItem*>(GetItemData(item)) : nullptr;
}

wxTreeItemId CTreeOptionsCtrl::AppendOption(const wxString& text, int image, wxTreeItemId parent,
                                            TreeOptionItem* record) {
    if (!parent.IsOk()) parent = GetRootItem();
    return AppendItem(parent, text, image, image, record);
}

wxTreeItemId CTreeOptionsCtrl::InsertGroupItem(const wxString& text, int image, wxTreeItemId parent) {
    auto* record = new TreeOptionItem;
    record->kind = kTreeOptionGroup;
    return AppendOption(text, image, parent, record);
}

// Shows the given state as it is; the parent's box is not recomputed on insertion, only when a box
// is toggled later.
wxTreeItemId CTreeOptionsCtrl::InsertCheckItem(const wxString& text, wxTreeItemId parent, bool checked,
                                               uint64_t value) {
    auto* record = new TreeOptionItem;
    record->kind = kTreeOptionCheck;
    record->value = value;
    record->checked = checked;
    const wxTreeItemId item = AppendOption(text, 0, parent, record);
    ShowState(item);
    return item;
}

wxTreeItemId CTreeOptionsCtrl::InsertRadioItem(const wxString& text, wxTreeItemId parent, bool checked) {
    auto* record = new TreeOptionItem;
    record->kind = kTreeOptionRadio;
    const wxTreeItemId item = AppendOption(text, 0, parent, record);
    ShowState(item);
    // The item goes in unchecked and is then selected through the group, which clears its
    // siblings. If several are inserted as checked, the last one wins.
    if (checked) SelectRadioItem(item);
    return item;
}

wxTreeItemId CTreeOptionsCtrl::InsertEditItem(const wxString& text, int image, wxTreeItemId parent,
                                              bool digitsOnly) {
    auto* record = new TreeOptionItem;
    record->kind = kTreeOptionEditBox;
    record->digitsOnly = digitsOnly;
    return AppendOption(text, image, parent, record);
}

// Starts as a plain edit item and then changes the kind. The record is read when the item is
// selected, so the range only has to be set before that.
wxTreeItemId CTreeOptionsCtrl::InsertSpinEditItem(const wxString& text, int image, wxTreeItemId parent,
                                                  bool digitsOnly, int min, int max) {
    const wxTreeItemId item = InsertEditItem(text, image, parent, digitsOnly);
    TreeOptionItem* record = Record(item);
    record->kind = kTreeOptionSpinEdit;
    record->spinMin = min;
    record->spinMax = max;
    return item;
}

wxTreeItemId CTreeOptionsCtrl::InsertFileEditItem(const wxString& text, int image, wxTreeItemId parent,
                                                  const wxString& filter) {
    const wxTreeItemId item = InsertEditItem(text, image, parent, false);
    TreeOptionItem* record = Record(item);
    record->kind = kTreeOptionFileEdit;
    record->fileFilter = filter;
    return item;
}

// Brings the state image and text colour in line with the record; code that changes checked,
// semiChecked or enabled has to call it afterwards. Groups and value items have no glyph and are
// left alone.
void CTreeOptionsCtrl::ShowState(wxTreeItemId item) {
    const TreeOptionItem* record = Record(item);
    if (!record) return;
    int glyph = -1;
    if (record->kind == kTreeOptionCheck) {
        // Tested before enabled, as there is no disabled form of the semi-checked glyph; a
        // disabled one is told by its grey text.
        if (record->semiChecked && record->checked)
            glyph = kGlyphSemi;
        else if (record->enabled)
            glyph = record->checked ? kGlyphChecked : kGlyphUnchecked;
        else
            glyph = record->checked ? kGlyphCheckedOff : kGlyphUncheckedOff;
    } else if (record->kind == kTreeOptionRadio) {
        if (record->enabled)
            glyph = record->checked ? kGlyphRadioOn : kGlyphRadio;
        else
            glyph = record->checked ? kGlyphRadioOnOff : kGlyphRadioOff;
    }
    if (glyph < 0) return;
    SetItemState(item, glyph);
    // The null colour puts the tree's default text colour back when an option is enabled again.
    SetItemTextColour(item,
                      record->enabled ? wxNullColour : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
}

// Derives a parent box from its direct child boxes; children of other kinds do not count. With 2
// of 3 checked it is checked and semi-checked, with 3 of 3 only checked, with 0 neither. A parent
// that is no check box, such as a group or the root, stays as it is.
void CTreeOptionsCtrl::UpdateParentCheck(wxTreeItemId parent) {
    TreeOptionItem* record = Record(parent);
    if (!record || record->kind != kTreeOptionCheck) return;
    int checked = 0;
    int boxes = 0;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk();
         child = GetNextChild(parent, cookie)) {
        const TreeOptionItem* childRecord = Record(child);
        if (!childRecord || childRecord->kind != kTreeOptionCheck) continue;
        ++boxes;
        checked += childRecord->checked ? 1 : 0;
    }
    record->checked = checked > 0;
    record->semiChecked = checked > 0 && checked < boxes;
    ShowState(parent);
}

// Sets the box to the opposite of `current`, gives its direct child boxes the same state and then
// updates its parent. A semi-checked box has checked set, so a click on it clears it and its
// children. Disabled children follow too.
void CTreeOptionsCtrl::ToggleCheckCascade(wxTreeItemId item, bool current) {
    TreeOptionItem* record = Record(item);
    if (!record || record->kind != kTreeOptionCheck) return;
    record->checked = !current;
    record->semiChecked = false;
    ShowState(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie)) {
        TreeOptionItem* childRecord = Record(child);
        if (!childRecord || childRecord->kind != kTreeOptionCheck) continue;
        childRecord->checked = !current;
        childRecord->semiChecked = false;
        ShowState(child);
    }
    UpdateParentCheck(GetItemParent(item));
}

bool CTreeOptionsCtrl::SetItemChecked(wxTreeItemId item, bool checked) {
    const TreeOptionItem* record = Record(item);
    if (!record || record->kind != kTreeOptionCheck) return false;
    // The cascade inverts the state it is given, so the opposite of the wanted one is passed: to
    // check an item, `current` is false. The parent window is not notified.
    ToggleCheckCascade(item, !checked);
    return true;
}

bool CTreeOptionsCtrl::GetItemChecked(wxTreeItemId item, bool& checked) const {
    const TreeOptionItem* record = Record(item);
    if (!record || record->kind != kTreeOptionCheck) return false;
    checked = record->checked;
    return true;
}

bool CTreeOptionsCtrl::GetSemiChecked(wxTreeItemId item, bool& semi) const {
    const TreeOptionItem* record = Record(item);
    if (!record || record->kind != kTreeOptionCheck) return false;
    semi = record->semiChecked;
    return true;
}

// Checks one radio item and unchecks the others of its group. The walk starts at the parent's
// first child and stops at the first that is no radio item, so the radio items must come before
// any other children.
bool CTreeOptionsCtrl::SelectRadioItem(wxTreeItemId item) {
    const TreeOptionItem* record = Record(item);
    if (!record || record->kind != kTreeOptionRadio) return false;
    const wxTreeItemId parent = GetItemParent(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk();
         child = GetNextChild(parent, cookie)) {
        TreeOptionItem* childRecord = Record(child);
        if (!childRecord || childRecord->kind != kTreeOptionRadio) break;
        childRecord->checked = child == item;
        ShowState(child);
    }
    return true;
}

// Counts from 0 over the leading radio children. A negative index, or one beyond the group,
// changes nothing and returns false.
bool CTreeOptionsCtrl::SelectRadioByIndex(wxTreeItemId parent, int index) {
    wxTreeItemIdValue cookie;
    int position = 0;
    for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk();
         child = GetNextChild(parent, cookie), ++position) {
        const TreeOptionItem* record = Record(child);
        if (!record || record->kind != kTreeOptionRadio) break;
        if (position == index) return SelectRadioItem(child);
    }
    return false;
}

bool CTreeOptionsCtrl::GetSelectedRadio(wxTreeItemId parent, int& index, wxTreeItemId& item) const {
    wxTreeItemIdValue cookie;
    int position = 0;
    for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk();
         child = GetNextChild(parent, cookie), ++position) {
        const TreeOptionItem* record = Record(child);
        if (!record || record->kind != kTreeOptionRadio) {
            // The loop's increment still runs after continue, so the next radio item has position
            // 0. For the children group, radio, radio with the last one checked, the index is 1.
            position = -1;
            continue;
        }
        if (record->checked) {
            index = std::max(position, 0);
            item = child;
            return true;
        }
    }
    return false;
}

// Disabling only blocks clicks and the space key and greys the item; the checked state stays, and
// SetItemChecked still works on it.
bool CTreeOptionsCtrl::EnableCheckItem(wxTreeItemId item, bool enable) {
    TreeOptionItem* record = Record(item);
    if (!record || record->kind != kTreeOptionCheck) return false;
    record->enabled = enable;
    ShowState(item);
    return true;
}

bool CTreeOptionsCtrl::EnableRadioItem(wxTreeItemId item, bool enable) {
    TreeOptionItem* record = Record(item);
    if (!record || record->kind != kTreeOptionRadio) return false;
    record->enabled = enable;
    ShowState(item);
    return true;
}

// The path of user input: after a change of a check or radio item the parent is notified with code
// 0. Disabled items and other kinds return without a notice.
void CTreeOptionsCtrl::ActivateOption(wxTreeItemId item) {
    TreeOptionItem* record = Record(item);
    if (!record || !record->enabled) return;
    if (record->kind == kTreeOptionCheck)
        ToggleCheckCascade(item, record->checked);
    else if (record->kind == kTreeOptionRadio)
        SelectRadioItem(item);
    else
        return;
    NotifyParentOfChange(0, item);
}

// The event carries the tree's id, the code and the tree itself, but not the item. It is processed
// before this call returns, so handlers already see the new state.
void CTreeOptionsCtrl::NotifyParentOfChange(int code, wxTreeItemId) {
    if (!GetParent()) return;
    wxCommandEvent changed(EVT_TREE_OPTION_CHANGED, GetId());
    changed.SetInt(code);
    changed.SetEventObject(this);
    GetParent()->GetEventHandler()->ProcessEvent(changed);
}

// While the item is being edited the text goes to the edit, by ChangeValue, which sends no text
// event and so reports no change. Otherwise the old value is replaced: "Port: 80" set to 81
// becomes "Port: 81".
void CTreeOptionsCtrl::SetItemValueText(wxTreeItemId item, const wxString& text) {
    if (item == edited_ && edit_) {
        edit_->ChangeValue(text);
        return;
    }
    wxString label = GetItemText(item);
    const int at = label.Find(kTreeValueSeparator);
    if (at != wxNOT_FOUND) label.Truncate(size_t(at));
    SetItemText(item, label + kTreeValueSeparator + text);
}

wxString CTreeOptionsCtrl::GetItemValueText(wxTreeItemId item) const {
    // During editing the label holds no value, so the edit has to be asked.
    if (item == edited_ && edit_) return edit_->GetValue();
    const wxString text = GetItemText(item);
    const int at = text.Find(kTreeValueSeparator);
    return at == wxNOT_FOUND ? wxString() : text.Mid(size_t(at) + kTreeValueSeparator.size());
}

void CTreeOptionsCtrl::StripValueText(wxTreeItemId item) {
    wxString label = GetItemText(item);
    const int at = label.Find(kTreeValueSeparator);
    if (at != wxNOT_FOUND) SetItemText(item, label.Left(size_t(at)));
}

void CTreeOptionsCtrl::OpenEditor(wxTreeItemId item) {
    const TreeOptionItem* record = Record(item);
    if (!record || (record->kind != kTreeOptionEditBox && record->kind != kTreeOptionSpinEdit &&
                    record->kind != kTreeOptionFileEdit))
        return;
    // The value is read before it is stripped from the label, and the label is measured after
    // that, so the edit begins right behind the bare label.
    const wxString value = GetItemValueText(item);
    StripValueText(item);
    wxRect label;
    // A row out of sight has no rectangle; it is scrolled into view and measured again.
    if (!GetBoundingRect(item, label, true)) {
        ScrollTo(item);
        GetBoundingRect(item, label, true);
    }
    const int right = GetClientSize().x - 2;
    const int spinWidth = record->kind == kTreeOptionSpinEdit ? 18 : 0;
    int browseWidth = 0;
    if (record->kind == kTreeOptionFileEdit) {
        wxClientDC dc(this);
        browseWidth =
            dc.IsOk() ? dc.GetTextExtent("    ").x + dc.GetTextExtent("...").x : kBrowseWidthUnmeasured;
    }
    const int height = std::max(label.height, 20);
    const wxPoint at(label.GetRight() + 2, label.y);
    creatingEditor_ = true;
    // The edit fills the row up to 2 pixels from the right edge, less its spin or browse button,
    // but is at least 40 wide. In a client width of 300 with the label's right edge at 100, a spin
    // item gets 298 - 102 - 18 = 178 pixels, and the spin starts at 280.
    edit_ = new wxTextCtrl(this, 101, value, at,
                           wxSize(std::max(40, right - at.x - spinWidth - browseWidth), height));
    if (record->digitsOnly) edit_->SetValidator(wxTextValidator(wxFILTER_DIGITS));
    // Text changes are reported with 0x300, except while creatingEditor_ is set, so that building
    // the editor does not count as a user's change.
    edit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!creatingEditor_) NotifyParentOfChange(0x300, edited_);
    });
    edited_ = item;
    if (record->kind == kTreeOptionSpinEdit) {
        spin_ = new wxSpinButton(this, 102, wxPoint(at.x + edit_->GetSize().x, at.y),
                                 wxSize(spinWidth, height), wxSP_VERTICAL | wxSP_ARROW_KEYS);
        spin_->SetRange(record->spinMin, record->spinMax);
        long number = 0;
        // The spin starts at the value clamped to its range, or at the minimum if the text is no
        // number. With 0 to 100, a value of 250 puts the spin at 100 while the edit still shows
        // 250.
        spin_->SetValue(value.ToLong(&number)
                            ? int(std::clamp<long>(number, record->spinMin, record->spinMax))
                            : record->spinMin);
        spin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
            // SetValue sends a text event, unlike ChangeValue, so a spin step reaches the parent
            // as a typed value does. A file picked in BrowseForFile is reported the same way.
            edit_->SetValue(wxString::Format("%d", event.GetPosition()));
        });
    }
    if (record->kind == kTreeOptionFileEdit) {
        browse_ = new wxButton(this, 103, "...", wxPoint(at.x + edit_->GetSize().x, at.y),
                               wxSize(browseWidth, height), wxBU_EXACTFIT);
        browse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseForFile(); });
    }
    creatingEditor_ = false;
    edit_->SetFocus();
}

void CTreeOptionsCtrl::BrowseForFile() {
    const TreeOptionItem* record = Record(edited_);
    if (!edit_ || !record) return;
    wxFileDialog dialog(this, wxEmptyString, wxEmptyString, edit_->GetValue(), record->fileFilter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // The edit is tested again because the editor may have been closed while the dialog was
    // running.
    if (dialog.ShowModal() == wxID_OK && edit_) edit_->SetValue(dialog.GetPath());
}

void CTreeOptionsCtrl::CommitAndCloseEditor() {
    if (!edit_ || !edited_.IsOk()) return CloseEditors();
    // Item and text are copied first, since CloseEditors forgets both. The write comes after
    // closing, because with the edit still open SetItemValueText would fill the edit and not the
    // label.
    const wxTreeItemId item = edited_;
    const wxString text = edit_->GetValue();
    CloseEditors();
    SetItemValueText(item, text);
}

// Discards the editor without saving its text; the item's label then stays stripped unless the
// caller writes the value back. Calling it with nothing open does no harm.
void CTreeOptionsCtrl::CloseEditors() {
    // The edit is forgotten before it goes, so that no change of it is reported while it dies.
    wxTextCtrl* edit = edit_;
    wxSpinButton* spin = spin_;
    wxButton* browse = browse_;
    edit_ = nullptr;
    spin_ = nullptr;
    browse_ = nullptr;
    edited_ = wxTreeItemId();
    if (edit) edit->Destroy();
    if (spin) spin->Destroy();
    if (browse) browse->Destroy();
}
