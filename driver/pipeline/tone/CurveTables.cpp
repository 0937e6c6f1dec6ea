// Installing the caller's tone-curve tables in a pipeline.
#include "driver/pipeline/tone/CurveTables.h"

#include "driver/pipeline/tone/ToneTables.h"

// Both pointers are stored before either rebuild, because the rebuild receives nothing but the
// pipeline; an image-processor model with cpuLut set falls through to the curveCaps test and may
// rebuild nothing.
template <typename T>
int PL_SetCurveTables(Pipeline<T>& p, const uint8_t* curve8, const uint16_t* curve16) {
    p.curve8 = curve8;
    p.curve16 = curve16;
    if ((p.modelInfo->flag & ModelFlag::kIsp) && !p.cpuLut)
        PL_UpdateLut(p);
    else if (p.modelInfo->curveCaps)
        PL_UpdateDownscaleLut(p);
    return 0;
}

template int PL_SetCurveTables<uint8_t>(Pipeline<uint8_t>&, const uint8_t*, const uint16_t*);
template int PL_SetCurveTables<uint16_t>(Pipeline<uint16_t>&, const uint8_t*, const uint16_t*);
