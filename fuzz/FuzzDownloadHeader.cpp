// Fuzz target: the download's header check; only a content or transfer coding header is ever refused.
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/DownloadBounds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    if (!DownloadHeaderRefused(line)) return 0;
    const size_t start = line.find_first_not_of(" \t\r\n");
    const std::string name = line.substr(start, line.find(':') - start);
    if (strncasecmp(name.c_str(), "Content-Encoding", 16) != 0 &&
        strncasecmp(name.c_str(), "Transfer-Encoding", 17) != 0)
        std::abort();
    return 0;
}
