// OutsideTools.h - runs outside_file.py, which makes and reads picture files with PIL and ImageMagick.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// What the outside tools printed: the samples they read, and the whole text for a failure message.
struct OutsideSamples {
    bool ok = false;
    std::string output;
    std::vector<long> values;
};

// Runs the script with the system interpreter, where the Debian packages of PIL are.
inline OutsideSamples RunOutsideTools(const std::vector<std::string>& args) {
    std::string command = "/usr/bin/python3 '" + std::string(TEST_SOURCE_DIR) + "/outside_file.py'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    command += " 2>&1";
    OutsideSamples out;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        out.output += buffer;
    out.ok = pipe && ::pclose(pipe) == 0;
    std::istringstream in(out.output);
    for (long v; in >> v;)
        out.values.push_back(v);
    return out;
}
