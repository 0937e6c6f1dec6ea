// BrowseView.h - the folder browser's scrolling grid of thumbnails with selection, sorting and opening.
#pragma once

#include <wx/bitmap.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "browse/BrowseFileOps.h"
#include "browse/BrowseLayout.h"
#include "browse/BrowseList.h"
#include "platform/picfile/DibLayout.h"

class wxDropTarget;
class wxMenu;

class CBrowseView : public wxScrolledCanvas {
  public:
    using OpenPath = std::function<void(const std::string& path)>;
    using OpenImage = std::function<void(DibBuffer image)>;

    CBrowseView(wxWindow* parent, std::shared_ptr<BrowseList> list, OpenPath open);
    ~CBrowseView() override;

    BrowseList& list() { return *list_; }
    // Shows the files of a folder; empty shows nothing.
    void SetFolder(const std::string& folder);
    void RefreshBrowseFolder();
    void LayoutBrowseItems();
    // 0 no item, 1 a selected item, -1 an unselected one (document coordinates).
    int BrowseHitTest(const wxPoint& point);
    const BrowseGrid& grid() const { return grid_; }
    // Opens every selected item, in list order.
    void OpenSelected();
    void SelectAll(bool select);
    void SetSortKey(int key);
    void SetDescending(bool descending);
    void SetLargeMode(bool large);

    // Where results of multi-image jobs go (a new untitled image window).
    void SetOpenImage(OpenImage open) { openImage_ = std::move(open); }
    // Called whenever the selection, the items or their loading change (the status panes follow).
    void SetStatusChanged(std::function<void()> changed) { statusChanged_ = std::move(changed); }
    int SelectedCount();
    // The files of a multi-image job: the selected items when more than one is selected, else every
    // item; each gives its link target or its path.
    std::vector<std::string> JobFileSet();
    // Clipboard: Cut offers the selected files for a move, Copy for a copy or link.
    void CopyBrowseSelection(int effect);
    // Copies, moves or links `files` into the current folder.
    bool PasteBrowseFiles(const std::vector<std::string>& files, int effect);
    void PasteFromClipboard(bool asShortcuts);
    // Moves the selected files to the trash, or with `permanently` removes them after asking; the
    // deleted items leave the list at once.
    void DeleteBrowseSelection(bool permanently);
    void RunStitchJob();
    void RunHdrJob();
    // Focus stacking of the job files: the wizard, then the job behind its progress dialog.
    void RunEdfJob();
    // The files of a colour composite with their selection order, in list order: every selected item,
    // all loaded, of one size, each a grey 8-bit, 24-bit or deep colour image; else none.
    std::vector<std::pair<int, std::string>> CompositeFileSet();
    // Opens those files (an open one is brought to the front) and the colour composite over their
    // windows, in the order they were selected.
    void RunCompositeJob();
    // The context menu, its items enabled and checked for the current selection.
    std::unique_ptr<wxMenu> BuildContextMenu();

  private:
    // Whether a command of the context menu (or of the main menu while the browser is in front) can
    // run now; its state is asked for whenever a menu opens.
    bool CommandEnabled(int command);
    int CellWidth() const;
    int CellHeight() const;
    int Margin() const;
    const BrowseCell& CellOf(const BrowseItem& item) const;
    BrowseCell HitCellOf(const BrowseItem& item) const;
    void DrawItem(wxDC& dc, const BrowseItem& item);
    void Select(BrowseItem& item, bool on);
    void RefreshCell(const BrowseCell& cell);
    void ApplyBand(bool ctrl);
    void ResumeLoader();
    // Takes the loader's finished thumbnails into the items and redraws their cells.
    void ApplyLoaderResults();
    void ShowContextMenu(const wxPoint& where);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    // Every item's bit count (of the selected items when more than one is selected) is 24.
    bool JobFilesAreColour();
    void NotifyStatus();
    std::vector<std::string> SelectedPaths();
    int AskBrowseQuestion(const std::string& text);
    void StartBrowseDrag();
    wxDropTarget* MakeDropTarget();
    friend class BrowseFileDropTarget;

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnScrolled(wxScrollWinEvent& event);
    void OnChangeTimer(wxTimerEvent& event);
    void OnRetryTimer(wxTimerEvent& event);
    // Restarts the loader at the first visible item, or a moment later when a worker is busy.
    void MoveLoaderStart();

    std::shared_ptr<BrowseList> list_;
    OpenPath open_;
    OpenImage openImage_;
    std::function<void()> statusChanged_;
    bool dragPending_ = false;
    bool dragging_ = false;
    wxPoint dragFrom_;
    BrowseGrid grid_;
    wxPoint anchor_, current_;
    bool banding_ = false;
    bool ready_ = false;
    bool resortPending_ = false;
    int selectionCounter_ = 0;
    wxTimer changeTimer_;
    wxTimer pruneTimer_;
    wxTimer retryTimer_;
    // Collects the loader's results while it works: the workers post nothing to this thread, as a
    // post shares the toolkit's and the allocator's locks with it.
    wxTimer applyTimer_;
    bool startRetry_ = false;
    int changeInterval_ = 2000;
    // What painting an item made, kept until the list's items change: the thumbnail's bitmap (for
    // the thumbnail rows it was made from) and the shortened caption with its size.
    struct PaintedItem {
        const uint8_t* rows = nullptr;
        wxBitmap bitmap;
        std::string captionOf;
        wxString caption;
        wxSize captionSize;
    };
    std::unordered_map<const BrowseItem*, PaintedItem> painted_;
};
