// Fuzz target: one picture format reader (chosen at build time) on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "platform/picfile/Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodedImage image = FUZZ_DECODER(data, size);
    if (image.dib && !CheckDib(image.dib.get(), DibBlockSize(*DibHeader(image.dib.get())))) __builtin_trap();
    return 0;
}
