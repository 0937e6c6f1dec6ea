// MeasureSettings.h - the measurement settings the objects read: numbers, angles, names, labels.
#pragma once

#include <string>
#include <vector>

#include "measure/objects/MobjPoint.h"

// The measurement settings the objects read, loaded at start-up: number and angle display,
// automatic names, label hiding while moving, the label colour, and the user-defined sheet columns with their
// label presets.
struct UserColumn {
    std::string key;      // the list is ordered by it
    std::string valueId;  // empty when the column has none
    int measureType = 0;
    bool forObjects = true;  // false: the column belongs to compound groups
    std::string caption;
    int resultKind = 0;  // 1 length, 2 angle, 3 area, 4 percentage: the unit its label value gets
};

struct LabelPreset {
    std::vector<int> measureTypes;
    std::vector<std::pair<std::string, bool>> items;  // user-column key, flag
};

struct MeasureSettings {
    int decimals = 2;   // 0..6
    int angleUnit = 1;  // 0 radians, 1 degrees, 2 multiples of π
    bool showAllAngle = false;
    bool autoName = false;
    // Labels of objects that are being created or dragged are not drawn ("HideMoving").
    bool hideMoving = false;
    ColorRef labelColour = 255;
    std::vector<UserColumn> userColumns;
    std::vector<LabelPreset> labelPresets;
    // Automatic name prefix by measurement type; empty for none.
    std::vector<std::string> autoNamePrefixes;

    double AngleFactor() const;
    bool IsUserColumnKey(const std::string& key) const;
    std::string AutoNamePrefix(int measureType) const;
};

MeasureSettings& GetMeasureSettings();
