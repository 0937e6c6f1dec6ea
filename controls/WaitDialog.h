// WaitDialog.h - a modal dialog with a text and Cancel, shown while work on another thread goes on.
#pragma once

#include <wx/window.h>

#include <functional>

// The dialog's window name and its text's control id, for the people and tests who work the dialog.
constexpr const char* kWaitDialogName = "wait";
constexpr int kWaitDialogText = 1001;

// Waits until `finished` holds (asked every few milliseconds) while the program's windows keep answering:
// after `graceMs` without the end a modal dialog titled `title` shows `text` and Cancel. True when the work
// finished, false when the user cancelled first.
bool WaitWithCancel(wxWindow* parent, const wxString& title, const wxString& text,
                    const std::function<bool()>& finished, int graceMs = 0);
