// ImageStackingCommand.cpp - choosing the video, the stacking dialog and the averaged image's window.
#include "app/ImageStackingCommand.h"

#include <wx/filedlg.h>
#include <wx/frame.h>

#include "app/LibraryApi.h"
#include "app/images/ImageFrames.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "imaging/multi/stacking/StackingDlg.h"
#include "platform/lingo/Lingo.h"

namespace {

// The adjacent literals join into one list, so the "*." ending one piece and the "265;" of the
// next make "*.265;".
constexpr const char* kVideoPatterns =
    "*.wmv;*.asf;*.avi;*.mp4;*.m4v;*.3gp;*.3g2;*.3gp2;*.3gpp;*.mov;*.mkv;*.flv;*.rm;*.rmvb;*.264;*.h264;*."
    "265;"
    "*.h265";

void StackVideo(wxFrame& main, ImageFrames& frames) {
    // wxWidgets reads the filter as pairs of label and patterns divided by "|", here the video
    // files and then all files.
    const wxString filter = wxString::FromUTF8(lingo_string_utf8("ids_videofiles")) + "|" + kVideoPatterns +
                            "|" + wxString::FromUTF8(lingo_string_utf8("ids_allfiles")) + "|*.*";
    wxFileDialog choose(&main, wxFileSelectorPromptStr, wxString(), wxString(), filter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (choose.ShowModal() != wxID_OK || choose.GetPath().empty()) return;
    // The calls are handed over by position, so their order has to follow the members of
    // VideoReaderCalls.
    const VideoReaderCalls calls{g_orielnam.Open,         g_orielnam.StartPushMode, g_orielnam.Step,
                                 g_orielnam.get_Duration, g_orielnam.get_Pos,       g_orielnam.Stop};
    CStackingDlg stacking(&main, choose.GetPath().utf8_string(), calls);
    if (stacking.ShowModal() != wxID_OK) return;
    // A null buffer opens no window; otherwise ownership of the pixels moves to the new frame.
    if (DibBuffer average = stacking.MakeAverageImage()) frames.NewImageFrame(std::move(average));
}

}  // namespace

// The menu handler keeps references to main and frames, so both must outlive the binding.
void BindImageStackingCommand(wxFrame& main, ImageFrames& frames) {
    BindUpdateUi(
        main, [](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdImageStacking);
    main.Bind(
        wxEVT_MENU, [&main, &frames](wxCommandEvent&) { StackVideo(main, frames); }, kCmdImageStacking);
}
