// Fuzz target: a reader that takes a path (chosen at build time: lingo, grid or length-unit file); the
// bytes go to a scratch file first.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "measure/layers/GridPresets.h"
#include "measure/layers/LengthUnitFile.h"
#include "platform/lingo/LingoFile.h"

// Which reader this target runs.
#define FUZZ_LINGO_FILE 1
#define FUZZ_GRID_FILE 2
#define FUZZ_UNIT_FILE 3

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz-file-" + std::to_string(getpid());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
#if FUZZ_FILE_READER == FUZZ_LINGO_FILE
    ReadLingoFile(path);
#elif FUZZ_FILE_READER == FUZZ_GRID_FILE
    std::vector<GridPreset> presets;
    LoadGridFile(path, presets);
#else
    ReadUnitFile(path);
#endif
    return 0;
}

#undef FUZZ_LINGO_FILE
#undef FUZZ_GRID_FILE
#undef FUZZ_UNIT_FILE
