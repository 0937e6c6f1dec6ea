// Fuzz target: one per-user settings file reader (chosen at build time) on arbitrary bytes, with the
// file's own signature in front so the fuzzer reaches the JSON.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "measure/settings/MagicJsonFile.h"
#include "measure/settings/SettingsLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = SettingsFileSignature(SettingsFile::FUZZ_SETTINGS_KIND) +
                              std::string(reinterpret_cast<const char*>(data), size);
    FUZZ_SETTINGS_CONTAINER target;
    FUZZ_SETTINGS_READER(target, bytes);
    return 0;
}
