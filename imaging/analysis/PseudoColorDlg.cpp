// PseudoColorDlg.cpp - the pseudo-colour recolouring and its dialog.
#include "imaging/analysis/PseudoColorDlg.h"

#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "controls/ColorControls.h"
#include "imaging/analysis/Colormaps.h"
#include "imaging/analysis/GradientStrip.h"
#include "imaging/ops/DibAccess.h"
#include "imaging/ops/ImageBands.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Recolours an image by replacing each colour with the ramp entry found at that colour's
// luminance, and lets the user try maps and end colours on the live picture. The dialog keeps a
// copy of the untouched image, and each preview after the first rebuilds the shared image slot
// from that copy, so recolourings do not add up. OK keeps what is shown and stores the choices,
// while cancelling or closing puts the original back.
constexpr int kPseudoDialogId = 507;
constexpr int kEightBitLevels = 256;
constexpr int kEightBitTop = 255;
constexpr int kDeepChannels = 3;
constexpr uint32_t kColourLimit = 0x1000000;
constexpr int kPseudoGap = 6;
const wxSize kStripSize(300, 24);

// (11 B + 30 R + 59 G) / 100, the luminance index of the ramp.
int RampIndex(int r, int g, int b) {
    // The weights add up to 100, so the index cannot exceed the largest channel: 8-bit white gives
    // 255 and pure red 30 * 255 / 100 = 76, which keeps 8-bit input inside a 256-entry ramp.
    return (11 * b + 30 * r + 59 * g) / 100;
}

// A copy of the whole block: header, colour table and pixels.
DibBuffer DuplicateDib(const uint8_t* dib) {
    if (!dib) return nullptr;
    const size_t size = DibBlockSize(*DibHeader(dib));
    DibBuffer copy(static_cast<uint8_t*>(std::malloc(size)));
    if (copy) std::memcpy(copy.get(), dib, size);
    return copy;
}

// Accepts only values that fit in 24 bits, so a negative or oversized number read from the profile
// becomes the fallback: 0xFFFFFF is kept, 0x1000000 is refused.
uint32_t StoredColour(int value, uint32_t fallback) {
    return value < 0 || uint32_t(value) >= kColourLimit ? fallback : uint32_t(value);
}

}  // namespace

bool ApplyPseudoColor(uint8_t* image, int map, uint32_t startColour, uint32_t endColour) {
    if (!image) return false;
    const BitmapInfoHeader& h = *DibHeader(image);
    const int bits = h.biBitCount;
    if (IsDeepColorDepth(bits)) {
        // A 48-bit image gives depth 16, hence 65536 ramp entries with a top value of 65535.
        const int depth = bits / kDeepChannels;
        const int length = 1 << depth;
        const ColorRamp ramp = BuildColorRamp(map, length, length - 1, startColour, endColour);
        if (ramp.empty()) return false;
        ForEachImageRow(h.biWidth, DibHeight(h), [&](uint32_t y) {
            auto* row = reinterpret_cast<uint16_t*>(DibBits(image) + y * DibStride(h));
            for (int x = 0; x < h.biWidth; ++x) {
                uint16_t* p = row + size_t(x) * kDeepChannels;
                // Samples past the image's bits would index past the ramp: they take its last entry.
                const size_t i = size_t(std::min(RampIndex(p[2], p[1], p[0]), length - 1));
                p[0] = ramp.b[i];
                p[1] = ramp.g[i];
                p[2] = ramp.r[i];
            }
        });
        return true;
    }
    const ColorRamp ramp = BuildColorRamp(map, kEightBitLevels, kEightBitTop, startColour, endColour);
    if (ramp.empty()) return false;
    if (IsPaletteDepth(bits)) {
        DibRgbQuad* table = DibColorTable(image);
        // Recolouring the table is enough: the pixels hold indices into it and stay as they are.
        for (uint32_t e = 0; e < DibPaletteEntries(image); ++e) {
            const size_t i = size_t(RampIndex(table[e].red, table[e].green, table[e].blue));
            table[e] = {uint8_t(ramp.b[i]), uint8_t(ramp.g[i]), uint8_t(ramp.r[i]), 0};
        }
        return true;
    }
    if (bits != 24 && bits != 32) return false;
    const size_t bytes = size_t(bits / 8);
    ForEachImageRow(h.biWidth, DibHeight(h), [&](uint32_t y) {
        uint8_t* row = DibBits(image) + y * DibStride(h);
        for (int x = 0; x < h.biWidth; ++x) {
            // Only the first three bytes, stored blue, green, red, are rewritten, so the fourth
            // byte of a 32-bit pixel keeps its value.
            uint8_t* p = row + size_t(x) * bytes;
            const size_t i = size_t(RampIndex(p[2], p[1], p[0]));
            p[0] = uint8_t(ramp.b[i]);
            p[1] = uint8_t(ramp.g[i]);
            p[2] = uint8_t(ramp.r[i]);
        }
    });
    return true;
}

// saved_ has to be copied before the first recolouring in the body, because later previews and
// cancelling start from it. The list is filled before the stored entry is selected, since a
// selection needs existing entries.
CPseudoColorDlg::CPseudoColorDlg(wxWindow* parent, DibBuffer& image, PseudoColorProfile profile,
                                 std::function<void()> refresh)
    : wxDialog(parent, kPseudoDialogId, "Pseudo Color"),
      image_(image),
      saved_(DuplicateDib(image.get())),
      profile_(std::move(profile)),
      refresh_(std::move(refresh)) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    table_ = new wxChoice(this, kTableId);
    content->Add(table_, 0, wxEXPAND | wxALL, kPseudoGap);
    auto* colours = new wxBoxSizer(wxHORIZONTAL);
    start_ = new CColorButton(this, kStartButtonId, long(kDefaultStart));
    end_ = new CColorButton(this, kEndButtonId, long(kDefaultEnd));
    colours->Add(start_, 0, wxRIGHT, kPseudoGap);
    colours->Add(end_, 0);
    content->Add(colours, 0, wxALL, kPseudoGap);
    strip_ = new CPddllGradient(this, kStripId);
    strip_->SetMinSize(FromDIP(kStripSize));
    content->Add(strip_, 0, wxEXPAND | wxALL, kPseudoGap);
    content->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, kPseudoGap);
    SetSizerAndFit(content);
    lingo_dialog(this, "IDD_PSEUDOCOLOR");
    // The custom entry goes in first, so the named maps start at entry 1 and an entry's position
    // can serve as its map number.
    table_->Append(wxString::FromUTF8(lingo_string_utf8("ids_custom")));
    for (std::string name : GetColormapNames()) {
        // A map named Hot would look up ids_pshot; with no text under that key the list shows the
        // name itself.
        std::string key = "ids_ps";
        for (char c : name)
            key += char(std::tolower(static_cast<unsigned char>(c)));
        const std::string& text = lingo_string_utf8(key.c_str());
        table_->Append(wxString::FromUTF8(text.empty() ? name : text));
    }
    const auto read = [this](const char* name, int def) {
        return profile_.read ? profile_.read(name, def) : def;
    };
    start_->SetColorRef(long(StoredColour(read("StartColor", int(kDefaultStart)), kDefaultStart)));
    end_->SetColorRef(long(StoredColour(read("EndColor", int(kDefaultEnd)), kDefaultEnd)));
    // Despite its key, the stored number is a list entry and not a flag; the clamp limits it to 0
    // up to kColormapCount.
    table_->SetSelection(std::clamp(read("Enable", 0), 0, kColormapCount));
    ApplySelection();
    table_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        ApplySelection();
        Preview();
    });
    for (CColorButton* button : {start_, end_})
        button->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) {
            ShowStrip();
            Preview();
        });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    // The slot still holds the original here, so it is recoloured directly without a new copy.
    if (image_)
        ApplyPseudoColor(image_.get(), map_, uint32_t(start_->GetEffectiveColorRef()),
                         uint32_t(end_->GetEffectiveColorRef()));
    if (refresh_) refresh_();
    CentreOnParent();
}

int CPseudoColorDlg::Selection() const {
    return table_->GetSelection();
}

// SetSelection sends no wxEVT_CHOICE, so the steps of the list's handler are run here explicitly.
void CPseudoColorDlg::Select(int entry) {
    table_->SetSelection(entry);
    ApplySelection();
    Preview();
}

void CPseudoColorDlg::ApplySelection() {
    const int selection = table_->GetSelection();
    // Entry 3 becomes map 3, while entry 0, or no selection (-1), becomes the two-colour map and
    // leaves the colour buttons enabled.
    map_ = selection > 0 ? selection : kTwoColourMapOfDialog;
    start_->Enable(selection <= 0);
    end_->Enable(selection <= 0);
    ShowStrip();
}

void CPseudoColorDlg::ShowStrip() {
    strip_->colorMap = map_;
    strip_->leftColor = uint32_t(start_->GetEffectiveColorRef());
    strip_->rightColor = uint32_t(end_->GetEffectiveColorRef());
    strip_->Refresh();
}

void CPseudoColorDlg::Preview() {
    if (!saved_) return;
    image_ = DuplicateDib(saved_.get());
    if (image_)
        ApplyPseudoColor(image_.get(), map_, uint32_t(start_->GetEffectiveColorRef()),
                         uint32_t(end_->GetEffectiveColorRef()));
    if (refresh_) refresh_();
}

// The slot already carries the last preview, so accepting only has to store the choices; without a
// write function nothing is stored.
void CPseudoColorDlg::OnOK() {
    if (profile_.write) {
        profile_.write("StartColor", int(start_->GetEffectiveColorRef()));
        profile_.write("EndColor", int(end_->GetEffectiveColorRef()));
        profile_.write("Enable", table_->GetSelection());
    }
    EndModal(wxID_OK);
}

void CPseudoColorDlg::OnCancel() {
    if (saved_) image_ = DuplicateDib(saved_.get());
    if (refresh_) refresh_();
    EndModal(wxID_CANCEL);
}
