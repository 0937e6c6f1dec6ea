// BrowseView.h - the folder browser's scrolling grid of thumbnails with selection, sorting and opening.
#pragma once

#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

#include "browse/BrowseLayout.h"
#include "browse/BrowseList.h"

class CBrowseView : public wxScrolledCanvas {
  public:
    using OpenPath = std::function<void(const std::string& path)>;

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

  private:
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

    std::shared_ptr<BrowseList> list_;
    OpenPath open_;
    BrowseGrid grid_;
    wxPoint anchor_, current_;
    bool banding_ = false;
    bool ready_ = false;
    bool resortPending_ = false;
    int selectionCounter_ = 0;
    wxTimer changeTimer_;
    wxTimer pruneTimer_;
    int changeInterval_ = 2000;
};
