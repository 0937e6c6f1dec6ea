// PartHost.h - what the parts of the parameter layer need of it: the pipeline, the settings store and the
// model.
#pragma once

#include "driver/core/HResult.h"
#include "driver/pipeline/Pipeline.h"

class CfgStore;
struct ModelInfo;

// The parameter layer as its parts see it. A part holds its own values and rules and reaches the layer only
// through this, so that it is built and tested without a camera. At most one of the two pipelines exists.
class PartHost {
  public:
    virtual Pipeline8* Pipe8() = 0;
    virtual Pipeline16* Pipe16() = 0;
    virtual CfgStore& Store() = 0;
    virtual const ModelInfo& Model() = 0;

  protected:
    ~PartHost() = default;
};

inline bool HasPipeline(PartHost& host) {
    return host.Pipe8() != nullptr || host.Pipe16() != nullptr;
}

// Runs `body` on the pipeline that exists, preferring the 8-bit one; one of them must exist.
template <typename F>
decltype(auto) WithPipeline(PartHost& host, F&& body) {
    if (Pipeline8* p = host.Pipe8()) return body(*p);
    return body(*host.Pipe16());
}
