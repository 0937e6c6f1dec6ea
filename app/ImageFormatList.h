#pragma once

#include <string>
#include <vector>

// The image formats the program can write, with their names and descriptions, until the image
// file component reports its own list.
struct ImageFormatInfo {
    std::string extension;
    std::string name;
    std::string description;
};

const std::vector<ImageFormatInfo>& KnownImageFormats();
// Whether an image can be saved with the extension ("fit" and "fits" too in astronomy mode).
bool IsSaveExtension(const std::string& extension, bool astronomy);
