// RawOptions.h - the RAW save options: byte order, zero padding and the header layout, with their dialog.
#pragma once

#include <string>

#include "files/RawPresets.h"

class SettingsStore;
class wxWindow;

// What the "RAW" dialog edits: a copy of the current options. Rows 0 to 5 are the header entries
// in file order, row 6 their total byte count.
class RawOptionsModel {
  public:
    static constexpr int kTotalRow = 6;

    RawOptionsModel(SettingsStore& settings, bool defaultsMode, int bitDepth,
                    const RawHeaderOptions& current);

    bool DefaultsMode() const { return defaultsMode_; }
    bool PaddingEnabled() const { return bitDepth_ >= 9 && bitDepth_ <= 15; }
    const RawHeaderOptions& Options() const { return options_; }

    std::string RowLabel(int row) const;
    // The byte count as a number, "ids_dis" for a field not written; the total row its sum.
    std::string RowBytes(int row) const;
    bool CanMoveUp(int row) const { return row >= 1 && row <= 5; }
    bool CanMoveDown(int row) const { return row >= 0 && row <= 4; }
    void MoveUp(int row);
    void MoveDown(int row);
    // Whether the row's field may take `bytes` (0 always).
    bool AllowsBytes(int row, int bytes) const;
    void SetBytes(int row, int bytes);
    // Reset: every field in its default order, none written.
    void ResetLayout();
    // OK: the byte order and (for 9 to 15-bit samples) the padding; stored as the defaults in
    // defaults mode or when asked, and then also returned by StoredDefaults().
    void Accept(int byteOrder, int padding, bool saveAsDefaults);
    bool StoredDefaults() const { return stored_; }

  private:
    SettingsStore& settings_;
    bool defaultsMode_;
    int bitDepth_;
    RawHeaderOptions options_;
    bool stored_ = false;
};

// The modal "RAW" options dialog; true on OK with the model updated.
bool RunRawOptionsDialog(wxWindow* parent, RawOptionsModel& model);
