// DyeingCommand.cpp - dyeing a still image by a colour and tinting a live frame's video through its frame
// hook.
#include "app/DyeingCommand.h"

#include <wx/frame.h>
#include <wx/mdi.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CompositeCommand.h"
#include "app/Profile.h"
#include "app/live/VideoFrame.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "imaging/multi/composite/ColorComposite.h"
#include "imaging/multi/composite/SelectColorDlg.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/FramehubSizes.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

namespace {

constexpr const char* kDyeSection = "Settings";
constexpr uint32_t kDefaultDyeColour = 0x0000FF;
constexpr int kPaletteBits = 8;
constexpr int kColourBits = 24;
constexpr int kColourChannels = 3;
constexpr int kChannelFull = 255;
constexpr int kByteBits = 8;
constexpr size_t kPaletteEntryBytes = 4;
constexpr size_t kUndoTitleLength = 128;

// One live frame whose video is tinted; the hook's context.
struct LiveDye {
    CVideoFrame* live = nullptr;
    FramehubHandle handle = nullptr;
    uint32_t colour = 0;
};

std::vector<std::unique_ptr<LiveDye>>& LiveDyes() {
    static std::vector<std::unique_ptr<LiveDye>> dyes;
    return dyes;
}

// Engine thread: every frame of a tinted live frame, before it is stored and drawn.
void TintLiveFrame(void* context, uint8_t* pixels, int width, int height, int bitsPerSample) {
    TintImage(pixels, width, height, bitsPerSample, static_cast<LiveDye*>(context)->colour);
}

wxMDIChildFrame* ActiveChild(wxFrame& main) {
    auto* parent = dynamic_cast<wxMDIParentFrame*>(&main);
    return parent ? parent->GetActiveChild() : nullptr;
}

// The active child when it is a live frame with an open capture.
CVideoFrame* DyeingLiveFrame(wxFrame& main) {
    auto* live = dynamic_cast<CVideoFrame*>(ActiveChild(main));
    return live && live->CaptureHandle() ? live : nullptr;
}

CScopeView* DyeingStillView(wxFrame& main) {
    wxMDIChildFrame* child = ActiveChild(main);
    for (CScopeView* view : ScopeViewList())
        if (child && view->GetParent() == child && !view->IsLive()) return view;
    return nullptr;
}

// Palette images are dyed through their palette, 24-bit and deep colour images pixel by pixel; other
// depths (16-bit grey, 32-bit) are not.
bool DyeableDepth(int bitCount) {
    return bitCount <= kPaletteBits || bitCount == kColourBits || IsDeepRgbBitCount(bitCount);
}

bool CanDyeStill(CScopeView* view) {
    return view && view->CanProcessImage() && !IsCompositeChannel(view) &&
           DyeableDepth(DibHeader(view->Image())->biBitCount);
}

// The live frame's hook is free for the tint, no live composite takes the frames, and there is a video
// source; a tint in progress can always be stopped.
bool CanDyeLive(CVideoFrame& live) {
    return LiveDyeing(live) || (framehub_fsource(live.CaptureHandle()) && !CompositeWindowOpen() &&
                                !framehub_frame_pre_held(live.CaptureHandle()));
}

// The colour dialog opened on the colour and dye name chosen last; both are kept when the user chooses.
bool ChooseDyeColour(wxFrame& main, Profile& profile, uint32_t& colour) {
    colour = uint32_t(profile.GetInt(kDyeSection, "DyeColor", int(kDefaultDyeColour)));
    std::string name = profile.GetString(kDyeSection, "DyeName", "");
    if (!SelectDyeColour(&main, CompositeDyes(), colour, name)) return false;
    profile.WriteInt(kDyeSection, "DyeColor", colour);
    profile.WriteString(kDyeSection, "DyeName", name);
    return true;
}

void DyePalette(uint8_t* image, uint32_t colour) {
    BitmapInfoHeader& h = *DibHeader(image);
    uint8_t* entry = image + h.biSize;
    for (uint32_t i = 0; i < DibColorEntries(h); ++i, entry += kPaletteEntryBytes)
        // Blue, green, red: each by its part of the colour.
        for (int c = 0; c < kColourChannels; ++c) {
            const int part = int(colour >> (kByteBits * (kColourChannels - 1 - c))) & kChannelFull;
            entry[c] = uint8_t(entry[c] * part / kChannelFull);
        }
}

void DyeStill(CScopeView& view, uint32_t colour) {
    view.BeforeImageChange();
    uint8_t* image = view.Image();
    const BitmapInfoHeader& h = *DibHeader(image);
    if (h.biBitCount <= kPaletteBits)
        DyePalette(image, colour);
    else
        TintImage(DibPixels(image), h.biWidth, int(DibHeight(h)), h.biBitCount / kColourChannels, colour);
    char title[kUndoTitleLength];
    std::snprintf(title, sizeof title, "%s: %u, %u, %u", lingo_string_utf8("ids_dyv").c_str(),
                  colour & kChannelFull, (colour >> kByteBits) & kChannelFull,
                  (colour >> (2 * kByteBits)) & kChannelFull);
    view.PushImageStep(title);
    view.OnImageModified(true);
}

void StartLiveDyeing(CVideoFrame& live, uint32_t colour) {
    auto dye = std::make_unique<LiveDye>();
    dye->live = &live;
    dye->handle = live.CaptureHandle();
    dye->colour = colour;
    framehub_frame_pre(dye->handle, 1, &TintLiveFrame, dye.get());
    LiveDyes().push_back(std::move(dye));
}

}  // namespace

bool LiveDyeing(const CVideoFrame& live) {
    const auto& dyes = LiveDyes();
    return std::any_of(dyes.begin(), dyes.end(), [&live](const auto& dye) { return dye->live == &live; });
}

void StopLiveDyeing(CVideoFrame& live) {
    auto& dyes = LiveDyes();
    const auto found =
        std::find_if(dyes.begin(), dyes.end(), [&live](const auto& dye) { return dye->live == &live; });
    if (found == dyes.end()) return;
    // The removal waits for a tint in progress, so the context can go after it.
    framehub_frame_pre((*found)->handle, 0, &TintLiveFrame, nullptr);
    dyes.erase(found);
}

void BindDyeingCommand(wxFrame& main, Profile& profile) {
    SetLiveCaptureClosing("dyeing", [](CVideoFrame& live) { StopLiveDyeing(live); });
    BindUpdateUi(
        main,
        [&main](wxUpdateUIEvent& e) {
            if (CVideoFrame* live = DyeingLiveFrame(main)) return e.Enable(CanDyeLive(*live));
            e.Enable(CanDyeStill(DyeingStillView(main)));
        },
        kCmdDyeing);
    main.Bind(
        wxEVT_MENU,
        [&main, &profile](wxCommandEvent&) {
            uint32_t colour = 0;
            if (CVideoFrame* live = DyeingLiveFrame(main)) {
                if (LiveDyeing(*live)) return StopLiveDyeing(*live);
                if (!CanDyeLive(*live) || !ChooseDyeColour(main, profile, colour)) return;
                // The frame may have gone while the colour was chosen.
                if (DyeingLiveFrame(main) == live && CanDyeLive(*live)) StartLiveDyeing(*live, colour);
                return;
            }
            CScopeView* view = DyeingStillView(main);
            if (CanDyeStill(view) && ChooseDyeColour(main, profile, colour)) DyeStill(*view, colour);
        },
        kCmdDyeing);
}
