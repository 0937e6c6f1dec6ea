// SaveAsDialog.cpp - the Save As file dialog with its Option button, driven by the SaveAsModel.
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>

#include "files/RawOptions.h"
#include "files/SaveAsModel.h"
#include "files/fits/FitsOptions.h"
#include "platform/picfile/PicFile.h"

namespace {

// The panel of the save dialog: the Option button of the selected format.
class SaveOptionHook : public wxFileDialogCustomizeHook {
  public:
    // Keeps a reference to the caller's dialog pointer, because the hook is built before the
    // dialog and the pointer is filled in afterwards.
    SaveOptionHook(SaveAsModel& model, wxFileDialog*& dialog) : model_(model), dialog_(dialog) {}

    void AddCustomControls(wxFileDialogCustomize& customizer) override {
        option_ = customizer.AddButton("Option");
        option_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (model_.GetSelectedFormatId() == ImageFileInfo::kFormatFits) {
                FitsOptionsModel fits(model_.Settings(), false, model_.SampleDepth());
                if (RunFitsOptionsDialog(dialog_, fits))
                    model_.SetFitsOptions(fits.Compression(), fits.Stretch());
                return;
            }
            if (model_.GetSelectedFormatId() == ImageFileInfo::kFormatRaw) {
                RawOptionsModel raw(model_.Settings(), false, model_.SampleDepth(), model_.RawOptions());
                if (!RunRawOptionsDialog(dialog_, raw)) return;
                model_.SetRawOptions(raw.Options());
                // Options stored as defaults also go into the shared rawDefaults copy, because the
                // constructor of a later SaveAsModel reads its fallback from there.
                if (raw.StoredDefaults() && model_.Context().rawDefaults)
                    *model_.Context().rawDefaults = raw.Options();
                return;
            }
            model_.SetOptions(iopt_Dlg(model_.GetSelectedFormatId(), dialog_));
        });
        UpdateCustomControls();
    }

    // Brings the model in step with the type shown in the dialog, then enables the button for that
    // format. OnTypeChange runs only when the type differs, since it resets the options and would
    // otherwise discard what the user set through the button.
    void UpdateCustomControls() override {
        if (dialog_) {
            int index = dialog_->GetCurrentlySelectedFilterIndex();
            if (index != wxNOT_FOUND && index + 1 != model_.FilterIndex()) {
                model_.SetFilterIndex(index + 1);
                model_.OnTypeChange({});
            }
        }
        if (option_) option_->Enable(model_.OptionButtonEnabled());
    }

  private:
    SaveAsModel& model_;
    wxFileDialog*& dialog_;
    wxFileDialogButton* option_ = nullptr;
};

// Builds the text|patterns|text|patterns string wxWidgets expects. Entries keep the order of
// Types(), so dialog filter 0 is model filter 1.
wxString Wildcard(const SaveAsModel& model) {
    wxString text;
    for (const SaveTypeEntry& type : model.Types()) {
        if (!text.empty()) text += "|";
        text += wxString::FromUTF8(type.text) + "|" + wxString::FromUTF8(type.patterns);
    }
    return text;
}

}  // namespace

bool RunSaveAsDialog(const FileContext& ctx, wxWindow* parent, const uint8_t* image, std::string& path,
                     ImageFileInfo& info) {
    SaveAsModel model(ctx, image, info);
    // PrepareProposedName may change the extension in this copy; the caller's path stays untouched
    // until the user confirms.
    std::string folderPath = path;
    std::string name = model.PrepareProposedName(folderPath);
    std::string folder = folderPath.find('/') != std::string::npos
                             ? folderPath.substr(0, folderPath.rfind('/'))
                             : std::string();
    model.SelectInitialType(name, {});
    name = model.OnTypeChange(name);
    for (;;) {
        // Each round needs a fresh hook and dialog, since the hook's button belongs to one dialog.
        // The hook is declared first so that it outlives the dialog using it.
        wxFileDialog* current = nullptr;
        SaveOptionHook hook(model, current);
        wxFileDialog dialog(parent, wxFileSelectorPromptStr, wxString::FromUTF8(folder),
                            wxString::FromUTF8(name), Wildcard(model), wxFD_SAVE);
        current = &dialog;
        dialog.SetFilterIndex(model.FilterIndex() - 1);
        dialog.SetCustomizeHook(hook);
        if (dialog.ShowModal() != wxID_OK) return false;
        // Catches a type change the hook did not pass on. This must precede TakeTypedPath, which
        // adds the extension of the selected type.
        if (dialog.GetFilterIndex() + 1 != model.FilterIndex()) {
            model.SetFilterIndex(dialog.GetFilterIndex() + 1);
            model.OnTypeChange({});
        }
        // The dialog's full path: a folder typed in front of the name lies under the folder it showed.
        const std::string chosen = dialog.GetPath().utf8_string();
        if (chosen.empty()) return false;
        std::string full = model.TakeTypedPath(chosen);
        name = FileNamePart(full);
        folder = full.substr(0, full.rfind('/'));
        // The question concerns the final path, after any extension was added. A refusal reopens
        // the dialog with the folder and name just chosen.
        if (!model.ConfirmReplace(full)) continue;
        model.Accept(full, info);
        path = full;
        return true;
    }
}
