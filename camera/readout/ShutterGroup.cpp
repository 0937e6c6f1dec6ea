// ShutterGroup.cpp - the driver camera's shutter options and their Defaults.
#include "camera/readout/ShutterGroup.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "capture/CameraKind.h"
#include "platform/lingo/Lingo.h"

namespace {

constexpr int32_t kShutterNotImpl = static_cast<int32_t>(0x80004001);
// A global-shutter sensor (model flag bit 36).
constexpr uint64_t kGlobalShutterSensor = uint64_t{1} << 36;
constexpr int kShutterGlobalReset = 1;

wxString ShutterText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

}  // namespace

CCameraShutterDlg::CCameraShutterDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    anti_ = new wxCheckBox(this, kShutterAnti, "Anti Shutter Effect");
    column->Add(anti_, 0, wxALL, 4);
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->AddGrowableCol(1);
    mode_ = new wxChoice(this, kShutterMode);
    mechanical_ = new wxChoice(this, kShutterMechanical);
    grid->Add(new wxStaticText(this, wxID_ANY, "Shutter Mode:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mode_, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Mechanical Shutter:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mechanical_, 1, wxEXPAND);
    column->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    defaults_ = new wxButton(this, kShutterDefaults, "Defaults");
    column->Add(defaults_, 0, wxALIGN_CENTER | wxALL, 4);
    SetSizer(column);
    anti_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        if (ICam* camera = DriverCamera())
            camera->put_Option(ZENVOYCAM_OPTION_ANTI_SHUTTER, event.IsChecked());
    });
    mode_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // With a single entry there is nothing to switch.
        if (ICam* camera = DriverCamera(); camera && GlobalResetAvailable())
            camera->put_Option(ZENVOYCAM_OPTION_GLOBAL_RESET, mode_->GetSelection());
    });
    mechanical_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        if (ICam* camera = DriverCamera(); camera && Supports(ZENVOYCAM_OPTION_MECHANICAL_SHUTTER))
            camera->put_Option(ZENVOYCAM_OPTION_MECHANICAL_SHUTTER, mechanical_->GetSelection());
    });
    defaults_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Defaults(); });
}

bool CCameraShutterDlg::Supports(uint32_t option) const {
    ICam* camera = DriverCamera();
    return camera && camera->get_Option(option, nullptr) != kShutterNotImpl;
}

void CCameraShutterDlg::InitControls() {
    mechanical_->Append(ShutterText("ids_open"));
    mechanical_->Append(ShutterText("ids_close"));
    mechanical_->SetSelection(0);
}

void CCameraShutterDlg::UpdateControls() {
    defaults_->Enable(State().camera && (State().kind == CameraDriver || State().kind == CameraNetwork));
    anti_->Enable(Supports(ZENVOYCAM_OPTION_ANTI_SHUTTER));
    mechanical_->Enable(Supports(ZENVOYCAM_OPTION_MECHANICAL_SHUTTER));
    mode_->Clear();
    ICam* camera = DriverCamera();
    if (camera && GlobalResetAvailable()) {
        mode_->Append(ShutterText("ids_rosh"));
        mode_->Append(ShutterText("ids_globalrs"));
        int32_t mode = 0;
        camera->get_Option(ZENVOYCAM_OPTION_GLOBAL_RESET, &mode);
        mode_->SetSelection(mode == kShutterGlobalReset ? 1 : 0);
    } else if (camera) {
        mode_->Append(ShutterText(State().model.flag & kGlobalShutterSensor ? "ids_glsh" : "ids_rosh"));
        mode_->SetSelection(0);
    }
    mode_->Enable(camera != nullptr);
    RefreshValues(false);
}

void CCameraShutterDlg::RefreshValues(bool) {
    ICam* camera = DriverCamera();
    int32_t value = 0;
    if (camera && camera->get_Option(ZENVOYCAM_OPTION_ANTI_SHUTTER, &value) >= 0) {
        anti_->SetValue(value != 0);
    } else {
        anti_->SetValue(false);
        anti_->Disable();
    }
    if (!camera) return;
    value = 0;
    if (GlobalResetAvailable() && camera->get_Option(ZENVOYCAM_OPTION_GLOBAL_RESET, &value) >= 0)
        mode_->SetSelection(value == kShutterGlobalReset ? 1 : 0);
    OnMechanicalShutterChanged();
}

void CCameraShutterDlg::OnMechanicalShutterChanged() {
    ICam* camera = DriverCamera();
    int32_t closed = 0;
    if (camera && camera->get_Option(ZENVOYCAM_OPTION_MECHANICAL_SHUTTER, &closed) >= 0 && closed >= 0 &&
        closed < static_cast<int32_t>(mechanical_->GetCount()))
        mechanical_->SetSelection(closed);
}

void CCameraShutterDlg::Defaults() {
    ICam* camera = DriverCamera();
    if (!camera) return;
    if (Supports(ZENVOYCAM_OPTION_ANTI_SHUTTER)) {
        int32_t standard = 0;
        camera->query_Feature("defAntiShutter", &standard);
        camera->put_Option(ZENVOYCAM_OPTION_ANTI_SHUTTER, standard);
        anti_->SetValue(standard != 0);
    }
    if (Supports(ZENVOYCAM_OPTION_MECHANICAL_SHUTTER)) {
        camera->put_Option(ZENVOYCAM_OPTION_MECHANICAL_SHUTTER, 0);
        mechanical_->SetSelection(0);
    }
}

const PaneGroupFactory pane_group::kShutter{"ids_shtt", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
                                                auto* shutter = new CCameraShutterDlg(b.Area(), b.Context());
                                                *b.ShutterToken() = shutter->Token();
                                                return shutter;
                                            }};
