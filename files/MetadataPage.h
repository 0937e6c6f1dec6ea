// MetadataPage.h - the Metadata preferences page, its value dialog and its FITS keyword dialog.
#pragma once

#include <wx/dialog.h>
#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class MetadataList;
class wxChoice;
class wxListCtrl;
class wxTextCtrl;

// The message key a typed value earns for the item's type and range: "ids_inputv" when it does not
// read as its type, "ids_outofrange" outside the bounds, null when it passes. Untyped texts pass.
const char* CheckMetadataValue(const std::string& text, const char* type, const char* minimum,
                               const char* maximum);

// Edits one metadata value; OK checks it against the item's type and range.
class CEditDlg : public wxDialog {
  public:
    CEditDlg(wxWindow* parent, const std::string& text, const char* type, const char* minimum,
             const char* maximum);
    std::string Text() const { return text_; }
    wxTextCtrl* Edit() const { return edit_; }

  private:
    void OnOk(wxCommandEvent& event);

    wxTextCtrl* edit_;
    std::string text_;
    const char* type_;
    const char* minimum_;
    const char* maximum_;
};

// Enters a new user FITS keyword with its type and value.
class CFitsAddDlg : public wxDialog {
  public:
    CFitsAddDlg(wxWindow* parent, const MetadataList& list);
    const std::string& Keyword() const { return keyword_; }
    const std::string& Value() const { return value_; }
    const char* Type() const { return type_; }
    wxTextCtrl* KeywordEdit() const { return keywordEdit_; }
    wxTextCtrl* ValueEdit() const { return valueEdit_; }
    wxChoice* TypeList() const { return typeList_; }

  private:
    void OnOk(wxCommandEvent& event);

    const MetadataList& list_;
    wxTextCtrl* keywordEdit_;
    wxTextCtrl* valueEdit_;
    wxChoice* typeList_;
    std::string keyword_;
    std::string value_;
    const char* type_ = "str";
};

// The "Metadata" page: the metadata list with a check box per key, the values, and in astronomy
// mode the user's FITS keywords with a last row that adds one. Changes go to the live list at once;
// Apply stores both profile values through `store`.
class CMetadataPage : public wxPanel {
  public:
    using StoreValues = std::function<void(std::vector<uint8_t> values, std::vector<uint8_t> customKeys)>;

    CMetadataPage(wxWindow* parent, MetadataList& list, StoreValues store);

    void Apply();
    bool IsModified() const { return modified_; }
    wxListCtrl* List() const { return list_; }
    // The column that holds the check boxes.
    int CheckColumn() const;
    // The window of the list that receives the mouse over the rows.
    wxWindow* RowsWindow() const { return rows_; }

  private:
    void Fill();
    void ShowRow(long row);
    void OnMouse(wxMouseEvent& event, bool doubleClick);
    void OnKey(wxKeyEvent& event);
    void AddKeyword();
    void EditRow(long row);
    int ColumnAt(const wxPoint& rowsPoint) const;

    MetadataList& metadata_;
    StoreValues store_;
    wxListCtrl* list_;
    wxWindow* rows_ = nullptr;
    bool astronomy_;
    bool modified_ = false;
};
