// StatusBarLayouts.h - the main frame's status bar and its pane layouts.
#pragma once
// The main frame's status bar: its nine pane layouts, the layout switch by the kind of the active
// child frame, pane texts addressed by pane identifier, and the panes' right-click menus.

#include <wx/statusbr.h>

#include <map>
#include <string>
#include <vector>

#include "app/ProductConfig.h"
#include "controls/WindowMessages.h"

class FrameMessageEvent;

// The image layout's first pane, where notices of the image frames are written.
constexpr int kFilePane = 149;
// Panes whose identifiers lie among the command numbers, and that the live window writes to.
constexpr int kScalePane = 31259, kTemperaturePane = 31260, kMarkerPane = 31261, kMagnificationPane = 31262,
              kCountdownPane = 31263;

struct StatusPaneSpec {
    int id;
    int share = 0;       // of the maximised width, over the layout's sum of shares
    int per1024 = 0;     // of the maximised width, in 1024ths
    int pixels = 0;      // fixed width
    const char* sample;  // "text" panes: the sample that sets the width, else null
    bool stretch = false;
};

// The panes of a layout 0..8 in order; empty for another number.
std::vector<StatusPaneSpec> StatusLayoutPanes(int layout, bool astronomy);
// Pane 122: the configured display name, else "[company ]application", else "Vireon".
std::string IdleStatusTitle(const ProductConfig& config);

class MainStatusBar : public wxStatusBar {
  public:
    MainStatusBar(wxFrame* main, int id, const ProductConfig& config, std::string resourceFolder);

    int ShownLayout() const { return layout_; }
    // The pane's position in the current layout, -1 when it is not shown.
    int PaneIndex(int paneId) const;
    std::vector<int> PaneIds() const { return paneIds_; }
    // Writes a pane's text; nothing when the layout has no such pane.
    void SetPaneText(int paneId, const wxString& text);
    wxString PaneText(int paneId) const;
    // A notice naming a file: `prefix` and the path, the folder shortened in its middle while the pane is
    // too narrow for the whole path; the pane's tooltip holds the whole text. Another text written to the
    // pane ends it.
    void SetPanePathText(int paneId, const wxString& prefix, const wxString& path);
    // A pane's tooltip, shown while the mouse rests on the pane; an empty text removes it.
    void SetPaneTip(int paneId, const wxString& tip);
    wxString PaneTip(int paneId) const;
    // A progress bar from 0 to 100 at `percent` under the pane's text; a negative value removes it.
    void SetPaneProgress(int paneId, int percent);
    // The pane's progress, -1 without a bar.
    int PaneProgress(int paneId) const;
    // Switches to a layout (Algorithms of the layout messages); force rebuilds the one shown.
    void ShowLayout(int layout, bool force = false);
    // Suppresses switches while a child frame is being created.
    void SuppressLayouts(bool suppress) { suppressed_ = suppress; }
    // The pane under a status-bar client point, 0 when none.
    int PaneAt(wxPoint point) const;
    // Live stitching layout: the match state's icon in the quality pane (1 matched, 2 and 4 doubtful,
    // 3 lost); any other state shows none and empties the pane.
    void SetStitchStatusIcon(int state);
    // The icon shown: 0 none, 1 matched, 2 doubtful, 3 lost.
    int StitchStatusIcon() const { return stitchIcon_; }

  protected:
    // A pane with a progress bar draws the bar with its text centred over it.
    void DrawField(wxDC& dc, int i, int textHeight) override;

  private:
    void OnFrameMessage(FrameMessageEvent& event);
    void OnRightUp(wxMouseEvent& event);
    // A double click on a pane runs the pane's command.
    void OnPaneDoubleClick(wxMouseEvent& event);
    void OnIdle(wxIdleEvent& event);
    // The bar's tooltip follows the pane under the mouse.
    void OnMouseMotion(wxMouseEvent& event);
    void ShowPaneTip(int paneId);
    void ShowPaneMenu(int paneId, wxPoint point);
    // The texts of the image layout from the active image view.
    void UpdateImagePanes();
    // The comparison's zoom and image size while its frame is active.
    void UpdateComparePanes();
    void UpdateLivePanes();
    void UpdateDatabasePanes();
    // The panorama's canvas size, zoom and match state while its window is the active one.
    void UpdateStitchPanes();
    int PaneWidth(const StatusPaneSpec& pane, int shareSum) const;
    // While the bar is too narrow for a recording's readout in the live layout's source pane, or for the
    // file's name of a notice in the first pane of the live or image layout, the countdown and property
    // panes (live) or the selection and calibration panes (image) give it some of their width.
    void FitFirstPane();
    // The panes' file notices shortened anew to their panes' widths.
    void FitPathTexts();

    wxFrame* main_;
    const ProductConfig& config_;
    std::string resourceFolder_;
    int layout_ = -1;
    bool suppressed_ = false;
    std::vector<int> paneIds_;
    std::vector<int> widths_;       // the layout's own widths, -1 for the stretching pane
    std::vector<int> shownWidths_;  // as fitted to the bar's width
    std::map<int, wxString> tips_;
    struct PathText {
        wxString prefix, path;
    };
    std::map<int, PathText> pathTexts_;
    std::map<int, int> progress_;
    int tipPane_ = 0;
    const void* fileShownFor_ = nullptr;
    int stitchIcon_ = 0;
};
