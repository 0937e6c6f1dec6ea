// ScopeViewFilterCommands.cpp - the view's Process commands: colour quantisation, the filter sheet and
// the processing component's filters and decolorisation over the view's image, each one undo step.
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "commands/CommandNames.h"
#include "files/PackedDib.h"
#include "imaging/ops/ColorBitsDialogs.h"
#include "imaging/ops/DibAccess.h"
#include "imaging/ops/ProcessingDialogs.h"
#include "imaging/ops/filters/DibColorQuantize.h"
#include "imaging/ops/filters/FilterSheet.h"
#include "imaging/ops/filters/KernelPage.h"
#include "measure/settings/UserDataPath.h"
#include "platform/lingo/Lingo.h"
#include "platform/pixwork/Pixwork.h"
#include "view/ScopeView.h"

namespace {

// Which images a processing command takes.
enum class ProcessingGate {
    NotDeepEightOrTrueColour,  // denoising, local equalisation: 8-bit grey and 24 bits
    DeepEightOrTrueColour,     // bilateral, sharpening: also deep colour and depths above 8 bits
    DeepOrTrueColour,          // smoothing, detail: 24 bits and deep colour, silently
    GreyEight,                 // block matching: 8-bit grey only, deeper images told so
};

// One row of the table below. Either the dialog or the direct call is set, and
// RunProcessingCommand looks at the dialog first.
struct ProcessingCommand {
    int command;
    ProcessingGate gate;
    const char* titleKey;  // a key of the undo title, or the title itself
    std::unique_ptr<CProcessingFilterDlg> (*dialog)(wxWindow*, ImageDialogHost);  // null: a direct call
    // Changes the image in place; a negative result is an error code.
    int32_t (*direct)(uint8_t* image);
    bool busyCursor = true;  // a direct call that takes a while
};

// Drives both the binding of the commands and their execution, so a new row needs no further code
// here. Commands must be unique, as the lookup stops at the first match.
const ProcessingCommand kProcessingCommands[] = {
    {kCmdNonLocalMeans, ProcessingGate::NotDeepEightOrTrueColour, "ids_den", NewNlmDlg, nullptr},
    {kCmdBilateralFilter, ProcessingGate::DeepEightOrTrueColour, "ids_den", NewBfDlg, nullptr},
    {kCmdHistogramEqualization, ProcessingGate::NotDeepEightOrTrueColour, "ids_pdhistogram", NewClaheDlg,
     nullptr},
    {kCmdUnSharpMask, ProcessingGate::DeepEightOrTrueColour, "ids_sharpen", NewUnsharpmaskDlg, nullptr},
    {kCmdLaplacianSharpen, ProcessingGate::DeepEightOrTrueColour, "ids_sharpen", nullptr, pwx_laplaciansharp},
    {kCmdEdgePreservingSmooth, ProcessingGate::DeepOrTrueColour, "ids_smooth", NewEdgePreservingSmoothDlg,
     nullptr},
    {kCmdDetailEnhance, ProcessingGate::DeepOrTrueColour, "ids_detailenhance", NewDetailEnhanceDlg, nullptr},
    {kCmdAdaptiveWienerFilter, ProcessingGate::DeepEightOrTrueColour, "ids_den", nullptr, pwx_awf},
    {kCmdBM3D, ProcessingGate::GreyEight, "BM3D", NewBm3dDlg, nullptr},
    {kCmdLocalColorCorrection, ProcessingGate::NotDeepEightOrTrueColour, "ids_llc", NewLlcDlg, nullptr},
    {kCmdAMSR, ProcessingGate::DeepEightOrTrueColour, "ids_amsr", nullptr, pwx_amsr},
    {kCmdDeinterlace, ProcessingGate::DeepEightOrTrueColour, "ids_deinterlace", nullptr, pwx_deinterlace,
     false},
};

// Decides only whether the menu item is enabled, and is looser than ProcessingAdmits on purpose of
// the gates: a palette image of 8 bits enables the bilateral filter, and the refusal then comes as
// a message. The image must not be null.
bool ProcessingEnabled(ProcessingGate gate, const uint8_t* image) {
    const int bits = DibHeader(image)->biBitCount;
    const bool deep = IsDeepColorDepth(bits);
    switch (gate) {
        case ProcessingGate::NotDeepEightOrTrueColour:
            return !deep && (bits == 8 || bits == 24);
        case ProcessingGate::DeepEightOrTrueColour:
            return deep || bits == 8 || bits == 24;
        case ProcessingGate::DeepOrTrueColour:
            return deep || bits == 24;
        case ProcessingGate::GreyEight:
            // Deeper images keep the item enabled although block matching won't run on them, so
            // that choosing it brings up the message. An 8-bit image with a colour palette
            // disables it.
            return deep || bits > 8 || (bits == 8 && IsGray8Dib(image));
    }
    return false;
}

// Whether the handler runs on the image; false after telling the user when the gate asks for it.
bool ProcessingAdmits(wxWindow* parent, ProcessingGate gate, const uint8_t* image) {
    const int bits = DibHeader(image)->biBitCount;
    const bool deep = IsDeepColorDepth(bits);
    const bool greyEight = bits == 8 && IsGray8Dib(image);
    bool runs = false;
    bool silent = false;
    switch (gate) {
        case ProcessingGate::NotDeepEightOrTrueColour:
            // Of the 8-bit images only grey ones run. A palette image passes the enabling rule but
            // ends in the message, while deep colour, which the rule already disables, is turned
            // away silently.
            runs = bits == 24 || greyEight;
            silent = deep;
            break;
        case ProcessingGate::DeepEightOrTrueColour:
            runs = bits > 8 || greyEight;
            break;
        case ProcessingGate::DeepOrTrueColour:
            runs = deep || bits == 24;
            silent = true;
            break;
        case ProcessingGate::GreyEight:
            runs = greyEight;
            // Only images above 8 bits are told: 24 bits brings the message, an 8-bit palette
            // image doesn't.
            silent = bits <= 8;
            break;
    }
    if (!runs && !silent)
        wxMessageBox(wxString::FromUTF8(lingo_string_utf8("ids_unsupportformat")),
                     wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION, parent);
    return runs;
}
constexpr int kTrueColourBits = 24;

// Quantises the image in the slot to `bits`; deep colour goes down to 24 bits first.
bool QuantizeSlot(uint8_t** slot, int bits) {
    // Without deep colour the quantiser works on the slot itself and may put another block there,
    // which is why the slot is passed by address.
    if (!IsDeepColorDepth(DibHeader(*slot)->biBitCount)) return DibColorQuantize(slot, bits);
    DibBuffer rgb = DibRgb48ToRgb24(*slot);
    if (!rgb) return false;
    // Ownership is given up because the quantiser may exchange the block behind the pointer. From
    // here on each way out must free it or hand it over.
    uint8_t* reduced = rgb.release();
    // At 24 bits the conversion above is already the result. For 8 bits the image goes from deep
    // colour to 24 bits and then to 8. If that fails, the intermediate block is freed and the slot
    // keeps its original.
    if (bits != kTrueColourBits && !DibColorQuantize(&reduced, bits)) {
        std::free(reduced);
        return false;
    }
    // The original is freed only now that its replacement is complete.
    std::free(*slot);
    *slot = reduced;
    return true;
}

bool FilterableDepth(const uint8_t* image) {
    const int bits = DibHeader(image)->biBitCount;
    return bits == 8 || bits == 24;
}

}  // namespace

// The header is read last, after CanProcessImage has held. Live views and deep RGB images are
// excluded before the depth is looked at.
bool CScopeView::CanFilterImage() const {
    return CanProcessImage() && !IsLive() && !IsDeepRgbImage() && FilterableDepth(m_image.get());
}

// Unlike the other commands here, this one pushes no undo step itself: the sheet does so through
// the host's callbacks while it is open, and can take steps back.
void CScopeView::RunFilterSheet() {
    if (!CanFilterImage()) return;
    BeforeImageChange();
    ImageDialogHost host;
    // Fetches the pointer anew at each call, since the view's buffer may have been replaced in the
    // meantime.
    host.image = [this] { return m_image.get(); };
    host.refresh = [this] {
        // The cached display is dropped before the layout is updated, so that the new pixels are
        // shown.
        InvalidateDisplayCache();
        UpdateImageLayout(0);
    };
    host.pushUndoImage = [this](const std::string& title) { PushImageStep(title); };
    host.popUndoEntry = [this] { UndoHistories::Instance().PopUndoEntry(this); };
    if (const auto folder = GetUserDataFolder()) SetKernelLibraryFolder(*folder);
    CFilterSheet sheet(wxGetTopLevelParent(this), host);
    const int result = sheet.ShowModal();
    // Filters applied earlier in the sheet stay in the image even if it is closed without OK, so
    // the count of applied ones also marks the image modified.
    if (result == wxID_OK || sheet.AppliedCount() != 0) OnImageModified(true);
}

void CScopeView::RunColorQuantize() {
    if (!CanProcessImage() || IsLive()) return;
    BeforeImageChange();
    CClrQuantDlg dialog(wxGetTopLevelParent(this), DibHeader(m_image.get())->biBitCount);
    if (dialog.ShowModal() != wxID_OK) return;
    const int bits = dialog.m_bits;
    // The view gives up its buffer while the quantiser may free or exchange it. Nothing may read
    // m_image until the reset below.
    uint8_t* raw = m_image.release();
    const bool done = QuantizeSlot(&raw, bits);
    // Taken back before the result is tested, so that the view has an image after a failure as
    // well.
    m_image.reset(raw);
    if (!done) return;
    char title[256];
    // The translated text serves as the printf format and must hold one integer placeholder for
    // the depth. Longer titles are cut to the buffer.
    std::snprintf(title, sizeof title, lingo_string_utf8("ids_pdcolorquantize").c_str(), bits);
    PushImageStep(title);
    InvalidateDisplayCache();
    OnImageModified(true);
}

// Offers the dialogs a preview but no undo callbacks, in contrast to the host of the filter sheet.
// The caller pushes a single step once the dialog has ended with OK.
ImageDialogHost CScopeView::PreviewDialogHost() {
    ImageDialogHost host;
    host.image = [this] { return m_image.get(); };
    // The preview puts the image of the current step back without marking the image modified, so
    // that a cancelled dialog leaves the view as it found it.
    host.restoreUndoSnapshot = [this] {
        UndoHistory* history = UndoHistories::Instance().FindUndoHistory(this);
        // Guards the index below: there must be a history that belongs to this view, and its
        // current position must lie within the entries. Otherwise nothing is restored and the
        // dialog gets false.
        if (!history || history->owner != this || history->current < 0 ||
            size_t(history->current) >= history->entries.size())
            return false;
        // The dialog may go on changing the view's image, so it gets a copy and the history entry
        // stays intact. If the copy fails, the present image is kept.
        DibBuffer copy = CopyDib(history->entries[size_t(history->current)].image.get());
        if (!copy) return false;
        m_image = std::move(copy);
        InvalidateDisplayCache();
        Refresh(false);
        return true;
    };
    host.refresh = [this] {
        InvalidateDisplayCache();
        UpdateImageLayout(0);
    };
    return host;
}

// Runs any row of the table: find it, check the image, let the dialog or the direct call change
// it, then record one undo step. Unknown commands and live views are ignored.
void CScopeView::RunProcessingCommand(int command) {
    const auto entry = std::find_if(std::begin(kProcessingCommands), std::end(kProcessingCommands),
                                    [command](const ProcessingCommand& c) { return c.command == command; });
    if (entry == std::end(kProcessingCommands) || !CanProcessImage() || IsLive()) return;
    wxWindow* parent = wxGetTopLevelParent(this);
    // Repeats the check of the depth with the stricter rules, and may show the message. It comes
    // before BeforeImageChange, so a refused image is left untouched.
    if (!ProcessingAdmits(parent, entry->gate, m_image.get())) return;
    BeforeImageChange();
    if (entry->dialog) {
        const auto dialog = entry->dialog(parent, PreviewDialogHost());
        // Leaves without an undo step. Putting the previewed image back is up to the dialog,
        // through the host's restoreUndoSnapshot.
        if (dialog->ShowModal() != wxID_OK) return;
    } else {
        int32_t status = 0;
        {
            // Lets the busy cursor depend on the row and still end with this block, before an
            // error is reported.
            std::optional<wxBusyCursor> wait;
            if (entry->busyCursor) wait.emplace();
            status = entry->direct(m_image.get());
        }
        // Zero and positive results count as success. After an error no step is pushed and the
        // image isn't marked modified.
        if (status < 0) {
            ReportProcessingError(parent, status);
            return;
        }
    }
    // A title that is no key (the block-matching denoiser's name) stands as written.
    PushImageStep(lingo_has(entry->titleKey) ? lingo_string_utf8(entry->titleKey) : entry->titleKey);
    InvalidateDisplayCache();
    OnImageModified(true);
}

// Takes 24 bits only; deep colour and 8-bit images are refused.
bool CScopeView::CanDecolorize() const {
    return CanProcessImage() && !IsLive() && DibHeader(m_image.get())->biBitCount == kTrueColourBits;
}

void CScopeView::RunDecolorize() {
    if (!CanDecolorize()) return;
    BeforeImageChange();
    int32_t status = 0;
    uint8_t* grey = nullptr;
    {
        wxBusyCursor wait;
        // Returns a new block rather than working in place, and null when it fails; the status
        // then carries the reason.
        grey = pwx_decolor(m_image.get(), &status);
    }
    if (grey) {
        // Frees the colour image and takes over the new block. This has to precede the undo step,
        // which is to record the grey image.
        m_image.reset(grey);
        PushImageStep(lingo_string_utf8("ids_decolor"));
        // The layers are told of the new block too, so none keeps the freed one.
        AfterImageReplaced(true);
    }
    ReportProcessingError(wxGetTopLevelParent(this), status);
}

void CScopeView::BindFilterCommands() {
    for (const ProcessingCommand& entry : kProcessingCommands) {
        // Gate and command are copied into locals so that the lambdas hold plain values, not a
        // reference to the loop variable.
        const ProcessingGate gate = entry.gate;
        m_updateUi.Add(
            [this, gate](wxUpdateUIEvent& e) {
                // The image is handed to the gate only after CanProcessImage has held, because the
                // gate reads its header at once.
                e.Enable(CanProcessImage() && !IsLive() && ProcessingEnabled(gate, m_image.get()));
            },
            entry.command);
        const int command = entry.command;
        Bind(
            wxEVT_MENU, [this, command](wxCommandEvent&) { RunProcessingCommand(command); }, command);
    }
    // No gate on depth here: quantisation also takes deep colour, which QuantizeSlot brings down
    // to 24 bits first.
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CanProcessImage() && !IsLive()); },
                   kCmdColorQuantize);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunColorQuantize(); }, kCmdColorQuantize);
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CanFilterImage()); }, kCmdFilter);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunFilterSheet(); }, kCmdFilter);
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CanDecolorize()); },
                   kCmdContrastPreservingDecolorization);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunDecolorize(); }, kCmdContrastPreservingDecolorization);
}
