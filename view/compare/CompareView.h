// CompareView.h - two or four images of one size side by side with one zoom and one scroll.
#pragma once

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/window.h>

#include <functional>
#include <vector>

#include "view/compare/CompareGeometry.h"
#include "view/geometry/ViewGeometry.h"
#include "view/geometry/ZoomSteps.h"

class CScopeView;

// The comparison window's view: it draws the images of its source views itself, in cells split by
// bars, all at one zoom and scroll position. The images stay owned by their views; a source whose
// view is destroyed is emptied, and with fewer than two sources left the comparison closes.
class CCompareView : public wxWindow {
  public:
    CCompareView();
    ~CCompareView() override;
    bool Create(wxWindow* parent, wxWindowID id);

    // Takes the views to compare (two or four, the first one's image size for all) and fits them
    // without enlarging.
    void SetSources(std::vector<CScopeView*> sources);
    const std::vector<CScopeView*>& Sources() const { return m_sources; }
    ViewSize ImageSize() const { return m_imageSize; }
    ZoomRatio Zoom() const { return m_zoom; }
    ViewPoint ScrollPosition() const { return m_scroll; }

    CompareLayout CellLayout() const;
    // Zoom keeping the image point at the centre of the first cell.
    void SetZoom(ZoomRatio ratio);
    // -1 width, -2 height, -3 window, -4 window without enlarging.
    void ZoomToFit(int mode);
    void ZoomIn();
    void ZoomOut();
    void ScrollBy(ViewSize delta);
    // Called with the new zoom after every zoom change (the main toolbar's zoom box follows).
    void SetZoomListener(std::function<void(ZoomRatio)> listener) { m_zoomListener = std::move(listener); }

    // Whether the comparison draws through the graphics-context path (chosen when the sources are set).
    bool DrawsWithGraphicsContext() const { return m_graphicsMode; }
    // One paint through that path or the DC; false when no graphics context could be made.
    bool DrawGraphics(wxDC& target);
    void DrawDc(wxDC& dc);

    // A source view is going away: its cell empties; fewer than two sources close the comparison.
    void SourceDestroyed(CScopeView* view);
    // Every comparison, for the views' notifications.
    static std::vector<CCompareView*>& List();

  private:
    void OnPaint(wxPaintEvent& event);
    bool HasCells(const CompareLayout& layout) const;
    // The visible part of source n at screen size and where it goes; invalid for an empty cell.
    wxImage CellPicture(size_t n, const CompareLayout& layout, wxPoint& at) const;
    void ClampScroll();
    void BindCompareCommands();
    // Shows a bar along each direction in which the first cell cannot hold the zoomed image, with
    // the image's zoomed extent as range and the visible part as page, at the scroll position.
    void UpdateScrollBars();
    void OnScrollBar(wxScrollWinEvent& event);

    std::vector<CScopeView*> m_sources;
    ViewSize m_imageSize;
    ZoomRatio m_zoom;
    ViewPoint m_scroll;
    bool m_graphicsMode = false;
    bool m_fitPending = false;
    bool m_panning = false;
    wxPoint m_panFrom;
    std::function<void(ZoomRatio)> m_zoomListener;
};

// A source view is going away or changed its image: every comparison showing it follows.
void NotifyCompareViewsDestroyed(CScopeView* view);
void NotifyCompareViewsImageChanged(CScopeView* view);
