// TriggerSheet.h - the trigger options sheet and its sequencer page with the stored sequencer sets.
#pragma once

// The trigger group's "Options..." opens this sheet. Its sequencer page edits the plan of a Multiple
// run (per step: exposure, gain, delay), chooses how the plan runs (disabled, by the program, or by the
// camera's own sequencer where the camera has one) and keeps a library of up to 32 named plans.

#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/propdlg.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "camera/trigger/TriggerSequencer.h"
#include "view/NameDlg.h"

class ICam;
class SettingsStore;
class CIoAdvancedPage;
class CIoControlPage;
struct UartSettings;
class CSequenceStepList;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxSpinButton;
class wxTextCtrl;

enum TriggerSheetId : int {
    kSequenceType = 1143,
    kSequenceNumber = 1039,
    kSequenceNumberSpin = 1149,
    kSequencePreset = 1092,
    kSequenceList = 1136,
    kDelaySeconds = 1434,
    kDelayMilliseconds = 1480,
};

// The sequencer set and mode of the live camera, and the library, in the profile section "Sequencer".
std::vector<SequencerSet> LoadSequencerLibrary(const SettingsStore* store);
void StoreSequencerLibrary(SettingsStore* store, const std::vector<SequencerSet>& library);
// The stored current set of a model: set only when the value holds exactly one set.
bool LoadCurrentSequencerSet(const SettingsStore* store, const std::u16string& model, SequencerSet* set);

// Programs the camera's own sequencer: on or off, and when on the step count and, from step 1, the
// exposure and gain each step takes.
void WriteHardwareSequencer(ICam* camera, const SequencerSet& set, bool hardware);

// A delay typed as seconds (decimals allowed) and milliseconds; `result` in milliseconds after OK.
class CDelayDlg : public wxDialog {
  public:
    explicit CDelayDlg(wxWindow* parent);
    uint32_t result = 0;

  private:
    void OnOk(wxCommandEvent& event);
};

// Asks for a plan name; OK refuses a name the library already holds.
class CSequenceNameDlg : public CNameDlg {
  public:
    CSequenceNameDlg(wxWindow* parent, const std::vector<SequencerSet>& library, const wxString& initial);

  protected:
    bool AcceptName() override;

  private:
    const std::vector<SequencerSet>& library_;
    wxString initial_;
};

// Renames and removes the plans of a library copy; the caller stores it after OK.
class CSequenceManDlg : public wxDialog {
  public:
    CSequenceManDlg(wxWindow* parent, std::vector<SequencerSet> library);
    const std::vector<SequencerSet>& Library() const { return library_; }

  private:
    void Fill();
    void EnableButtons();
    std::vector<SequencerSet> library_;
    wxListCtrl* list_ = nullptr;
};

class CSequencePage : public wxPanel {
  public:
    // `applied` receives the number of steps after Apply changed the plan.
    CSequencePage(wxWindow* parent, ICam* camera, const std::u16string& modelName, SettingsStore* store,
                  std::function<void(size_t)> applied);
    // False keeps the sheet open (the user was told why).
    bool Apply();
    // Opens the editor of a cell, as a double click on it does.
    void EditCell(long row, int column);

  private:
    void ShowSet(const SequencerSet& set);
    void SetRowCount(long n);
    void ConfirmNumber(bool tell);
    bool CollectSteps(SequencerSet* set, bool forApply);
    void OnPresetMenu(wxCommandEvent& event);
    void SaveToLibrary();
    int DelayColumn() const { return gainFlag_ ? 3 : 2; }

    ICam* camera_;
    std::u16string modelName_;
    SettingsStore* store_;
    std::function<void(size_t)> applied_;
    bool gainFlag_ = false;
    std::vector<uint32_t> exposures_, delays_;
    std::vector<SequencerSet> library_;
    wxChoice* type_ = nullptr;
    wxTextCtrl* number_ = nullptr;
    wxSpinButton* spin_ = nullptr;
    CSequenceStepList* list_ = nullptr;
};

class CTriggerSheet : public wxPropertySheetDialog {
  public:
    CTriggerSheet(wxWindow* parent, ICam* camera, const std::u16string& modelName, SettingsStore* store,
                  std::function<void(size_t)> sequenceApplied);
    CSequencePage* SequencePage() const { return sequence_; }
    // The I/O line page, after the sequencer page; null when the camera has no I/O lines.
    CIoControlPage* IoControlPage() const { return ioControl_; }
    // Puts a page made on GetBookCtrl() in front of the sequencer page and opens the sheet on the page
    // IoControl\Page names; `apply` runs first on Apply and OK, false keeps the sheet open.
    void AddOutputPage(wxWindow* page, const wxString& caption, std::function<bool()> apply);
    // Adds the advanced page last when the camera mixes triggers or has a UART or an exposure-active
    // output; `uart` is the live frame's, `mixChanged` runs after Apply changed the mix.
    void AddAdvancedPage(UartSettings* uart, std::function<void()> mixChanged);
    // Null until AddAdvancedPage added the page.
    CIoAdvancedPage* AdvancedPage() const { return advanced_; }

  protected:
    // The pages go in a notebook that hides its tabs before its pages go (TabFreeNotebook).
    wxBookCtrlBase* CreateBookCtrl() override;

  private:
    bool ApplyPages();
    SettingsStore* store_;
    std::function<bool()> outputApply_;
    CSequencePage* sequence_ = nullptr;
    CIoControlPage* ioControl_ = nullptr;
    CIoAdvancedPage* advanced_ = nullptr;
    ICam* camera_ = nullptr;
};
