// CodecGroup.cpp - the codec list of a network camera or an engine device, and its Defaults.
#include "camera/readout/CodecGroup.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>

#include <algorithm>

#include "capture/CameraKind.h"
#include "platform/framehub/FramehubSizes.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

std::function<void(int)>& VideoCodecHandler() {
    static std::function<void(int)> handler;
    return handler;
}

void SetActiveVideoCodec(int codec) {
    if (VideoCodecHandler()) VideoCodecHandler()(codec);
}

// The network camera's codec parameter and the most codes its library hands over.
constexpr int32_t kCodecNetMaximum = 64;
// Engine devices with a choice of formats: the sam family, and his devices the pane marked for it.
constexpr uint32_t kCodecFamilies = 0x8 | 0x100;
constexpr int kCodecCharBits = 8;
constexpr uint32_t kCodecCharMask = 0xFF;

}  // namespace

void SetVideoCodecLink(std::function<void(int codec)> link) {
    VideoCodecHandler() = std::move(link);
}

std::vector<uint32_t> GetCaptureFourccList(FramehubHandle device) {
    FramehubCapability* records = nullptr;
    const int count = framehub_get_capability(device, &records);
    std::vector<uint32_t> codes;
    for (int i = 0; i < count; ++i)
        if (std::find(codes.begin(), codes.end(), records[i].fourcc) == codes.end())
            codes.push_back(records[i].fourcc);
    framehub_free_capability(records);
    return codes;
}

wxString FourccText(uint32_t fourcc) {
    if (fourcc == 0) return "RGB";
    wxString text;
    for (int i = 0; i < 4; ++i)
        text += wxUniChar((fourcc >> (i * kCodecCharBits)) & kCodecCharMask);
    return text;
}

CCameraCodecDlg::CCameraCodecDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    list_ = new wxChoice(this, kCodecList);
    column->Add(list_, 0, wxEXPAND | wxALL, 4);
    defaults_ = new wxButton(this, kCodecDefaults, "Defaults");
    column->Add(defaults_, 0, wxALIGN_CENTER | wxALL, 4);
    SetSizer(column);
    list_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelect(); });
    defaults_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); });
}

bool CCameraCodecDlg::NetworkCodecs() const {
    return IsNetwork() && ParaSupported(kNetParaCodec) && Net().codecs;
}

bool CCameraCodecDlg::EngineCodecs() const {
    return State().kind == CameraEngine && State().captureHandle && (State().family & kCodecFamilies);
}

void CCameraCodecDlg::UpdateControls() {
    list_->Clear();
    bool enable = false;
    if (NetworkCodecs()) {
        int32_t codes[kCodecNetMaximum] = {};
        // A library that claims more codes than the list holds gives the list's worth.
        const int32_t count = std::clamp(Net().codecs(&State().netInfo, codes), 0, kCodecNetMaximum);
        for (int32_t i = 0; i < count; ++i)
            list_->Append(FourccText(static_cast<uint32_t>(codes[i])));
        int32_t current = Para(kNetParaCodec)->defaultValue;
        GetPara(kNetParaCodec, &current);
        if (current >= 0 && current < count) list_->SetSelection(current);
        enable = true;
    } else if (EngineCodecs()) {
        for (uint32_t code : GetCaptureFourccList(Device()))
            list_->Append(FourccText(code));
        SelectCurrentFourcc();
        enable = true;
    }
    list_->Enable(enable);
    defaults_->Enable(enable);
}

void CCameraCodecDlg::SelectCurrentFourcc() {
    const std::vector<uint32_t> codes = GetCaptureFourccList(Device());
    const auto at = std::find(codes.begin(), codes.end(), framehub_get_fourcc(Device()));
    if (at != codes.end() && at - codes.begin() < static_cast<long>(list_->GetCount()))
        list_->SetSelection(static_cast<int>(at - codes.begin()));
}

void CCameraCodecDlg::ApplyCaptureFourcc(int index) {
    const std::vector<uint32_t> codes = GetCaptureFourccList(Device());
    if (index < 0 || index >= static_cast<int>(codes.size())) return;
    SetActiveVideoCodec(static_cast<int>(codes[static_cast<size_t>(index)]));
    SelectCurrentFourcc();
}

void CCameraCodecDlg::OnSelect() {
    const int selection = list_->GetSelection();
    if (NetworkCodecs())
        SetActiveVideoCodec(selection);
    else if (EngineCodecs())
        ApplyCaptureFourcc(selection);
}

void CCameraCodecDlg::OnDefaults() {
    if (NetworkCodecs()) {
        const int32_t standard = Para(kNetParaCodec)->defaultValue;
        if (list_->GetSelection() == standard || standard < 0 ||
            standard >= static_cast<int32_t>(list_->GetCount()))
            return;
        list_->SetSelection(standard);
        SetActiveVideoCodec(standard);
    } else if (EngineCodecs()) {
        ApplyCaptureFourcc(0);
    }
}

void CCameraCodecDlg::OnNetParaChanged(int para, int32_t value) {
    if (para != kNetParaCodec || !IsNetwork() || list_->GetSelection() == value) return;
    if (value < 0 || value >= static_cast<int32_t>(list_->GetCount())) return;
    list_->SetSelection(value);
    SetActiveVideoCodec(value);
}

const PaneGroupFactory pane_group::kCodec{"ids_codec", MakePlainGroup<CCameraCodecDlg>};
