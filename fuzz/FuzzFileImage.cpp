// Fuzz target: one path-based image reader (FITS, SER or the .tft container, chosen at build time)
// on arbitrary bytes, handed over as an in-memory file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "files/SerFile.h"
#include "files/fits/FitsFile.h"
#include "platform/picfile/Codec.h"
#include "platform/picfile/TftContainer.h"

namespace {

void CheckPicture(const DibBuffer& image) {
    if (image && !CheckDib(image.get(), DibBlockSize(*DibHeader(image.get())))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = memfd_create("fuzz-image", 0);
    if (fd < 0) return 0;
    if (size != 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        return 0;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
#if FUZZ_FILE_IMAGE == 1
    CheckPicture(ReadFitsImage(path));
#elif FUZZ_FILE_IMAGE == 2
    SerFile ser;
    if (ser.Open(path) == 0) {
        CheckPicture(ser.ReadFrame(kSerFirstFrame));
        CheckPicture(ser.ReadFrame(~int32_t{0x7FFFFFFE}));
    }
#else
    TftReadResult tft = ReadTftFile(path, true);
    CheckPicture(tft.image);
    CheckPicture(ReadTftImage(path));
#endif
    close(fd);
    return 0;
}
