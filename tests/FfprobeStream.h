// FfprobeStream.h - what ffprobe reports of a file's first video stream, for tests of written videos.
#pragma once

#include <cstdio>
#include <string>

// The values of `entries` (ffprobe stream entries, comma-separated) in ffprobe's own order, joined by
// commas; `countFrames` decodes the stream so nb_read_frames is known. Empty when ffprobe reads nothing.
inline std::string FfprobeStream(const std::string& path, const std::string& entries, bool countFrames) {
    const std::string command = std::string("ffprobe -v error ") + (countFrames ? "-count_frames " : "") +
                                "-select_streams v:0 -show_entries stream=" + entries + " -of csv=p=0 '" +
                                path + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}
