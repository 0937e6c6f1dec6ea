// ScopeViewFilterCommands.cpp - the view's Process commands: colour quantisation and the filter sheet
// over the view's image, each applied filter one undo step.
#include <cstdio>
#include <cstdlib>

#include "files/PackedDib.h"
#include "imaging/ops/ColorBitsDialogs.h"
#include "imaging/ops/DibAccess.h"
#include "imaging/ops/filters/DibColorQuantize.h"
#include "imaging/ops/filters/FilterSheet.h"
#include "imaging/ops/filters/KernelPage.h"
#include "measure/settings/UserDataPath.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"

namespace {

constexpr int kCmdColorQuantize = 30882;
constexpr int kCmdFilter = 30905;
constexpr int kTrueColourBits = 24;

// Quantises the image in the slot to `bits`; deep colour goes down to 24 bits first.
bool QuantizeSlot(uint8_t** slot, int bits) {
    // An image that isn't deep is handed over in its own slot.
    if (!IsDeepColorDepth(DibHeader(*slot)->biBitCount)) return DibColorQuantize(slot, bits);
    DibBuffer rgb = DibRgb48ToRgb24(*slot);
    if (!rgb) return false;
    // The deep path works on a copy and replaces the slot's image only once every step has
    // succeeded, so a failure leaves the original in place. A target of 24 bits ends with the
    // conversion; a target of 8 goes on through DibColorQuantize. Both buffers are released with
    // std::free, so the slot must hold memory from malloc.
    uint8_t* reduced = rgb.release();
    if (bits != kTrueColourBits && !DibColorQuantize(&reduced, bits)) {
        std::free(reduced);
        return false;
    }
    std::free(*slot);
    *slot = reduced;
    return true;
}

bool FilterableDepth(const uint8_t* image) {
    const int bits = DibHeader(image)->biBitCount;
    return bits == 8 || bits == 24;
}

}  // namespace

bool CScopeView::CanFilterImage() const {
    // FilterableDepth reads the image header and does not test for null, so it stays last.
    return CanProcessImage() && !IsLive() && !IsDeepRgbImage() && FilterableDepth(m_image.get());
}

void CScopeView::RunFilterSheet() {
    if (!CanFilterImage()) return;
    BeforeImageChange();
    ImageDialogHost host;
    // Looks up the pointer at each call, since the view may hold another buffer after a filter or
    // an undo.
    host.image = [this] { return m_image.get(); };
    host.refresh = [this] {
        // The cache goes first, so that the repaint after the layout does not show the old pixels.
        InvalidateDisplayCache();
        UpdateImageLayout(0);
    };
    host.pushUndoImage = [this](const std::string& title) { PushImageStep(title); };
    host.popUndoEntry = [this] { UndoHistories::Instance().PopUndoEntry(this); };
    if (const auto folder = GetUserDataFolder()) SetKernelLibraryFolder(*folder);
    CFilterSheet sheet(wxGetTopLevelParent(this), host);
    const int result = sheet.ShowModal();
    // Filters already applied stay in the image however the sheet is closed. Closing with Cancel
    // after two of them still marks the image as modified.
    if (result == wxID_OK || sheet.AppliedCount() != 0) OnImageModified(true);
}

void CScopeView::RunColorQuantize() {
    if (!CanProcessImage() || IsLive()) return;
    BeforeImageChange();
    CClrQuantDlg dialog(wxGetTopLevelParent(this), DibHeader(m_image.get())->biBitCount);
    if (dialog.ShowModal() != wxID_OK) return;
    const int bits = dialog.m_bits;
    // The view gives up ownership while the slot may be replaced. The reset must run on failure
    // too, or the image would be lost.
    uint8_t* raw = m_image.release();
    const bool done = QuantizeSlot(&raw, bits);
    m_image.reset(raw);
    if (!done) return;
    char title[256];
    // The translated text is itself the format string, so it may use one int argument and no
    // other.
    std::snprintf(title, sizeof title, lingo_string_utf8("ids_pdcolorquantize").c_str(), bits);
    PushImageStep(title);
    InvalidateDisplayCache();
    OnImageModified(true);
}

// The menu state and the commands use the same conditions, so change them together.
void CScopeView::BindFilterCommands() {
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CanProcessImage() && !IsLive()); },
        kCmdColorQuantize);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunColorQuantize(); }, kCmdColorQuantize);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CanFilterImage()); }, kCmdFilter);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunFilterSheet(); }, kCmdFilter);
}
