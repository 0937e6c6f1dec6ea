// PixelFormat3Group.cpp - the RAW8, wider raw and HDR buttons: their labels, the option they write, and who
// hears of it.
#include "camera/picture/PixelFormat3Group.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "camera/CameraPane.h"
#include "camera/picture/PixelFormatGroups.h"
#include "camera/ports/PixelFormatPort.h"
#include "camera/sensor/BitDepthGroup.h"
#include "platform/lingo/Lingo.h"

namespace {

// Runs three radio buttons that each write one pixel-format code to the camera. Camera() gates the
// group: it gives null unless the pane's format type is the three-button one, and then the buttons
// are disabled and Choose() does nothing. UpdateControls() takes labels and selection from the
// model flags and the camera. Choose() writes the code, then passes the change on through the two
// callbacks given to the constructor.
struct HighFormatFlag {
    int bit;
    int32_t code;
};
// The first flag set names the wider raw format the second button writes.
constexpr HighFormatFlag kHighFormatFlags[] = {{12, 1},  {57, 19}, {55, 13}, {13, 2},
                                               {53, 12}, {14, 3},  {15, 4}};
constexpr int32_t kFormat3Raw8Code = 0;
constexpr int kFormat3NarrowBits = 8, kFormat3HdrBits = 16;
// The GMCY12 flag counts as 12 bits in the bit-depth group's label only.
constexpr uint64_t kFormat3Gmcy12Flag = uint64_t{1} << 33;

wxString Format3BitsText(int bits) {
    return wxString::Format(wxString::FromUTF8(lingo_string_utf8("ids_bits")), bits);
}

}  // namespace

// Table order decides, not bit order: with bits 12 and 13 both set the result is 1, because {12,
// 1} stands first. With only bit 53 set it is 12. The -1 for no match is dropped by Choose().
int32_t HighPixelFormatOfModel(uint64_t flags) {
    for (const HighFormatFlag& f : kHighFormatFlags)
        if ((flags >> f.bit) & 1) return f.code;
    return -1;
}

CCameraPixelFormat3Dlg::CCameraPixelFormat3Dlg(wxWindow* parent, const CameraGroupContext& context,
                                               std::function<void()> refillCaptureFormats,
                                               std::function<void()> formatChanged)
    : CCameraBaseDlg(parent, context),
      refillCaptureFormats_(std::move(refillCaptureFormats)),
      formatChanged_(std::move(formatChanged)) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    raw8_ = new wxRadioButton(this, kFormat3Raw8, "RAW8", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    high_ = new wxRadioButton(this, kFormat3High, "RAW16");
    hdr_ = new wxRadioButton(this, kFormat3Hdr, "HDR");
    for (wxRadioButton* button : {raw8_, high_, hdr_})
        row->Add(button, 1, wxALL, 4);
    SetSizer(row);
    // The codes for the second and third buttons are worked out at the click, so they follow the
    // model flags and device format of that moment.
    raw8_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Choose(kFormat3Raw8Code); });
    high_->Bind(wxEVT_RADIOBUTTON,
                [this](wxCommandEvent&) { Choose(HighPixelFormatOfModel(State().model.flag)); });
    hdr_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Choose(DeviceFormat()); });
}

void CCameraPixelFormat3Dlg::InitControls() {
    // raw8_ keeps this label, while UpdateControls() relabels the other two buttons once Camera()
    // gives a port.
    raw8_->SetLabel(Format3BitsText(kFormat3NarrowBits));
    high_->SetLabel(Format3BitsText(kFormat3HdrBits));
}

PixelFormatPort* CCameraPixelFormat3Dlg::Camera() const {
    return State().caps[CapFormatType] == kFormatTypeThreeButtons ? Port<PixelFormatPort>() : nullptr;
}

int32_t CCameraPixelFormat3Dlg::DeviceFormat() const {
    int32_t code = -1;
    PixelFormatPort* camera = Camera();
    return camera && camera->GetDevicePixelFormat(0, &code) >= 0 ? code : -1;
}

void CCameraPixelFormat3Dlg::UpdateControls() {
    PixelFormatPort* camera = Camera();
    for (wxRadioButton* button : {raw8_, high_, hdr_})
        button->Enable(camera != nullptr);
    if (!camera) return;
    const ModelHighBits high = HighBitsOfModel(State().model.flag & ~kFormat3Gmcy12Flag);
    wxString label = Format3BitsText(high.bits);
    if (high.packed) label += "(" + wxString::FromUTF8(lingo_string_utf8("ids_packed")) + ")";
    high_->SetLabel(label);
    hdr_->SetLabel(
        wxString::Format("%s (%s)", Format3BitsText(kFormat3HdrBits), PixelFormatName(DeviceFormat())));
    // Code 0 selects raw8_, 17 (HDR12HL) selects hdr_, and 2 (RAW12) falls through to high_. If
    // the read fails, the selection stays as it was. SetValue() sends no radio event, so showing
    // the format does not write it back.
    int32_t code = kFormat3Raw8Code;
    if (camera->GetPixelFormat(&code) < 0) return;
    (code == kFormat3Raw8Code ? raw8_ : PixelFormatIsHdr(code) ? hdr_ : high_)->SetValue(true);
}

void CCameraPixelFormat3Dlg::Choose(int32_t code) {
    PixelFormatPort* camera = Camera();
    if (!camera || code < 0) return;
    // The old code must be read before the write, or the class comparison below would see the new
    // one. A failed read counts as RAW8. Going from 0 to 2 refills the capture formats; going from
    // 2 to 17 does not, as both are wide raw.
    int32_t old = kFormat3Raw8Code;
    if (camera->GetPixelFormat(&old) < 0) old = kFormat3Raw8Code;
    // The notice goes out whatever the camera answered: the groups read the camera again.
    camera->SetPixelFormat(code);
    if (formatChanged_) formatChanged_();
    if (PixelFormatClassChanged(old, code) && refillCaptureFormats_) refillCaptureFormats_();
}

// The callback captures the pane itself, not the build object b, so the pane must outlive the
// group's use of it.
const PaneGroupFactory pane_group::kPixelFormat3{"ids_pxf", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
                                                     return new CCameraPixelFormat3Dlg(
                                                         b.Area(), b.Context(),
                                                         [&pane = b.Pane()] { pane.RefillCaptureFormats(); },
                                                         b.FormatChangedCall());
                                                 }};
