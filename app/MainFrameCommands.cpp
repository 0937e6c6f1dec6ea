// MainFrameCommands.cpp - the main frame's command states, Paste as New File, the drop target for files,
// images and live views, the save question for several modified images and Batch Save, and the hooks
// the image views call back into the main frame.
#include <wx/button.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <iterator>

#include "app/CompositeCommand.h"
#include "app/DyeingCommand.h"
#include "app/EdfCommand.h"
#include "app/ImageStackingCommand.h"
#include "app/LibraryApi.h"
#include "app/MainFrame.h"
#include "app/MosaicCommand.h"
#include "app/StitchHdrCommand.h"
#include "app/chrome/AboutDlg.h"
#include "app/chrome/RecentFiles.h"
#include "app/images/BatchSave.h"
#include "app/images/BatchSaveDlg.h"
#include "app/images/CompareFrame.h"
#include "app/live/EngineeringDialogs.h"
#include "app/live/LiveCameraCaps.h"
#include "app/live/LiveFrames.h"
#include "app/live/VideoFrame.h"
#include "app/live/VideoOverlaySheet.h"
#include "app/prefs/PreferencesSheet.h"
#include "commands/CommandNames.h"
#include "files/ImageDocument.h"
#include "files/MetadataPage.h"
#include "files/fits/FitsSave.h"
#include "imaging/ops/AutoClippingDlg.h"
#include "platform/framehub/FramehubDialogs.h"
#include "view/CommandIds.h"
#include "view/DibClipboard.h"
#include "view/LiveViewDrag.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"

namespace {

// Commands the main frame itself carries out at any time.
constexpr int kMainFrameCommands[] = {kCmdOpen, kCmdExit, kCmdDiagnose};

// The Misc page's place in the preferences sheet: the last page in either mode.
constexpr int kMiscPageAstronomy = 8;
constexpr int kMiscPageMicroscope = 7;

// Files and images dropped on the main window: image files open in frames one after another,
// an image opens as a new untitled image once it has passed the bitmap checks.
class MainDropTarget : public wxDropTarget {
  public:
    // The composite owns the three data objects added to it, and the drop target owns the
    // composite, so the pointers kept here are for reading only and must not be deleted.
    MainDropTarget(CMainFrame& frame, bool astronomy) : frame_(frame), astronomy_(astronomy) {
        auto* composite = new wxDataObjectComposite;
        files_ = new wxFileDataObject;
        image_ = new wxCustomDataObject(wxDataFormat(kDibTransferFormat));
        liveView_ = new wxCustomDataObject(wxDataFormat(kLiveViewDragFormat));
        // Files are marked as the preferred format, which counts when a drag source offers more
        // than one of the three.
        composite->Add(files_, true);
        composite->Add(image_);
        composite->Add(liveView_);
        composite_ = composite;
        SetDataObject(composite);
    }

    // Handles one drop by the format that arrived: image bytes first, then a live view, and file
    // names for what remains. The result goes back to the drag source, so wxDragNone stands for a
    // drop that was not taken.
    wxDragResult OnData(wxCoord, wxCoord, wxDragResult result) override {
        // GetData copies the dropped data into the composite. The received format and the contents
        // of the three objects mean nothing for this drop until it has succeeded.
        if (!GetData()) return wxDragNone;
        if (composite_->GetReceivedFormat() == wxDataFormat(kDibTransferFormat)) {
            DibBuffer dib =
                DibFromBmpBytes(static_cast<const uint8_t*>(image_->GetData()), image_->GetSize());
            // An empty buffer means the bytes gave no usable bitmap; the drop is refused before
            // any frame is made.
            if (!dib) return wxDragNone;
            frame_.imageFrames().NewImageFrame(std::move(dib));
            return wxDragCopy;
        }
        if (composite_->GetReceivedFormat() == wxDataFormat(kLiveViewDragFormat)) {
            // The source is told wxDragNone whether or not a capture gets queued, since the live
            // view itself is neither moved nor copied.
            CaptureFromDroppedLiveView();
            return wxDragNone;
        }
        // Becomes true once one file is accepted. Dropping an image, a video and a file of neither
        // kind queues two openings and returns the given result; dropping the last one alone
        // returns wxDragNone.
        bool any = false;
        for (const wxString& name : files_->GetFilenames()) {
            const std::string path = name.utf8_string();
            // The image test comes first, so a path that both tests would accept opens as an image
            // and not in a playback frame.
            if (!IsOpenableFile(path, astronomy_)) {
                // Anything else the player takes plays in a playback frame.
                if (!IsVideoFilePath(path)) continue;
                frame_.CallAfter([this, path] { frame_.liveFrames().OpenVideoPath(path); });
                any = true;
                continue;
            }
            // One after another, so that the drop returns at once.
            frame_.CallAfter([this, path] { frame_.imageFrames().OpenPath(path); });
            any = true;
        }
        return any ? result : wxDragNone;
    }

  private:
    // A live view of this program dropped here: the frame showing it captures an image.
    void CaptureFromDroppedLiveView() {
        uint64_t viewId = 0;
        bool still = false;
        if (!ReadLiveViewDragPayload(static_cast<const uint8_t*>(liveView_->GetData()), liveView_->GetSize(),
                                     &viewId, &still))
            return;
        // Only the active live frame can answer: its view must carry the identifier from the
        // payload, so dropping the view of a live frame that is not active captures nothing.
        CVideoFrame* live = ActiveVideoFrame();
        if (!live || !live->View() || live->View()->ViewId() != viewId) return;
        // The capture is queued, not run here, so the drop finishes first. QueueEvent takes
        // ownership of the new event.
        live->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, kCmdCaptureImage));
    }

    CMainFrame& frame_;
    bool astronomy_;
    wxDataObjectComposite* composite_;
    wxFileDataObject* files_;
    wxCustomDataObject* image_;
    wxCustomDataObject* liveView_;
};

}  // namespace

void CMainFrame::BindCommandStateFallback() {
    // The capture engine's diagnosis of the active live frame's source, or of the engine alone.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // Without an active live frame the handle is null, which is how the engine alone gets
            // diagnosed.
            CVideoFrame* live = ActiveVideoFrame();
            framehub_diagnose(live ? live->CaptureHandle() : nullptr, this);
        },
        kCmdDiagnose);
    updateUi_.Add(
        [this](wxUpdateUIEvent& event) {
            wxObject* source = event.GetEventObject();
            // Update events of controls inside the frame's panes travel up to the frame as well.
            // As this rule is added for wxID_ANY, it would grey those controls too if it did not
            // pass on everything but menus and the main toolbar.
            if (!dynamic_cast<wxMenu*>(source) && source != GetToolBar()) return event.Skip();
            const int id = event.GetId();
            // The toolbar window's own state is not a command's: greying it would grey every button.
            if (source == GetToolBar() && id == GetToolBar()->GetId()) return event.Skip();
            // A sub-menu opens whatever its items' states are; each item is greyed by its own rule.
            if (auto* menu = dynamic_cast<wxMenu*>(source))
                if (wxMenuItem* item = menu->FindChildItem(id); item && item->IsSubMenu())
                    return event.Skip();
            // The event carries a window-system identifier, so the command numbers go through
            // WxCommandId before they are compared with it.
            bool handled = std::any_of(std::begin(kMainFrameCommands), std::end(kMainFrameCommands),
                                       [id](int command) { return WxCommandId(command) == id; });
            // Help Contents counts as answered only while a help file was found; otherwise it is
            // greyed like the unanswered commands.
            handled |= event.GetId() == WxCommandId(kCmdHelpContents) && helpExists();
            event.Enable(handled);
        },
        wxID_ANY);
}

// Needs imageFrames_ to exist already, because several calls below dereference it at once. The
// handlers themselves read the frame's members when a command arrives, not when it is bound.
void CMainFrame::BindImageCommands() {
    BindEdfCommand(*this, *imageFrames_, profile_);
    // Live stitching may end while the main frame goes (its capture closing): the pane is asked for then.
    BindStitchHdrCommands(*this, *imageFrames_, profile_, state_.ruler,
                          [] { return g_mainFrame ? g_mainFrame->cameraPane() : nullptr; });
    BindImageStackingCommand(*this, *imageFrames_);
    // The pane is passed as a function, so cameraPane_ is looked up at the time of use and may
    // still be null while the commands are being bound.
    BindColorCompositeCommand(*this, *imageFrames_, profile_, [this] { return cameraPane_; });
    BindEditDyeListCommand(*this);
    BindDyeingCommand(*this, profile_);
    BindMosaicCommand(*this, *imageFrames_);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // The clipboard can change between the last state update and the click, so the result
            // is tested again and an empty one opens nothing.
            if (DibBuffer dib = ReadClipboardDib()) imageFrames_->NewImageFrame(std::move(dib));
        },
        kCmdPasteAsNewFile);
    updateUi_.Add([](wxUpdateUIEvent& e) { e.Enable(ClipboardHasDib()); }, kCmdPasteAsNewFile);
    Bind(
        wxEVT_MENU, [](wxCommandEvent&) { BatchSaveViews(ScopeViewList()); }, kCmdBatchSave);
    // Offered as soon as one open view needs saving, by the same test BatchSaveViews uses to
    // choose its images, so the command is not offered with nothing to do.
    updateUi_.Add(
        [](wxUpdateUIEvent& e) {
            const std::vector<CScopeView*>& views = ScopeViewList();
            e.Enable(std::any_of(views.begin(), views.end(), ViewNeedsSaving));
        },
        kCmdBatchSave);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            CAutoClippingDlg dialog(this);
            dialog.ShowModal();
        },
        kCmdAutoCorrection);
    updateUi_.Add([](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdAutoCorrection);
    // Shared by the three commands below that open the sheet and differ just in the first page.
    // They capture it by value because this local is gone when they run.
    auto openPreferences = [this](int firstPage) {
        RunPreferencesSheet(this,
                            {profile_, state_, ProgramMetadataList(),
                             [this](std::vector<uint8_t> values, std::vector<uint8_t> customKeys) {
                                 profile_.WriteBinary("Metadata", "save", std::move(values));
                                 profile_.WriteBinary("Metadata", "save2", std::move(customKeys));
                             },
                             [this](int limit) {
                                 // The new limit is set before the menu is filled, since the menu
                                 // is built from the same list.
                                 recentFiles_->SetLimit(limit);
                                 ShowRecentFilesInMenu(GetMenuBar(), *recentFiles_);
                             }},
                            firstPage);
    };
    Bind(
        wxEVT_MENU, [openPreferences](wxCommandEvent&) { openPreferences(0); }, kCmdPreferences);
    updateUi_.Add([](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdPreferences);
    // The grids' Settings... opens the sheet on its grids page.
    Bind(
        wxEVT_MENU,
        [this, openPreferences](wxCommandEvent&) {
            openPreferences(GridsPreferencePage(state_.astronomy()));
        },
        WxCommandId(kCmdGridSettings));
    updateUi_.Add([](wxUpdateUIEvent& e) { e.Enable(true); }, WxCommandId(kCmdGridSettings));
    // The camera pane's menu opens it on the Misc page, where the pane's groups are chosen.
    Bind(
        wxEVT_MENU,
        [this, openPreferences](wxCommandEvent&) {
            // The mode is read at each click: page 8 in astronomy mode, page 7 in microscope mode.
            // Both constants must follow when pages are added to or removed from the sheet before
            // Misc.
            openPreferences(state_.astronomy() ? kMiscPageAstronomy : kMiscPageMicroscope);
        },
        kCmdPanePreferences);
    updateUi_.Add([](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdPanePreferences);
    BindVideoOverlayCommand(*this, state_.astronomy());
    // Realtime is a standing setting: always offered, checked while on, handed to a live driver camera.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) { ToggleRealtime(imageFrames().settings(), ActiveDriverCamera()); },
        kCmdRealtime);
    // The check mark is read from the same settings the handler toggles, so it follows the setting
    // even when no live camera is active.
    updateUi_.Add(
        [this](wxUpdateUIEvent& e) {
            e.Enable(true);
            e.Check(RealtimeSetting(imageFrames().settings()));
        },
        kCmdRealtime);
    // Ctrl+P in the frame's own table as well: the menu's shortcut does not reach it from every window.
    std::vector<wxAcceleratorEntry> keys = EngineeringAccelerators();
    // Ctrl+P joins the engineering keys so that one AddAccelerators call installs them all and the
    // table is rebuilt once.
    keys.emplace_back(wxACCEL_CTRL, 'P', kCmdPreferences);
    AddAccelerators(keys);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            CAboutDlg about(this, state_.config);
            about.ShowModal();
        },
        WxCommandId(kCmdAboutVireon));
    updateUi_.Add([](wxUpdateUIEvent& e) { e.Enable(true); }, WxCommandId(kCmdAboutVireon));
    // The window takes ownership of its drop target, so each window that accepts drops needs a new
    // one of its own.
    SetDropTarget(NewFileDropTarget());
    // The environment lets the image views reach the main frame without knowing its class. The
    // three functions set below hold this frame's pointer and may be called only while the frame
    // exists.
    ViewEnvironment& environment = GetViewEnvironment();
    environment.awbOnce = g_zenvoycam.DllAwbOnce;
    environment.openNewImage = [this](DibBuffer image) { imageFrames_->NewImageFrame(std::move(image)); };
    // The temporary flag and the scale travel with the image, so a result made in a view opens by
    // the same route as an EDF result.
    environment.openResultImage = [this](DibBuffer image, bool temporary, double pixelsPerMetre) {
        OpenEdfResult(*imageFrames_, std::move(image), temporary, pixelsPerMetre);
    };
    environment.openCompare = [this](std::vector<CScopeView*> sources) {
        OpenCompareFrame(this, std::move(sources));
    };
}

// Returns a new object that the caller must hand to a window, which then owns it. The astronomy
// mode is taken now and decides which files this target opens as images for its whole life.
wxDropTarget* CMainFrame::NewFileDropTarget() {
    return new MainDropTarget(*this, state_.astronomy());
}

// One answer for the whole program, returned by reference so that PromptSaveModified can set it
// and other code can read the choice after the dialog has closed. It is kPromptNone until the
// first question.
PromptSaveAnswer& PromptSaveAnswerValue() {
    static PromptSaveAnswer answer = kPromptNone;
    return answer;
}

CPromptSaveDlg::CPromptSaveDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Save Files") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "File has been modified. Do you want to save changes?"), 0,
                wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, const char*> kPromptSaveButtons[] = {
        {kPromptButtonYes, "Yes"},
        {kPromptButtonNo, "No"},
        {kPromptButtonYesToAll, "Yes to All"},
        {kPromptButtonNoToAll, "No to All"},
        {kPromptButtonBatchSave, "Batch Save"},
        {kPromptButtonCancel, "Cancel"},
    };
    // Each button ends the dialog with its own identifier, which ShowModal returns and
    // PromptSaveAnswerForButton turns into an answer. A new button therefore needs a case there,
    // or it counts as Cancel.
    for (const auto& [id, label] : kPromptSaveButtons) {
        buttons->Add(new wxButton(this, id, label), 0, wxALL, 4);
        // The init capture is needed because a C++17 lambda cannot capture a structured binding by
        // name; it also gives the handler a copy that outlasts the loop.
        Bind(
            wxEVT_BUTTON, [this, id = id](wxCommandEvent&) { EndModal(id); }, id);
    }
    column->Add(buttons, 0, wxALL, 6);
    // Escape and the title bar's close box act as the Cancel button, so leaving the dialog that
    // way also stops the caller.
    SetEscapeId(kPromptButtonCancel);
    SetSizerAndFit(column);
    CentreOnParent();
}

// A change to the image or to its layer is enough. Whether the image has a file plays no part: an
// untitled image without changes does not count, and neither does a live view.
bool ViewNeedsSaving(const CScopeView* view) {
    if (!view->HasImage() || view->IsLive()) return false;
    // Document() cannot be called on a const view, hence the cast; the document is only read here.
    const ImageDocument& document = const_cast<CScopeView*>(view)->Document();
    return document.IsImageModified() || document.IsLayerModified();
}

static PromptSaveAnswer PromptSaveAnswerForButton(int button) {
    switch (button) {
        case kPromptButtonYes:
            return kPromptYes;
        case kPromptButtonNo:
            return kPromptNo;
        case kPromptButtonYesToAll:
            return kPromptYesToAll;
        case kPromptButtonNoToAll:
            return kPromptNoToAll;
        case kPromptButtonBatchSave:
            return kPromptBatchSave;
        default:
            return kPromptCancel;
    }
}

// False means the caller must not go on. Yes, No and their "to All" forms save nothing here: they
// are left in the shared answer and the function returns true.
bool PromptSaveModified(const std::vector<CScopeView*>& views, wxWindow* parent) {
    PromptSaveAnswer& answer = PromptSaveAnswerValue();
    const auto modified = std::count_if(views.begin(), views.end(), ViewNeedsSaving);
    // The joint question is asked from two modified images on. With five views and one modified,
    // the answer is reset to kPromptNone, so that no earlier choice lingers, and the caller may go
    // on.
    if (modified <= 1) {
        answer = kPromptNone;
        return true;
    }
    CPromptSaveDlg dialog(parent);
    answer = PromptSaveAnswerForButton(dialog.ShowModal());
    if (answer == kPromptCancel) return false;
    // Here the result depends on the saving itself: if an image still needs saving afterwards, the
    // caller is stopped as with Cancel.
    if (answer == kPromptBatchSave) return BatchSaveViews(views);
    return true;
}

// Saves the modified views among those given and returns true when none needs saving any more.
// With nothing pending, the all-backed branch runs over an empty list and the result is true.
bool BatchSaveViews(const std::vector<CScopeView*>& views) {
    std::vector<CScopeView*> pending;
    std::copy_if(views.begin(), views.end(), std::back_inserter(pending), ViewNeedsSaving);
    const bool allBacked = std::all_of(pending.begin(), pending.end(),
                                       [](CScopeView* view) { return view->Document().IsFileBacked(); });
    // One image without a file is enough to bring up the dialog: three pending with files are
    // saved without a question, two with and one without ask first.
    if (allBacked) {
        for (CScopeView* view : pending)
            view->FileSave();
    } else if (FileContext* files = GetViewEnvironment().files) {
        // One folder and naming question for every image that has no file yet.
        const bool astronomy = GetViewEnvironment().astronomy;
        // The main frame may already be gone; the dialog then has no parent and the target name is
        // "NA".
        CBatchSaveDlg dialog(g_mainFrame, files->settings, astronomy,
                             g_mainFrame ? g_mainFrame->state().target : "NA");
        // Cancelling saves nothing, not even the images that have a file, so the check at the end
        // returns false.
        if (dialog.ShowModal() == wxID_OK) {
            const NamingSettings naming = dialog.Naming(QuickSaveNaming(*files));
            uint32_t sequence = dialog.CounterStart();
            for (CScopeView* view : pending) {
                ImageDocument& document = view->Document();
                if (document.IsFileBacked()) {
                    view->FileSave();
                    continue;
                }
                // Images with a file use up no number. With a start of 5 and an untitled, a
                // file-backed and another untitled image, the untitled ones get 5 and 6. With the
                // counter off, each takes its document's own untitled number.
                const uint32_t counter = dialog.CounterEnabled() ? sequence++ : document.UntitledNumber();
                document.SaveBatchCopy(naming, counter);
            }
        }
    }
    // The views are tested afresh instead of counting saves, so an image that is still modified
    // after a failed save makes the result false.
    return std::none_of(views.begin(), views.end(), ViewNeedsSaving);
}

// Adds to the fixed keys, then passes the user's shortcuts through SetShortcutAccelerators
// unchanged, which is what rebuilds the table. The move empties the member just until it is
// assigned back there.
void CMainFrame::AddAccelerators(const std::vector<wxAcceleratorEntry>& entries) {
    accelerators_.insert(accelerators_.end(), entries.begin(), entries.end());
    SetShortcutAccelerators(std::move(shortcutAccelerators_));
}

// Replaces the user's shortcuts and leaves the fixed keys alone. With four fixed keys and two
// shortcuts the table has six entries; setting a single shortcut afterwards makes it five.
void CMainFrame::SetShortcutAccelerators(std::vector<wxAcceleratorEntry> entries) {
    shortcutAccelerators_ = std::move(entries);
    std::vector<wxAcceleratorEntry> all = accelerators_;
    all.insert(all.end(), shortcutAccelerators_.begin(), shortcutAccelerators_.end());
    // The table takes its own copy of the entries, so the local list may go when the method
    // returns.
    SetAcceleratorTable(wxAcceleratorTable(int(all.size()), all.data()));
}
