// Fuzz target: the readers of FITS images, SER sequences and the ".tft" container, which take a path.
// FUZZ_ASTRO_READER picks one: 1 FITS, 2 SER, 3 ".tft".
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/FitsFile.h"
#include "files/SerFile.h"
#include "platform/picfile/TftContainer.h"

namespace {

// One scratch file per process, rewritten with every input.
const std::string& FuzzAstroPath() {
    static const std::string path = [] {
        std::string pattern = "/tmp/fuzz-astro-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0) ::close(fd);
        return pattern;
    }();
    return path;
}

bool PutFuzzAstroBytes(const uint8_t* data, size_t size) {
    const int fd = ::open(FuzzAstroPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    bool whole = true;
    while (size > 0 && whole) {
        const ssize_t n = ::write(fd, data, size);
        whole = n > 0;
        if (whole) {
            data += n;
            size -= size_t(n);
        }
    }
    ::close(fd);
    return whole;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!PutFuzzAstroBytes(data, size)) return 0;
    const std::string& path = FuzzAstroPath();
#if FUZZ_ASTRO_READER == 1
    ReadFitsImage(path);
#elif FUZZ_ASTRO_READER == 2
    SerFile ser;
    if (ser.Open(path) == 0) {
        ser.ReadFrame(kSerFirstFrame);
        ser.ReadFrame(kSerNextFrame);
        ser.ReadFrame(~(ser.FrameCount() - 1));
        ser.ReadFrame(kSerPreviousFrame);
    }
#else
    ReadTftFile(path, true);
#endif
    return 0;
}
