// ProfileSampling.h - the points of a profile line and the colour samples of an image along them.
#pragma once

#include <cstdint>
#include <vector>

struct ProfilePoint {
    int32_t x = 0;
    int32_t y = 0;  // top-down
    bool operator==(const ProfilePoint&) const = default;
};

// Red, green and blue of one point of a profile.
struct ProfileSample {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};

// Appends the points of the segment from `from` towards `to`, leaving out `to` itself, and never
// a point equal to the last one already in the list.
void AppendProfileSegment(std::vector<ProfilePoint>& points, ProfilePoint from, ProfilePoint to);

// Appends the samples of the image at the points inside it. Deep colour gives its raw samples,
// palette, 24- and 32-bit images their 8-bit colours. The full scale of the samples (255, or that of
// the deep-colour depth), 0 when no sample was taken or the depth has no colour reading (deep grey).
int32_t SampleProfile(const uint8_t* image, const std::vector<ProfilePoint>& points,
                      std::vector<ProfileSample>& sink);
