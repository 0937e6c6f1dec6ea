// The demosaic routine shared by the file readers, and the file-text / pattern-code table.
#include "files/FileDemosaic.h"

#include <atomic>
#include <cstring>

#include "platform/picfile/DibLayout.h"

namespace {

std::atomic<FileDemosaicRoutine> g_fileDemosaic{nullptr};

struct BayerFileRow {
    const char* text;
    uint32_t code;
    const char* rowSwapped;  // the same mosaic seen from its second row
};

// Pictures are stored bottom-up, so for an even height the last file row leads; an odd height
// keeps the first row's phase, which is the row-swapped pattern's code.
const BayerFileRow kBayerFileRows[] = {
    {"RGGB", MakeFourCC("GRBG"), "GBRG"},
    {"GRBG", MakeFourCC("BGGR"), "BGGR"},
    {"GBRG", MakeFourCC("RGGB"), "RGGB"},
    {"BGGR", MakeFourCC("GBRG"), "GRBG"},
};

}  // namespace

void SetFileDemosaicRoutine(FileDemosaicRoutine routine) {
    g_fileDemosaic.store(routine);
}

FileDemosaicRoutine GetFileDemosaicRoutine() {
    return g_fileDemosaic.load();
}

uint32_t BayerCodeForFileText(const char* text, int height) {
    if (!text) return 0;
    for (const BayerFileRow& row : kBayerFileRows) {
        if (std::strcmp(row.text, text) != 0) continue;
        if (height % 2 == 0) return row.code;
        for (const BayerFileRow& other : kBayerFileRows)
            if (std::strcmp(other.text, row.rowSwapped) == 0) return other.code;
    }
    return 0;
}

const char* BayerFileTextForCode(uint32_t code, int height) {
    for (const BayerFileRow& row : kBayerFileRows) {
        if (row.code != code) continue;
        return height % 2 == 0 ? row.text : row.rowSwapped;
    }
    return nullptr;
}
