// CountViewHost.h - what the counting dialogs and the count result pane need of the image view whose
// image they count.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "count/CountCategory.h"
#include "count/CountExportTable.h"
#include "platform/pixwork/PixworkSegm.h"

class wxWindow;

// The image view as counting sees it; the view owns the categories and the segmentation run.
class CountViewHost {
  public:
    virtual ~CountViewHost() = default;

    virtual wxWindow* CountWindow() = 0;
    virtual std::vector<CountAutoCategory>& CountCategories() = 0;
    // The image the run reads and draws into; null without one.
    virtual uint8_t* CountImage() = 0;
    // The segmentation run, opened on first need; null when it cannot be opened.
    virtual PwxSegm CountRun() const = 0;
    virtual void StartSegmentation() = 0;
    // After the run changed the image: labels drawn again, display refreshed, results reloaded; the
    // selected objects are forgotten when asked.
    virtual void RefreshSegmentation(bool clearSelection) = 0;
    // The application profile's integer values.
    virtual std::optional<int64_t> ReadCountProfile(const std::string& section,
                                                    const std::string& name) const = 0;
    virtual void WriteCountProfile(const std::string& section, const std::string& name, int64_t value) = 0;
    // The profile's binary values (the stored presets); none when absent.
    virtual std::optional<std::vector<uint8_t>> ReadCountProfileBytes(const std::string& section,
                                                                      const std::string& name) const = 0;
    virtual void WriteCountProfileBytes(const std::string& section, const std::string& name,
                                        std::vector<uint8_t> value) = 0;
    // Asks for a preset name (at most 63 characters, not empty, none of `names` unless it is `initial`
    // unchanged); none when cancelled.
    virtual std::optional<std::u16string> AskCountPresetName(wxWindow* parent, const std::u16string& initial,
                                                             const std::vector<std::u16string>& names) = 0;
    // Clicks and moves over the image pick colours for an open method page (`on`), averaged over
    // (2 * half + 1)^2 pixels.
    virtual void SetPickMode(bool on) = 0;
    virtual void SetPickAveraging(int half) = 0;
    // One category alone as a preview in the image (a colour cube without boxes: the plain image).
    virtual void RunSegmentation(const SegmentParams& params, const SegmClassFilter& filter) = 0;
    // The colour and options a new category starts with.
    virtual NewCategoryDefaults NewCategory() const = 0;
    // The automatic counting dialog is going away.
    virtual void CountDialogGone() = 0;
    // The view's tool windows may be closed (true) or are inside a modal step (false).
    virtual void SetToolWindowsClosable(bool closable) = 0;

    // What the result pane shows: units per image pixel of the current length unit (1 uncalibrated),
    // the number of decimals, the counting scene.
    virtual double CountUnitsPerPixel() const = 0;
    virtual int CountDecimals() const = 0;
    // 2 is the area-fraction scene.
    virtual int CountScene() const = 0;
    // The name of the pixel unit, in which the counting limits are given.
    virtual std::u16string CountPixelUnitName() const = 0;
    // The objects the user selected in the result pane changed.
    virtual void ShowSelectedSegments(const std::vector<int32_t>& ids) = 0;
    // The result pane's rows to a CSV file the user names, or into a new workbook with a picture of
    // the image, opened for the user.
    virtual void ExportCountCsv(const CountExportTable& table) = 0;
    virtual void ExportCountExcel(const CountExportTable& table) = 0;
    // The counting region: while on, the view's rectangle selection bounds what is counted.
    virtual bool CountRegionOn() const = 0;
    virtual void ToggleCountRegion() = 0;
    // Object split: while on, a stroke drawn over the image cuts the counted objects along it. It can
    // be switched on while the view has an image and an open run.
    virtual bool ObjectSplitOn() const = 0;
    virtual bool CanSplitObjects() const = 0;
    virtual void ToggleObjectSplit() = 0;
    // The counting settings changed: the open run counts again with them.
    virtual void ApplyCountSettings() = 0;
};
