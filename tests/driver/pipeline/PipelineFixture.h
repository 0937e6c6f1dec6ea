// PipelineFixture.h - the creation parameters of a colour-model pipeline that the pipeline tests share.
#pragma once

#include "driver/core/ModelTable.h"
#include "driver/pipeline/Pipeline.h"
#include "driver/pipeline/PixelKinds.h"

// Creation parameters for a pipeline of the colour model ZC410 (or a copy of it with changed flags).
inline ModelInfo TestModel(uint64_t setFlags = 0, uint64_t clearFlags = 0) {
    const ModelEntry* entry = ModelTable::Instance().Find(kVendorFamily, 0x14C8);
    ModelInfo model = entry->info;
    model.flag = (model.flag | setFlags) & ~clearFlags;
    return model;
}

inline PipelineParams TestParams(const ModelInfo& model, int32_t width, int32_t height, uint8_t pixelKind = 0,
                                 uint32_t outputFormat = kRgb24) {
    PipelineParams params;
    params.model = &model;
    params.width = width;
    params.height = height;
    params.pixelKind = pixelKind;
    params.outputFormat = outputFormat;
    params.bayerCode = model.bayerPattern;
    params.expoRange[0] = 100;
    params.expoRange[1] = 2000000;
    params.expoRange[2] = 10000;
    return params;
}
