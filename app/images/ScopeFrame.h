// ScopeFrame.h - the MDI child frame that holds one image view with its rulers and frame slider.
#pragma once

#include <functional>

#include <wx/mdi.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "app/FrameMessage.h"
#include "app/images/ScopeFrameLayout.h"
#include "controls/UpdateUiTable.h"
#include "view/ScopeRuler.h"
#include "view/ScopeView.h"
#include "view/ViewFrameHost.h"

// The MDI child frame of every image, live camera, playback and SER sequence: one image view, two
// rulers and, for sequences and playback, a frame slider.
// It lays them out itself and offers every command to its view first.
class CScopeFrame : public wxMDIChildFrame, public ViewFrameHost {
  public:
    // Identifiers of the child windows (the class library's pane numbers, moved into wx's range).
    static constexpr int kViewId = 59651;
    static constexpr int kHorizontalRulerId = 59649;
    static constexpr int kVerticalRulerId = 59650;
    static constexpr int kSliderId = 59653;
    static constexpr int kPlaybackBarId = 59654;
    static constexpr int kCaptionId = 59655;

    // Ruler thickness and slider height in pixels (20 DIPs at the screen's DPI).
    CScopeFrame(ViewKind kind, int rulerThickness = 20, int sliderHeight = 20);

    // Creates the window and its children; false when the frame, the view, a ruler or a needed
    // slider cannot be created.
    bool Create(wxMDIParentFrame* parent, const wxString& title);

    ViewKind Kind() const { return kind_; }
    CScopeView* View() const { return view_; }
    CScopeRuler* HorizontalRuler() const { return hRuler_; }
    CScopeRuler* VerticalRuler() const { return vRuler_; }
    wxSlider* FrameSlider() const { return slider_; }
    // Playback frames: the toolbar of speed, pause and step buttons beside the slider.
    wxToolBar* PlaybackToolBar() const { return playbackBar_; }
    bool LayoutReady() const { return layoutReady_; }
    // A still image's file that another program keeps locked: the frame does not close.
    bool IsFileLocked() const;

    void RecalcLayout();
    void InvalidateRulersAndView();
    // The tab keeps its close button when the title changes.
    void SetTitle(const wxString& title) override;
    // The status-bar layout message the frame sends when it is activated. A frame whose layout follows
    // what it does (live stacking or stitching into it) gives a rule; without one its kind decides.
    void SetStatusLayoutRule(std::function<int()> rule) { statusLayoutRule_ = std::move(rule); }
    int StatusLayoutMessage() const;

    // ViewFrameHost
    void OnViewZoom(ZoomRatio zoom) override;
    void OnImageOrigin(ViewPoint origin) override;
    void SetRulerResolution(double pixelsPerMetre) override;
    void UpdateToolbarZoom(ZoomRatio zoom) override;
    // Sends the zoom of the frame's video or image to the toolbar's zoom box (the frame is coming to the
    // front, or a zoom was chosen there).
    void ShowZoomOnToolbar();
    void SetFrameTitle(const std::string& title) override;
    void OnCursorMarker(ViewPoint screen, bool shown) override;
    void ShowFrameSlider(int count) override;
    void SetFrameSliderPosition(int position) override;
    void OnSerFramePosition(int index, int count) override;

  protected:
    bool TryBefore(wxEvent& event) override;
    // The view the frame holds, made when the window is created; a frame with a view of its own kind
    // makes that one.
    virtual CScopeView* MakeView();

    // The commands' states of the frame and of the live frame made from it.
    UpdateUiTable updateUi_{*this};

  private:
    // Playback frames: the caption and the toolbar of speed, pause and step buttons.
    bool CreatePlaybackToolBar();
    void OnSize(wxSizeEvent& event);
    void OnActivate(wxActivateEvent& event);
    // A locked file keeps the frame; a modified image asks whether to save it first, and Cancel keeps it.
    void OnCloseWindow(wxCloseEvent& event);
    void OnMessage(FrameMessageEvent& event);
    void OnFileClose(wxCommandEvent& event);
    void OnFileSave(wxCommandEvent& event);
    void OnFileSaveAs(wxCommandEvent& event);
    void OnQuickSave(wxCommandEvent& event);
    void OnMergeToImage(wxCommandEvent& event);
    void OnUpdateFileSave(wxUpdateUIEvent& event);
    void OnUpdateFileSaveAs(wxUpdateUIEvent& event);

    ViewKind kind_;
    std::function<int()> statusLayoutRule_;
    int rulerThickness_;
    int sliderHeight_;
    CScopeView* view_ = nullptr;
    bool layoutReady_ = false;
    CScopeRuler* hRuler_ = nullptr;
    CScopeRuler* vRuler_ = nullptr;
    wxSlider* slider_ = nullptr;
    wxToolBar* playbackBar_ = nullptr;
    wxStaticText* caption_ = nullptr;
};

// No image view is active: the undo pane empties and, when a layer set was shown, the layer list,
// the measurement sheet and the property grid follow an empty set.
void ClearViewPanes();
