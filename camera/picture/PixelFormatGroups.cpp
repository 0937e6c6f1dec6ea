// PixelFormatGroups.cpp - the pixel-format flag table, and the list group: its entries in order and the
// option it writes.
#include "camera/picture/PixelFormatGroups.h"

#include <wx/choice.h>
#include <wx/sizer.h>

#include <iterator>

#include "camera/CameraPane.h"
#include "camera/RunModeFlags.h"
#include "camera/ports/PixelFormatPort.h"
#include "platform/lingo/Lingo.h"

namespace {

// Ties model flag bits and pixel-format codes to their facts, and runs the list from which one
// code is chosen. kFormats is indexed by code, and the functions that take a code check its range
// first, so -1 gets a fallback value. Fill() rebuilds the list from the model flags and then the
// device's own formats, storing each code as the entry's client data. OnSelect() reads that code
// back, writes it to the camera and runs the callbacks.
struct FormatFlag {
    int bit;
    int32_t code;
};
// The model flags that name pixel formats, with the format each names, in the order formats are listed.
constexpr FormatFlag kPixelFormatFlags[] = {{31, 0},  {12, 1}, {55, 13}, {13, 2},  {53, 12},
                                            {57, 19}, {14, 3}, {15, 4},  {27, 5},  {28, 6},
                                            {29, 7},  {30, 8}, {32, 9},  {33, 10}, {34, 11}};

// For raw rows bits and shownBits are equal. They part where a pixel is shown with more than one
// sample's bits: YUV411 has 8 and 12, RGB888 has 8 and 24.
struct FormatFacts {
    const char* name;
    int bits;       // bits per sample
    bool raw;       // a raw mosaic
    int shownBits;  // bits a pixel is shown with
    bool hdr;
};
// Indexed by pixel-format code.
constexpr FormatFacts kFormats[] = {
    {"RAW8", 8, true, 8, false},        {"RAW10", 10, true, 10, false},     {"RAW12", 12, true, 12, false},
    {"RAW14", 14, true, 14, false},     {"RAW16", 16, true, 16, false},     {"YUV411", 8, false, 12, false},
    {"VUYY", 8, false, 16, false},      {"YUV444", 8, false, 24, false},    {"RGB888", 8, false, 24, false},
    {"GMCY8", 8, false, 8, false},      {"GMCY12", 12, false, 12, false},   {"UYVY", 8, false, 12, false},
    {"RAW12PACK", 12, true, 12, false}, {"RAW11", 11, true, 11, false},     {"HDR8HL", 16, true, 16, true},
    {"HDR10HL", 16, true, 16, true},    {"HDR11HL", 16, true, 16, true},    {"HDR12HL", 16, true, 16, true},
    {"HDR14HL", 16, true, 16, true},    {"RAW10PACK", 10, true, 10, false},
};
// A row's position is its code, so a new format belongs at the end of the table; a row put in the
// middle would shift every code after it.
constexpr int32_t kFormatCount = static_cast<int32_t>(std::size(kFormats));

// These bit numbers also stand in kPixelFormatFlags, and the codes below are row positions in
// kFormats (kRaw11 is 13, the RAW11 row). A change in one place needs the same change in the
// other.
constexpr int kRaw8Bit = 31, kGmcy8Bit = 32, kRaw10Bit = 12, kRaw10PackBit = 57, kRaw11Bit = 55;
constexpr int kRaw12Bit = 13, kGmcy12Bit = 33, kRaw12PackBit = 53, kRaw14Bit = 14, kRaw16Bit = 15;
constexpr int32_t kRaw8 = 0, kRaw10 = 1, kRaw12 = 2, kRaw14 = 3, kRaw16 = 4, kRaw11 = 13;
constexpr int32_t kRaw12Pack = 12, kRaw10Pack = 19;
// The plain-named formats, in the order they are listed.
constexpr FormatFlag kNamedFormats[] = {{30, 8}, {27, 5}, {28, 6}, {34, 11}, {29, 7}};
// The device's list is asked for its count with this index.
constexpr int32_t kDeviceFormatCountIndex = 255;
// The class of a format: a change between classes changes the capture formats.
constexpr int kClassOther = 1, kClassRaw8 = 3, kClassWideRaw = 7;
constexpr int kWidestNarrowRaw = 8;

// The flags must stay 64 bits wide on their way here, since bits such as 53, 55 and 57 lie beyond
// a 32-bit word.
bool HasFormatBit(uint64_t flags, int bit) {
    return (flags >> bit) & 1;
}

bool KnownPixelFormat(int32_t code) {
    return code >= 0 && code < kFormatCount;
}

// Code 0 gives 3, code 13 (RAW11) and code 17 (HDR12HL) give 7, and code 8 (RGB888) gives 1. An
// unknown code such as -1 also gives 1, and the range check must come first because it guards the
// table access.
int FormatClass(int32_t code) {
    if (!KnownPixelFormat(code) || !kFormats[code].raw) return kClassOther;
    return kFormats[code].bits <= kWidestNarrowRaw ? kClassRaw8 : kClassWideRaw;
}

// The language text is itself the format string, so ids_bits has to take one int in every
// language.
wxString FormatBitsText(int bits) {
    return wxString::Format(wxString::FromUTF8(lingo_string_utf8("ids_bits")), bits);
}

wxString FormatPackedText(int bits) {
    return wxString::Format("%s (%s)", FormatBitsText(bits),
                            wxString::FromUTF8(lingo_string_utf8("ids_packed")));
}

}  // namespace

// Bits 31 and 13 together give true; adding bit 30 (RGB888) gives false.
bool IsRawOnlyPixelFormats(uint64_t flags) {
    for (const FormatFlag& f : kPixelFormatFlags)
        if (HasFormatBit(flags, f.bit) && !kFormats[f.code].raw) return false;
    return true;
}

// The table has 15 entries, so the count fits a uint8_t. Formats that only the device lists are
// not counted.
uint8_t CountPixelFormats(uint64_t flags) {
    uint8_t count = 0;
    for (const FormatFlag& f : kPixelFormatFlags)
        count += HasFormatBit(flags, f.bit) ? 1 : 0;
    return count;
}

int PixelFormatBits(int32_t code) {
    // An unknown code is taken as the narrowest sample.
    constexpr int kUnknownFormatBits = 8;
    return KnownPixelFormat(code) ? kFormats[code].bits : kUnknownFormatBits;
}

bool PixelFormatIsHdr(int32_t code) {
    return KnownPixelFormat(code) && kFormats[code].hdr;
}

// The result points to a string literal, so callers may keep it and must not free it.
const char* PixelFormatName(int32_t code) {
    return KnownPixelFormat(code) ? kFormats[code].name : "";
}

int PixelFormatShownBits(int32_t code) {
    return KnownPixelFormat(code) ? kFormats[code].shownBits : PixelFormatBits(code);
}

bool PixelFormatClassChanged(int32_t before, int32_t after) {
    return FormatClass(before) != FormatClass(after);
}

CCameraPixelFormatDlg::CCameraPixelFormatDlg(wxWindow* parent, const CameraGroupContext& context,
                                             std::function<void()> refillCaptureFormats,
                                             std::function<void()> formatChanged)
    : CCameraBaseDlg(parent, context),
      refillCaptureFormats_(std::move(refillCaptureFormats)),
      formatChanged_(std::move(formatChanged)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    list_ = new wxChoice(this, kPixelFormatList);
    sizer->Add(list_, 0, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
    list_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelect(); });
}

// Fill() and OnSelect() use the port without a null check of their own, so this test has to pass
// before they reach it.
bool CCameraPixelFormatDlg::Applies() const {
    return Port<PixelFormatPort>() && State().caps[CapFormatType] == kFormatTypeList;
}

void CCameraPixelFormatDlg::UpdateControls() {
    // When the group does not apply, the old entries stay in the disabled list.
    if (Applies()) Fill();
    list_->Enable(Applies());
}

void CCameraPixelFormatDlg::OnRunModeChanged(uint32_t, uint32_t changed) {
    // Applies() stands first because the last condition calls through the port.
    if (Applies() && (changed & kRunEngineStateHandled) &&
        Port<PixelFormatPort>()->PixelFormatsFollowRestart())
        Fill();
}

void CCameraPixelFormatDlg::Fill() {
    PixelFormatPort* camera = Port<PixelFormatPort>();
    const uint64_t flags = State().model.flag;
    list_->Clear();
    // The camera has the last word on each entry, even when a model flag names the format. The
    // code is stored in the client-data pointer itself, so nothing is allocated or owned; code 0
    // becomes a null pointer and still reads back as 0.
    auto add = [&](const wxString& text, int32_t code) {
        if (camera->TakesPixelFormat(code))
            list_->Append(text, reinterpret_cast<void*>(static_cast<intptr_t>(code)));
    };
    // Either flag, or both, leads to a single entry, and that entry writes code 0. The 12-bit
    // entry below works the same way with code 2.
    if (HasFormatBit(flags, kRaw8Bit) || HasFormatBit(flags, kGmcy8Bit)) add(FormatBitsText(8), kRaw8);
    if (HasFormatBit(flags, kRaw10Bit)) add(FormatBitsText(10), kRaw10);
    if (HasFormatBit(flags, kRaw10PackBit)) add(FormatPackedText(10), kRaw10Pack);
    if (HasFormatBit(flags, kRaw11Bit)) add(FormatBitsText(11), kRaw11);
    if (HasFormatBit(flags, kRaw12Bit) || HasFormatBit(flags, kGmcy12Bit)) add(FormatBitsText(12), kRaw12);
    if (HasFormatBit(flags, kRaw12PackBit)) add(FormatPackedText(12), kRaw12Pack);
    if (HasFormatBit(flags, kRaw14Bit)) add(FormatBitsText(14), kRaw14);
    if (HasFormatBit(flags, kRaw16Bit)) add(FormatBitsText(16), kRaw16);
    for (const FormatFlag& f : kNamedFormats)
        if (HasFormatBit(flags, f.bit)) add(kFormats[f.code].name, f.code);
    int32_t count = 0;
    // A negative answer to the count question leaves the list with the flag formats alone.
    if (camera->GetDevicePixelFormat(kDeviceFormatCountIndex, &count) >= 0) {
        for (int32_t i = 0; i < count; ++i) {
            int32_t code = -1;
            // One unreadable or unknown entry is passed over without ending the loop. The range
            // check also protects the kFormats access that follows.
            if (camera->GetDevicePixelFormat(i, &code) < 0 || !KnownPixelFormat(code)) continue;
            const FormatFacts& f = kFormats[code];
            // Code 17 is shown as the text for 16 bits followed by (HDR12HL), while a format that
            // is not HDR appears by its bare name.
            add(f.hdr ? wxString::Format("%s (%s)", FormatBitsText(f.shownBits), f.name) : wxString(f.name),
                code);
        }
    }
    // Clear() has dropped the selection, so nothing is selected if this read fails or the current
    // code is not in the list. SetSelection() sends no choice event, so filling the list does not
    // write to the camera.
    int32_t current = -1;
    if (camera->GetPixelFormat(&current) < 0) return;
    for (unsigned i = 0; i < list_->GetCount(); ++i)
        if (reinterpret_cast<intptr_t>(list_->GetClientData(i)) == current) {
            list_->SetSelection(static_cast<int>(i));
            break;
        }
}

void CCameraPixelFormatDlg::OnSelect() {
    if (!Applies() || list_->GetSelection() == wxNOT_FOUND) return;
    PixelFormatPort* camera = Port<PixelFormatPort>();
    // Read before the write, because afterwards the camera could no longer tell which class the
    // format came from. If the read fails, RAW8 stands in.
    int32_t old = kRaw8;
    if (camera->GetPixelFormat(&old) < 0) old = kRaw8;
    const auto code =
        static_cast<int32_t>(reinterpret_cast<intptr_t>(list_->GetClientData(list_->GetSelection())));
    camera->SetPixelFormat(code);
    // This call follows every choice, while the refill needs a class change: 1 to 2 stays within
    // wide raw, 0 to 2 does not. Both callbacks may be empty, and calling an empty std::function
    // throws, hence the tests.
    if (formatChanged_) formatChanged_();
    if (PixelFormatClassChanged(old, code) && refillCaptureFormats_) refillCaptureFormats_();
}

const PaneGroupFactory pane_group::kPixelFormatByList{
    "ids_pxf", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        return new CCameraPixelFormatDlg(
            b.Area(), b.Context(), [&pane = b.Pane()] { pane.RefillCaptureFormats(); },
            b.FormatChangedCall());
    }};
