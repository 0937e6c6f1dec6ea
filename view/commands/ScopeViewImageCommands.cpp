// ScopeViewImageCommands.cpp - the view's image commands: colour mode, adjustments, rotation and
// flipping, crop and image size, each one undo step, with their enabling rules.
#include <wx/msgdlg.h>

#include <cmath>
#include <cstdio>

#include "commands/CommandNames.h"
#include "files/PackedDib.h"
#include "imaging/ops/AdjustDialogs.h"
#include "imaging/ops/AutoClippingDlg.h"
#include "imaging/ops/ColorSelectDlg.h"
#include "imaging/ops/DibAccess.h"
#include "imaging/ops/DibGeometry.h"
#include "imaging/ops/DibTone.h"
#include "imaging/ops/ProcessingDialogs.h"
#include "imaging/ops/RotateScaleDlgs.h"
#include "platform/lingo/Lingo.h"
#include "platform/pixwork/Pixwork.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {

// How a command's enabling rule treats the image beyond `CanProcessImage`.
enum class ImageGate { Any, NotDeep, Color, Selection };

// One row ties a menu command to the extra condition that BindImageCommands adds to the checks
// shared by all the rows.
struct ImageCommandGate {
    int command;
    ImageGate gate;
};

// BindImageCommands registers one enabling handler per row, so a new image command needs a row
// here as well as a menu binding; without the row this table gives it no enabling rule.
constexpr ImageCommandGate kImageCommandGates[] = {
    {kCmdGrayScale, ImageGate::Color},
    {kCmdBrightnessContrast, ImageGate::Any},
    {kCmdColor, ImageGate::NotDeep},
    {kCmdHMS, ImageGate::NotDeep},
    {kCmdGamma, ImageGate::Any},
    {kCmdFilterColor, ImageGate::Any},
    {kCmdExtractColor, ImageGate::NotDeep},
    {kCmdInvert, ImageGate::Any},
    {kCmdAutoLevel, ImageGate::NotDeep},
    {kCmdAutoContrast, ImageGate::NotDeep},
    {kCmdRotate90CW, ImageGate::NotDeep},
    {kCmdRotate180CW, ImageGate::NotDeep},
    {kCmdRotate270CW, ImageGate::NotDeep},
    {kCmdRotateArbitrary, ImageGate::NotDeep},
    {kCmdFlipHorizontal, ImageGate::Any},
    {kCmdFlipVertical, ImageGate::Any},
    {kCmdCrop, ImageGate::Selection},
    {kCmdImageSize, ImageGate::Any},
};

// Depths whose pixels the command's operation changes. The enabling rules let 32-bit and deep grey
// images reach commands whose operations leave them as they are; those commands are greyed for
// them rather than enabled and doing nothing.
bool CommandChangesDepth(int command, int bits) {
    const bool palette = IsPaletteDepth(bits), deepColor = IsDeepColorDepth(bits);
    switch (command) {
        case kCmdRotate90CW:
        case kCmdRotate180CW:
        case kCmdRotate270CW:
        case kCmdColor:
        case kCmdHMS:
        case kCmdExtractColor:
        case kCmdAutoLevel:
        case kCmdAutoContrast:
            // 32-bit and deep images are left out for this group.
            return palette || bits == 24;
        case kCmdBrightnessContrast:
        case kCmdGamma:
        case kCmdCrop:
            // Unlike the group above, deep colour is accepted here, but 32-bit still is not.
            return palette || bits == 24 || deepColor;
        case kCmdInvert:
        case kCmdFilterColor:
        case kCmdFlipHorizontal:
            return palette || bits == 24 || bits == 32 || deepColor;
        // Greyscale, arbitrary rotation, vertical flip and image size arrive here. They have no
        // depth limit of their own in this function; greyscale and arbitrary rotation are narrowed
        // by their gates in the table instead.
        default:
            return true;
    }
}

std::string Lingo(const char* key) {
    return lingo_string_utf8(key);
}

// Titles are cut at 255 bytes. The values go through C varargs, so a `std::string` must be passed
// as `c_str()`; the temporaries made in the calls live until the call is over.
std::string FormatTitle(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The height goes through DibHeight because `biHeight` in a DIB also carries the row order in its
// sign.
ViewSize PictureSize(const uint8_t* image) {
    const BitmapInfoHeader& h = *DibHeader(image);
    return {h.biWidth, int(DibHeight(h))};
}

// The second size is unused but must be in the signature, since RunImageOperation calls every map
// with the sizes before and after.
PointMap MirrorLeftRightMap(ViewSize before, ViewSize) {
    return PointMap::MirrorLeftRight(before.cx);
}

PointMap MirrorTopBottomMap(ViewSize before, ViewSize) {
    return PointMap::MirrorTopBottom(before.cy);
}

PointMap ResizeMap(ViewSize before, ViewSize after) {
    // The casts keep the fractions: going from 200 x 100 to 300 x 50 gives factors of 1.5 and 0.5,
    // where integer division would give 1 and 0.
    return PointMap::Scaling(double(after.cx) / before.cx, double(after.cy) / before.cy);
}

// Returns a closure, because the angle is known when the command runs but the size after rotation
// only once the operation has finished.
auto RotationMapOf(double degrees) {
    return [degrees](ViewSize before, ViewSize after) {
        return PointMap::Rotation(degrees, before.cx, before.cy, after.cx, after.cy);
    };
}

const char* ChannelKey(int channel) {
    // Channel 2 is green and 3 is blue; any other value, 1 included, falls to red.
    return channel == 2 ? "ids_green" : channel == 3 ? "ids_blue" : "ids_red";
}

}  // namespace

void CScopeView::AfterImageReplaced(bool sizeChanged) {
    // The layout is redone before the change is announced, so whatever reacts to the announcement
    // finds the view laid out for the new size.
    if (sizeChanged) UpdateImageLayout(255);
    OnImageModified(true);
}

// Common path of the commands that change the image in one go: it runs `op`, moves the measurement
// objects with `mapOf` if one is given, records one undo step and refreshes the view. It returns
// false, without a step, when the image cannot be processed or `op` declines.
bool CScopeView::RunImageOperation(const std::string& title, bool sizeChanges,
                                   const std::function<bool(uint8_t**)>& op, const PictureMapOf& mapOf) {
    if (!CanProcessImage()) return false;
    BeforeImageChange();
    // Must be read before `op` runs, because the old buffer may be gone afterwards.
    const ViewSize before = PictureSize(m_image.get());
    // Ownership passes to a raw pointer so that `op` can free the buffer and put another in its
    // place. `m_image` is null while `op` runs, so `op` must work from its argument alone.
    uint8_t* raw = m_image.release();
    const bool done = op(&raw);
    // Taken back on failure too, so an `op` that returns false must still leave a valid image in
    // the pointer.
    m_image.reset(raw);
    if (!done) return false;
    if (mapOf) FollowPicture(mapOf(before, PictureSize(m_image.get())));
    // Recorded only after the image and the objects are both in their new state.
    PushImageStep(title);
    AfterImageReplaced(sizeChanges);
    return true;
}

void CScopeView::RunAdjustDialog(int command) {
    if (!CanProcessImage()) return;
    // The two colour dialogs do not handle deep RGB; brightness, contrast and gamma go on.
    if ((command == kCmdColor || command == kCmdHMS) && IsDeepRgbImage()) return;
    BeforeImageChange();
    const ImageDialogHost host = PreviewDialogHost();
    wxWindow* parent = wxGetTopLevelParent(this);
    std::string title;
    int result = wxID_CANCEL;
    if (command == kCmdBrightnessContrast) {
        CAdjustBCDlg dialog(parent, host);
        result = dialog.ShowModal();
        title = Lingo("ids_pdbcadj");
    } else if (command == kCmdColor) {
        CAdjustColorDlg dialog(parent, host);
        result = dialog.ShowModal();
        title = Lingo("ids_pdcoloradj");
    } else if (command == kCmdHMS) {
        CAdjustHmsDlg dialog(parent, host);
        result = dialog.ShowModal();
        title = Lingo("ids_pdhmsadj");
    } else {
        // Every command other than the three above ends up here, so a new adjustment needs its own
        // branch.
        CAdjustGammaDlg dialog(parent, host);
        result = dialog.ShowModal();
        // The dialog keeps gamma in tenths: a value of 22 is titled 2.2.
        title = FormatTitle("%s: %.1f", Lingo("ids_pdgammaadj").c_str(), dialog.GammaValue() / 10.0);
    }
    if (result != wxID_OK) return;
    // No operation is run here, as the dialog has already worked on the image through the preview
    // host; OK only adds the step.
    PushImageStep(title);
    OnImageModified(true);
}

void CScopeView::RunColorChannelCommand(bool extract) {
    if (!CanProcessImage() || (extract && IsDeepRgbImage())) return;
    CColorDlg dialog(wxGetTopLevelParent(this));
    if (dialog.ShowModal() != wxID_OK) return;
    const int channel = dialog.m_channel;
    const char* key = extract ? "ids_pdextractcolor" : "ids_pdfiltercolor";
    const std::string title = FormatTitle("%s: %s", Lingo(key).c_str(), Lingo(ChannelKey(channel)).c_str());
    // Read before the operation, which may replace the buffer. Extracting a channel from a 24-bit
    // image is treated as a size change so that the layout is redone.
    const bool grows = extract && DibHeader(m_image.get())->biBitCount == 24;
    RunImageOperation(title, grows, [extract, channel](uint8_t** image) {
        // Extraction gets the address of the pointer and may substitute a new buffer, while
        // filtering changes the pixels in place.
        return extract ? DibExtractColor(image, channel) : DibFilterColor(*image, channel);
    });
}

void CScopeView::RunRotateCommand(int angle) {
    if (!CanProcessImage() || IsDeepRgbImage()) return;
    // The three right angles run at once; any other value opens the dialog, and the value itself
    // is then ignored.
    if (angle == 90 || angle == 180 || angle == 270) {
        const std::string title =
            FormatTitle("%s: %d%s", Lingo("ids_rotate").c_str(), angle, Lingo("ids_anglesym1").c_str());
        RunImageOperation(
            title, true, [angle](uint8_t** image) { return DibRotate(image, float(angle), 3); },
            RotationMapOf(angle));
        return;
    }
    CRotateDlg dialog(wxGetTopLevelParent(this), ReadRotateQuality());
    if (dialog.ShowModal() != wxID_OK) return;
    const int quality = dialog.m_quality;
    // The direction supplies the sign: -1 with an angle of 12.5 gives -12.5 for both the rotation
    // and the point map, while the title shows 12.50 and names the direction in words.
    const float signedAngle = float(dialog.m_direction) * dialog.m_angle;
    const std::string title = FormatTitle(
        "%s: %.2f%s", Lingo(dialog.m_direction > 0 ? "ids_pdrotatecw" : "ids_pdrotateccw").c_str(),
        double(dialog.m_angle), Lingo("ids_anglesym1").c_str());
    RunImageOperation(
        title, true,
        [signedAngle, quality](uint8_t** image) { return DibRotate(image, signedAngle, quality); },
        RotationMapOf(signedAngle));
}

void CScopeView::RunImageSizeCommand() {
    if (!CanProcessImage()) return;
    const BitmapInfoHeader& h = *DibHeader(m_image.get());
    CScaleDlg dialog(wxGetTopLevelParent(this), h.biWidth, int(DibHeight(h)), ReadScaleMethod());
    if (dialog.ShowModal() != wxID_OK) return;
    const int width = dialog.m_width, height = dialog.m_height;
    // The dialog's method 0 is passed on as -1; the others go through unchanged.
    const int method = dialog.m_method == 0 ? -1 : dialog.m_method;
    const std::string title = FormatTitle("%s: %d %s %d", Lingo("ids_pdimagescale").c_str(), width,
                                          Lingo("ids_mul").c_str(), height);
    // Worked out before the operation because `h` refers into the current buffer, which scaling
    // may free. It keeps a refused scale to the same size from being reported as an error.
    const bool sameSize = width == h.biWidth && height == int(DibHeight(h));
    const bool scaled = RunImageOperation(
        title, true,
        [width, height, method](uint8_t** image) { return DibScale(image, width, height, method); },
        ResizeMap);
    // The new picture's memory is all a scale can fail for: the user is told, the image stays.
    if (!scaled && !sameSize) ReportProcessingError(wxGetTopLevelParent(this), kPwxOutOfMemory);
}

bool CScopeView::CropToSelection() {
    if (IsLive() || !CanProcessImage() || !HasImageSelection()) return false;
    // Edges are rounded to whole pixels and the exclusive right and bottom edges become inclusive:
    // a selection from 10.4 to 20.6 gives columns 10 to 20, eleven in all.
    DibInclusiveRect rect{int(m_selRect.left + 0.5), int(m_selRect.top + 0.5), int(m_selRect.right + 0.5) - 1,
                          int(m_selRect.bottom + 0.5) - 1};
    // Equality is refused too, so a selection must cover at least two pixels each way; 10 to 11
    // gives the single column 10 and does nothing.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
    // Comes after the rectangle has been taken from the selection, and before the remaining
    // checks, so the selection goes even when those refuse the crop.
    DropImageSelection();
    if (rect.left < 0 || rect.top < 0) return false;
    // A selection reaching past the right or bottom edge keeps the part inside the image.
    const BitmapInfoHeader& h = *DibHeader(m_image.get());
    rect.right = std::min(rect.right, h.biWidth - 1);
    rect.bottom = std::min(rect.bottom, int(DibHeight(h)) - 1);
    // Catches a selection lying wholly beyond the edge: in an image 640 wide, a left of 650 meets
    // a right clamped to 639.
    if (rect.right < rect.left || rect.bottom < rect.top) return false;
    BeforeImageChange();
    uint8_t* raw = m_image.release();
    const bool done = DibCropReplace(&raw, rect);
    m_image.reset(raw);
    if (!done) return false;
    // The origin adds up over successive crops: cutting 10 columns and then 5 leaves it at 15. It
    // moves only once the crop has succeeded.
    m_imageOriginX += rect.left;
    m_imageOriginY += rect.top;
    // Every measurement object keeps its place on the content.
    FollowPicture(PointMap::Translation(-rect.left, -rect.top));
    PushImageStep(Lingo("ids_pdcrop"));
    AfterImageReplaced(true);
    return true;
}

void CScopeView::BindImageCommands() {
    for (const ImageCommandGate& entry : kImageCommandGates) {
        const ImageGate gate = entry.gate;
        const int command = entry.command;
        m_updateUi.Add(
            [this, gate, command](wxUpdateUIEvent& e) {
                // The order matters: CanProcessImage is asked first so that the header is read
                // only when there is an image to process.
                bool usable = CanProcessImage() && !IsLive() &&
                              CommandChangesDepth(command, DibHeader(m_image.get())->biBitCount);
                if (gate == ImageGate::NotDeep) usable = usable && !IsDeepRgbImage();
                // `&&` skips the colour test when an earlier condition has already failed.
                if (gate == ImageGate::Color) usable = usable && IsColorDib(m_image.get());
                if (gate == ImageGate::Selection) usable = usable && HasImageSelection();
                e.Enable(usable);
            },
            entry.command);
    }
    // Wraps a handler that takes no event. It is copied into the binding, so the lambdas passed in
    // may be temporaries, but what they capture by reference would have to outlive the view.
    const auto bindMenu = [this](int command, auto handler) {
        Bind(
            wxEVT_MENU, [handler](wxCommandEvent&) { handler(); }, command);
    };
    bindMenu(kCmdGrayScale, [this] {
        if (!IsColorDib(m_image.get())) return;
        // Greyscale of a 24- or 32-bit image is announced as a size change, so the layout is
        // redone; palette images keep theirs.
        const bool replaces =
            DibHeader(m_image.get())->biBitCount == 24 || DibHeader(m_image.get())->biBitCount == 32;
        RunImageOperation(Lingo("ids_pdgray"), replaces, [](uint8_t** image) { return DibToGray(image); });
    });
    bindMenu(kCmdInvert, [this] {
        RunImageOperation(Lingo("ids_pdinvert"), false, [](uint8_t** image) { return DibInvert(*image); });
    });
    bindMenu(kCmdFlipHorizontal, [this] {
        RunImageOperation(
            Lingo("ids_pdfliphorz"), false, [](uint8_t** image) { return DibMirrorLeftRight(*image); },
            MirrorLeftRightMap);
    });
    bindMenu(kCmdFlipVertical, [this] {
        RunImageOperation(
            Lingo("ids_pdflipvert"), false, [](uint8_t** image) { return DibMirrorTopBottom(*image); },
            MirrorTopBottomMap);
    });
    for (const bool contrast : {false, true}) {
        bindMenu(contrast ? kCmdAutoContrast : kCmdAutoLevel, [this, contrast] {
            if (IsDeepRgbImage()) return;
            // Read on every run, so changed clipping settings take effect the next time.
            const AutoClipSettings clip = ReadAutoClipSettings();
            // Settings are in ten-thousandths: 50 at each end gives a low of 0.005 and a high of
            // 0.995.
            const double low = (contrast ? clip.lowContrast : clip.lowLevel) / 10000.0;
            const double high = 1.0 - (contrast ? clip.highContrast : clip.highLevel) / 10000.0;
            RunImageOperation(Lingo(contrast ? "ids_pdautocontrast" : "ids_pdautolevel"), false,
                              [contrast, low, high](uint8_t** image) {
                                  return contrast ? DibAutoContrast(*image, low, high)
                                                  : DibAutoLevel(*image, low, high);
                              });
        });
    }
    for (int command : {kCmdBrightnessContrast, kCmdColor, kCmdHMS, kCmdGamma})
        bindMenu(command, [this, command] { RunAdjustDialog(command); });
    bindMenu(kCmdFilterColor, [this] { RunColorChannelCommand(false); });
    bindMenu(kCmdExtractColor, [this] { RunColorChannelCommand(true); });
    bindMenu(kCmdRotate90CW, [this] { RunRotateCommand(90); });
    bindMenu(kCmdRotate180CW, [this] { RunRotateCommand(180); });
    bindMenu(kCmdRotate270CW, [this] { RunRotateCommand(270); });
    // 50 is not an angle to turn by; it is simply none of 90, 180 and 270, which makes
    // RunRotateCommand open its dialog.
    bindMenu(kCmdRotateArbitrary, [this] { RunRotateCommand(50); });
    bindMenu(kCmdImageSize, [this] { RunImageSizeCommand(); });
    bindMenu(kCmdCrop, [this] { CropToSelection(); });
}
