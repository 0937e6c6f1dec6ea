// CountOtsuDlg.h - the method page of the Otsu dark, Otsu bright and watershed categories: their name
// (the threshold is found when the image is counted).
#pragma once

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>

#include "count/CountOptions.h"
#include "count/CountPagePresetMenu.h"
#include "count/CountPagePresets.h"

class CCountAutoDlg;

class CCountOtsuDlg : public wxDialog {
  public:
    static constexpr int kNameId = 1057;
    static constexpr int kOptionsId = 1103;
    static constexpr int kPresetId = 1542;

    // `index` -1 makes a new category.
    CCountOtsuDlg(CCountAutoDlg* owner, int method, int index, const std::u16string& name, uint32_t colour,
                  const CountOptions& options);
    ~CCountOtsuDlg() override;

    int Method() const { return method_; }
    int Index() const { return index_; }
    const std::u16string& Name() const { return name_; }
    uint32_t Colour() const { return colour_; }
    const CountOptions& Options() const { return options_; }
    wxTextCtrl* NameEdit() const { return nameEdit_; }
    // The owner is going away: the page reports to nobody.
    void ForgetOwner() { owner_ = nullptr; }
    // Save, Management and every stored preset.
    std::unique_ptr<wxMenu> BuildPresetMenu() const;

  private:
    void Finish(bool accepted);
    void OnPresetButton();

    CCountAutoDlg* owner_;
    int method_;
    int index_;
    std::u16string name_;
    uint32_t colour_;
    CountOptions options_;
    wxTextCtrl* nameEdit_;
    CountPagePresetMenu<CountOtsuSave> presets_;
};
