// TiffPictureSize.h - the picture size a saved TIFF file declares, read by libtiff's own tool.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// "Image Width: <w> Image Length: <h>" as tiffinfo prints it, or what it printed instead: the whole frame
// was written, however well it compressed.
inline std::string TiffPictureSize(const std::filesystem::path& path) {
    FILE* pipe = popen(("tiffinfo '" + path.string() + "' 2>&1").c_str(), "r");
    if (!pipe) return "tiffinfo did not start";
    std::string info;
    char buffer[512];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        info.append(buffer, got);
    pclose(pipe);
    const size_t at = info.find("Image Width:");
    return at == std::string::npos ? info : info.substr(at, info.find('\n', at) - at);
}
