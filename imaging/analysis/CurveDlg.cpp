// CurveDlg.cpp - the Curves dialog and its small owner-drawn channel and mode buttons.
#include "imaging/analysis/CurveDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/sizer.h>

#include <functional>

#include "imaging/analysis/CurveCtrl.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Builds the Curves dialog around a CurveState that it shares by reference with the CCurve3Ctrl
// plot. The choice buttons hold no selection of their own: they ask the state through a callback
// whenever they paint. Choosing a channel or mode therefore writes the state first, then repaints
// buttons and plot, then previews. Apply hands freshly computed tables to the state's callback,
// while OK computes them and closes. Cancel is left to wxDialog's own handling and restores
// nothing in the state.
constexpr int kCurveDialogId = 112;
constexpr int kChannelButtonSide = 16;
constexpr int kModeButtonSide = 20;
constexpr int kCurveSwatchInset = 3;
constexpr int kCurveGap = 6;
constexpr int kCurveRowGap = 4;
constexpr int kChannelsAfterGrid = 12;
const wxColour kChannelFills[kCurveChannels] = {*wxWHITE, wxColour(255, 0, 0), wxColour(0, 255, 0),
                                                wxColour(0, 0, 255)};

// A small push button drawn by its owner: a frame, pressed in while chosen, around `inside`.
class CChoiceButton : public wxWindow {
  public:
    // All three callbacks are kept for the button's lifetime, so what they capture must live as
    // long. `inside` draws the face, `chosen` is asked at every paint, and `clicked` runs on a
    // completed click.
    CChoiceButton(wxWindow* parent, wxWindowID id, int side, std::function<void(wxDC&, const wxRect&)> inside,
                  std::function<bool()> chosen, std::function<void()> clicked)
        : wxWindow(parent, id),
          inside_(std::move(inside)),
          chosen_(std::move(chosen)),
          clicked_(std::move(clicked)) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetInitialSize(FromDIP(wxSize(side, side)));
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
            held_ = true;
            Refresh(false);
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            // A click counts only when the press began on this button and the release is still
            // over it; sliding off before letting go cancels it.
            const bool inside = held_ && wxRect(GetClientSize()).Contains(e.GetPosition());
            // Cleared before the callback runs, so whatever the click repaints already shows the
            // button as released.
            held_ = false;
            Refresh(false);
            if (inside) clicked_();
        });
    }

  private:
    void Paint() {
        wxAutoBufferedPaintDC dc(this);
        const wxRect all(GetClientSize());
        // The native button may leave its corners unpainted, so they first get the parent's
        // colour.
        dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
        dc.Clear();
        // Pressed in while chosen or held, so a press is visible before the choice takes effect.
        wxRendererNative::Get().DrawPushButton(this, dc, all,
                                               (chosen_() || held_) ? int{wxCONTROL_PRESSED} : 0);
        // The inset comes off every side: a 16-unit channel button leaves a 10-unit swatch, and a
        // 20-unit mode button a 14-unit picture.
        inside_(dc, wxRect(all).Deflate(FromDIP(kCurveSwatchInset)));
    }

    std::function<void(wxDC&, const wxRect&)> inside_;
    std::function<bool()> chosen_;
    std::function<void()> clicked_;
    bool held_ = false;
};

// The mode buttons' pictures: a smooth bend for curve mode, a jagged stroke for freehand mode.
void DrawCurveGlyph(wxDC& dc, const wxRect& r) {
    // The points are fractions of the rectangle, so the picture scales with the button.
    dc.SetPen(*wxBLACK_PEN);
    const wxPoint bend[] = {r.GetBottomLeft(),
                            {r.x + r.width / 3, r.y + r.height / 2},
                            {r.x + r.width * 2 / 3, r.y + r.height / 5},
                            r.GetTopRight()};
    dc.DrawSpline(4, bend);
}

void DrawFreehandGlyph(wxDC& dc, const wxRect& r) {
    dc.SetPen(*wxBLACK_PEN);
    const wxPoint jags[] = {r.GetBottomLeft(),
                            {r.x + r.width / 4, r.y + r.height / 3},
                            {r.x + r.width / 2, r.y + r.height * 2 / 3},
                            {r.x + r.width * 3 / 4, r.y},
                            r.GetBottomRight()};
    dc.DrawLines(5, jags);
}

}  // namespace

// The child windows are created with this dialog as parent, which deletes them, so none is freed
// here. The handlers capture `this` and reach the state through it.
CCurve3Dlg::CCurve3Dlg(wxWindow* parent, CurveState& state)
    : wxDialog(parent, kCurveDialogId, "Curve"), state_(state) {
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    curve_ = new CCurve3Ctrl(this, kCurveId, state_);
    left->Add(curve_);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    grid_ = new wxCheckBox(this, kGridId, "Grid");
    row->Add(grid_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(kChannelsAfterGrid));
    for (int c = 0; c < kCurveChannels; ++c) {
        // A copy per round, captured by value like `c`: the painting callback runs long after this
        // loop has ended.
        const wxColour fill = kChannelFills[c];
        auto* button = new CChoiceButton(
            this, kChannelIds[size_t(c)], kChannelButtonSide,
            [fill](wxDC& dc, const wxRect& r) {
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(wxBrush(fill));
                dc.DrawRectangle(r);
            },
            [this, c] { return state_.channel == c; }, [this, c] { ChooseChannel(c); });
        row->Add(button, 0, wxALIGN_CENTER_VERTICAL);
    }
    // Takes up the spare width, so the mode buttons sit at the right end of the row, under the
    // plot's right edge.
    row->AddStretchSpacer();
    row->Add(new CChoiceButton(
                 this, kCurveModeId, kModeButtonSide, DrawCurveGlyph,
                 [this] { return state_.mode == CurveState::kCurveMode; },
                 [this] { ChooseMode(CurveState::kCurveMode); }),
             0, wxALIGN_CENTER_VERTICAL);
    row->Add(new CChoiceButton(
                 this, kFreehandModeId, kModeButtonSide, DrawFreehandGlyph,
                 [this] { return state_.mode == CurveState::kFreehandMode; },
                 [this] { ChooseMode(CurveState::kFreehandMode); }),
             0, wxALIGN_CENTER_VERTICAL);
    left->Add(row, 0, wxEXPAND | wxTOP, FromDIP(kCurveRowGap));
    content->Add(left, 0, wxALL, FromDIP(kCurveGap));
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* reset = new wxButton(this, kResetId, "Reset");
    auto* apply = new wxButton(this, kApplyId, "Apply");
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    for (wxButton* button : {reset, apply, ok, cancel})
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, FromDIP(kCurveGap));
    content->Add(buttons, 0, wxTOP | wxRIGHT, FromDIP(kCurveGap));
    SetSizerAndFit(content);
    lingo_dialog(this, "IDD_CURVE");
    // Shown only when the caller supplied an apply callback. This comes after the fit, so hiding
    // the button does not shrink the dialog.
    apply->Show(bool(state_.apply));
    // SetValue sends no checkbox event, so showing the stored setting does not run the handler
    // bound below.
    grid_->SetValue(state_.grid);
    ok->SetDefault();

    grid_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // The grid is display only: the plot is redrawn, but no table is computed and no preview
        // sent.
        state_.grid = grid_->GetValue();
        curve_->Refresh(false);
    });
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Reset(); });
    apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The tables are computed first, so the callback gets ones that match the present curve;
        // when that fails, nothing is applied.
        if (state_.apply && ComputeAllTables(state_)) state_.apply(state_);
    });
    // OK closes with the tables of the last successful computation when these cannot be computed.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        ComputeAllTables(state_);
        // EndModal is valid only while the dialog runs through ShowModal.
        EndModal(wxID_OK);
    });
}

// Every button is repainted, not just the one clicked, because the one chosen before must lose its
// pressed look. FindWindow finds each id, since the constructor created a button for all of them.
void CCurve3Dlg::RepaintChoices() {
    for (int id : kChannelIds)
        FindWindow(id)->Refresh(false);
    FindWindow(kCurveModeId)->Refresh(false);
    FindWindow(kFreehandModeId)->Refresh(false);
    curve_->Refresh(false);
}

void CCurve3Dlg::ChooseChannel(int channel) {
    // In a grey state the channel cannot be changed: the click is dropped with no repaint and no
    // preview.
    if (state_.grey) return;
    state_.channel = channel;
    RepaintChoices();
    curve_->NotifyPreview();
}

void CCurve3Dlg::ChooseMode(int mode) {
    // Stored before the preview, so the callback already sees the new mode.
    state_.mode = mode;
    RepaintChoices();
    curve_->NotifyPreview();
}

void CCurve3Dlg::Reset() {
    // Curve mode resets through the points and freehand mode through the tables. The redraw and
    // preview after it are the same for both.
    if (state_.mode == CurveState::kCurveMode)
        ResetCurvePoints(state_);
    else
        ResetCurveTables(state_);
    curve_->Refresh(false);
    curve_->NotifyPreview();
}
