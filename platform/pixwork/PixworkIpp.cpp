// PixworkIpp.cpp - whether the image library's accelerated primitives are used, where the library has them.
#include <opencv2/core.hpp>

#include "platform/pixwork/PixworkIpp.h"

namespace {

// The version text of a library built without the accelerated primitives.
constexpr const char* kIppAbsent = "disabled";

}  // namespace

bool pwx_has_ipp() {
    return cv::ipp::getIppVersion() != kIppAbsent;
}

int pwx_get_ipp() {
    return pwx_has_ipp() && cv::ipp::useIPP() ? 1 : 0;
}

void pwx_set_ipp(bool on) {
    if (pwx_has_ipp()) cv::ipp::setUseIPP(on);
}
