// FramehubDialogs.h - the capture engine's own windows: watermark placing, diagnosis, device dialogs.
#pragma once

// The engine opens these modal windows itself over a window of the program. Each reads its values
// when it opens and applies them only when the user confirms with OK.

#include <wx/window.h>

#include <string>

#include "platform/framehub/Framehub.h"

// Asks for the watermark's offset (video pixels, controls "x" and "y") and moves it there; 1 when
// applied, 0 when cancelled or the handle has no watermark.
int framehub_water_movedlg(FramehubHandle handle, wxWindow* parent);
// Asks for the watermark's angle (degrees, control "angle") and turns it there; 1 when applied.
int framehub_water_rotatedlg(FramehubHandle handle, wxWindow* parent);

// The engine's diagnosis of a handle (null: of the engine alone) in a read-only text (control
// "diagnosis").
void framehub_diagnose(FramehubHandle handle, wxWindow* parent);
// The text the diagnosis window shows.
std::string FramehubDiagnosisText(FramehubHandle handle);

// Whether device dialog `index` (0 properties, 1 video format) exists for the handle, with the name the
// engine gives it. Only the engine's own simulated devices have a property dialog; their one video
// format leaves nothing to choose.
bool framehub_fdialog(FramehubHandle handle, int index, std::u16string* name);
// Runs device dialog `index`; the property dialog has one spin control per property, named
// "property-<number>". 1 when values were applied, 0 otherwise.
int framehub_dialog(FramehubHandle handle, int index, wxWindow* parent);

// The engine's recording options (FramehubRecorder.h), each dialog over `parent`; 1 when the user
// confirmed new options, 0 otherwise. The MP4 encoder's quality and key-frame interval (spin controls
// "mp4-quality", "mp4-keyframes").
int framehub_record_options(wxWindow* parent);
// The prefix of quick recordings' names (text "quick-prefix"); a prefix with a slash is refused.
int framehub_record_file_options(wxWindow* parent);
// The folder of quick recordings (text "quick-folder", empty for the program's own) and a sub-folder per
// day (check box "quick-daily"); a folder that is not an absolute path is refused.
int framehub_record_dir_options(wxWindow* parent);
