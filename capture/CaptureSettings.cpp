// CaptureSettings.cpp - removing the characters a file name may not hold from titles that name files.
#include "capture/CaptureSettings.h"

#include <algorithm>
#include <cstring>

void RemoveInvalidFileNameChars(std::string& text) {
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c && std::strchr("<>:\"/\\|?*", c); }),
        text.end());
}
