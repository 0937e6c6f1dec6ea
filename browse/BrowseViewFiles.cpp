// BrowseViewFiles.cpp - the browser view's file commands: clipboard, paste, delete, drag and drop and the
// multi-image jobs.
#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "browse/BrowseView.h"
#include "browse/FileJobs.h"
#include "files/FileContext.h"
#include "files/FileTexts.h"
#include "files/SettingsStore.h"
#include "imaging/multi/composite/ColorComposite.h"
#include "imaging/multi/stacking/EdfMessages.h"
#include "imaging/multi/stacking/EdfProgressDlg.h"
#include "imaging/multi/stacking/EdfWizard.h"
#include "imaging/multi/stitch/StitchWizard.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"

namespace {

// The loader's mark of an identity grey 8-bit image.
constexpr uint16_t kBrowseGreyKind = 2;
// Bits per pixel of a plain colour image. JobFilesAreColour demands it of each job item, while
// CompositeFileSet takes it as one of three accepted kinds.
constexpr int kBrowseColourBits = 24;

// The still image window that shows the file, or null.
CScopeView* ViewShowingFile(const std::string& path) {
    // Live windows are passed over even when their path matches. The paths are compared without
    // regard to case, and the first match in list order wins.
    for (CScopeView* view : ScopeViewList())
        if (!view->IsLive() && strcasecmp(view->SourcePath().c_str(), path.c_str()) == 0) return view;
    return nullptr;
}

}  // namespace

// The view as a drop target: files from elsewhere are moved (copied with Ctrl, linked with Alt or
// Ctrl+Shift); the view's own files may only be linked into their own folder.
class BrowseFileDropTarget : public wxFileDropTarget {
  public:
    explicit BrowseFileDropTarget(CBrowseView* view) : view_(view) {}

    // The result suggested by the toolkit is ignored here and on entry. The effect is worked out
    // again from the keys, so the feedback changes as the user presses or releases them during the
    // drag.
    wxDragResult OnDragOver(wxCoord, wxCoord, wxDragResult) override { return Effect(); }
    wxDragResult OnEnter(wxCoord, wxCoord, wxDragResult) override { return Effect(); }
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult) override {
        const wxDragResult effect = Effect();
        // GetData must succeed before the file names are read, since it is what fills the data
        // object.
        if (effect == wxDragNone || !GetData()) return wxDragNone;
        // The cast holds because wxFileDropTarget creates a wxFileDataObject as its data object.
        return OnDropFiles(x, y, static_cast<wxFileDataObject*>(GetDataObject())->GetFilenames())
                   ? effect
                   : wxDragNone;
    }
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
        const wxDragResult effect = Effect();
        if (effect == wxDragNone || names.empty()) return false;
        std::vector<std::string> files;
        for (const wxString& name : names)
            files.push_back(name.utf8_string());
        // The effect is fixed here, while the keys are still held, and travels with the deferred
        // call as a plain code.
        const int code = effect == wxDragLink   ? kBrowseEffectLink
                         : effect == wxDragMove ? kBrowseEffectMove
                                                : kBrowseEffectCopy;
        // The transfer asks questions; it runs after the drop has returned to the source.
        view_->CallAfter([view = view_, files, code] { view->PasteBrowseFiles(files, code); });
        return true;
    }

  private:
    // Picks the effect from the folder and the modifier keys, where the order of the tests decides
    // combinations. Ctrl+Shift links because it is tested before Ctrl alone, Ctrl+Alt copies
    // because Ctrl is tested before Alt, and Shift alone moves like no key at all. Without a
    // current folder nothing can be dropped.
    wxDragResult Effect() const {
        if (view_->list().folder().empty()) return wxDragNone;
        const bool ctrl = wxGetKeyState(WXK_CONTROL), shift = wxGetKeyState(WXK_SHIFT),
                   alt = wxGetKeyState(WXK_ALT);
        // StartBrowseDrag sets this flag for the length of its own drag, so here a plain drop or
        // one with Ctrl alone is refused instead of moving or copying files onto themselves.
        if (view_->dragging_) return alt || (ctrl && shift) ? wxDragLink : wxDragNone;
        if (ctrl && shift) return wxDragLink;
        if (ctrl) return wxDragCopy;
        if (alt) return wxDragLink;
        return wxDragMove;
    }

    CBrowseView* view_;
};

// The target keeps a plain pointer to this view, so it must not outlive the view.
wxDropTarget* CBrowseView::MakeDropTarget() {
    return new BrowseFileDropTarget(this);
}

void CBrowseView::NotifyStatus() {
    if (statusChanged_) statusChanged_();
}

int CBrowseView::SelectedCount() {
    // The list's mutex is recursive, so a method that already holds it may call this one.
    std::lock_guard<std::recursive_mutex> guard(list_->lock());
    int n = 0;
    for (const BrowseItemPtr& item : list_->items())
        n += item->selected() ? 1 : 0;
    return n;
}

// Returns copies of the items' own paths, not their link targets as JobFileSet does. Callers can
// then work on the files, or show dialogs, without holding the list's lock.
std::vector<std::string> CBrowseView::SelectedPaths() {
    std::lock_guard<std::recursive_mutex> guard(list_->lock());
    std::vector<std::string> paths;
    for (const BrowseItemPtr& item : list_->items())
        if (item->selected()) paths.push_back(item->path);
    return paths;
}

std::vector<std::string> CBrowseView::JobFileSet() {
    // A single selected item counts like none: of five items, one selected gives all five files,
    // two selected give just those two.
    const bool selectedOnly = SelectedCount() >= 2;
    std::lock_guard<std::recursive_mutex> guard(list_->lock());
    std::vector<std::string> files;
    for (const BrowseItemPtr& item : list_->items())
        if (!selectedOnly || item->selected()) files.push_back(item->ImagePath());
    return files;
}

bool CBrowseView::JobFilesAreColour() {
    // Uses the same rule as JobFileSet, so the answer concerns the files a job would take. An
    // empty list gives true.
    const bool selectedOnly = SelectedCount() >= 2;
    std::lock_guard<std::recursive_mutex> guard(list_->lock());
    for (const BrowseItemPtr& item : list_->items())
        if ((!selectedOnly || item->selected()) && item->bitCount != kBrowseColourBits) return false;
    return true;
}

// Gives back the message box's wxYES, wxNO or wxCANCEL unchanged. PasteBrowseFiles passes this on
// as the callback for the questions of a transfer or a shortcut.
int CBrowseView::AskBrowseQuestion(const std::string& text) {
    return wxMessageBox(wxString::FromUTF8(text), wxTheApp->GetAppDisplayName(),
                        wxYES_NO | wxCANCEL | wxICON_QUESTION, wxGetTopLevelParent(this));
}

void CBrowseView::CopyBrowseSelection(int effect) {
    const std::vector<std::string> paths = SelectedPaths();
    if (!paths.empty()) PutBrowseFilesOnClipboard(paths, effect);
}

// False means that nothing was attempted (no folder, no files, an unknown effect) or that the
// transfer reported failure. PasteFromClipboard relies on this before it clears the clipboard.
bool CBrowseView::PasteBrowseFiles(const std::vector<std::string>& files, int effect) {
    const std::string folder = list_->folder();
    if (folder.empty() || files.empty()) return false;
    auto ask = [this](const std::string& text) { return AskBrowseQuestion(text); };
    // The effect is compared as a whole value, so a caller holding a combination of effect bits
    // must first reduce it to one.
    if (effect == kBrowseEffectCopy || effect == kBrowseEffectMove)
        return TransferBrowseFiles(files, folder, effect == kBrowseEffectMove, ask);
    if (effect != kBrowseEffectLink) return false;
    // A result of 0 ends the loop and leaves the remaining files without a shortcut. The method
    // still returns true, as links already made stay.
    for (const std::string& file : files)
        if (CreateBrowseShortcut(file, folder, ask) == 0) break;
    return true;
}

void CBrowseView::PasteFromClipboard(bool asShortcuts) {
    BrowseClipboardFiles files;
    if (list_->folder().empty() || !ReadBrowseClipboard(files)) return;
    if (asShortcuts) {
        // Shortcuts are made only if the clipboard offers a copy; files offered purely for a move
        // are left alone.
        if (files.effect & kBrowseEffectCopy) PasteBrowseFiles(files.paths, kBrowseEffectLink);
        return;
    }
    // The clipboard's effect is a set of bits. Move wins if present, and anything else is pasted
    // as a copy.
    const int effect = files.effect & kBrowseEffectMove ? kBrowseEffectMove : kBrowseEffectCopy;
    // After a successful move the old paths no longer hold the files, so the clipboard is cleared
    // to keep a second paste from using them. A copy stays available for further pastes.
    if (PasteBrowseFiles(files.paths, effect) && effect == kBrowseEffectMove) ClearBrowseClipboard();
}

void CBrowseView::DeleteBrowseSelection(bool permanently) {
    // The paths are taken before the question is shown, so the files removed are those selected
    // when the command began.
    const std::vector<std::string> paths = SelectedPaths();
    if (paths.empty()) return;
    if (permanently) {
        if (wxMessageBox(wxString::FromUTF8(FileText("ids_deleteitem")), wxTheApp->GetAppDisplayName(),
                         wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) != wxYES)
            return;
        for (const std::string& path : paths) {
            std::error_code error;
            // The overload with an error code does not throw, so one file that cannot be removed
            // does not stop the rest.
            std::filesystem::remove(path, error);
        }
    } else {
        for (const std::string& path : paths)
            MoveBrowseFileToTrash(path);
    }
    // Runs after the files are dealt with. If the list changed, the cells are laid out first, then
    // the loader resumes and the status listeners are told.
    if (list_->DropDeletedSelection()) {
        LayoutBrowseItems();
        ResumeLoader();
        NotifyStatus();
    }
}

void CBrowseView::RunStitchJob() {
    const std::vector<std::string> files = JobFileSet();
    if (files.size() < 2) return;
    wxWindow* parent = wxGetTopLevelParent(this);
    SettingsStore& store = ViewFileContext().settings;
    // The wizard reads and writes its settings through these two callbacks. They hold the store by
    // reference, which suffices because the wizard lives only within this method.
    CStitchPropertySheet wizard(parent, {[&store](const std::string& section, const std::string& name,
                                                  int def) { return store.GetInt(section, name, def); },
                                         [&store](const std::string& section, const std::string& name,
                                                  int value) { store.WriteInt(section, name, value); }});
    if (!wizard.Run()) return;
    RunStitchFilesJob(parent, files, wizard.Options(), openImage_);
}

void CBrowseView::RunHdrJob() {
    const std::vector<std::string> files = JobFileSet();
    // No count is checked here because RunHdrFilesJob itself returns when there are fewer than two
    // files.
    RunHdrFilesJob(wxGetTopLevelParent(this), files, openImage_);
}

void CBrowseView::RunEdfJob() {
    std::vector<std::string> files = JobFileSet();
    if (files.size() < 2) return;
    wxWindow* parent = wxGetTopLevelParent(this);
    SettingsStore& store = ViewFileContext().settings;
    EdfSettings settings{[&store](const std::string& section, const std::string& name, int def) {
                             return store.GetInt(section, name, def);
                         },
                         [&store](const std::string& section, const std::string& name, int value) {
                             store.WriteInt(section, name, value);
                         }};
    EdfWizard wizard(parent, kEdfFromFiles, std::move(settings));
    if (!wizard.Run()) return;
    // The file list is moved into the dialog and must not be used below this line. The result
    // callback captures this view, which is still there because the dialog runs modally inside
    // this method.
    EdfProgressDlg progress(parent, std::move(files), wizard.Method(), wizard.Alignment(), wizard.Params(),
                            {[this](DibBuffer result) {
                                 if (openImage_) openImage_(std::move(result));
                             },
                             [parent](int32_t code, const std::string& file) {
                                 wxMessageBox(wxString::FromUTF8(EdfFailureMessage(code, file)),
                                              wxTheApp->GetAppDisplayName(), wxOK | wxICON_ERROR, parent);
                             }});
    progress.ShowModal();
}

std::vector<std::pair<int, std::string>> CBrowseView::CompositeFileSet() {
    std::lock_guard<std::recursive_mutex> guard(list_->lock());
    std::vector<std::pair<int, std::string>> files;
    int width = 0, height = 0;
    for (const BrowseItemPtr& item : list_->items()) {
        if (!item->selected()) continue;
        // Kind is tested as a bit mask: with the mask 2, a kind of 3 passes and a kind of 1 does
        // not, unless the bit count qualifies.
        const bool source = (item->kind & kBrowseGreyKind) != 0 || item->bitCount == kBrowseColourBits ||
                            IsDeepRgbBitCount(item->bitCount);
        // One unsuitable or still unloaded item empties the whole set, so a composite is never
        // offered for part of the selection.
        if (!item->loaded() || !source) return {};
        // The first accepted item sets the size for the others. After 640 x 480, a selected item
        // of 640 x 512 gives an empty result.
        if (files.empty()) {
            width = item->imageWidth;
            height = item->imageHeight;
        } else if (item->imageWidth != width || item->imageHeight != height) {
            return {};
        }
        files.emplace_back(item->selectionOrder, item->ImagePath());
    }
    return files;
}

void CBrowseView::RunCompositeJob() {
    const ViewEnvironment& environment = GetViewEnvironment();
    std::vector<std::pair<int, std::string>> files = CompositeFileSet();
    if (files.empty() || !open_ || !environment.canOpenComposite || !environment.openComposite ||
        !environment.canOpenComposite(nullptr))
        return;
    // All files are opened before any window is looked up, because the lookup below finds only
    // files that already have a window.
    for (const auto& file : files) {
        if (file.second.empty()) return;
        open_(file.second);
    }
    // Sorts by selection order, which sets the order of the composite's sources. Items a, b, c
    // selected as 3, 1, 2 are opened as a, b, c but handed over as b, c, a.
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CScopeView*> views;
    for (const auto& file : files) {
        CScopeView* view = ViewShowingFile(file.second);
        // A file that did not open ends the command; opening said why.
        if (!view) return;
        views.push_back(view);
    }
    environment.openComposite(std::move(views));
}

void CBrowseView::StartBrowseDrag() {
    const std::vector<std::string> paths = SelectedPaths();
    if (paths.empty()) return;
    wxFileDataObject data;
    for (const std::string& path : paths)
        data.AddFile(wxString::FromUTF8(path));
    wxDropSource source(data, this);
    // DoDragDrop returns only when the drag has ended, so the flag covers exactly that time and
    // lets the drop target recognise the view's own files.
    dragging_ = true;
    source.DoDragDrop(wxDrag_AllowMove);
    dragging_ = false;
}
