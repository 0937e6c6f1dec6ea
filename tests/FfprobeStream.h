// FfprobeStream.h - what ffprobe reports of a file's first video stream, for tests of written videos.
#pragma once

#include <cstdio>
#include <string>

// What ffprobe prints for `arguments` before the file, without the trailing line break; empty when it
// reads nothing.
inline std::string FfprobeOutput(const std::string& path, const std::string& arguments) {
    const std::string command = "ffprobe -v error " + arguments + " -of csv=p=0 '" + path + "' 2>/dev/null";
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

// The values of `entries` (ffprobe stream entries, comma-separated) in ffprobe's own order, joined by
// commas; `countFrames` decodes the stream so nb_read_frames is known. Empty when ffprobe reads nothing.
inline std::string FfprobeStream(const std::string& path, const std::string& entries, bool countFrames) {
    return FfprobeOutput(path, std::string(countFrames ? "-count_frames " : "") +
                                   "-select_streams v:0 -show_entries stream=" + entries);
}

// The values of `entries` of the file as a whole (format entries such as duration).
inline std::string FfprobeFormat(const std::string& path, const std::string& entries) {
    return FfprobeOutput(path, "-show_entries format=" + entries);
}
