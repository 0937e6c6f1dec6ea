// Fuzz target: a reader that takes a path (chosen at build time: lingo, grid, length-unit,
// magnification or target file); the
// bytes go to a scratch file first.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "capture/TargetFile.h"
#include "measure/layers/GridPresets.h"
#include "measure/layers/LengthUnitFile.h"
#include "measure/layers/MagnificationTable.h"
#include "platform/lingo/LingoFile.h"

// Which reader this target runs.
#define FUZZ_LINGO_FILE 1
#define FUZZ_GRID_FILE 2
#define FUZZ_UNIT_FILE 3
#define FUZZ_MAGN_FILE 4
#define FUZZ_TARGET_FILE 5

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
#elif FUZZ_FILE_READER == FUZZ_UNIT_FILE
    ReadUnitFile(path);
#elif FUZZ_FILE_READER == FUZZ_MAGN_FILE
    auto table = std::make_unique<MagnificationEntries>();
    int index = 0;
    ReadMagnFile(*table, index, path);
#else
    ReadTargetFile(path);
#endif
    std::remove(path.c_str());
    return 0;
}

#undef FUZZ_LINGO_FILE
#undef FUZZ_GRID_FILE
#undef FUZZ_UNIT_FILE
#undef FUZZ_MAGN_FILE
#undef FUZZ_TARGET_FILE
