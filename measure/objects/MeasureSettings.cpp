// MeasureSettings.cpp - the angle unit's factor and the look-up of user columns by key.
#include "measure/objects/MeasureSettings.h"

// Answers questions about the shared settings: the factor from radians to the display unit, user
// column keys and name prefixes.
double MeasureSettings::AngleFactor() const {
    if (angleUnit == 0) return 1.0;
    // Half a turn, π radians, shows as 1.
    if (angleUnit == 2) return 0.3183098861837907;
    // Every unit other than 0 and 2 shows degrees.
    return 57.29577951308232;
}

bool MeasureSettings::IsUserColumnKey(const std::string& key) const {
    for (const UserColumn& c : userColumns)
        if (c.key == key) return true;
    return false;
}

std::string MeasureSettings::AutoNamePrefix(int measureType) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (measureType < 0 || size_t(measureType) >= autoNamePrefixes.size()) return {};
    return autoNamePrefixes[size_t(measureType)];
}

MeasureSettings& GetMeasureSettings() {
    static MeasureSettings settings;
    return settings;
}
