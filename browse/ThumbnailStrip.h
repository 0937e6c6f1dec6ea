// ThumbnailStrip.h - the thumbnail window of the open images and the commands on its selection.
#pragma once

#include <wx/mdi.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browse/Thumbnail.h"

class CScopeView;

// One open image of the strip.
struct TThumbnail {
    CScopeView* m_view = nullptr;
    const uint8_t* m_imageShown = nullptr;  // the image the picture was made from
    ThumbnailPixels m_picture;
    uint32_t m_selected = 0;
    int32_t m_selectOrder = 0;
};

// The grid of the open images: click and Ctrl+click select, double-click brings an image's window
// to the front; the grid follows the views as they come and go.
class CThumbnailView : public wxScrolledCanvas {
  public:
    explicit CThumbnailView(wxWindow* parent);
    ~CThumbnailView() override;

    // Adds views that have appeared, drops those that are gone, redraws changed pictures.
    void SyncWithViews();
    void UpdateScrollSizes();
    int CountSelected() const;
    size_t ItemCount() const { return m_items.size(); }
    // Status pane text: selected items / items.
    std::string SelectionStatusText() const;
    const std::vector<std::shared_ptr<TThumbnail>>& Items() const { return m_items; }
    // The cell of item i, in scroll coordinates.
    wxRect CellRect(size_t i) const;
    void SelectAllItems(bool select);
    void SetStatusChanged(std::function<void()> changed) { statusChanged_ = std::move(changed); }

  private:
    int Columns() const;
    int HitItem(const wxPoint& point) const;
    void SetSelected(TThumbnail& item, bool on);
    void ShowContextMenu(const wxPoint& where);
    void CloseItems(bool selected);
    void CopyFullPath();
    void OpenContainingFolder();
    void Changed();

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);

    int m_cellSize;
    int m_spacing;
    int m_captionHeight;
    int32_t m_selectCounter = 0;
    std::vector<std::shared_ptr<TThumbnail>> m_items;
    wxTimer syncTimer_;
    std::function<void()> statusChanged_;
};

class CThumbnailFrame : public wxMDIChildFrame {
  public:
    CThumbnailFrame(wxMDIParentFrame* parent, const wxString& title);
    CThumbnailView* view() const { return view_; }

  private:
    CThumbnailView* view_;
};

// Starts `program` with `argument` as its one argument (no shell); false when it cannot start.
bool LaunchWithArgument(const std::string& program, const std::string& argument);
