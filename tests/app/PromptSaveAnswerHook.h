// PromptSaveAnswerHook.h - answers the one save question for several modified images in window tests.
#pragma once

#include <wx/filedlg.h>

#include "app/images/BatchSave.h"
#include "tests/support/GuiHarness.h"

// While it lives the fixture's answers give the question about several modified images one of its
// buttons; file dialogs are counted, so that a test can tell that no name was asked for.
class PromptSaveAnswerHook {
  public:
    PromptSaveAnswerHook(FrameDialogAnswers& answers, int button) : answers_(answers), files_(answers.other) {
        answers_.other = [this, button](wxDialog* dialog) {
            if (dynamic_cast<wxFileDialog*>(dialog)) ++fileDialogs;
            if (!dynamic_cast<CPromptSaveDlg*>(dialog)) return files_(dialog);
            ++prompts;
            return button;
        };
    }
    ~PromptSaveAnswerHook() { answers_.other = files_; }
    int prompts = 0;
    int fileDialogs = 0;

  private:
    FrameDialogAnswers& answers_;
    DialogAnswer files_;
};
