// The exports that forward one camera operation: argument line, handle check, the operation's result.
#include <string>

#include "driver/api/ArgText.h"
#include "driver/core/HResult.h"
#include "driver/core/Log.h"
#include "driver/include/zenvoycam.h"

// Passes C-style camera calls on to the object behind the handle. Each export returns E_INVALIDARG
// for a null handle; otherwise it calls the member of the same name with the arguments unchanged
// and returns that member's result as it is. The put_ exports, and most others that act on the
// camera, write a trace line beforehand when debug logging is on, while the get_ and read_ exports
// do not. No state is kept here, and the ranges, null pointers and call order of the remaining
// arguments are not checked at this level.
int32_t Zenvoycam_Flush(HZenvoycam h) {
    // LogOn is tested first so that the arguments are not converted or formatted while debug
    // logging is off. The line is written before the handle check, so a call with a null handle
    // still leaves a trace. The cast is there because %p is defined for void pointers.
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_Flush", "%p", static_cast<const void*>(h));
    // Only null is caught. A nonnull handle is dereferenced as it stands, so it must still refer
    // to a live camera object.
    return h != nullptr ? h->Flush() : E_INVALIDARG;
}

int32_t Zenvoycam_put_Size(HZenvoycam h, int32_t width, int32_t height) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_Size", "%p, %u, %u", static_cast<const void*>(h), width, height);
    return h != nullptr ? h->put_Size(width, height) : E_INVALIDARG;
}

// The two pointers are forwarded without a null check. With a null handle nothing is written
// through them, so callers should test the result before reading either value.
int32_t Zenvoycam_get_Size(HZenvoycam h, int32_t* width, int32_t* height) {
    return h != nullptr ? h->get_Size(width, height) : E_INVALIDARG;
}

int32_t Zenvoycam_get_FinalSize(HZenvoycam h, int32_t* width, int32_t* height) {
    return h != nullptr ? h->get_FinalSize(width, height) : E_INVALIDARG;
}

// Takes an index where put_Size takes a width and a height. The index is not compared with
// get_ResolutionNumber here, so an out-of-range value reaches the member.
int32_t Zenvoycam_put_eSize(HZenvoycam h, uint32_t index) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_eSize", "%p, %u", static_cast<const void*>(h), index);
    return h != nullptr ? h->put_eSize(index) : E_INVALIDARG;
}

int32_t Zenvoycam_get_eSize(HZenvoycam h, uint32_t* index) {
    return h != nullptr ? h->get_eSize(index) : E_INVALIDARG;
}

// The count and the error share one return value. E_INVALIDARG is negative as an int32_t, so
// callers must test for a result below zero before using it as a loop limit.
int32_t Zenvoycam_get_ResolutionNumber(HZenvoycam h) {
    return h != nullptr ? h->get_ResolutionNumber() : E_INVALIDARG;
}

int32_t Zenvoycam_get_Resolution(HZenvoycam h, uint32_t index, int32_t* width, int32_t* height) {
    return h != nullptr ? h->get_Resolution(index, width, height) : E_INVALIDARG;
}

// The ratio comes back as two integers, so a value such as 2/3 needs no rounding. Neither is
// written when the handle is null.
int32_t Zenvoycam_get_ResolutionRatio(HZenvoycam h, uint32_t index, int32_t* numerator,
                                      int32_t* denominator) {
    return h != nullptr ? h->get_ResolutionRatio(index, numerator, denominator) : E_INVALIDARG;
}

int32_t Zenvoycam_get_Field(HZenvoycam h) {
    return h != nullptr ? h->get_Field() : E_INVALIDARG;
}

// Like get_ResolutionNumber, this returns its value directly, so a negative result has to be
// treated as an error and not as a bit depth.
int32_t Zenvoycam_get_MaxBitDepth(HZenvoycam h) {
    return h != nullptr ? h->get_MaxBitDepth() : E_INVALIDARG;
}

int32_t Zenvoycam_put_Mode(HZenvoycam h, int32_t skip) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_Mode", "%p, %d", static_cast<const void*>(h), skip);
    return h != nullptr ? h->put_Mode(skip) : E_INVALIDARG;
}

int32_t Zenvoycam_get_Mode(HZenvoycam h, int32_t* skip) {
    return h != nullptr ? h->get_Mode(skip) : E_INVALIDARG;
}

// The outputs are float, unlike the integer outputs of get_Resolution, and the index is forwarded
// unchecked.
int32_t Zenvoycam_get_PixelSize(HZenvoycam h, uint32_t index, float* x, float* y) {
    return h != nullptr ? h->get_PixelSize(index, x, y) : E_INVALIDARG;
}

// The offsets are signed here, so a negative one reaches the member as negative. put_Roi takes
// unsigned offsets, where a caller's -1 would arrive as 4294967295.
int32_t Zenvoycam_put_XY(HZenvoycam h, int32_t x, int32_t y) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_XY", "%p, %d, %d", static_cast<const void*>(h), x, y);
    return h != nullptr ? h->put_XY(x, y) : E_INVALIDARG;
}

int32_t Zenvoycam_put_Roi(HZenvoycam h, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_Roi", "%p, %u, %u, %u, %u", static_cast<const void*>(h), x, y, width, height);
    return h != nullptr ? h->put_Roi(x, y, width, height) : E_INVALIDARG;
}

// The outputs follow the same x, y, width, height order as put_Roi, so values read here can be
// passed back in the same positions.
int32_t Zenvoycam_get_Roi(HZenvoycam h, uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height) {
    return h != nullptr ? h->get_Roi(x, y, width, height) : E_INVALIDARG;
}

// The signed mode comes ahead of the unsigned offsets, and get_RoiMode keeps that order for its
// outputs.
int32_t Zenvoycam_put_RoiMode(HZenvoycam h, int32_t mode, uint32_t x, uint32_t y) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_RoiMode", "%p, %d, %u, %u", static_cast<const void*>(h), mode, x, y);
    return h != nullptr ? h->put_RoiMode(mode, x, y) : E_INVALIDARG;
}

int32_t Zenvoycam_get_RoiMode(HZenvoycam h, int32_t* mode, uint32_t* x, uint32_t* y) {
    return h != nullptr ? h->get_RoiMode(mode, x, y) : E_INVALIDARG;
}

// The four arrays run in parallel and share one count: region i is x[i], y[i], width[i] and
// height[i]. With count 2, each array must hold at least two elements. A null array or a zero
// count is not rejected at this level.
int32_t Zenvoycam_put_RoiN(HZenvoycam h, const uint32_t* x, const uint32_t* y, const uint32_t* width,
                           const uint32_t* height, uint32_t count) {
    // Only the array addresses and the count are traced. Printing the regions would mean reading
    // through pointers that nothing has validated yet.
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_RoiN", "%p, %p, %p, %p, %p, %u", static_cast<const void*>(h),
                static_cast<const void*>(x), static_cast<const void*>(y), static_cast<const void*>(width),
                static_cast<const void*>(height), count);
    return h != nullptr ? h->put_RoiN(x, y, width, height, count) : E_INVALIDARG;
}

// The index is a signed 8-bit value, so a larger number is narrowed at the call: 200 arrives as
// -56. Callers looping with a wider counter have to stay at or below 127.
int32_t Zenvoycam_get_PixelFormatSupport(HZenvoycam h, int8_t index, int32_t* format) {
    return h != nullptr ? h->get_PixelFormatSupport(index, format) : E_INVALIDARG;
}

int32_t Zenvoycam_put_Binning(HZenvoycam h, const char* value, const char* method) {
    // Both strings are traced by address and not as text, so a null value or method does no harm
    // to the log line.
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_Binning", "%p, %p, %p", static_cast<const void*>(h), static_cast<const void*>(value),
                static_cast<const void*>(method));
    return h != nullptr ? h->put_Binning(value, method) : E_INVALIDARG;
}

// Hands out string pointers instead of filling caller buffers. Nothing is copied or freed at this
// level, so the caller gets exactly the pointers the member stored.
int32_t Zenvoycam_get_Binning(HZenvoycam h, const char** value, const char** method) {
    return h != nullptr ? h->get_Binning(value, method) : E_INVALIDARG;
}

int32_t Zenvoycam_get_BinningNumber(HZenvoycam h) {
    return h != nullptr ? h->get_BinningNumber() : E_INVALIDARG;
}

int32_t Zenvoycam_get_BinningValue(HZenvoycam h, uint32_t index, const char** value) {
    return h != nullptr ? h->get_BinningValue(index, value) : E_INVALIDARG;
}

// The output is named value, as in get_BinningValue, but is filled by a different member. The two
// exports have identical signatures, so the compiler cannot catch one being used for the other.
int32_t Zenvoycam_get_BinningMethod(HZenvoycam h, uint32_t index, const char** value) {
    return h != nullptr ? h->get_BinningMethod(index, value) : E_INVALIDARG;
}

int32_t Zenvoycam_get_AutoExpoEnable(HZenvoycam h, int32_t* mode) {
    return h != nullptr ? h->get_AutoExpoEnable(mode) : E_INVALIDARG;
}

int32_t Zenvoycam_get_AutoExpoTarget(HZenvoycam h, uint16_t* target) {
    return h != nullptr ? h->get_AutoExpoTarget(target) : E_INVALIDARG;
}

// A wider number is narrowed at the call, before the member can judge it: 65636 arrives as 100.
// The trace shows the narrowed value.
int32_t Zenvoycam_put_AutoExpoTarget(HZenvoycam h, uint16_t target) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_AutoExpoTarget", "%p, %hu", static_cast<const void*>(h), target);
    return h != nullptr ? h->put_AutoExpoTarget(target) : E_INVALIDARG;
}

// The maximum comes before the minimum in both pairs, the reverse of get_ExpTimeRange and
// get_ExpoAGainRange. The two times share a type, as do the two gains, so swapped arguments still
// compile. For example, (350000, 100, 500, 100) means times from 100 to 350000 and gains from 100
// to 500.
int32_t Zenvoycam_put_AutoExpoRange(HZenvoycam h, uint32_t maxTime, uint32_t minTime, uint16_t maxGain,
                                    uint16_t minGain) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_AutoExpoRange", "%p, %u %u, %hu, %u", static_cast<const void*>(h), maxTime, minTime,
                maxGain, minGain);
    return h != nullptr ? h->put_AutoExpoRange(maxTime, minTime, maxGain, minGain) : E_INVALIDARG;
}

// The outputs keep the maximum-first order of put_AutoExpoRange, so a range can be read, adjusted
// and written back position by position.
int32_t Zenvoycam_get_AutoExpoRange(HZenvoycam h, uint32_t* maxTime, uint32_t* minTime, uint16_t* maxGain,
                                    uint16_t* minGain) {
    return h != nullptr ? h->get_AutoExpoRange(maxTime, minTime, maxGain, minGain) : E_INVALIDARG;
}

// Passes only the upper time and gain, where put_AutoExpoRange passes both ends. The lower pair
// goes through put_MinAutoExpoTimeAGain, and this level does not compare the two.
int32_t Zenvoycam_put_MaxAutoExpoTimeAGain(HZenvoycam h, uint32_t time, uint16_t gain) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_MaxAutoExpoTimeAGain", "%p, %u, %hu", static_cast<const void*>(h), time, gain);
    return h != nullptr ? h->put_MaxAutoExpoTimeAGain(time, gain) : E_INVALIDARG;
}

int32_t Zenvoycam_get_MaxAutoExpoTimeAGain(HZenvoycam h, uint32_t* time, uint16_t* gain) {
    return h != nullptr ? h->get_MaxAutoExpoTimeAGain(time, gain) : E_INVALIDARG;
}

int32_t Zenvoycam_put_MinAutoExpoTimeAGain(HZenvoycam h, uint32_t time, uint16_t gain) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_MinAutoExpoTimeAGain", "%p, %u, %hu", static_cast<const void*>(h), time, gain);
    return h != nullptr ? h->put_MinAutoExpoTimeAGain(time, gain) : E_INVALIDARG;
}

int32_t Zenvoycam_get_MinAutoExpoTimeAGain(HZenvoycam h, uint32_t* time, uint16_t* gain) {
    return h != nullptr ? h->get_MinAutoExpoTimeAGain(time, gain) : E_INVALIDARG;
}

int32_t Zenvoycam_get_ExpoTime(HZenvoycam h, uint32_t* time) {
    return h != nullptr ? h->get_ExpoTime(time) : E_INVALIDARG;
}

// Backed by a different member from get_ExpoTime, with the same signature, so callers should not
// assume that the two results are equal.
int32_t Zenvoycam_get_RealExpoTime(HZenvoycam h, uint32_t* time) {
    return h != nullptr ? h->get_RealExpoTime(time) : E_INVALIDARG;
}

int32_t Zenvoycam_put_ExpoTime(HZenvoycam h, uint32_t time) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_ExpoTime", "%p, %u", static_cast<const void*>(h), time);
    return h != nullptr ? h->put_ExpoTime(time) : E_INVALIDARG;
}

// The order is minimum, maximum, default, unlike get_AutoExpoRange, which starts with the maximum.
// All three outputs have the same type, so a mix-up shows only in the values.
int32_t Zenvoycam_get_ExpTimeRange(HZenvoycam h, uint32_t* minimum, uint32_t* maximum, uint32_t* def) {
    return h != nullptr ? h->get_ExpTimeRange(minimum, maximum, def) : E_INVALIDARG;
}

int32_t Zenvoycam_get_ExpoAGain(HZenvoycam h, uint16_t* gain) {
    return h != nullptr ? h->get_ExpoAGain(gain) : E_INVALIDARG;
}

int32_t Zenvoycam_put_ExpoAGain(HZenvoycam h, uint16_t gain) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_ExpoAGain", "%p, %hu", static_cast<const void*>(h), gain);
    return h != nullptr ? h->put_ExpoAGain(gain) : E_INVALIDARG;
}

// Same order as get_ExpTimeRange, but with 16-bit outputs, so the variables used for the time
// range cannot be reused here.
int32_t Zenvoycam_get_ExpoAGainRange(HZenvoycam h, uint16_t* minimum, uint16_t* maximum, uint16_t* def) {
    return h != nullptr ? h->get_ExpoAGainRange(minimum, maximum, def) : E_INVALIDARG;
}

// The callback and its context are forwarded as a pair, and neither is checked or interpreted
// here. AwbInit declares a different callback type, so the choice of export also decides which
// callback the caller has to write.
int32_t Zenvoycam_AwbOnce(HZenvoycam h, ZenvoycamTempTintCallback callback, void* context) {
    // The callback needs reinterpret_cast because static_cast cannot turn a function pointer into
    // an object pointer. The context already is an object pointer.
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_AwbOnce", "%p, %p, %p", static_cast<const void*>(h),
                reinterpret_cast<const void*>(callback), static_cast<const void*>(context));
    return h != nullptr ? h->AwbOnce(callback, context) : E_INVALIDARG;
}

int32_t Zenvoycam_AwbInit(HZenvoycam h, ZenvoycamWhiteBalanceCallback callback, void* context) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_AwbInit", "%p, %p, %p", static_cast<const void*>(h),
                reinterpret_cast<const void*>(callback), static_cast<const void*>(context));
    return h != nullptr ? h->AwbInit(callback, context) : E_INVALIDARG;
}

int32_t Zenvoycam_put_TempTint(HZenvoycam h, int32_t temperature, int32_t tint) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_TempTint", "%p, %d, %d", static_cast<const void*>(h), temperature, tint);
    return h != nullptr ? h->put_TempTint(temperature, tint) : E_INVALIDARG;
}

int32_t Zenvoycam_get_TempTint(HZenvoycam h, int32_t* temperature, int32_t* tint) {
    return h != nullptr ? h->get_TempTint(temperature, tint) : E_INVALIDARG;
}

// The [3] does not enforce a length: the parameter is a plain pointer, so a shorter array or null
// also compiles. The caller has to supply three gains.
int32_t Zenvoycam_put_WhiteBalanceGain(HZenvoycam h, const int32_t gain[3]) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_WhiteBalanceGain", "%p, %p", static_cast<const void*>(h),
                static_cast<const void*>(gain));
    return h != nullptr ? h->put_WhiteBalanceGain(gain) : E_INVALIDARG;
}

int32_t Zenvoycam_get_WhiteBalanceGain(HZenvoycam h, int32_t gain[3]) {
    return h != nullptr ? h->get_WhiteBalanceGain(gain) : E_INVALIDARG;
}

int32_t Zenvoycam_AbbOnce(HZenvoycam h, ZenvoycamBlackBalanceCallback callback, void* context) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_AbbOnce", "%p, %p, %p", static_cast<const void*>(h),
                reinterpret_cast<const void*>(callback), static_cast<const void*>(context));
    return h != nullptr ? h->AbbOnce(callback, context) : E_INVALIDARG;
}

// The offsets are uint16_t while the white balance gains are int32_t, so the two kinds of
// three-element array cannot be exchanged.
int32_t Zenvoycam_put_BlackBalance(HZenvoycam h, const uint16_t offset[3]) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_BlackBalance", "%p, %p", static_cast<const void*>(h),
                static_cast<const void*>(offset));
    return h != nullptr ? h->put_BlackBalance(offset) : E_INVALIDARG;
}

int32_t Zenvoycam_get_BlackBalance(HZenvoycam h, uint16_t offset[3]) {
    return h != nullptr ? h->get_BlackBalance(offset) : E_INVALIDARG;
}

// Takes no callback, unlike AwbOnce and AbbOnce, so the return value is all that this call itself
// reports. DfcOnce and FpncOnce have the same form.
int32_t Zenvoycam_FfcOnce(HZenvoycam h) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_FfcOnce", "%p", static_cast<const void*>(h));
    return h != nullptr ? h->FfcOnce() : E_INVALIDARG;
}

int32_t Zenvoycam_DfcOnce(HZenvoycam h) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_DfcOnce", "%p", static_cast<const void*>(h));
    return h != nullptr ? h->DfcOnce() : E_INVALIDARG;
}

int32_t Zenvoycam_FpncOnce(HZenvoycam h) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_FpncOnce", "%p", static_cast<const void*>(h));
    return h != nullptr ? h->FpncOnce() : E_INVALIDARG;
}

// The value is signed and is forwarded without clamping, so a negative or oversized hue is left
// for the member to judge. The trace shows the number the caller asked for, even if the member
// then refuses it.
int32_t Zenvoycam_put_Hue(HZenvoycam h, int32_t hue) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_Hue", "%p, %d", static_cast<const void*>(h), hue);
    return h != nullptr ? h->put_Hue(hue) : E_INVALIDARG;
}

int32_t Zenvoycam_get_Hue(HZenvoycam h, int32_t* hue) {
    return h != nullptr ? h->get_Hue(hue) : E_INVALIDARG;
}

int32_t Zenvoycam_put_Saturation(HZenvoycam h, int32_t saturation) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_Saturation", "%p, %d", static_cast<const void*>(h), saturation);
    return h != nullptr ? h->put_Saturation(saturation) : E_INVALIDARG;
}

int32_t Zenvoycam_get_Saturation(HZenvoycam h, int32_t* saturation) {
    return h != nullptr ? h->get_Saturation(saturation) : E_INVALIDARG;
}

int32_t Zenvoycam_put_Brightness(HZenvoycam h, int32_t brightness) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_Brightness", "%p, %d", static_cast<const void*>(h), brightness);
    return h != nullptr ? h->put_Brightness(brightness) : E_INVALIDARG;
}

int32_t Zenvoycam_get_Brightness(HZenvoycam h, int32_t* brightness) {
    return h != nullptr ? h->get_Brightness(brightness) : E_INVALIDARG;
}

int32_t Zenvoycam_get_Contrast(HZenvoycam h, int32_t* contrast) {
    return h != nullptr ? h->get_Contrast(contrast) : E_INVALIDARG;
}

int32_t Zenvoycam_put_Contrast(HZenvoycam h, int32_t contrast) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_Contrast", "%p, %d", static_cast<const void*>(h), contrast);
    return h != nullptr ? h->put_Contrast(contrast) : E_INVALIDARG;
}

int32_t Zenvoycam_get_Gamma(HZenvoycam h, int32_t* gamma) {
    return h != nullptr ? h->get_Gamma(gamma) : E_INVALIDARG;
}

int32_t Zenvoycam_put_Gamma(HZenvoycam h, int32_t gamma) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_Gamma", "%p, %d", static_cast<const void*>(h), gamma);
    return h != nullptr ? h->put_Gamma(gamma) : E_INVALIDARG;
}

int32_t Zenvoycam_get_Chrome(HZenvoycam h, int32_t* mono) {
    return h != nullptr ? h->get_Chrome(mono) : E_INVALIDARG;
}

int32_t Zenvoycam_put_Chrome(HZenvoycam h, int32_t mono) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_Chrome", "%p, %d", static_cast<const void*>(h), mono);
    return h != nullptr ? h->put_Chrome(mono) : E_INVALIDARG;
}

int32_t Zenvoycam_get_VFlip(HZenvoycam h, int32_t* flip) {
    return h != nullptr ? h->get_VFlip(flip) : E_INVALIDARG;
}

// The flag travels as an int32_t and is not reduced to 0 or 1 here: a caller's 5 is forwarded and
// traced as 5.
int32_t Zenvoycam_put_VFlip(HZenvoycam h, int32_t flip) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_VFlip", "%p, %d", static_cast<const void*>(h), flip);
    return h != nullptr ? h->put_VFlip(flip) : E_INVALIDARG;
}

int32_t Zenvoycam_get_HFlip(HZenvoycam h, int32_t* flip) {
    return h != nullptr ? h->get_HFlip(flip) : E_INVALIDARG;
}

int32_t Zenvoycam_put_HFlip(HZenvoycam h, int32_t flip) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_HFlip", "%p, %d", static_cast<const void*>(h), flip);
    return h != nullptr ? h->put_HFlip(flip) : E_INVALIDARG;
}

int32_t Zenvoycam_get_Negative(HZenvoycam h, int32_t* negative) {
    return h != nullptr ? h->get_Negative(negative) : E_INVALIDARG;
}

int32_t Zenvoycam_put_Negative(HZenvoycam h, int32_t negative) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_Negative", "%p, %d", static_cast<const void*>(h), negative);
    return h != nullptr ? h->put_Negative(negative) : E_INVALIDARG;
}

int32_t Zenvoycam_put_Speed(HZenvoycam h, uint16_t speed) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_Speed", "%p, %hu", static_cast<const void*>(h), speed);
    return h != nullptr ? h->put_Speed(speed) : E_INVALIDARG;
}

int32_t Zenvoycam_get_Speed(HZenvoycam h, uint16_t* speed) {
    return h != nullptr ? h->get_Speed(speed) : E_INVALIDARG;
}

// get_Speed reports through a uint16_t pointer, while this limit is the return value itself. Test
// it for a negative error before comparing a speed with it.
int32_t Zenvoycam_get_MaxSpeed(HZenvoycam h) {
    return h != nullptr ? h->get_MaxSpeed() : E_INVALIDARG;
}

int32_t Zenvoycam_get_FanMaxSpeed(HZenvoycam h) {
    return h != nullptr ? h->get_FanMaxSpeed() : E_INVALIDARG;
}

// The code is passed on uninterpreted; this level ties no frequency to it.
int32_t Zenvoycam_put_HZ(HZenvoycam h, int32_t code) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_HZ", "%p, %d", static_cast<const void*>(h), code);
    return h != nullptr ? h->put_HZ(code) : E_INVALIDARG;
}

int32_t Zenvoycam_get_HZ(HZenvoycam h, int32_t* code) {
    return h != nullptr ? h->get_HZ(code) : E_INVALIDARG;
}

// The rectangle is passed by pointer, unlike the four numbers of put_Roi, so a null rect is
// possible and is forwarded. The trace holds its address and not its edges.
int32_t Zenvoycam_put_AWBAuxRect(HZenvoycam h, const ZenvoycamRect* rect) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_AWBAuxRect", "%p, %p", static_cast<const void*>(h), static_cast<const void*>(rect));
    return h != nullptr ? h->put_AWBAuxRect(rect) : E_INVALIDARG;
}

int32_t Zenvoycam_get_AWBAuxRect(HZenvoycam h, ZenvoycamRect* rect) {
    return h != nullptr ? h->get_AWBAuxRect(rect) : E_INVALIDARG;
}

// The AWB, AE and ABB rectangle setters share one signature, so calling the wrong one compiles.
// Only the member named in the return line tells them apart, which matters when copying one of
// these bodies.
int32_t Zenvoycam_put_AEAuxRect(HZenvoycam h, const ZenvoycamRect* rect) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_AEAuxRect", "%p, %p", static_cast<const void*>(h), static_cast<const void*>(rect));
    return h != nullptr ? h->put_AEAuxRect(rect) : E_INVALIDARG;
}

int32_t Zenvoycam_get_AEAuxRect(HZenvoycam h, ZenvoycamRect* rect) {
    return h != nullptr ? h->get_AEAuxRect(rect) : E_INVALIDARG;
}

int32_t Zenvoycam_put_ABBAuxRect(HZenvoycam h, const ZenvoycamRect* rect) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_ABBAuxRect", "%p, %p", static_cast<const void*>(h), static_cast<const void*>(rect));
    return h != nullptr ? h->put_ABBAuxRect(rect) : E_INVALIDARG;
}

int32_t Zenvoycam_get_ABBAuxRect(HZenvoycam h, ZenvoycamRect* rect) {
    return h != nullptr ? h->get_ABBAuxRect(rect) : E_INVALIDARG;
}

// The result is not a plain truth value. A null handle gives the nonzero E_INVALIDARG, which a
// bare if would take for yes, so compare against a specific code.
int32_t Zenvoycam_get_MonoMode(HZenvoycam h) {
    return h != nullptr ? h->get_MonoMode() : E_INVALIDARG;
}

int32_t Zenvoycam_put_RealTime(HZenvoycam h, int32_t mode) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_RealTime", "%p, %d", static_cast<const void*>(h), mode);
    return h != nullptr ? h->put_RealTime(mode) : E_INVALIDARG;
}

int32_t Zenvoycam_get_RealTime(HZenvoycam h, int32_t* mode) {
    return h != nullptr ? h->get_RealTime(mode) : E_INVALIDARG;
}

// The reading arrives through the pointer and the status through the return value, so a
// temperature below zero cannot be mistaken for a negative error code.
int32_t Zenvoycam_get_Temperature(HZenvoycam h, int16_t* temperature) {
    return h != nullptr ? h->get_Temperature(temperature) : E_INVALIDARG;
}

int32_t Zenvoycam_put_Temperature(HZenvoycam h, int16_t temperature) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_Temperature", "%p, %hu", static_cast<const void*>(h), temperature);
    return h != nullptr ? h->put_Temperature(temperature) : E_INVALIDARG;
}

// Expects two arrays of four entries, one more than the gain and offset arrays elsewhere in this
// API. The pointer parameters do not enforce that, so an array of three would compile and leave
// the fourth entry out of bounds.
int32_t Zenvoycam_put_LevelRange(HZenvoycam h, const uint16_t low[4], const uint16_t high[4]) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_LevelRange", "%p, %p, %p", static_cast<const void*>(h),
                static_cast<const void*>(low), static_cast<const void*>(high));
    return h != nullptr ? h->put_LevelRange(low, high) : E_INVALIDARG;
}

int32_t Zenvoycam_get_LevelRange(HZenvoycam h, uint16_t low[4], uint16_t high[4]) {
    return h != nullptr ? h->get_LevelRange(low, high) : E_INVALIDARG;
}

// Adds a mode and a rectangle ahead of the two arrays of put_LevelRange. A null rect is forwarded
// whatever the mode, since this level does not know which modes use it.
int32_t Zenvoycam_put_LevelRangeV2(HZenvoycam h, uint16_t mode, const ZenvoycamRect* rect,
                                   const uint16_t low[4], const uint16_t high[4]) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_LevelRangeV2", "%p, %hu, %p, %p, %p", static_cast<const void*>(h), mode,
                static_cast<const void*>(rect), static_cast<const void*>(low),
                static_cast<const void*>(high));
    return h != nullptr ? h->put_LevelRangeV2(mode, rect, low, high) : E_INVALIDARG;
}

// The mode is an output too, so the return value carries only the member's result. After a failed
// handle check none of the four outputs has been written.
int32_t Zenvoycam_get_LevelRangeV2(HZenvoycam h, uint16_t* mode, ZenvoycamRect* rect, uint16_t low[4],
                                   uint16_t high[4]) {
    return h != nullptr ? h->get_LevelRangeV2(mode, rect, low, high) : E_INVALIDARG;
}

// What context points to is not copied here, so the caller keeps ownership and has to keep it
// valid for as long as the callback may run.
int32_t Zenvoycam_put_ExpoCallback(HZenvoycam h, ZenvoycamExpoCallback callback, void* context) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_ExpoCallback", "%p, %p, %p", static_cast<const void*>(h),
                reinterpret_cast<const void*>(callback), static_cast<const void*>(context));
    return h != nullptr ? h->put_ExpoCallback(callback, context) : E_INVALIDARG;
}

int32_t Zenvoycam_put_ChromeCallback(HZenvoycam h, ZenvoycamChromeCallback callback, void* context) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_ChromeCallback", "%p, %p, %p", static_cast<const void*>(h),
                reinterpret_cast<const void*>(callback), static_cast<const void*>(context));
    return h != nullptr ? h->put_ChromeCallback(callback, context) : E_INVALIDARG;
}

int32_t Zenvoycam_LevelRangeAuto(HZenvoycam h) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_LevelRangeAuto", "%p", static_cast<const void*>(h));
    return h != nullptr ? h->LevelRangeAuto() : E_INVALIDARG;
}

// Not traced, unlike AwbOnce, AbbOnce and the put_ callback exports, so histogram requests leave
// no line from this level in the debug log.
int32_t Zenvoycam_GetHistogram(HZenvoycam h, ZenvoycamHistogramCallback callback, void* context) {
    return h != nullptr ? h->GetHistogram(callback, context) : E_INVALIDARG;
}

// Goes to its own member and declares its own callback type. A callback written for GetHistogram
// should not be cast to fit here.
int32_t Zenvoycam_GetHistogramV2(HZenvoycam h, ZenvoycamHistogramCallbackV2 callback, void* context) {
    return h != nullptr ? h->GetHistogramV2(callback, context) : E_INVALIDARG;
}

// An 8-bit and a 16-bit table are passed together. Neither is required at this level: a null one
// is forwarded and appears as a null address in the trace. No lengths are passed, so the caller
// and the member have to agree on the table sizes.
int32_t Zenvoycam_put_Linear(HZenvoycam h, const uint8_t* table8, const uint16_t* table16) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_Linear", "%p, %p, %p", static_cast<const void*>(h), static_cast<const void*>(table8),
                static_cast<const void*>(table16));
    return h != nullptr ? h->put_Linear(table8, table16) : E_INVALIDARG;
}

// Has the same parameter types as put_Linear, 8-bit table first, so only the export name decides
// which member receives the tables.
int32_t Zenvoycam_put_Curve(HZenvoycam h, const uint8_t* curve8, const uint16_t* curve16) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_Curve", "%p, %p, %p", static_cast<const void*>(h), static_cast<const void*>(curve8),
                static_cast<const void*>(curve16));
    return h != nullptr ? h->put_Curve(curve8, curve16) : E_INVALIDARG;
}

// The nine coefficients come as one flat array with no layout argument, so their order is a
// convention between the caller and the member. The trace records only the address.
int32_t Zenvoycam_put_ColorMatrix(HZenvoycam h, const double matrix[9]) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_ColorMatrix", "%p, %p", static_cast<const void*>(h),
                static_cast<const void*>(matrix));
    return h != nullptr ? h->put_ColorMatrix(matrix) : E_INVALIDARG;
}

// The gains are uint16_t here but int32_t in put_WhiteBalanceGain, so moving values between the
// two calls means converting each element.
int32_t Zenvoycam_put_InitWBGain(HZenvoycam h, const uint16_t gain[3]) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_InitWBGain", "%p, %p", static_cast<const void*>(h), static_cast<const void*>(gain));
    return h != nullptr ? h->put_InitWBGain(gain) : E_INVALIDARG;
}

// Delivers separate frames, time and total numbers instead of a finished rate. A caller that
// divides frames by time has to guard against a time of zero.
int32_t Zenvoycam_get_FrameRate(HZenvoycam h, uint32_t* frames, uint32_t* time, uint32_t* total) {
    return h != nullptr ? h->get_FrameRate(frames, time, total) : E_INVALIDARG;
}

int32_t Zenvoycam_put_VignetEnable(HZenvoycam h, int32_t enable) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_VignetEnable", "%p, %d", static_cast<const void*>(h), enable);
    return h != nullptr ? h->put_VignetEnable(enable) : E_INVALIDARG;
}

int32_t Zenvoycam_get_VignetEnable(HZenvoycam h, int32_t* enable) {
    return h != nullptr ? h->get_VignetEnable(enable) : E_INVALIDARG;
}

// The signed amount is forwarded without clamping. This export does not touch the setting behind
// put_VignetEnable, which has its own call.
int32_t Zenvoycam_put_VignetAmountInt(HZenvoycam h, int32_t amount) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_VignetAmountInt", "%p, %d", static_cast<const void*>(h), amount);
    return h != nullptr ? h->put_VignetAmountInt(amount) : E_INVALIDARG;
}

int32_t Zenvoycam_get_VignetAmountInt(HZenvoycam h, int32_t* amount) {
    return h != nullptr ? h->get_VignetAmountInt(amount) : E_INVALIDARG;
}

int32_t Zenvoycam_put_VignetMidPointInt(HZenvoycam h, int32_t midPoint) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_VignetMidPointInt", "%p, %d", static_cast<const void*>(h), midPoint);
    return h != nullptr ? h->put_VignetMidPointInt(midPoint) : E_INVALIDARG;
}

int32_t Zenvoycam_get_VignetMidPointInt(HZenvoycam h, int32_t* midPoint) {
    return h != nullptr ? h->get_VignetMidPointInt(midPoint) : E_INVALIDARG;
}

// No trace line is written here, nor in DfcExport and FpncExport, whereas the three matching
// imports are traced with their paths.
int32_t Zenvoycam_FfcExport(HZenvoycam h, const char16_t* path) {
    return h != nullptr ? h->FfcExport(path) : E_INVALIDARG;
}

int32_t Zenvoycam_FfcImport(HZenvoycam h, const char16_t* path) {
    // The path is char16_t text, which %s cannot print, so ArgText converts it first. The
    // temporary lasts until LogArgs returns and is not created at all while debug logging is off.
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_FfcImport", "%p, %s", static_cast<const void*>(h), ArgText(path).c_str());
    return h != nullptr ? h->FfcImport(path) : E_INVALIDARG;
}

int32_t Zenvoycam_DfcExport(HZenvoycam h, const char16_t* path) {
    return h != nullptr ? h->DfcExport(path) : E_INVALIDARG;
}

// The three import exports share one signature, and nothing here looks at what kind of data the
// file holds. The choice of export alone decides which member gets the path.
int32_t Zenvoycam_DfcImport(HZenvoycam h, const char16_t* path) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_DfcImport", "%p, %s", static_cast<const void*>(h), ArgText(path).c_str());
    return h != nullptr ? h->DfcImport(path) : E_INVALIDARG;
}

int32_t Zenvoycam_FpncExport(HZenvoycam h, const char16_t* path) {
    return h != nullptr ? h->FpncExport(path) : E_INVALIDARG;
}

int32_t Zenvoycam_FpncImport(HZenvoycam h, const char16_t* path) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_FpncImport", "%p, %s", static_cast<const void*>(h), ArgText(path).c_str());
    return h != nullptr ? h->FpncImport(path) : E_INVALIDARG;
}

int32_t Zenvoycam_write_EEPROM(HZenvoycam h, uint32_t address, const uint8_t* buffer, uint32_t length) {
    // The address is padded to at least four hex digits: 0x12 is traced as 0x0012, while 0x12345
    // is printed in full. The data bytes are not logged, only their address and count.
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_write_EEPROM", "%p, 0x%04x, %p, %u", static_cast<const void*>(h), address,
                static_cast<const void*>(buffer), length);
    return h != nullptr ? h->write_EEPROM(address, buffer, length) : E_INVALIDARG;
}

// The caller supplies the buffer and states its size in length. Neither is checked here, so a
// length larger than the buffer goes to the member as it is.
int32_t Zenvoycam_read_EEPROM(HZenvoycam h, uint32_t address, uint8_t* buffer, uint32_t length) {
    return h != nullptr ? h->read_EEPROM(address, buffer, length) : E_INVALIDARG;
}

int32_t Zenvoycam_write_Pipe(HZenvoycam h, uint32_t pipe, const void* buffer, uint32_t length) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_write_Pipe", "%p, %u, %p, %u", static_cast<const void*>(h), pipe,
                static_cast<const void*>(buffer), length);
    return h != nullptr ? h->write_Pipe(pipe, buffer, length) : E_INVALIDARG;
}

// Pipe reads are not traced, so a debug log shows the writes and feeds on a pipe but not the reads
// that happened between them.
int32_t Zenvoycam_read_Pipe(HZenvoycam h, uint32_t pipe, void* buffer, uint32_t length) {
    return h != nullptr ? h->read_Pipe(pipe, buffer, length) : E_INVALIDARG;
}

// Carries only the pipe number, with no buffer or length, so unlike write_Pipe it hands over no
// data.
int32_t Zenvoycam_feed_Pipe(HZenvoycam h, uint32_t pipe) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_feed_Pipe", "%p, %u", static_cast<const void*>(h), pipe);
    return h != nullptr ? h->feed_Pipe(pipe) : E_INVALIDARG;
}

// The output is a void pointer, so the compiler cannot check that the caller passed the structure
// the member expects. get_LensInfo and get_AFState have the same form and need the same care.
int32_t Zenvoycam_get_FocusMotor(HZenvoycam h, void* motor) {
    return h != nullptr ? h->get_FocusMotor(motor) : E_INVALIDARG;
}

// The order is buffer then length, with no address or channel argument in front as in write_EEPROM
// and write_Pipe.
int32_t Zenvoycam_write_UART(HZenvoycam h, const uint8_t* buffer, uint32_t length) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_write_UART", "%p, %p, %u", static_cast<const void*>(h), static_cast<const void*>(buffer),
                length);
    return h != nullptr ? h->write_UART(buffer, length) : E_INVALIDARG;
}

int32_t Zenvoycam_read_UART(HZenvoycam h, uint8_t* buffer, uint32_t length) {
    return h != nullptr ? h->read_UART(buffer, length) : E_INVALIDARG;
}

int32_t Zenvoycam_get_LensInfo(HZenvoycam h, void* info) {
    return h != nullptr ? h->get_LensInfo(info) : E_INVALIDARG;
}

int32_t Zenvoycam_get_AFState(HZenvoycam h, void* state) {
    return h != nullptr ? h->get_AFState(state) : E_INVALIDARG;
}

// The near position comes before the far one, and both are unsigned, so swapped values compile.
// Their order is not checked here, and flag is the only signed argument.
int32_t Zenvoycam_put_AFMode(HZenvoycam h, uint32_t mode, int32_t flag, uint32_t nearPosition,
                             uint32_t farPosition) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_AFMode", "%p, %u, %d, %u, %u", static_cast<const void*>(h), mode, flag, nearPosition,
                farPosition);
    return h != nullptr ? h->put_AFMode(mode, flag, nearPosition, farPosition) : E_INVALIDARG;
}

// Takes the same arguments as put_Roi but reaches a separate member, so setting one region does
// not go through the other.
int32_t Zenvoycam_put_AFRoi(HZenvoycam h, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_AFRoi", "%p, %u, %u, %u, %u", static_cast<const void*>(h), x, y, width, height);
    return h != nullptr ? h->put_AFRoi(x, y, width, height) : E_INVALIDARG;
}

int32_t Zenvoycam_get_AFRoi(HZenvoycam h, uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height) {
    return h != nullptr ? h->get_AFRoi(x, y, width, height) : E_INVALIDARG;
}

int32_t Zenvoycam_put_AFAperture(HZenvoycam h, int32_t value) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_AFAperture", "%p, %d", static_cast<const void*>(h), value);
    return h != nullptr ? h->put_AFAperture(value) : E_INVALIDARG;
}

// The position is signed, so a negative one is forwarded as negative and traced that way.
int32_t Zenvoycam_put_AFFMPos(HZenvoycam h, int32_t position) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_AFFMPos", "%p, %d", static_cast<const void*>(h), position);
    return h != nullptr ? h->put_AFFMPos(position) : E_INVALIDARG;
}

// Takes a char path, where FfcExport and the other calibration exports take char16_t, so a caller
// using one path for both has to convert it.
int32_t Zenvoycam_export_Cfg(HZenvoycam h, const char* path) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_export_Cfg", "%p, %s", static_cast<const void*>(h), path);
    return h != nullptr ? h->export_Cfg(path) : E_INVALIDARG;
}

int32_t Zenvoycam_IoControl(HZenvoycam h, uint32_t line, uint32_t code, int32_t value, int32_t* out) {
    // The code is traced as eight hex digits, 0x12 appearing as 0x00000012, and value as signed
    // decimal. For out only the address is logged, because the line is written before the call can
    // store a result.
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_IoControl", "%p, %u, 0x%08x, %d, %p", static_cast<const void*>(h), line, code, value,
                static_cast<const void*>(out));
    // Neither the code nor the line is examined here, so a null out is forwarded even for a code
    // that would store something through it.
    return h != nullptr ? h->IoControl(line, code, value, out) : E_INVALIDARG;
}
