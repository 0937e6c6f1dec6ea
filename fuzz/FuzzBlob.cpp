// Fuzz target: a reader of bytes in memory (chosen at build time: the camera preset blob or the
// settings store's text form).
#include <cstddef>
#include <cstdint>
#include <string>

#if FUZZ_BLOB == 1
#include "driver/device/PresetBlob.h"
#else
#include "platform/registry/RegFileFormat.h"
#include "platform/registry/RegNode.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#if FUZZ_BLOB == 1
    PresetList list;
    ReadPresetBlob(data, size, u"ZG410", list);
#else
    registry::RegNode root;
    std::string error;
    if (registry::StoreFromText(std::string(reinterpret_cast<const char*>(data), size), root, error))
        registry::StoreToText(root);
#endif
    return 0;
}
