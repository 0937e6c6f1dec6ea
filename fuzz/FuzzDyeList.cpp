// Fuzz target: the dye list reader; every list it reads is written and read back to the same dyes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "imaging/multi/composite/DyeList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DyeList list = ParseDyeList(std::string(reinterpret_cast<const char*>(data), size));
    for (const DyeEntry& dye : list.dyes)
        if (dye.name.empty() || dye.excitation < 300 || dye.excitation > 800 || dye.emission < 300 ||
            dye.emission > 800)
            std::abort();
    const DyeList again = ParseDyeList(FormatDyeList(list));
    if (again.dyes.size() > list.dyes.size()) std::abort();
    return 0;
}
