// ScopeViewLevelCommands.cpp - the Curve, Binary and Range commands, whose dialogs preview every change on
// the view's image from a copy of the image they started with (OK records one undo step, Cancel puts the
// copy back; Curve's Apply records a step too), the Pseudo Color and Profile commands, and the Histogram
// command, whose dialog only reads the image.
#include <cstdio>
#include <string>

#include "commands/CommandNames.h"
#include "files/PackedDib.h"
#include "imaging/analysis/CurveDlg.h"
#include "imaging/analysis/HisDlg.h"
#include "imaging/analysis/LevelDialogs.h"
#include "imaging/analysis/PseudoColorDlg.h"
#include "imaging/ops/DibTone.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"
#include "view/UndoHistory.h"
#include "view/ViewEnvironment.h"

namespace {

// The depths the pseudo colour recolours: palette, 24- and 32-bit, and deep colour.
bool PseudoColorDepth(int bits) {
    // Depths from 9 to 23 bits, 16 among them, are refused.
    return (bits >= 1 && bits <= 8) || bits == 24 || bits == 30 || bits == 32 || bits == 33 || bits == 36 ||
           bits == 42 || bits == 48;
}

// `second` is always passed; a format with a single `%d` leaves it unused, which printf allows. So
// "%s: %d" with 128 prints the name and 128 only.
std::string LevelStepTitle(const char* format, const char* key, int first, int second = 0) {
    char title[256];
    std::snprintf(title, sizeof title, format, lingo_string_utf8(key).c_str(), first, second);
    return title;
}

}  // namespace

// Takes over the buffer and shows it without recording a step or marking the image modified; that
// is left to the callers. A null buffer is ignored, so a failed copy or operation keeps the
// picture that is on view.
void CScopeView::ShowPreviewImage(DibBuffer image) {
    if (!image) return;
    m_image = std::move(image);
    InvalidateDisplayCache();
    UpdateImageLayout(0);
}

void CScopeView::RunCurveCommand() {
    if (!CanProcessImage() || IsLive() || IsDeepRgbImage()) return;
    BeforeImageChange();
    // The lambdas below hold this copy by reference, so it has to stay alive and unchanged until
    // the dialog has closed.
    const DibBuffer saved = CopyDib(m_image.get());
    if (!saved) return;
    const std::string title = lingo_string_utf8("ids_pdcurve");
    // Each result is computed from a fresh copy of the saved image, so dragging a curve back and
    // forth does not pile one change on another. Failure comes back as a null buffer.
    const auto curved = [&saved](const CurveState& state) {
        DibBuffer copy = CopyDib(saved.get());
        return copy && DibApplyCurve(copy.get(), state.Tables()) ? std::move(copy) : DibBuffer();
    };
    // Tells the end of the method whether at least one step was recorded, which decides both what
    // Cancel shows and whether the image counts as modified.
    bool applied = false;
    CurveState state;
    state.grey = IsGreyLevelImage(saved.get());
    state.preview = [this, &curved](CurveState& s) { ShowPreviewImage(curved(s)); };
    // Apply records a step; later previews and OK still start from the image before the dialog.
    state.apply = [this, &curved, &applied, &title](CurveState& s) {
        DibBuffer result = curved(s);
        // A failed result leaves the loop of Apply without a step, so the history holds only
        // images that were shown.
        if (!result) return;
        ShowPreviewImage(std::move(result));
        PushImageStep(title);
        applied = true;
    };
    CCurve3Dlg dialog(wxGetTopLevelParent(this), state);
    if (dialog.ShowModal() == wxID_OK) {
        // OK computes the curve once more from the final state instead of relying on the last
        // preview.
        if (DibBuffer result = curved(state)) {
            ShowPreviewImage(std::move(result));
            PushImageStep(title);
            applied = true;
        }
    } else if (applied) {
        // Cancel after Apply shows the applied step again.
        UndoHistories::Instance().RestoreUndoSnapshot(this);
    } else {
        // Nothing was applied, so the image from before the dialog returns and no step is left
        // behind.
        ShowPreviewImage(CopyDib(saved.get()));
    }
    // Also reached after Apply followed by Cancel, since the applied step stays in the image.
    if (applied) OnImageModified(true);
}

void CScopeView::RunBinaryCommand() {
    if (!CanProcessImage() || IsLive() || IsDeepRgbImage()) return;
    BeforeImageChange();
    const DibBuffer saved = CopyDib(m_image.get());
    if (!saved) return;
    ThresholdRequest request;
    request.colour = !IsGreyLevelImage(saved.get());
    // Histograms come from the saved image and are filled once, so previews do not alter them.
    FillLevelHistograms(saved.get(), request.colour, request.histograms);
    const auto binarise = [this, &saved](int threshold) {
        DibBuffer copy = CopyDib(saved.get());
        // DibToBinary may replace the buffer, so it gets a raw pointer that this lambda owns by
        // hand until it is wrapped again; on failure it has to be freed here.
        uint8_t* raw = copy.release();
        if (!raw) return;
        if (!DibToBinary(&raw, threshold)) {
            std::free(raw);
            return;
        }
        ShowPreviewImage(DibBuffer(raw));
    };
    request.preview = [&binarise](ThresholdRequest& r) { binarise(r.threshold); };
    request.automatic = [&binarise, &saved](ThresholdRequest& r) {
        // The threshold is found on the saved image, as an already binarised preview would give a
        // different answer. Writing it to the request makes it the value the undo title shows.
        r.threshold = DibAutoThreshold(saved.get());
        binarise(r.threshold);
    };
    CThresholdDlg dialog(wxGetTopLevelParent(this), request);
    if (dialog.ShowModal() != wxID_OK) {
        ShowPreviewImage(CopyDib(saved.get()));
        return;
    }
    // The picture on view is recorded as it stands; unlike Curve and Range, OK does not compute it
    // again.
    PushImageStep(LevelStepTitle("%s: %d", "ids_pdbinary", request.threshold));
    OnImageModified(true);
}

void CScopeView::RunRangeCommand() {
    if (!CanProcessImage() || IsLive() || IsDeepRgbImage()) return;
    BeforeImageChange();
    const DibBuffer saved = CopyDib(m_image.get());
    if (!saved) return;
    RangeRequest request;
    request.grey = IsGreyLevelImage(saved.get());
    FillLevelHistograms(saved.get(), !request.grey, request.histograms);
    const auto fresh = [&saved] { return CopyDib(saved.get()); };
    request.preview = [this, &fresh](RangeRequest& r) {
        DibBuffer copy = fresh();
        // The dialog's own high stays as typed while the user edits.
        int high = r.high;
        if (copy && DibApplyRange(copy.get(), r.low, high)) ShowPreviewImage(std::move(copy));
    };
    request.bestFit = [this, &fresh](RangeRequest& r) {
        DibBuffer copy = fresh();
        // Low and high are passed by address, so the fitted values land in the request and are the
        // ones used on OK.
        if (copy && DibAutoRange(copy.get(), &r.low, &r.high)) ShowPreviewImage(std::move(copy));
    };
    request.invert = [this, &fresh](RangeRequest&) {
        DibBuffer copy = fresh();
        // Inverts a copy of the starting image, not of the range preview, and leaves low and high
        // untouched.
        if (copy && DibInvert(copy.get())) ShowPreviewImage(std::move(copy));
    };
    CRangeDlg dialog(wxGetTopLevelParent(this), request);
    const bool ok = dialog.ShowModal() == wxID_OK;
    // Whatever was previewed last (an inversion too), OK records the range alone.
    DibBuffer result = CopyDib(saved.get());
    // Cancel and failure share one way out that restores the starting image. The call gets
    // `request.high` itself where the preview passed a copy, so the title below shows the value
    // the call leaves there.
    if (!ok || !result || !DibApplyRange(result.get(), request.low, request.high)) {
        ShowPreviewImage(CopyDib(saved.get()));
        return;
    }
    ShowPreviewImage(std::move(result));
    PushImageStep(LevelStepTitle("%s: %d %d", "ids_pdrange", request.low, request.high));
    OnImageModified(true);
}

void CScopeView::RunPseudoColorCommand() {
    if (!CanProcessImage() || IsLive() || !PseudoColorDepth(DibHeader(m_image.get())->biBitCount)) return;
    BeforeImageChange();
    PseudoColorProfile profile;
    // With no profile both callbacks stay empty. Otherwise they capture the profile pointer by
    // value, and it must outlive the dialog.
    if (ViewProfile* stored = GetViewEnvironment().profile) {
        profile.read = [stored](const char* name, int def) {
            return int(stored->ReadInt("PseudoColorDlg", name).value_or(def));
        };
        profile.write = [stored](const char* name, int value) {
            stored->WriteInt("PseudoColorDlg", name, value);
        };
    }
    // The dialog is given `m_image` itself rather than a copy, so its callback only has to drop
    // the display cache and redo the layout.
    CPseudoColorDlg dialog(wxGetTopLevelParent(this), m_image, profile, [this] {
        InvalidateDisplayCache();
        UpdateImageLayout(0);
    });
    if (dialog.ShowModal() != wxID_OK) return;
    PushImageStep(lingo_string_utf8("ids_pdpseudocolor"));
    OnImageModified(true);
}

void CScopeView::BindLevelCommands() {
    // One rule for Curve, Binary and Range, the same three conditions their Run methods check on
    // entry.
    const auto enabled = [this](wxUpdateUIEvent& e) {
        e.Enable(CanProcessImage() && !IsLive() && !IsDeepRgbImage());
    };
    m_updateUi.Add(enabled, kCmdCurve);
    m_updateUi.Add(enabled, kCmdBinary);
    m_updateUi.Add(enabled, kCmdRange);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunCurveCommand(); }, kCmdCurve);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunBinaryCommand(); }, kCmdBinary);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunRangeCommand(); }, kCmdRange);
    // The histogram dialog only reads the image.
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CanProcessImage() && !IsLive()); },
                   kCmdHistogramDialog);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // Checked again here because the dialog is handed the image pointer directly.
            if (!CanProcessImage() || IsLive()) return;
            CHisDlg dialog(wxGetTopLevelParent(this), m_image.get());
            dialog.ShowModal();
        },
        kCmdHistogramDialog);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            // Deep RGB is allowed here, unlike for Curve, Binary and Range. The depth is read
            // last, once an image is known to be there.
            e.Enable(CanProcessImage() && !IsLive() &&
                     PseudoColorDepth(DibHeader(m_image.get())->biBitCount));
        },
        kCmdPseudoColor);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunPseudoColorCommand(); }, kCmdPseudoColor);
    // The only command bound here that is also enabled on live video.
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(HasImage() || IsLive()); }, kCmdProfile);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunProfileCommand(); }, kCmdProfile);
}
