// TreeOptionsCtrl.h - a tree of options: groups, check boxes, radio buttons and edited values.
#pragma once

#include <wx/treectrl.h>

#include <cstdint>
#include <string>

class wxButton;
class wxSpinButton;
class wxTextCtrl;

// Kinds of option items.
enum TreeOptionKind {
    kTreeOptionUnknown = 0,
    kTreeOptionGroup = 1,
    kTreeOptionSpinEdit = 2,
    kTreeOptionFileEdit = 3,
    kTreeOptionCheck = 7,
    kTreeOptionRadio = 8,
    kTreeOptionEditBox = 10,
};

// The record each option item carries.
struct TreeOptionItem : wxTreeItemData {
    int kind = kTreeOptionUnknown;
    uint64_t value = 0;
    bool enabled = true;
    bool checked = false;
    bool semiChecked = false;
    bool digitsOnly = false;  // the value edit takes digits only
    int spinMin = 0;          // spin range of an edit with spin
    int spinMax = 100;
    wxString fileFilter;  // the browse dialog's filter of a file path item
};

// Sent to the parent on every user change; the int is 0 for a check or radio change, 0x300 for
// a typed value.
wxDECLARE_EVENT(EVT_TREE_OPTION_CHANGED, wxCommandEvent);

// Check glyphs are the tree's state images; a value item shows "label: value" and is edited in
// place by an edit (with a spin when it has a range) that opens when the item is selected.
class CTreeOptionsCtrl : public wxTreeCtrl {
  public:
    CTreeOptionsCtrl(wxWindow* parent, wxWindowID id);
    ~CTreeOptionsCtrl() override;

    wxTreeItemId InsertGroupItem(const wxString& text, int image, wxTreeItemId parent);
    wxTreeItemId InsertCheckItem(const wxString& text, wxTreeItemId parent, bool checked, uint64_t value = 0);
    wxTreeItemId InsertRadioItem(const wxString& text, wxTreeItemId parent, bool checked);
    // A value item edited by a plain edit (digitsOnly: a numeric one) ...
    wxTreeItemId InsertEditItem(const wxString& text, int image, wxTreeItemId parent, bool digitsOnly);
    // ... or by an edit with a spin over min..max.
    wxTreeItemId InsertSpinEditItem(const wxString& text, int image, wxTreeItemId parent, bool digitsOnly,
                                    int min, int max);
    // ... or by an edit with a browse button at the row's end that picks a file through `filter`.
    wxTreeItemId InsertFileEditItem(const wxString& text, int image, wxTreeItemId parent,
                                    const wxString& filter);

    bool SetItemChecked(wxTreeItemId item, bool checked);
    bool GetItemChecked(wxTreeItemId item, bool& checked) const;
    bool SelectRadioItem(wxTreeItemId item);
    bool SelectRadioByIndex(wxTreeItemId parent, int index);
    bool GetSelectedRadio(wxTreeItemId parent, int& index, wxTreeItemId& item) const;
    bool EnableCheckItem(wxTreeItemId item, bool enable);
    bool EnableRadioItem(wxTreeItemId item, bool enable);
    bool GetSemiChecked(wxTreeItemId item, bool& semi) const;

    // The item text becomes label + ": " + text.
    void SetItemValueText(wxTreeItemId item, const wxString& text);
    // What follows the first ": ", or empty.
    wxString GetItemValueText(wxTreeItemId item) const;

    // Writes the open editor's text back into its item and closes it.
    void CommitAndCloseEditor();
    void CloseEditors();
    wxTextCtrl* Editor() const { return edit_; }
    wxSpinButton* Spin() const { return spin_; }
    wxButton* BrowseButton() const { return browse_; }
    wxTreeItemId EditedItem() const { return edited_; }

    TreeOptionItem* Record(wxTreeItemId item) const;

  private:
    wxTreeItemId AppendOption(const wxString& text, int image, wxTreeItemId parent, TreeOptionItem* record);
    void BuildStateImages();
    void ShowState(wxTreeItemId item);
    void ToggleCheckCascade(wxTreeItemId item, bool current);
    void UpdateParentCheck(wxTreeItemId parent);
    void ActivateOption(wxTreeItemId item);
    void StripValueText(wxTreeItemId item);
    void OpenEditor(wxTreeItemId item);
    void BrowseForFile();
    void NotifyParentOfChange(int code, wxTreeItemId item);

    wxTextCtrl* edit_ = nullptr;
    wxSpinButton* spin_ = nullptr;
    wxButton* browse_ = nullptr;
    wxTreeItemId edited_;
    bool creatingEditor_ = false;
};
