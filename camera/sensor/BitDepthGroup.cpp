// BitDepthGroup.cpp - the two sample widths of a driver camera and the option that switches them.
#include "camera/sensor/BitDepthGroup.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "camera/CameraPane.h"
#include "camera/ports/OptionPort.h"
#include "driver/include/zenvoycam.h"
#include "platform/lingo/Lingo.h"

namespace {

// Ties one bit number of the model flags to the wider format it stands for. HighBitsOfModel walks
// the table of these in order, so the position of an entry decides which one wins when a model has
// several of the flags.
struct HighBitsFlag {
    int bit;
    ModelHighBits high;
};
// The first flag set names the wider format; without one it is 16 bits.
constexpr HighBitsFlag kHighBitsFlags[] = {{12, {10, false}}, {55, {11, false}}, {13, {12, false}},
                                           {33, {12, false}}, {53, {12, true}},  {57, {10, true}},
                                           {14, {14, false}}};
// Serves both as the answer for models without a listed flag and as the second button's label
// until UpdateControls knows the model.
constexpr ModelHighBits kWidestHighBits{16, false};
constexpr int kBitDepthNarrowBits = 8;
// The values Choose writes to the bit-depth option. On reading, UpdateControls takes anything
// other than 0 as wide.
constexpr int32_t kBitDepthNarrow = 0, kBitDepthWide = 1;

// The translated text is itself the format string, so each translation of it must hold exactly one
// integer conversion for the bit count.
wxString BitDepthBitsLabel(int bits) {
    return wxString::Format(wxString::FromUTF8(lingo_string_utf8("ids_bits")), bits);
}

}  // namespace

// Bit 53 alone gives 12 bits packed. With bits 13 and 53 both set the answer is 12 bits unpacked,
// because the entry for 13 stands earlier in the table.
ModelHighBits HighBitsOfModel(uint64_t flags) {
    for (const HighBitsFlag& f : kHighBitsFlags)
        if ((flags >> f.bit) & 1) return f.high;
    return kWidestHighBits;
}

CCameraBitDepthDlg::CCameraBitDepthDlg(wxWindow* parent, const CameraGroupContext& context,
                                       std::function<void()> formatChanged)
    : CCameraBaseDlg(parent, context), formatChanged_(std::move(formatChanged)) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP opens a new radio group and the next button joins it by not having the style, so
    // selecting one clears the other.
    eight_ = new wxRadioButton(this, kBitDepth8, BitDepthBitsLabel(kBitDepthNarrowBits), wxDefaultPosition,
                               wxDefaultSize, wxRB_GROUP);
    high_ = new wxRadioButton(this, kBitDepthHigh, BitDepthBitsLabel(kWidestHighBits.bits));
    row->Add(eight_, 1, wxALL, 4);
    row->Add(high_, 1, wxALL, 4);
    SetSizer(row);
    // These events come from user clicks only. SetValue in UpdateControls sends none, so showing
    // the camera's state does not write the option.
    eight_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Choose(kBitDepthNarrow); });
    high_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Choose(kBitDepthWide); });
}

// Both the display and the write go through this test, so a camera of another format type is
// treated like no camera at all.
OptionPort* CCameraBitDepthDlg::Camera() const {
    return State().caps[CapFormatType] == kFormatTypeBitDepth ? Port<OptionPort>() : nullptr;
}

void CCameraBitDepthDlg::UpdateControls() {
    OptionPort* camera = Camera();
    eight_->Enable(camera != nullptr);
    high_->Enable(camera != nullptr);
    // Without a camera the buttons are only disabled, and their label and selection stay as they
    // were.
    if (!camera) return;
    const ModelHighBits high = HighBitsOfModel(State().model.flag);
    wxString label = BitDepthBitsLabel(high.bits);
    if (high.packed) label += "(" + wxString::FromUTF8(lingo_string_utf8("ids_packed")) + ")";
    high_->SetLabel(label);
    // Starts as narrow and the read's result is not tested, so a read that leaves the variable
    // alone selects the 8-bit button.
    int32_t value = kBitDepthNarrow;
    camera->GetOption(ZENVOYCAM_OPTION_BITDEPTH, &value);
    (value ? high_ : eight_)->SetValue(true);
}

void CCameraBitDepthDlg::Choose(int32_t high) {
    OptionPort* camera = Camera();
    if (!camera) return;
    // The notice goes out whatever the camera answered: the groups read the camera again.
    camera->PutOption(ZENVOYCAM_OPTION_BITDEPTH, high);
    // Must follow the write, since the groups told here read the camera again and would otherwise
    // find the old width. The callback may be empty, hence the test.
    if (formatChanged_) formatChanged_();
}

// The callback outlives this build step, so it holds the format-changed call by value and the pane
// by reference. The pane must therefore live as long as the group.
const PaneGroupFactory pane_group::kBitDepth{"ids_bitdepth", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
                                                 return new CCameraBitDepthDlg(
                                                     b.Area(), b.Context(),
                                                     [&pane = b.Pane(), changed = b.FormatChangedCall()] {
                                                         // The following groups are told first, and the
                                                         // capture formats are filled again after that.
                                                         changed();
                                                         pane.RefillCaptureFormats();
                                                     });
                                             }};
