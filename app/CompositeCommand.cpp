// CompositeCommand.cpp - collecting the composite's sources and showing its result in an image window.
#include "app/CompositeCommand.h"

#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "app/Profile.h"
#include "app/images/ImageFrames.h"
#include "commands/CommandNames.h"
#include "imaging/multi/composite/CompositeDlg.h"
#include "imaging/multi/composite/DyeList.h"
#include "imaging/multi/composite/DyeListDlg.h"
#include "measure/settings/UserDataPath.h"
#include "platform/framehub/ProgramModule.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

namespace {

constexpr int kCompositeGreyBits = 8;
constexpr int kCompositeColourBits = 24;
constexpr const char* kPresetSection = "ColorComposite";
constexpr const char* kPresetValue = "save";

// The composite window and the image window that shows its result, while they exist.
struct CompositeWindows {
    wxWeakRef<CDialogColorComposite> dialog;
    CScopeView* output = nullptr;
    std::vector<std::pair<CScopeView*, const uint8_t*>> sources;
};

CompositeWindows& Windows() {
    static CompositeWindows windows;
    return windows;
}

CScopeView* ActiveStillView(wxFrame& main) {
    auto* parent = dynamic_cast<wxMDIParentFrame*>(&main);
    wxMDIChildFrame* child = parent ? parent->GetActiveChild() : nullptr;
    for (CScopeView* view : ScopeViewList())
        if (child && view->GetParent() == child && !view->IsLive() && view->HasImage()) return view;
    return nullptr;
}

bool OutputAlive(CScopeView* view) {
    const auto& views = ScopeViewList();
    return view && std::find(views.begin(), views.end(), view) != views.end();
}

std::string DefaultDyeFile() {
    return DefaultDyeListPath(ProgramFolder(), ProgramBaseName());
}

bool SourcesAlive() {
    return std::all_of(Windows().sources.begin(), Windows().sources.end(), [](const auto& source) {
        return OutputAlive(source.first) && source.first->Image() == source.second;
    });
}

void ShowComposite(ImageFrames& frames, const uint8_t* result, double resolution) {
    CScopeView*& output = Windows().output;
    const size_t size = DibBlockSize(*DibHeader(result));
    if (OutputAlive(output) && DibBlockSize(*DibHeader(output->Image())) == size) {
        std::memcpy(output->Image(), result, size);
        output->InvalidateDisplayCache();
        output->Refresh();
        return;
    }
    DibBuffer copy(static_cast<uint8_t*>(std::malloc(size)));
    if (!copy) return;
    std::memcpy(copy.get(), result, size);
    output = frames.NewImageFrame(std::move(copy));
    if (!output) return;
    output->SetTitle(lingo_string_utf8("ids_comp"));
    if (resolution > 0) output->SetResolution(resolution);
}

}  // namespace

bool IsCompositeSourceImage(const uint8_t* image) {
    if (!image) return false;
    const int bits = DibHeader(image)->biBitCount;
    return (bits == kCompositeGreyBits && IsGray8Dib(image)) || bits == kCompositeColourBits ||
           IsDeepRgbBitCount(bits);
}

void BindColorCompositeCommand(wxFrame& main, ImageFrames& frames, Profile& profile) {
    main.Bind(
        wxEVT_UPDATE_UI,
        [&main](wxUpdateUIEvent& e) {
            CScopeView* view = ActiveStillView(main);
            e.Enable(!Windows().dialog && view && IsCompositeSourceImage(view->Image()));
        },
        kCmdColorComposite);
    main.Bind(
        wxEVT_MENU,
        [&main, &frames, &profile](wxCommandEvent&) {
            CScopeView* active = ActiveStillView(main);
            if (Windows().dialog || !active || !IsCompositeSourceImage(active->Image())) return;
            const BitmapInfoHeader& size = *DibHeader(active->Image());
            std::vector<CompositeSourceEntry> entries;
            Windows().sources.clear();
            for (CScopeView* view : ScopeViewList()) {
                if (view->IsLive() || !view->HasImage() || !IsCompositeSourceImage(view->Image())) continue;
                const BitmapInfoHeader& h = *DibHeader(view->Image());
                if (h.biWidth != size.biWidth || h.biHeight != size.biHeight) continue;
                const std::string path =
                    view->SourcePath().empty() ? view->Document().FrameTitle() : view->SourcePath();
                entries.push_back({path, view->Image(), view->Document().Info().Resolution()});
                Windows().sources.emplace_back(view, view->Image());
            }
            Windows().output = nullptr;
            auto* dialog = new CDialogColorComposite(
                &main, entries,
                [&frames](const uint8_t* result, double resolution) {
                    ShowComposite(frames, result, resolution);
                },
                &SourcesAlive);
            Windows().dialog = dialog;
            // The user's dye list, else the one that comes with the program.
            std::vector<std::string> dyeFiles;
            if (auto user = GetUserDataPath(".dye")) dyeFiles.push_back(*user);
            dyeFiles.push_back(DefaultDyeFile());
            if (auto dyes = ReadDyeList(dyeFiles)) dialog->SetDyes(std::move(dyes->dyes));
            dialog->SetPresetStore(
                {[&profile] {
                     return profile.ReadBinary(kPresetSection, kPresetValue).value_or(std::vector<uint8_t>{});
                 },
                 [&profile](std::vector<uint8_t> bytes) {
                     profile.WriteBinary(kPresetSection, kPresetValue, std::move(bytes));
                 }});
            dialog->CentreOnParent();
            dialog->Show();
        },
        kCmdColorComposite);
}

void BindEditDyeListCommand(wxFrame& main) {
    main.Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& e) {
            std::error_code ec;
            const auto user = GetUserDataPath(".dye");
            e.Enable(!Windows().dialog && ((user && std::filesystem::exists(*user, ec)) ||
                                           std::filesystem::exists(DefaultDyeFile(), ec)));
        },
        kCmdEditDyeList);
    main.Bind(
        wxEVT_MENU,
        [&main](wxCommandEvent&) {
            const auto user = GetUserDataPath(".dye");
            if (Windows().dialog || !user) return;
            CDialogDyeList dialog(&main, *user, DefaultDyeFile());
            dialog.ShowModal();
        },
        kCmdEditDyeList);
}
