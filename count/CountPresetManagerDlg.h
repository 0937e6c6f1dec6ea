// CountPresetManagerDlg.h - the preset manager of the counting dialogs: renaming, removing, importing
// and exporting the presets of one kind, kept only when the user confirms with OK.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CountViewHost;
class wxListCtrl;

class CCountPresetManagerDlg : public wxDialog {
  public:
    static constexpr int kListId = 1136;
    static constexpr int kRenameId = 1340;
    static constexpr int kRemoveId = 1343;
    static constexpr int kImportId = 1334;
    static constexpr int kExportId = 1329;

    // `extension` (".capst") tags the preset files of the kind.
    CCountPresetManagerDlg(wxWindow* parent, CountViewHost* view, const char* extension);

    wxListCtrl* List() const { return list_; }

  protected:
    // Fills the list; the kinds call it once their presets are in place.
    void FillList();
    virtual std::vector<std::u16string> Names() const = 0;
    virtual void Rename(size_t index, std::u16string name) = 0;
    virtual void Remove(size_t index) = 0;
    // The presets as a blob, and a blob's presets in place of them; false (nothing changed) when the
    // blob yields none.
    virtual std::string Serialise() const = 0;
    virtual bool Replace(std::string_view blob) = 0;

  private:
    long Selected() const;
    void UpdateButtons();
    void OnRename();
    void OnRemove();
    void OnImport();
    void OnExport();
    void ShowWarning(const char* key);
    wxString FileFilter() const;

    CountViewHost* view_;
    const char* extension_;
    wxListCtrl* list_;
};

// The manager over a list of records with a `name`, written and read by the kind's serialiser.
template <class Record>
class CCountPresetManager : public CCountPresetManagerDlg {
  public:
    using Writer = std::string (*)(const std::vector<Record>&);
    using Reader = std::vector<Record> (*)(std::string_view);

    CCountPresetManager(wxWindow* parent, CountViewHost* view, const char* extension,
                        std::vector<Record> presets, Writer write, Reader read)
        : CCountPresetManagerDlg(parent, view, extension),
          presets_(std::move(presets)),
          write_(write),
          read_(read) {
        FillList();
    }

    // The list as edited, for the owner to store after OK.
    const std::vector<Record>& Presets() const { return presets_; }

  protected:
    std::vector<std::u16string> Names() const override {
        std::vector<std::u16string> names;
        for (const Record& preset : presets_)
            names.push_back(preset.name);
        return names;
    }
    void Rename(size_t index, std::u16string name) override { presets_[index].name = std::move(name); }
    void Remove(size_t index) override { presets_.erase(presets_.begin() + std::ptrdiff_t(index)); }
    std::string Serialise() const override { return write_(presets_); }
    bool Replace(std::string_view blob) override {
        std::vector<Record> read = read_(blob);
        if (read.empty()) return false;
        presets_ = std::move(read);
        return true;
    }

  private:
    std::vector<Record> presets_;
    Writer write_;
    Reader read_;
};
