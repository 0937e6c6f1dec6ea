// ImageFormatList.h - the formats the image file component lists, with their names and descriptions.
#pragma once

#include <string>
#include <vector>

// A format the image file component lists, with the name and description its record gives.
struct ImageFormatInfo {
    std::string extension;
    std::string name;
    std::string description;
};

// Every extension the image file component lists, in its order; an extension whose format has
// no information record is skipped.
std::vector<ImageFormatInfo> ImageFileFormats();
