// EdfWizardWalk.h - the user at the focus-stacking wizard: a step on each page, then Next or Finish.
#pragma once

#include <wx/timer.h>
#include <wx/wizard.h>

#include <functional>
#include <vector>

#include "imaging/multi/stacking/EdfWizard.h"
#include "tests/support/GuiHarness.h"

inline constexpr int kWizardPollMs = 60;

inline EdfWizard* ShownEdfWizard() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* wizard = dynamic_cast<EdfWizard*>(window); wizard && wizard->IsShownOnScreen())
            return wizard;
    return nullptr;
}

// The user at the wizard: each step runs on the page then shown and ends with a click on the
// wizard's Next (or Finish) button; the next step waits until the page has changed.
inline void WalkEdfWizard(std::vector<std::function<void(EdfWizard&)>> steps,
                          const std::function<void()>& open) {
    size_t next = 0;
    wxWizardPage* lastPage = nullptr;
    wxTimer user;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        EdfWizard* wizard = ShownEdfWizard();
        if (!wizard || next >= steps.size() || wizard->GetCurrentPage() == lastPage) return;
        user.Stop();
        lastPage = wizard->GetCurrentPage();
        steps[next++](*wizard);
        wizard->Raise();
        ClickControl(wizard->FindWindow(wxID_FORWARD));
        user.Start(kWizardPollMs);
    });
    user.Start(kWizardPollMs);
    open();
    user.Stop();
}

// A page passed by Next (or Finish) alone.
inline void EdfNext(EdfWizard&) {}
