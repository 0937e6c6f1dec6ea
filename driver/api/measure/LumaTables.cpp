// LumaTables.cpp - builds the luma tables once on first use.
#include "driver/api/measure/LumaTables.h"

#include <cmath>

namespace {

LumaTables Build() {
    LumaTables t{};
    for (int i = 0; i < 256; ++i) {
        t.red[i] = static_cast<uint8_t>(std::floor(0.299 * i));
        t.green[i] = static_cast<uint8_t>(std::floor(0.587 * i));
        t.blue[i] = static_cast<uint8_t>(std::floor(0.114 * i));
    }
    return t;
}

}  // namespace

const LumaTables& Luma() {
    static const LumaTables tables = Build();
    return tables;
}
