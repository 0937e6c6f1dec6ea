// ScopeFrame.cpp - the image child frame: its view, rulers, slider and playback bar, and command routing.
#include "app/images/ScopeFrame.h"

#include <wx/statusbr.h>

#include <algorithm>
#include <optional>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/msgdlg.h>

#include "app/DatabaseBinding.h"
#include "app/chrome/CommandIcons.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/chrome/TabCloseButton.h"
#include "commands/CommandNames.h"
#include "files/FileLock.h"
#include "files/SettingsStore.h"
#include "imaging/analysis/HistogramPane.h"
#include "measure/layers/LayerSet.h"
#include "platform/lingo/Lingo.h"
#include "records/dbframe/DbInsertCommand.h"
#include "view/CommandIds.h"
#include "view/DibClipboard.h"
#include "view/ExportOptionsDlg.h"
#include "view/UndoHistory.h"
#include "view/ViewEnvironment.h"
#include "view/dib/ExportRender.h"

namespace {

// The playback toolbar's buttons and tooltip keys; 0 is a separator.
struct PlaybackButton {
    int command;
    const char* tip;
};
// Buttons appear on the bar in this order, so moving an entry moves its button.
constexpr PlaybackButton kPlaybackButtons[] = {
    {kCmdPlaybackSlower, "ids_pbslow"},    {kCmdPlaybackFaster, "ids_pbfast"},
    {kCmdPlaybackNormalSpeed, "ids_pb11"}, {0, nullptr},
    {kCmdPlaybackFreeze, "ids_pause"},     {kCmdPlaybackStep, "ids_pbstep"}};

// ViewRect holds edges, while wxRect takes a position and a size: left 20, top 0, right 420,
// bottom 300 becomes x 20, y 0, 400 wide, 300 high.
wxRect ToWxRect(const ViewRect& r) {
    return {r.left, r.top, r.Width(), r.Height()};
}

}  // namespace

// Stores the settings only. The windows are made in Create, because MakeView is virtual and a call
// from this constructor would not reach a derived frame's override.
CScopeFrame::CScopeFrame(ViewKind kind, int rulerThickness, int sliderHeight)
    : kind_(kind), rulerThickness_(rulerThickness), sliderHeight_(sliderHeight) {}

bool CScopeFrame::Create(wxMDIParentFrame* parent, const wxString& title) {
    if (!wxMDIChildFrame::Create(parent, wxID_ANY, title)) return false;
    ShowTabCloseButton(*this);
    view_ = MakeView();
    if (!view_->Create(this)) return false;
    view_->SetId(WxCommandId(kViewId));
    // Both rulers are given the view, so it has to exist before them. The first argument is 0 for
    // the horizontal ruler and 1 for the vertical one.
    hRuler_ = new CScopeRuler(0, view_);
    vRuler_ = new CScopeRuler(1, view_);
    if (!hRuler_->Create(this, rulerThickness_) || !vRuler_->Create(this, rulerThickness_)) return false;
    hRuler_->SetId(WxCommandId(kHorizontalRulerId));
    vRuler_->SetId(WxCommandId(kVerticalRulerId));
    if (kind_ == Playback && !CreatePlaybackToolBar()) return false;
    // The other kinds keep slider_ null, which the slider methods and RecalcLayout test for. The
    // range 0 to 100 only stands until ShowFrameSlider sets the real one.
    if (kind_ == Playback || kind_ == SerVideo) {
        slider_ = new wxSlider();
        if (!slider_->Create(this, WxCommandId(kSliderId), 0, 0, 100, wxDefaultPosition, wxDefaultSize,
                             wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_BOTH))
            return false;
        slider_->SetPageSize(10);
    }
    // Binding starts after every early return above, so the handlers can use view_ and the rulers
    // without testing them for null.
    Bind(wxEVT_SIZE, &CScopeFrame::OnSize, this);
    Bind(wxEVT_ACTIVATE, &CScopeFrame::OnActivate, this);
    Bind(wxEVT_CLOSE_WINDOW, &CScopeFrame::OnCloseWindow, this);
    Bind(EVT_FRAME_MESSAGE, &CScopeFrame::OnMessage, this);
    Bind(wxEVT_MENU, &CScopeFrame::OnFileClose, this, WxCommandId(kCmdClose));
    Bind(wxEVT_MENU, &CScopeFrame::OnFileSave, this, WxCommandId(kCmdSave));
    Bind(wxEVT_MENU, &CScopeFrame::OnFileSaveAs, this, WxCommandId(kCmdSaveAs));
    updateUi_.Add([this](wxUpdateUIEvent& e) { OnUpdateFileSave(e); }, WxCommandId(kCmdSave));
    updateUi_.Add([](wxUpdateUIEvent& e) { e.Enable(true); }, WxCommandId(kCmdClose));
    updateUi_.Add([this](wxUpdateUIEvent& e) { OnUpdateFileSaveAs(e); }, WxCommandId(kCmdSaveAs));
    Bind(wxEVT_MENU, &CScopeFrame::OnQuickSave, this, kCmdQuickSave);
    updateUi_.Add([this](wxUpdateUIEvent& e) { e.Enable(view_->HasSource() && view_->Kind() != SerVideo); },
                  kCmdQuickSave);
    Bind(wxEVT_MENU, &CScopeFrame::OnMergeToImage, this, kCmdImageMergeToImage);
    updateUi_.Add(
        [this](wxUpdateUIEvent& e) { e.Enable(view_->HasSource() && view_->Layers().GetObjectCount() > 0); },
        kCmdImageMergeToImage);
    // Deep Copy: the picture with its measurements drawn in, as Merge to Image draws them, to the clipboard.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // Live video draws the measurements into the frame of the moment.
            DibBuffer grabbed = view_->IsLive() ? GrabLivePicture() : nullptr;
            // For live video `source` points into `grabbed`, which therefore has to stay in scope
            // until the merge is done. A failed grab leaves it null and the command does nothing.
            const uint8_t* source = view_->IsLive() ? grabbed.get() : view_->Image();
            if (!source) return;
            // The dialog is built only to supply its font height and weight and is not shown here;
            // Merge to Image is the command that may show it.
            CExportOptionsDlg stored(this, view_->Document().Context().settings,
                                     int(DibHeight(*DibHeader(source))));
            if (DibBuffer merged =
                    BurnLayersIntoImage(source, view_->Layers(), stored.FontHeight(), stored.FontWeight()))
                CopyDibToClipboard(merged.get());
        },
        kCmdDeepCopy);
    // Follows the same split as the handler: live video needs a picture that can be grabbed, other
    // views need a source.
    updateUi_.Add(
        [this](wxUpdateUIEvent& e) { e.Enable(view_->IsLive() ? CanGrabLivePicture() : view_->HasSource()); },
        kCmdDeepCopy);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { InsertViewIntoDatabase(*view_, this); }, kCmdInsertDatabase);
    updateUi_.Add(
        [this](wxUpdateUIEvent& e) {
            e.Enable(DbCanInsert() && view_->HasSource() && view_->Kind() != SerVideo);
        },
        kCmdInsertDatabase);
    // Set before the view's initial update, since RecalcLayout and OnImageOrigin return at once
    // while it is false. The layout comes last and gives the children their first places.
    layoutReady_ = true;
    view_->OnInitialUpdate();
    RecalcLayout();
    return true;
}

// Returns a view whose window does not exist yet; Create calls the view's own Create on the
// result, so an override must not do so itself.
CScopeView* CScopeFrame::MakeView() {
    return new CScopeView(this, kind_);
}

// Gathers the sizes, lets ComputeFrameLayout do the arithmetic and then moves the children. It
// must run again whenever the client area changes or the slider is shown.
void CScopeFrame::RecalcLayout() {
    if (!layoutReady_) return;
    wxSize client = GetClientSize();
    FrameLayoutInput in;
    in.client = {client.x, client.y};
    in.ruler = rulerThickness_;
    in.slider = sliderHeight_;
    // A hidden slider counts as absent, so its strip goes to the view.
    in.hasSlider = slider_ != nullptr && slider_->IsShown();
    in.hasToolbar = playbackBar_ != nullptr;
    in.hasCaption = caption_ != nullptr;
    if (playbackBar_) {
        const wxSize bar = playbackBar_->GetBestSize();
        in.toolbar = {bar.x, bar.y};
    }
    // Example: a client of 800 × 600 with ruler 20, slider 20 and no toolbar gives a strip of 20.
    // The view gets x 20, y 20, 780 × 560, and the slider x 20, y 580, 780 × 20.
    FrameLayout layout = ComputeFrameLayout(in);
    hRuler_->SetSize(ToWxRect(layout.horizontalRuler));
    vRuler_->SetSize(ToWxRect(layout.verticalRuler));
    view_->SetSize(ToWxRect(layout.view));
    if (in.hasSlider) slider_->SetSize(ToWxRect(layout.slider));
    // When the client is no higher than the toolbar, the layout leaves toolbar, caption and slider
    // empty and the view takes the whole height below the ruler.
    if (playbackBar_) playbackBar_->SetSize(ToWxRect(layout.toolbar));
    if (caption_) caption_->SetSize(ToWxRect(layout.caption));
}

// Sets both caption_ and playbackBar_, whose presence tells RecalcLayout to reserve the bottom
// strip for them.
bool CScopeFrame::CreatePlaybackToolBar() {
    caption_ = new wxStaticText(this, WxCommandId(kCaptionId), wxString());
    playbackBar_ = new wxToolBar(this, WxCommandId(kPlaybackBarId), wxDefaultPosition, wxDefaultSize,
                                 wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    const wxSize size = FromDIP(wxSize(16, 16));
    for (const PlaybackButton& button : kPlaybackButtons) {
        // Tested before the tip is used, because a separator's tip is null.
        if (button.command == 0) {
            playbackBar_->AddSeparator();
            continue;
        }
        const wxString tip = wxString::FromUTF8(lingo_string_utf8(button.tip));
        wxBitmapBundle image = CommandIconBundle(button.command, std::string(), size);
        // A command without an icon of its own still gets a visible button.
        if (!image.IsOk()) image = wxArtProvider::GetBitmapBundle("image-missing", wxART_TOOLBAR, size);
        playbackBar_->AddTool(WxCommandId(button.command), tip, image, tip);
    }
    // Tools added to a wxToolBar take effect only with Realize, so it has to follow the loop.
    return playbackBar_->Realize();
}

// Positions count from 1: a sequence of 250 frames gives the range 1 to 250. The new layout is
// needed because a slider hidden until now had no strip.
void CScopeFrame::ShowFrameSlider(int count) {
    if (!slider_) return;
    slider_->SetRange(1, count);
    slider_->Show();
    RecalcLayout();
}

// wxSlider sends no event for SetValue, so a position set here does not come back as a move by the
// user.
void CScopeFrame::SetFrameSliderPosition(int position) {
    if (slider_) slider_->SetValue(position);
}

// Only passes the numbers on to the main frame; the slider is moved separately, through
// SetFrameSliderPosition.
void CScopeFrame::OnSerFramePosition(int index, int count) {
    PostFrameMessage(GetMDIParent(), kMsgSerFramePosition, index, count);
}

// Passing false leaves the background unerased, which avoids flicker. The windows are only marked
// here and paint when their paint events arrive.
void CScopeFrame::InvalidateRulersAndView() {
    hRuler_->Refresh(false);
    vRuler_->Refresh(false);
    view_->Refresh(false);
}

// Needs both rulers, so it may be called only once Create has made them. They follow the zoom of
// any frame, while UpdateToolbarZoom passes it on for the active one only.
void CScopeFrame::OnViewZoom(ZoomRatio zoom) {
    hRuler_->SetZoom(zoom);
    vRuler_->SetZoom(zoom);
    hRuler_->Refresh(false);
    vRuler_->Refresh(false);
    UpdateToolbarZoom(zoom);
}

void CScopeFrame::OnImageOrigin(ViewPoint origin) {
    // An origin reported before the frame is complete is dropped, as the rulers may not exist yet.
    if (!layoutReady_) return;
    hRuler_->SetOrigin(origin);
    vRuler_->SetOrigin(origin);
}

void CScopeFrame::SetRulerResolution(double pixelsPerMetre) {
    hRuler_->SetResolution(pixelsPerMetre);
    vRuler_->SetResolution(pixelsPerMetre);
    hRuler_->Refresh(false);
    vRuler_->Refresh(false);
}

void CScopeFrame::UpdateToolbarZoom(ZoomRatio zoom) {
    // The box shows the zoom of the picture in front: a window behind it that fits its picture anew (a
    // live video resized, an image opened) leaves it alone, and sends its zoom when it comes to the front.
    wxMDIParentFrame* main = GetMDIParent();
    // The ratio travels as its two integers, so a zoom of 1:2 is sent as 1 and 2 with no rounding.
    if (main && main->GetActiveChild() == this) SendFrameMessage(main, kMsgToolbarZoom, zoom.num, zoom.den);
}

void CScopeFrame::ShowZoomOnToolbar() {
    // The live zoom has precedence. A live frame without one sends nothing, rather than the view's
    // own ratio, and so does a still frame without an image; the box then keeps what it shows.
    std::optional<ZoomRatio> zoom = LiveZoom();
    if (!zoom && !IsLiveKind(kind_) && view_->Image()) zoom = view_->Zoom();
    if (zoom) SendFrameMessage(GetMDIParent(), kMsgToolbarZoom, zoom->num, zoom->den);
}

void CScopeFrame::OnCursorMarker(ViewPoint screen, bool shown) {
    hRuler_->SetCursorMarker(screen, shown);
    vRuler_->SetCursorMarker(screen, shown);
}

void CScopeFrame::SetTitle(const wxString& title) {
    // An unchanged title returns early, so the tab is not touched. After a real change the close
    // button has to be put back, hence the call after the base class.
    if (title == GetTitle()) return;
    wxMDIChildFrame::SetTitle(title);
    ShowTabCloseButton(*this);
}

void CScopeFrame::SetFrameTitle(const std::string& title) {
    SetTitle(wxString::FromUTF8(title));
}

// ProcessEventLocally tries only the view's own handlers. A full ProcessEvent would pass an
// unhandled command up to its parent, this frame, and so back into this method without end.
// Update-UI events are command events too, so the view can also answer for a command's state.
// view_ is null until Create has made it.
bool CScopeFrame::TryBefore(wxEvent& event) {
    // Commands reach the view before the frame's own handlers and the class library's routing.
    if (view_ && event.IsCommandEvent() && view_->GetEventHandler()->ProcessEventLocally(event)) return true;
    return wxMDIChildFrame::TryBefore(event);
}

// The event is not skipped, so the class library's own size handling does not run and RecalcLayout
// alone places the children.
void CScopeFrame::OnSize(wxSizeEvent& event) {
    RecalcLayout();
}

int CScopeFrame::StatusLayoutMessage() const {
    // The rule is asked anew on each call, so the answer can change while the frame is open.
    if (statusLayoutRule_) return statusLayoutRule_();
    return IsLiveKind(kind_) ? kMsgLiveStatusLayout : kMsgImageStatusLayout;
}

void CScopeFrame::OnActivate(wxActivateEvent& event) {
    event.Skip();
    // Sent both on gaining activation (1) and on losing it (0).
    SendFrameMessage(GetMDIParent(), StatusLayoutMessage(), event.GetActive() ? 1 : 0, 0);
    // Losing activation leaves the panes on this view; they change when another view is activated
    // or this frame closes.
    if (!event.GetActive()) return;
    UndoHistories::Instance().ShowUndoHistory(view_);
    SetActiveLayerSet(view_);
    view_->ActivateCountResults();
    view_->OnActivateView();
    // The toolbar's zoom box shows the zoom of the picture now in front, as the status bar does.
    ShowZoomOnToolbar();
}

void ClearViewPanes() {
    UndoHistories::Instance().ShowUndoHistory(nullptr);
    FeedHistogramPane(0, false, nullptr);
    // The undo and histogram panes are emptied in any case, the layer panes only if a set is
    // shown.
    if (ShownLayerSet()) SetActiveLayerSet(nullptr);
}

// The path is examined only for a still image backed by a file. Nothing is remembered, so a lock
// released meanwhile lets the next attempt to close go on.
bool CScopeFrame::IsFileLocked() const {
    const ImageDocument& document = view_->Document();
    return !IsLiveKind(kind_) && document.IsFileBacked() && IsFileLockedElsewhere(document.Path());
}

// The lock is checked first, then the save question, and only then are panes cleared, so a vetoed
// close leaves everything as it was. A forced close cannot be vetoed and passes both checks.
void CScopeFrame::OnCloseWindow(wxCloseEvent& event) {
    // An image whose file another program keeps locked stays open, and says so at each attempt.
    if (event.CanVeto() && IsFileLocked()) {
        wxMessageBox(wxString::FromUTF8(lingo_string_utf8("ids_filelock")) + "\n" +
                         wxString::FromUTF8(view_->SourcePath()),
                     wxTheApp->GetAppDisplayName(), wxOK | wxICON_ERROR, this);
        event.Veto();
        return;
    }
    if (event.CanVeto() && !view_->QuerySave()) {
        event.Veto();
        return;
    }
    // Panes that show this view's undo history or layers empty until another view is activated.
    LayerSet* shown = ShownLayerSet();
    // Either pane on its own is reason enough to clear. The test of `shown` matters: without it,
    // no shown set and no set for this view would compare as equal null pointers.
    if (UndoHistories::Instance().ShownView() == view_ || (shown && shown == FindLayerSetForView(view_)))
        ClearViewPanes();
    // Once the frame is gone the main frame's status bar may fall back to its idle layout.
    if (wxWindow* main = GetMDIParent())
        main->CallAfter([main] { SendFrameMessage(main, kMsgChildFrameGone, 0, 0); });
    // Skipping lets the default handler destroy the frame. The call queued above runs later, which
    // is why it captures the main frame and not `this`.
    event.Skip();
}

// Messages not used up here are skipped so that other handlers still get them; the unit change is
// both acted on and skipped.
void CScopeFrame::OnMessage(FrameMessageEvent& event) {
    switch (event.Message()) {
        case kMsgInvalidateRulersAndView:
            InvalidateRulersAndView();
            break;
        case kMsgLengthUnitsChanged:
            // The rulers of a calibrated picture count in the current unit.
            InvalidateRulersAndView();
            event.Skip();
            break;
        case kMsgCloseWithoutAsking:
            // Forcing the close makes CanVeto false in OnCloseWindow, so neither the file lock nor
            // the save question can stop it.
            Close(true);
            break;
        default:
            event.Skip();
            break;
    }
}

// An unforced close, which OnCloseWindow may veto.
void CScopeFrame::OnFileClose(wxCommandEvent&) {
    Close();
}

void CScopeFrame::OnFileSave(wxCommandEvent&) {
    view_->FileSave();
}

void CScopeFrame::OnFileSaveAs(wxCommandEvent&) {
    view_->FileSaveAs();
}

void CScopeFrame::OnQuickSave(wxCommandEvent&) {
    ImageDocument& document = view_->Document();
    // A save that fails or does not take place ends here without a notice. If the main frame's
    // status bar is not a MainStatusBar, the file is written but no notice appears.
    if (!document.QuickSave()) return;
    // The notice names the file written; it is shown only once the file exists.
    if (auto* main = dynamic_cast<wxFrame*>(GetMDIParent()))
        if (auto* bar = dynamic_cast<MainStatusBar*>(main->GetStatusBar()))
            bar->SetPanePathText(kFilePane, wxString::FromUTF8(lingo_string_utf8("ids_quicksave") + ": "),
                                 wxString::FromUTF8(document.LastQuickSavePath()));
}

void CScopeFrame::OnMergeToImage(wxCommandEvent&) {
    // Opening the result is left to a callback that may be unset; there is then no use in merging.
    if (!view_->Image() || !GetViewEnvironment().openNewImage) return;
    SettingsStore& settings = view_->Document().Context().settings;
    // The label options are asked only when there is something to label.
    CExportOptionsDlg options(this, settings, int(DibHeight(*DibHeader(view_->Image()))));
    // ShowModal stands last so that the dialog opens only if the setting allows it and there are
    // objects. Cancel ends the command; when the dialog is not opened, the font values it was
    // built with are used.
    if (settings.GetInt("ExportOptions", "ShowDlg", 1) != 0 && view_->Layers().GetObjectCount() > 0 &&
        options.ShowModal() != wxID_OK)
        return;
    // A null result opens nothing. Otherwise ownership of the new picture moves to the callback.
    if (DibBuffer merged = BurnLayersIntoDib(*view_, options.FontHeight(), options.FontWeight()))
        GetViewEnvironment().openNewImage(std::move(merged));
}

void CScopeFrame::OnUpdateFileSave(wxUpdateUIEvent& event) {
    event.Enable(view_->CanFileSave());
}

void CScopeFrame::OnUpdateFileSaveAs(wxUpdateUIEvent& event) {
    event.Enable(view_->CanFileSaveAs());
}
