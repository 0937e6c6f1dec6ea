// ManualCountHost.h - what the manual counting dialog needs of the image view it counts on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "count/CountManual.h"

class CountViewHost;
class wxWindow;

// The image view as manual counting sees it; the view owns the categories and their marks.
class ManualCountHost {
  public:
    virtual ~ManualCountHost() = default;

    virtual wxWindow* ManualCountWindow() = 0;
    // The view's own category list, exchanged with the dialog's while the dialog is attached.
    virtual std::vector<CountManualCategory>& ManualCategories() = 0;
    // The marks changed: the view draws them again.
    virtual void ManualMarksChanged() = 0;
    // The dialog let the view go.
    virtual void ManualDialogGone() = 0;
    // A modal step of the dialog runs (false) or ended (true): the view's tool windows stay meanwhile.
    virtual void ManualModalStep(bool ended) = 0;
    virtual std::optional<int64_t> ReadManualProfile(const std::string& name) const = 0;
    virtual void WriteManualProfile(const std::string& name, int64_t value) = 0;
    virtual void ManualCountToClipboard(const std::string& text) = 0;
    // The counts into a new workbook opened for the user.
    virtual void ManualCountToWorkbook(const std::vector<CountManualCategory>& categories) = 0;
    // A new image window with the view's image and the marks drawn in, sized as the user chooses.
    virtual void ManualCountToImage() = 0;
    // The view's stored values and preset name dialog, which the preset manager works through.
    virtual CountViewHost* ManualPresetHost() = 0;
};
