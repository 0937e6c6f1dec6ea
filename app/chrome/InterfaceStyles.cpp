// InterfaceStyles.cpp - colour sets of the interface styles and their application at run time.
#include "app/chrome/InterfaceStyles.h"

#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <map>

#include "app/MainFrame.h"
#include "app/Profile.h"

namespace {

int g_uiStyle = 0;

// The colour set of one style: dialog colours (codes 3..6 only) and the docking panes' chrome.
struct UiStylePalette {
    ColorRef dialogBack;
    ColorRef dialogText;
    ColorRef caption;      // pane caption bar
    ColorRef captionText;  // its text
    ColorRef chrome;       // pane background, sashes and borders
};

constexpr ColorRef kSystemColour = kNoColorRef;
constexpr ColorRef kObsidianCaption = 0x101010;

// Codes 0..10; kSystemColour takes the toolkit's own colour.
constexpr UiStylePalette kUiStylePalettes[kUiStyleCount] = {
    {kSystemColour, kSystemColour, kSystemColour, kSystemColour, kSystemColour},
    {kSystemColour, kSystemColour, RgbRef(219, 229, 242), RgbRef(30, 57, 91), RgbRef(233, 238, 246)},
    {kSystemColour, kSystemColour, RgbRef(196, 210, 230), RgbRef(0, 0, 0), RgbRef(240, 240, 240)},
    {RgbRef(191, 219, 255), RgbRef(21, 66, 139), RgbRef(169, 199, 240), RgbRef(21, 66, 139),
     RgbRef(191, 219, 255)},
    {RgbRef(83, 83, 83), RgbRef(235, 235, 235), kObsidianCaption, RgbRef(235, 235, 235), RgbRef(83, 83, 83)},
    {RgbRef(196, 205, 218), RgbRef(32, 46, 72), RgbRef(178, 190, 207), RgbRef(32, 46, 72),
     RgbRef(196, 205, 218)},
    {RgbRef(208, 212, 221), RgbRef(76, 83, 92), RgbRef(221, 224, 230), RgbRef(76, 83, 92),
     RgbRef(208, 212, 221)},
    {kSystemColour, kSystemColour, RgbRef(212, 208, 200), RgbRef(0, 0, 0), RgbRef(236, 233, 216)},
    {kSystemColour, kSystemColour, RgbRef(195, 218, 249), RgbRef(0, 0, 0), RgbRef(227, 239, 255)},
    {kSystemColour, kSystemColour, RgbRef(212, 208, 200), RgbRef(0, 0, 0), RgbRef(246, 246, 246)},
    {kSystemColour, kSystemColour, RgbRef(0, 0, 128), RgbRef(255, 255, 255), RgbRef(192, 192, 192)},
};

const char* const kUiStyleDisplayNames[kUiStyleCount] = {
    "Windows (%s)", "Windows 7",          "Visual Studio 2008", "Luna Blue", "Obsidian Black",   "Aqua",
    "Silver",       "Visual Studio 2005", "Office 2003",        "Office XP", "Visual Studio 97",
};

ColorRef SystemRef(wxSystemColour which) {
    return RefFromColour(wxSystemSettings::GetColour(which));
}

// Docking-pane chrome of one style: flat bars in the style's colours.
class CStyleDockArt : public wxAuiDefaultDockArt {
  public:
    explicit CStyleDockArt(int code) {
        const UiStylePalette& palette = kUiStylePalettes[code];
        if (palette.caption == kSystemColour) return;
        SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, wxAUI_GRADIENT_NONE);
        const wxColour caption = ColourFromRef(palette.caption);
        const wxColour text = ColourFromRef(palette.captionText);
        // Panes here are never tracked as active, so both caption states take the style's caption.
        for (int which :
             {wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR,
              wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR})
            SetColour(which, caption);
        SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, text);
        SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, text);
        const wxColour chrome = ColourFromRef(palette.chrome);
        for (int which :
             {wxAUI_DOCKART_BACKGROUND_COLOUR, wxAUI_DOCKART_SASH_COLOUR, wxAUI_DOCKART_GRIPPER_COLOUR})
            SetColour(which, chrome);
    }

    // The default gripper is drawn dot by dot, a pen made for every dot, on each repaint of the docking
    // panes; it is drawn once per size, direction and scale into a bitmap that the repaints copy. The panes'
    // grippers differ in size, so each shape keeps its own bitmap.
    void DrawGripper(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) override {
        const GripperShape shape{rect.width, rect.height, pane.HasGripperTop(),
                                 window ? window->GetDPIScaleFactor() : 1.0};
        auto found = grippers_.find(shape);
        if (found == grippers_.end()) {
            // Resizing a pane passes through many sizes: the old ones are dropped rather than kept.
            if (grippers_.size() >= kMostGripperShapes) grippers_.clear();
            wxBitmap drawn;
            drawn.CreateWithDIPSize(rect.GetSize(), shape.scale);
            wxMemoryDC into(drawn);
            wxAuiDefaultDockArt::DrawGripper(into, window, wxRect(rect.GetSize()), pane);
            into.SelectObject(wxNullBitmap);
            found = grippers_.emplace(shape, drawn).first;
        }
        dc.DrawBitmap(found->second, rect.GetPosition());
    }
    void SetColour(int which, const wxColour& colour) override {
        wxAuiDefaultDockArt::SetColour(which, colour);
        grippers_.clear();
    }
    void UpdateColoursFromSystem() override {
        wxAuiDefaultDockArt::UpdateColoursFromSystem();
        grippers_.clear();
    }

  private:
    struct GripperShape {
        int width = 0;
        int height = 0;
        bool top = false;
        double scale = 1.0;
        auto operator<=>(const GripperShape&) const = default;
    };
    // More shapes than the panes of one window show at once.
    static constexpr size_t kMostGripperShapes = 16;
    std::map<GripperShape, wxBitmap> grippers_;
};

// The windows a re-skin recolours: containers and the plain controls GTK would draw unreadably, among
// them the borderless buttons that show a value as text on the dialog's own background.
bool IsSkinnedKind(wxWindow* window) {
    const auto* button = dynamic_cast<wxButton*>(window);
    return dynamic_cast<wxPanel*>(window) || dynamic_cast<wxStaticText*>(window) ||
           dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxRadioButton*>(window) ||
           dynamic_cast<wxStaticBox*>(window) || dynamic_cast<wxToolBar*>(window) ||
           (button && button->GetBorder() == wxBORDER_NONE);
}

}  // namespace

ColorRef RefFromColour(const wxColour& colour) {
    return RgbRef(colour.Red(), colour.Green(), colour.Blue());
}

int CurrentUiStyle() {
    return g_uiStyle;
}

bool IsOfficeStyle(int code) {
    return code >= 3 && code <= 6;
}

bool IsObsidianBlack() {
    return g_uiStyle == kUiStyleObsidianBlack;
}

ColorRef GetDialogBackColor() {
    if (IsOfficeStyle(g_uiStyle)) return kUiStylePalettes[g_uiStyle].dialogBack;
    return SystemRef(wxSYS_COLOUR_WINDOW);
}

ColorRef GetDialogTextColor() {
    if (IsOfficeStyle(g_uiStyle)) return kUiStylePalettes[g_uiStyle].dialogText;
    return SystemRef(wxSYS_COLOUR_WINDOWTEXT);
}

ColorRef GetGroupBackColor() {
    return IsObsidianBlack() ? 0 : kNoColorRef;
}

const char* UiStyleDisplayName(int code) {
    return kUiStyleDisplayNames[std::clamp(code, 0, kUiStyleCount - 1)];
}

void SkinWindowTree(wxWindow* window) {
    if (!window) return;
    if (IsSkinnedKind(window)) {
        const bool own = IsOfficeStyle(g_uiStyle);
        window->SetBackgroundColour(own ? ColourFromRef(GetDialogBackColor()) : wxNullColour);
        window->SetForegroundColour(own ? ColourFromRef(GetDialogTextColor()) : wxNullColour);
    }
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel()) SkinWindowTree(child);
}

void ApplyInterfaceStyle(wxWindow* top, wxAuiManager* manager, int code) {
    g_uiStyle = std::clamp(code, 0, kUiStyleCount - 1);
    if (manager) {
        manager->SetArtProvider(new CStyleDockArt(g_uiStyle));
        wxAuiPaneInfoArray& panes = manager->GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i)
            if (panes.Item(i).dock_direction != wxAUI_DOCK_CENTER) SkinWindowTree(panes.Item(i).window);
        manager->Update();
    }
    if (auto* frame = dynamic_cast<wxFrame*>(top)) SkinWindowTree(frame->GetToolBar());
    if (top) top->Refresh();
}

void ApplyUiStyle(Profile& profile, int code) {
    code = std::clamp(code, 0, kUiStyleCount - 1);
    profile.WriteInt("Settings", "UIStyle", code);
    if (g_mainFrame) {
        ApplyInterfaceStyle(g_mainFrame, &g_mainFrame->dockManager(), code);
    } else {
        g_uiStyle = code;
    }
}
