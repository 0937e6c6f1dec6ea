// ThumbnailStrip.h - the thumbnail window of the open images and the commands on its selection.
#pragma once

#include <wx/graphics.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browse/Thumbnail.h"
#include "platform/framehub/Framehub.h"

class CScopeView;
class wxDropTarget;

// One open image of the strip.
struct TThumbnail {
    CScopeView* m_view = nullptr;
    const uint8_t* m_imageShown = nullptr;  // the image the picture was made from
    ThumbnailPixels m_picture;
    // The picture as a bitmap of the graphics-context path, made on its first drawing.
    wxGraphicsBitmap m_d2dBitmap;
    uint32_t m_selected = 0;
    int32_t m_selectOrder = 0;
};

// The live picture: the live frame's view, the capture engine's handle, the video's size and the
// device's name.
struct StripLiveSource {
    CScopeView* view = nullptr;
    FramehubHandle handle = nullptr;
    int width = 0;
    int height = 0;
    std::string name;
};

// What the program lends the strip for the commands whose work it owns.
struct StripProgramHooks {
    // Saves the views that need it, asking names only for those without a file.
    std::function<void(const std::vector<CScopeView*>&)> batchSave;
    // Closes an image frame without its save question.
    std::function<void(wxWindow* frame)> closeWithoutAsking;
    // The external program for images, empty when none is set.
    std::function<std::string()> externalProgram;
    // The live picture; false while no live frame shows one.
    std::function<bool(StripLiveSource&)> liveSource;
    // A drop target that opens dropped files and images as the main window does.
    std::function<wxDropTarget*()> makeDropTarget;
    // Whether images can be inserted into the image database, and the insertion of the views as one record.
    std::function<bool()> databaseOpen;
    std::function<void(const std::vector<CScopeView*>&)> insertIntoDatabase;
};

// The grid of the open images: click and Ctrl+click select, double-click brings an image's window
// to the front; the grid follows the views as they come and go. It paints through a graphics context
// when the program's graphics-context drawing was on as it was made, else through the DC.
class CThumbnailView : public wxScrolledCanvas {
  public:
    explicit CThumbnailView(wxWindow* parent);
    ~CThumbnailView() override;

    // Adds views that have appeared, drops those that are gone, redraws changed pictures.
    void SyncWithViews();
    // Makes the picture of a view again from its image now, as after its pixels changed in place.
    void RefreshViewThumbnail(const CScopeView* view);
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
    // Takes the program's hooks, registers its drop target and lists the live views they show.
    void SetProgramHooks(StripProgramHooks hooks);
    // The caption under an item's picture: the file name, or "Video [device]" for the live picture.
    wxString ItemCaption(const TThumbnail& item) const;
    // Draws the cells of the live views again, after the capture engine has a new frame.
    void RefreshLiveCells();
    bool DrawsWithGraphicsContext() const { return m_useD2D; }
    // Paints the cells that meet `area` (scroll coordinates) on a DC prepared for scrolling.
    void DrawThumbnails(wxDC& dc, const wxRect& area);
    // Paints the cells that meet `area` (scroll coordinates) through a graphics context on a window or
    // memory DC whose origin is the client area's; false when no context could be made. A live
    // picture that fails after it has been drawn once asks for another paint.
    bool RenderD2D(wxDC& target, const wxRect& area);
    // How often the live picture was drawn through the graphics context.
    uint32_t LiveDrawCount() const { return m_liveDrawCount; }

    // The context menu, its items enabled for the current selection.
    std::unique_ptr<wxMenu> BuildContextMenu() const;
    // The context menu's commands: whether one may run on the current selection, and running it.
    bool CanRunStripCommand(int id) const;
    void RunStripCommand(int id);
    // The views the multi-image jobs work on: the selected images, or all when none is selected,
    // in grid order, of the bit count of the first one of a supported depth.
    std::vector<CScopeView*> ProcessingSet() const;
    // The 24-bit images of the processing set, which focus stacking fuses.
    std::vector<CScopeView*> EdfSet() const;
    // The selected views when they form a comparison (2 or 4 images of one size), else empty.
    std::vector<CScopeView*> CompareSet() const;
    // The selected still images, which a report shows.
    std::vector<CScopeView*> ReportSet() const;
    // The colour composite's views: the one selected live view, or the selected still images in the
    // order they were selected.
    std::vector<CScopeView*> CompositeSet() const;
    // The templates, one item each, the first 32 with the template commands; a greyed "None" without.
    std::unique_ptr<wxMenu> BuildReportMenu(bool enabled) const;
    // Reports the selection with the template of this command.
    void RunReportTemplate(int id);

  private:
    // The live picture of this view, when it is the live frame's view.
    bool LiveSourceOf(const CScopeView* view, StripLiveSource& live) const;
    // Draws one cell's picture and caption.
    void DrawItem(wxDC& dc, const TThumbnail& item, const wxRect& cell);
    // The same through a graphics context; `dc` draws on that context for the capture engine. False
    // when the live picture could not be drawn.
    bool DrawItemGraphics(wxGraphicsContext& gc, wxDC& dc, TThumbnail& item, const wxRect& cell);
    // The live video's size fitted into the picture area: shrunk keeping its shape, never enlarged.
    wxSize FitLivePicture(const StripLiveSource& live) const;
    int Columns() const;
    int HitItem(const wxPoint& point) const;
    void SetSelected(TThumbnail& item, bool on);
    void ShowContextMenu(const wxPoint& where);
    // The selected items in grid order.
    std::vector<TThumbnail*> SelectedItems() const;
    // The only selected item when it is a still image with a file, else null.
    CScopeView* OnlySelectedFileView() const;
    void CloseItems(bool selected);
    void QuickSaveSelection();
    void DeleteSelection();
    void CopyFullPath();
    void BrowseContainingFolder();
    void OpenContainingFolder();
    void OpenInExternalProgram();
    void RunStitch();
    void RunHdr();
    void RunEdf();
    void Changed();

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    // Selects the items the rubber band meets; without Ctrl the others are deselected.
    void SelectByBand(bool control);
    void OnDoubleClick(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    // Page Up and Down scroll by a cell's height, the arrows by a tenth of it, Home and End sideways.
    void OnKey(wxKeyEvent& event);

    bool m_useD2D;
    uint32_t m_liveDrawCount = 0;
    int m_cellSize;
    int m_spacing;
    int m_captionHeight;
    int32_t m_selectCounter = 0;
    // The rubber band, in scroll coordinates, while the left button drags it.
    bool m_dragging = false;
    wxPoint m_dragStart;
    wxPoint m_dragCurrent;
    std::vector<std::shared_ptr<TThumbnail>> m_items;
    wxTimer syncTimer_;
    std::function<void()> statusChanged_;
    StripProgramHooks hooks_;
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
