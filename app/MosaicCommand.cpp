// MosaicCommand.cpp - the Mosaic sheet's candidates, its settings for the program's run and its pages.
#include "app/MosaicCommand.h"

#include <wx/frame.h>
#include <wx/mdi.h>

#include <algorithm>

#include "app/images/ImageFrames.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "imaging/multi/mosaic/MosaicSheet.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

namespace {

bool GivesMosaicImage(CScopeView* view) {
    return !view->IsLive() && view->HasImage() && !IsDeepRgbBitCount(DibHeader(view->Image())->biBitCount);
}

std::string MosaicTitleOf(CScopeView* view) {
    const std::string& path = view->SourcePath();
    return path.empty() ? view->Document().FrameTitle() : path;
}

}  // namespace

void BindMosaicCommand(wxFrame& main, ImageFrames& frames) {
    BindUpdateUi(
        main,
        [](wxUpdateUIEvent& e) {
            const auto& views = ScopeViewList();
            e.Enable(std::any_of(views.begin(), views.end(), GivesMosaicImage));
        },
        kCmdMosaic);
    main.Bind(
        wxEVT_MENU,
        [&main, &frames](wxCommandEvent&) {
            // The settings last for the program's run.
            static MosaicSettings settings;
            std::vector<ImageListItem> items;
            for (CScopeView* view : ScopeViewList()) {
                if (!GivesMosaicImage(view)) continue;
                const std::string title = MosaicTitleOf(view);
                if (title.empty()) continue;
                items.push_back({ImageListName(title), [view] { return view->Image(); }, 0.0});
            }
            if (items.empty()) return;
            CMosaicSheet sheet(&main, std::move(items), settings,
                               [&frames](DibBuffer page) { frames.NewImageFrame(std::move(page)); });
            sheet.ShowModal();
        },
        kCmdMosaic);
}
