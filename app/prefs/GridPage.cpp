// GridPage.cpp - the grid page's controls and what Apply writes and repaints.
#include "app/prefs/GridPage.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/mdi.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/StartupSettings.h"
#include "app/chrome/LookTexts.h"
#include "app/chrome/TabGroups.h"
#include "controls/ColorControls.h"
#include "view/GridPresetDialogs.h"

namespace {

constexpr long kGridAutomaticColour = 0x0000FF;

// The colour a button stands for: its automatic colour while the automatic entry is chosen.
long GridButtonColour(const CColorButton* button) {
    return button->GetEffectiveColorRef();
}

}  // namespace

int GridWidthItemOfPixel(int gridPixel) {
    return gridPixel <= 1 ? 0 : std::min(gridPixel, 3) - 1;
}

int GridPixelOfWidthItem(int item) {
    return item <= 0 ? 0 : item + 1;
}

CGridPage::CGridPage(wxWindow* parent, Profile& profile, RulerSettings& current, bool astronomy)
    : CPreferencePage(parent, "ids_grids"), profile_(profile), current_(current), astronomy_(astronomy) {}

void CGridPage::BuildPage() {
    auto modified = [this](wxEvent&) { SetModified(); };
    auto* column = new wxBoxSizer(wxVERTICAL);
    wxSizer* gridBox = column;
    if (astronomy_) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Grid");
        box->GetStaticBox()->SetId(1141);
        column->Add(box, 0, wxEXPAND | wxALL, 8);
        gridBox = box;
    }
    auto* rows = new wxFlexGridSizer(2, wxSize(8, 6));
    rows->Add(new wxStaticText(this, wxID_ANY, LookText("ids_linestyle")), 0, wxALIGN_CENTER_VERTICAL);
    style_ = new wxChoice(this, 1143);
    for (const char* key :
         {"ids_linestylesolid", "ids_linestyledash", "ids_linestyledot", "ids_linestyledashdot"})
        style_->Append(LookText(key));
    style_->SetSelection(profile_.GetClamped("Ruler", "GridStyle", 0, 0, 3));
    rows->Add(style_);
    rows->Add(new wxStaticText(this, wxID_ANY, "Line Width:"), 0, wxALIGN_CENTER_VERTICAL);
    width_ = new wxChoice(this, 1147);
    for (const char* item : {"1", "2", "3"})
        width_->Append(item);
    width_->SetSelection(GridWidthItemOfPixel(profile_.GetClamped("Ruler", "GridPixel", 0, 0, 3)));
    rows->Add(width_);
    rows->Add(new wxStaticText(this, wxID_ANY, "Color:"), 0, wxALIGN_CENTER_VERTICAL);
    gridColour_ = new CColorButton(this, 1092, kGridAutomaticColour);
    gridColour_->SetColorRef(profile_.GetInt("Ruler", "clrGrid", 255));
    rows->Add(gridColour_);
    gridBox->Add(rows, 0, wxALL, astronomy_ ? 4 : 8);
    presets_ = new wxButton(this, 1131, "Preset Management...");
    presets_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunGridPresetManager(this); });
    gridBox->Add(presets_, 0, wxALL, astronomy_ ? 4 : 8);
    if (astronomy_) {
        auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, "Reticule");
        box->GetStaticBox()->SetId(1177);
        box->Add(new wxStaticText(this, 1182, "Color:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        reticuleColour_ = new CColorButton(this, 1101, kGridAutomaticColour);
        reticuleColour_->SetColorRef(profile_.GetInt("Ruler", "clrReticule", 255));
        box->Add(reticuleColour_, 0, wxALL, 4);
        column->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    }
    style_->Bind(wxEVT_CHOICE, modified);
    width_->Bind(wxEVT_CHOICE, modified);
    Bind(wxEVT_COLOURPICKER_CHANGED, modified);
    SetSizer(column);
}

bool CGridPage::OnApply() {
    if (!style_) return true;
    current_.gridColour = int(GridButtonColour(gridColour_));
    current_.gridStyle = std::max(0, style_->GetSelection());
    current_.gridPixel = GridPixelOfWidthItem(width_->GetSelection());
    profile_.WriteInt("Ruler", "clrGrid", current_.gridColour);
    profile_.WriteInt("Ruler", "GridStyle", current_.gridStyle);
    profile_.WriteInt("Ruler", "GridPixel", current_.gridPixel);
    if (astronomy_) {
        current_.reticuleColour = int(GridButtonColour(reticuleColour_));
        profile_.WriteInt("Ruler", "clrReticule", current_.reticuleColour);
    }
    // Every image and video frame repaints itself, its rulers and its view in the new look.
    if (g_mainFrame)
        for (wxMDIChildFrame* frame : MdiChildFrames(*g_mainFrame))
            SendFrameMessage(frame, kMsgInvalidateRulersAndView, 0, 0);
    SetModified(false);
    return true;
}
