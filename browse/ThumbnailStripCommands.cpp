// ThumbnailStripCommands.cpp - the context menu of the thumbnail window and its commands on the selection.
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>

#include "browse/BrowseFileOps.h"
#include "browse/FileJobs.h"
#include "browse/ThumbnailStrip.h"
#include "commands/CommandNames.h"
#include "files/FileTexts.h"
#include "files/ImageDocument.h"
#include "files/SettingsStore.h"
#include "files/TextServices.h"
#include "imaging/multi/composite/ColorComposite.h"
#include "imaging/multi/stacking/CommonResolution.h"
#include "imaging/multi/stacking/EdfProgressDlg.h"
#include "imaging/multi/stacking/EdfWizard.h"
#include "imaging/multi/stitch/StitchWizard.h"
#include "platform/lingo/Lingo.h"
#include "platform/picfile/DibLayout.h"
#include "platform/pixwork/Pixwork.h"
#include "records/ReportTemplates.h"
#include "view/ScopeView.h"
#include "view/SpawnProgram.h"
#include "view/TemporaryImage.h"
#include "view/ViewEnvironment.h"

namespace {

// Builds the context menu of the thumbnail strip and carries out its commands on the selected
// items. SelectedItems and the set-building methods turn the selection into the views a command
// works on. CanRunStripCommand tests these sets, and the menu enables its entries by the answer.
// RunStripCommand first syncs the items with the open views and asks CanRunStripCommand again,
// which is why the methods behind it index or dereference the selection without checks of their
// own. The image jobs take pointers to the views' image buffers and hand their result to a
// callback of the view environment.
wxMDIChildFrame* StripItemFrame(CScopeView* view) {
    // The search starts at the view itself and climbs its parents to the nearest MDI child frame.
    // A view outside such a frame gives null, so callers test the result before they send it an
    // event.
    for (wxWindow* w = view; w; w = w->GetParent())
        if (auto* frame = dynamic_cast<wxMDIChildFrame*>(w)) return frame;
    return nullptr;
}

// EdfSet returns an empty set for any other bit count, which disables focus stacking.
constexpr int kEdfDepth = 24;

// Bit counts the multi-image jobs accept.
bool IsStripJobDepth(int bitCount) {
    // Depths outside this list, such as 16 or 32, can neither start nor join a ProcessingSet.
    switch (bitCount) {
        case 8:
        case 24:
        case 30:
        case 33:
        case 36:
        case 42:
        case 48:
            return true;
        default:
            return false;
    }
}

// A change to either the image or its layers is enough. Live views and views without an image are
// ruled out before the document is looked at.
bool StripViewNeedsSaving(CScopeView* view) {
    if (!view->HasImage() || view->IsLive()) return false;
    const ImageDocument& document = view->Document();
    return document.IsImageModified() || document.IsLayerModified();
}

// Callers use SourcePath as a file right after this test, so a non-empty path is required besides
// the document's own flag.
bool StripViewHasFile(CScopeView* view) {
    return !view->IsLive() && view->Document().IsFileBacked() && !view->SourcePath().empty();
}

std::string StripFolderOf(const std::string& path) {
    // The trailing slash is kept: "/a/b/c.tif" gives "/a/b/". Without any slash rfind returns
    // npos, npos + 1 wraps to 0, and the result is empty.
    return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

// Bit 0 of m_selected is the selection mark, so it is masked out of the value. The result follows
// strip order, not the order of clicking, and its pointers are borrowed from m_items: they must
// not be kept across a SyncWithViews.
std::vector<TThumbnail*> CThumbnailView::SelectedItems() const {
    std::vector<TThumbnail*> selected;
    for (const auto& item : m_items)
        if (item->m_selected & 1) selected.push_back(item.get());
    return selected;
}

// Null covers three cases: nothing selected, several items selected, or one item whose view has no
// file.
CScopeView* CThumbnailView::OnlySelectedFileView() const {
    const std::vector<TThumbnail*> selected = SelectedItems();
    if (selected.size() != 1 || !StripViewHasFile(selected[0]->m_view)) return nullptr;
    return selected[0]->m_view;
}

// Collects still images that share one bit count. The first image with an accepted depth fixes it:
// for depths 32, 24, 8, 24 the 32 is passed over, the first 24 sets bitCount, the 8 differs, and
// the set ends with the two 24-bit views.
std::vector<CScopeView*> CThumbnailView::ProcessingSet() const {
    // With nothing selected the whole strip is the candidate list, so stitching, HDR and focus
    // stacking can be offered without a selection.
    const bool anySelected = CountSelected() > 0;
    std::vector<CScopeView*> set;
    int bitCount = 0;
    for (const auto& item : m_items) {
        if (anySelected && !(item->m_selected & 1)) continue;
        CScopeView* view = item->m_view;
        if (view->IsLive() || !view->HasImage()) continue;
        const int count = DibHeader(view->Image())->biBitCount;
        // Once bitCount is set it is not changed again; later images join by equality alone.
        if (bitCount == 0 && IsStripJobDepth(count)) bitCount = count;
        if (bitCount != 0 && count == bitCount) set.push_back(view);
    }
    return set;
}

std::vector<CScopeView*> CThumbnailView::EdfSet() const {
    std::vector<CScopeView*> set = ProcessingSet();
    // Looking at the first image is enough because ProcessingSet returns a single depth. Depths 8,
    // 24, 24 therefore give an empty set: the 8-bit image fixes the depth and the 24-bit ones
    // never join.
    if (!set.empty() && DibHeader(set[0]->Image())->biBitCount != kEdfDepth) return {};
    return set;
}

std::vector<CScopeView*> CThumbnailView::CompositeSet() const {
    std::vector<TThumbnail*> selected = SelectedItems();
    // A live view is accepted only as the sole selected item. In a larger selection live views are
    // dropped below, so callers can tell the two cases apart by looking at the first element.
    if (selected.size() == 1 && selected[0]->m_view->IsLive()) return {selected[0]->m_view};
    // The order of selecting matters here, because the first image decides in CanRunStripCommand
    // whether a composite can be opened. A stable sort leaves items with equal m_selectOrder in
    // strip order.
    std::stable_sort(selected.begin(), selected.end(), [](const TThumbnail* a, const TThumbnail* b) {
        return a->m_selectOrder < b->m_selectOrder;
    });
    std::vector<CScopeView*> set;
    for (TThumbnail* item : selected)
        if (!item->m_view->IsLive()) set.push_back(item->m_view);
    return set;
}

// The result is all or nothing: one live view, one view without an image or one differing size
// empties it, rather than being skipped as in ProcessingSet.
std::vector<CScopeView*> CThumbnailView::CompareSet() const {
    std::vector<CScopeView*> set;
    int32_t width = 0, height = 0;
    for (TThumbnail* item : SelectedItems()) {
        CScopeView* view = item->m_view;
        if (view->IsLive() || !view->HasImage()) return {};
        const BitmapInfoHeader& header = *DibHeader(view->Image());
        // The height goes through DibHeight instead of the raw biHeight field, since the DIB
        // format uses a negative biHeight for top-down rows.
        const int32_t w = header.biWidth, h = int32_t(DibHeight(header));
        if (set.empty()) {
            width = w;
            height = h;
        } else if (w != width || h != height) {
            return {};
        }
        set.push_back(view);
    }
    // Three images of equal size also end here, and the empty set disables the compare command.
    if (set.size() != 2 && set.size() != 4) return {};
    return set;
}

namespace {

// The templates in report command order: every .docx template, then every .xlsx one.
std::vector<std::string> ReportTemplateNames() {
    // The position in this list links a menu entry to its template. BuildReportMenu and
    // RunReportTemplate each build the list anew, so both depend on the same order of the two
    // searches.
    std::vector<std::string> names;
    FindReportTemplates(names, "*.docx");
    FindReportTemplates(names, "*.xlsx");
    return names;
}

}  // namespace

// A source is the only condition, so a live view that has one is not excluded.
std::vector<CScopeView*> CThumbnailView::ReportSet() const {
    std::vector<CScopeView*> views;
    for (TThumbnail* item : SelectedItems())
        if (item->m_view->HasSource()) views.push_back(item->m_view);
    return views;
}

// This one test both enables the menu entries and guards RunStripCommand. Loosening a case here
// also removes a guarantee that the method behind the command relies on, for example that exactly
// one item is selected.
bool CThumbnailView::CanRunStripCommand(int id) const {
    const std::vector<TThumbnail*> selected = SelectedItems();
    switch (id) {
        // One suitable item is enough; QuickSaveSelection passes over the others by the same two
        // conditions.
        case kCmdQuickSave:
            return std::any_of(selected.begin(), selected.end(), [](TThumbnail* i) {
                return i->m_view->HasSource() && i->m_view->Kind() != SerVideo;
            });
        // A single changed image enables the command, although RunStripCommand then passes on the
        // selected still views whether changed or not.
        case kCmdBatchSave:
            return hooks_.batchSave && std::any_of(selected.begin(), selected.end(), [](TThumbnail* i) {
                       return StripViewNeedsSaving(i->m_view);
                   });
        case kCmdStripClose:
        case kCmdDelete:
        case kCmdSelectNone:
            return !selected.empty();
        // True as soon as one item is unselected. With none of three items selected, 0 < 3 holds
        // and "others" means all three; an empty strip gives 0 < 0 and disables the command.
        case kCmdStripCloseOthers:
            return selected.size() < m_items.size();
        case kCmdSelectAll:
            return true;
        case kCmdFileProperties:
        case kCmdOpenContainingFolder:
            return OnlySelectedFileView() != nullptr;
        case kCmdBrowseContainingFolder:
            return OnlySelectedFileView() != nullptr && GetViewEnvironment().browseFolder != nullptr;
        // A path is sufficient here. Unlike OnlySelectedFileView, this does not ask whether the
        // document is file-backed.
        case kCmdCopyFullPath:
            return selected.size() == 1 && !selected[0]->m_view->IsLive() &&
                   !selected[0]->m_view->SourcePath().empty();
        // The hook must be present before it is called, and an empty program name disables the
        // command.
        case kCmdExternalProgram:
            return selected.size() == 1 && hooks_.externalProgram && !hooks_.externalProgram().empty();
        case kCmdCompare:
            return GetViewEnvironment().openCompare != nullptr && !CompareSet().empty();
        // Both need at least two images of one depth, counted over the whole strip when nothing is
        // selected.
        case kCmdStitch:
        case kCmdHdr:
            return ProcessingSet().size() >= 2;
        case kCmdFocusStack:
            return EdfSet().size() >= 2;
        case kCmdCurrentReport:
            return GetViewEnvironment().reportOfViews && !ReportSet().empty();
        // The hooks are tested for presence first because databaseOpen is called within the same
        // condition.
        case kCmdInsertDatabase:
            return hooks_.databaseOpen && hooks_.insertIntoDatabase && hooks_.databaseOpen() &&
                   std::any_of(selected.begin(), selected.end(), [](TThumbnail* i) {
                       return i->m_view->HasSource() && i->m_view->Kind() != SerVideo;
                   });
        case kCmdColorComposite: {
            // A live view as its own command would; still images as the first one selected decides.
            const ViewEnvironment& environment = GetViewEnvironment();
            const std::vector<CScopeView*> set = CompositeSet();
            // The empty set has to be ruled out first, as the next lines read set[0].
            if (set.empty() || !environment.canOpenComposite || !environment.openComposite) return false;
            if (set[0]->IsLive()) return environment.canOpenComposite(set[0]);
            // For still images the environment is asked with null in place of a live view, and the
            // first selected image must itself be a usable composite source.
            return environment.canOpenComposite(nullptr) && set[0]->HasImage() &&
                   IsCompositeSourceImage(set[0]->Image());
        }
        default:
            return false;
    }
}

void CThumbnailView::RunStripCommand(int id) {
    SyncWithViews();  // a view may have gone since the menu was shown
    // The menu state may be out of date after the sync, so availability is worked out again from
    // the current items.
    if (!CanRunStripCommand(id)) return;
    switch (id) {
        case kCmdQuickSave:
            QuickSaveSelection();
            break;
        case kCmdBatchSave: {
            std::vector<CScopeView*> views;
            for (TThumbnail* item : SelectedItems())
                if (!item->m_view->IsLive()) views.push_back(item->m_view);
            hooks_.batchSave(views);
            break;
        }
        // The flag names the group to close: true for items with the selection bit set, false for
        // those without it.
        case kCmdStripClose:
            CloseItems(true);
            break;
        case kCmdStripCloseOthers:
            CloseItems(false);
            break;
        case kCmdDelete:
            DeleteSelection();
            break;
        case kCmdSelectAll:
            SelectAllItems(true);
            break;
        case kCmdSelectNone:
            SelectAllItems(false);
            break;
        case kCmdFileProperties:
            // The pointer is not null here: CanRunStripCommand has just found it for the same
            // selection.
            ShowBrowseFileProperties(OnlySelectedFileView()->SourcePath());
            break;
        case kCmdCopyFullPath:
            CopyFullPath();
            break;
        case kCmdBrowseContainingFolder:
            BrowseContainingFolder();
            break;
        case kCmdOpenContainingFolder:
            OpenContainingFolder();
            break;
        case kCmdExternalProgram:
            OpenInExternalProgram();
            break;
        case kCmdCompare:
            GetViewEnvironment().openCompare(CompareSet());
            break;
        case kCmdStitch:
            RunStitch();
            break;
        case kCmdHdr:
            RunHdr();
            break;
        case kCmdFocusStack:
            RunEdf();
            break;
        case kCmdColorComposite:
            GetViewEnvironment().openComposite(CompositeSet());
            break;
        case kCmdCurrentReport:
            // No template name is given for this command; RunReportTemplate makes the same call
            // with one.
            GetViewEnvironment().reportOfViews(ReportSet(), std::nullopt);
            break;
        case kCmdInsertDatabase: {
            // The conditions are repeated for each item because the command is enabled as soon as
            // one item meets them.
            std::vector<CScopeView*> views;
            for (TThumbnail* item : SelectedItems())
                if (item->m_view->HasSource() && item->m_view->Kind() != SerVideo)
                    views.push_back(item->m_view);
            hooks_.insertIntoDatabase(views);
            break;
        }
        default:
            break;
    }
}

std::unique_ptr<wxMenu> CThumbnailView::BuildContextMenu() const {
    // Astronomy mode offers no quick save, comparison or processing here.
    const bool astronomy = GetViewEnvironment().astronomy;
    auto menu = std::make_unique<wxMenu>();
    // Append returns the new item, whose enabled state is fixed at this moment. Nothing updates it
    // while the menu is open, hence the second check in RunStripCommand.
    auto add = [this, &menu](int id, const char* text) {
        menu->Append(id, wxString::FromUTF8(text))->Enable(CanRunStripCommand(id));
    };
    if (!astronomy) add(kCmdQuickSave, "&Quick Save...");
    add(kCmdBatchSave, "&Batch Save...");
    menu->AppendSeparator();
    add(kCmdStripClose, "&Close");
    add(kCmdStripCloseOthers, "Close Ot&hers");
    add(kCmdDelete, "&Delete");
    menu->AppendSeparator();
    add(kCmdSelectAll, "Select &All");
    add(kCmdSelectNone, "Select &None");
    menu->AppendSeparator();
    add(kCmdFileProperties, "&File Properties...");
    add(kCmdCopyFullPath, "Cop&y Full Path");
    add(kCmdBrowseContainingFolder, "&Browse Containing Folder");
    add(kCmdOpenContainingFolder, "&Open Containing Folder");
    add(kCmdExternalProgram, "Externa&l Application");
    if (!astronomy) {
        menu->AppendSeparator();
        add(kCmdCompare, "Co&mpare");
        add(kCmdStitch, "S&titch...");
        add(kCmdHdr, "&High Dynamic Range (HDR)...");
        add(kCmdFocusStack, "ED&F...");
        add(kCmdColorComposite, "Color Co&mposite...");
        menu->AppendSeparator();
        add(kCmdCurrentReport, "Current &Report");
        // The parent menu takes ownership of the submenu, so the unique_ptr has to release it. The
        // state of Current Report is worked out once and applied to each template entry.
        menu->AppendSubMenu(BuildReportMenu(CanRunStripCommand(kCmdCurrentReport)).release(), "Re&port");
        add(kCmdInsertDatabase, "&Insert into Database...");
    }
    return menu;
}

std::unique_ptr<wxMenu> CThumbnailView::BuildReportMenu(bool enabled) const {
    auto menu = std::make_unique<wxMenu>();
    const std::vector<std::string> names = ReportTemplateNames();
    // An empty list would leave an empty submenu, so a disabled placeholder is shown instead.
    if (names.empty())
        menu->Append(wxID_ANY, wxString::FromUTF8(lingo_string_utf8("ids_none")))->Enable(false);
    // Both end ids count, hence the + 1. If they were 100 and 109, commands would be 10: index 9
    // gets id 109, and index 10 gets wxID_ANY.
    const int commands = kCmdLastReportTemplate - kCmdFirstReportTemplate + 1;
    for (size_t i = 0; i < names.size(); ++i) {
        wxString label = wxString::FromUTF8(names[i]);
        // In a menu label a single ampersand marks the shortcut letter. Doubling it shows the name
        // as it is, so "R&D.docx" is passed as "R&&D.docx".
        label.Replace("&", "&&");
        // Templates past the last command are listed without one.
        menu->Append(int(i) < commands ? kCmdFirstReportTemplate + int(i) : wxID_ANY, label)->Enable(enabled);
    }
    return menu;
}

void CThumbnailView::RunReportTemplate(int id) {
    SyncWithViews();
    const std::vector<std::string> names = ReportTemplateNames();
    // An id below the first template command wraps to a very large index and fails the bounds test
    // below.
    const size_t index = size_t(id - kCmdFirstReportTemplate);
    // The folder may have changed since the menu was shown.
    if (CanRunStripCommand(kCmdCurrentReport) && index < names.size())
        GetViewEnvironment().reportOfViews(ReportSet(), names[index]);
}

void CThumbnailView::ShowContextMenu(const wxPoint& where) {
    std::unique_ptr<wxMenu> menu = BuildContextMenu();
    // PopupMenu returns only after the menu is dismissed, so the unique_ptr keeps the menu alive
    // for as long as it is needed and then deletes it.
    PopupMenu(menu.get(), where);
}

void CThumbnailView::CloseItems(bool selected) {
    // The frames are collected first and their closing is posted with CallAfter. It runs after
    // this handler has returned, so m_items is not changed while the loop walks it.
    std::vector<wxMDIChildFrame*> frames;
    for (const auto& item : m_items)
        if (bool(item->m_selected & 1) == selected)
            if (wxMDIChildFrame* frame = StripItemFrame(item->m_view)) frames.push_back(frame);
    // Each frame closes as the user would close it, with its own save prompt.
    for (wxMDIChildFrame* frame : frames)
        frame->GetEventHandler()->CallAfter([frame] { frame->Close(); });
}

void CThumbnailView::QuickSaveSelection() {
    // Each image's frame saves it as its own Quick Save command would, notice included.
    for (TThumbnail* item : SelectedItems()) {
        CScopeView* view = item->m_view;
        if (!view->HasSource() || view->Kind() == SerVideo) continue;
        if (wxMDIChildFrame* frame = StripItemFrame(view)) {
            // ProcessEvent handles the command before it returns, so the images are saved one
            // after another in strip order.
            wxCommandEvent save(wxEVT_MENU, kCmdQuickSave);
            save.SetEventObject(frame);
            frame->GetEventHandler()->ProcessEvent(save);
        }
    }
}

void CThumbnailView::DeleteSelection() {
    // The question blocks until it is answered, and the selection is read only afterwards. Any
    // answer but Yes leaves everything open.
    if (wxMessageBox(wxString::FromUTF8(FileText("ids_deleteitem")), wxTheApp->GetAppDisplayName(),
                     wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) != wxYES)
        return;
    // The images close without their save question; their files stay where they are.
    for (TThumbnail* item : SelectedItems())
        if (wxMDIChildFrame* frame = StripItemFrame(item->m_view))
            if (hooks_.closeWithoutAsking) hooks_.closeWithoutAsking(frame);
}

void CThumbnailView::CopyFullPath() {
    const std::vector<TThumbnail*> selected = SelectedItems();
    // Index 0 exists because the command is enabled only for exactly one selected item.
    CopyTextToClipboard(wxString::FromUTF8(selected[0]->m_view->SourcePath()));
}

void CThumbnailView::BrowseContainingFolder() {
    // The callback receives the folder with its trailing slash, as StripFolderOf leaves it.
    GetViewEnvironment().browseFolder(StripFolderOf(OnlySelectedFileView()->SourcePath()));
}

void CThumbnailView::OpenContainingFolder() {
    LaunchWithArgument(FolderOpenerProgram(), StripFolderOf(OnlySelectedFileView()->SourcePath()));
}

void CThumbnailView::OpenInExternalProgram() {
    CScopeView* view = SelectedItems()[0]->m_view;
    // CanRunStripCommand does not exclude a live view for this command, so it is turned away here.
    if (view->IsLive()) return;
    const std::string program = hooks_.externalProgram();
    // A changed or unsaved image is quick-saved first, so the program gets what the user sees.
    if (StripViewNeedsSaving(view) || !view->Document().IsFileBacked())
        if (wxMDIChildFrame* frame = StripItemFrame(view)) {
            wxCommandEvent save(wxEVT_MENU, kCmdQuickSave);
            save.SetEventObject(frame);
            frame->GetEventHandler()->ProcessEvent(save);
        }
    // The file is tested again after the save. If the view still has none, for example because it
    // sits in no frame that could save it, nothing is started.
    if (StripViewHasFile(view)) LaunchWithArgument(program, view->SourcePath());
}

void CThumbnailView::RunStitch() {
    // Both vectors are filled in the same loop, so names[i] belongs to images[i]. The image
    // pointers are borrowed from the views.
    std::vector<const uint8_t*> images;
    std::vector<std::string> names;
    for (CScopeView* view : ProcessingSet()) {
        images.push_back(view->Image());
        names.push_back(view->Document().FrameTitle());
    }
    SettingsStore& store = ViewFileContext().settings;
    // The wizard reaches the settings only through this pair of read and write functions, both
    // bound to the same store.
    CStitchPropertySheet wizard(wxGetTopLevelParent(this),
                                {[&store](const std::string& section, const std::string& name, int def) {
                                     return store.GetInt(section, name, def);
                                 },
                                 [&store](const std::string& section, const std::string& name, int value) {
                                     store.WriteInt(section, name, value);
                                 }});
    // The job starts only after the wizard has been completed; cancelling ends the command here.
    if (!wizard.Run()) return;
    // openNewImage is looked up when the result arrives, not when the job starts. Without it the
    // result is dropped.
    RunStitchImagesJob(wxGetTopLevelParent(this), images, names, wizard.Options(), [](DibBuffer result) {
        if (GetViewEnvironment().openNewImage) GetViewEnvironment().openNewImage(std::move(result));
    });
}

void CThumbnailView::RunHdr() {
    const std::vector<CScopeView*> set = ProcessingSet();
    std::vector<const uint8_t*> images;
    for (CScopeView* view : set)
        images.push_back(view->Image());
    DibBuffer result;
    {
        // The inner block ends the busy cursor before the error message can appear.
        wxBusyCursor busy;
        // The DibBuffer takes over the returned image, and an empty one is treated as failure.
        result.reset(pwx_hdr(images.data(), int(images.size())));
    }
    if (!result) {
        wxMessageBox(wxString::FromUTF8(FileText("ids_hdrfail")), wxTheApp->GetAppDisplayName(),
                     wxOK | wxICON_ERROR, wxGetTopLevelParent(this));
        return;
    }
    BitmapInfoHeader& header = *DibHeader(result.get());
    // In a DIB of up to 8 bits, biClrUsed of 0 stands for the full palette. The count is written
    // out here: 8 bits give 1 << 8 = 256 entries.
    if (header.biClrUsed == 0 && header.biBitCount <= 8) header.biClrUsed = 1u << header.biBitCount;
    // The merged image keeps the calibration of the last image of the set.
    const BitmapInfoHeader& last = *DibHeader(set.back()->Image());
    header.biXPelsPerMeter = last.biXPelsPerMeter;
    header.biYPelsPerMeter = last.biYPelsPerMeter;
    if (GetViewEnvironment().openNewImage) GetViewEnvironment().openNewImage(std::move(result));
}

void CThumbnailView::RunEdf() {
    const std::vector<CScopeView*> set = EdfSet();
    // The set has at least two images, as CanRunStripCommand required, so set[0] can be read and
    // serves as the size reference.
    const BitmapInfoHeader& first = *DibHeader(set[0]->Image());
    std::vector<const uint8_t*> images;
    std::vector<double> resolutions;
    // The result is temporary only when every image of the set is.
    bool temporary = true;
    for (CScopeView* view : set) {
        temporary = temporary && IsTemporaryImage(view);
        resolutions.push_back(view->Layers().calibration.resolution);
        const BitmapInfoHeader& h = *DibHeader(view->Image());
        // The engine reads every image at the first one's size: another size is refused here.
        if (h.biWidth != first.biWidth || DibHeight(h) != DibHeight(first)) {
            // Only the file name goes into the message: "/a/b.tif" gives "b.tif", and a path
            // without a slash is shown whole. The method returns at the first mismatch, before the
            // wizard opens.
            const std::string& path = view->SourcePath();
            const wxString name = wxString::FromUTF8(path.substr(path.rfind('/') + 1));
            wxMessageBox(
                wxString::Format(wxString::FromUTF8(lingo_string_utf8("ids_imagesizenotsame")), name),
                wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
            return;
        }
        images.push_back(view->Image());
    }
    SettingsStore& store = ViewFileContext().settings;
    EdfSettings settings{[&store](const std::string& section, const std::string& name, int def) {
                             return store.GetInt(section, name, def);
                         },
                         [&store](const std::string& section, const std::string& name, int value) {
                             store.WriteInt(section, name, value);
                         }};
    EdfWizard wizard(wxGetTopLevelParent(this), kEdfFromStrip, std::move(settings));
    if (!wizard.Run()) return;
    // The vector moved into the dialog holds pointers to the views' image buffers, not pixels. The
    // callback keeps the temporary flag and the common resolution by value, the latter computed
    // while the dialog is being constructed.
    EdfProgressDlg progress(
        wxGetTopLevelParent(this), std::move(images), wizard.Method(), wizard.Alignment(), wizard.Params(),
        {[temporary, resolution = CommonEdfResolution(resolutions)](DibBuffer result) {
             if (GetViewEnvironment().openResultImage)
                 GetViewEnvironment().openResultImage(std::move(result), temporary, resolution);
         },
         {}});
    progress.ShowModal();
}

bool LaunchWithArgument(const std::string& program, const std::string& argument) {
    // Program and argument are passed as two elements, so a path with spaces needs no quoting
    // here.
    return LaunchBrowseProgram({program, argument});
}
