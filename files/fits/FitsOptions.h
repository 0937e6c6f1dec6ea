// FitsOptions.h - the FITS save options: compression and zero padding.
#pragma once

#include <cstdint>

class SettingsStore;
class wxWindow;

// The FITS options: compression (the dialog offers none other than "None") and where the zero
// padding of 9 to 15-bit samples goes (index 0 high-order bits, samples unchanged; 1 low-order
// bits, samples shifted up). The stored default is Settings\FitsStretch.
class FitsOptionsModel {
  public:
    FitsOptionsModel(SettingsStore& settings, bool defaultsMode, int bitDepth);

    bool DefaultsMode() const { return defaultsMode_; }
    bool PaddingEnabled() const { return bitDepth_ >= 9 && bitDepth_ <= 15; }
    int Compression() const { return compression_; }
    int Stretch() const { return stretch_; }
    // The Defaults button: the index it selects in the padding list.
    int DefaultPadding() const { return PaddingEnabled() ? 1 : stretch_; }
    // OK: the chosen padding; stored as the default in defaults mode or when asked, for deep samples.
    void Accept(int padding, bool saveAsDefaults);

  private:
    SettingsStore& settings_;
    bool defaultsMode_;
    int bitDepth_;
    int compression_ = 0;
    int stretch_ = 1;
};

// The modal "FITS" options dialog; true on OK with the model updated.
bool RunFitsOptionsDialog(wxWindow* parent, FitsOptionsModel& model);
