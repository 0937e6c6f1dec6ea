// PromptSaveAnswerHook.h - answers the one save question for several modified images in window tests.
#pragma once

#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include "app/images/BatchSave.h"

// Answers the question about several modified images with one of its buttons; file dialogs are
// counted, so that a test can tell that no name was asked for.
class PromptSaveAnswerHook : public wxModalDialogHook {
  public:
    explicit PromptSaveAnswerHook(int button) : button_(button) { Register(); }
    ~PromptSaveAnswerHook() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<wxFileDialog*>(dialog)) ++fileDialogs;
        if (!dynamic_cast<CPromptSaveDlg*>(dialog)) return wxID_NONE;
        ++prompts;
        return button_;
    }
    void Exit(wxDialog*) override {}
    int prompts = 0;
    int fileDialogs = 0;

  private:
    int button_;
};
