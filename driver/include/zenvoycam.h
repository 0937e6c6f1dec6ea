/* The C interface of the Zenvoycam camera driver library (libzenvoycam.so). Results are
   HRESULT-style codes: 0 done, negative values failures. Wide texts are UTF-16. */
#pragma once

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#if defined(ZENVOYCAM_BUILDING_LIBRARY)
#define ZENVOYCAM_API __attribute__((visibility("default")))
#else
#define ZENVOYCAM_API
#endif

/* Result codes of the functions. A caller's own definitions of these names are kept. */
#ifdef __cplusplus
#define ZENVOYCAM_RESULT(code) (static_cast<int32_t>(code))
#else
#define ZENVOYCAM_RESULT(code) ((int32_t)(code))
#endif
#ifndef S_OK
#define S_OK ZENVOYCAM_RESULT(0)
#endif
#ifndef S_FALSE
#define S_FALSE ZENVOYCAM_RESULT(1) /* nothing to change, or stored to be applied later */
#endif
#ifndef E_PENDING
#define E_PENDING ZENVOYCAM_RESULT(0x8000000A) /* the device is busy with flash work */
#endif
#ifndef E_NOTIMPL
#define E_NOTIMPL ZENVOYCAM_RESULT(0x80004001) /* the model or the device lacks the feature */
#endif
#ifndef E_POINTER
#define E_POINTER ZENVOYCAM_RESULT(0x80004003)
#endif
#ifndef E_FAIL
#define E_FAIL ZENVOYCAM_RESULT(0x80004005)
#endif
#ifndef E_UNEXPECTED
#define E_UNEXPECTED ZENVOYCAM_RESULT(0x8000FFFF) /* refused in the current state, mostly while started */
#endif
#ifndef RPC_E_WRONG_THREAD
#define RPC_E_WRONG_THREAD \
    ZENVOYCAM_RESULT(0x8001010E) /* a restart asked for from one of the camera's threads */
#endif
#ifndef RPC_E_TIMEOUT
#define RPC_E_TIMEOUT ZENVOYCAM_RESULT(0x8001011F) /* the device did not appear or disappear in time */
#endif
#ifndef E_ACCESSDENIED
#define E_ACCESSDENIED ZENVOYCAM_RESULT(0x80070005)
#endif
#ifndef E_OUTOFMEMORY
#define E_OUTOFMEMORY ZENVOYCAM_RESULT(0x8007000E)
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG ZENVOYCAM_RESULT(0x80070057)
#endif
/* System error codes in the same form: the device failed or timed out, read-back or stored data did not
   match, the device is held open by this process. */
#define ZENVOYCAM_E_DEVICE_FAILURE ZENVOYCAM_RESULT(0x8007001F)
#define ZENVOYCAM_E_DATA_MISMATCH ZENVOYCAM_RESULT(0x80070017)
#define ZENVOYCAM_E_DEVICE_BUSY ZENVOYCAM_RESULT(0x800700AA)

#ifdef __cplusplus
class ICam;
extern "C" {
#else
typedef struct ICam ICam;
#endif

/* A camera handle: valid from the open call until the camera is closed. */
typedef ICam* HZenvoycam;

typedef struct ZenvoycamResolution {
    uint32_t width;
    uint32_t height;
} ZenvoycamResolution;

/* The public part of a model record; the library owns it for its whole life. */
typedef struct ZenvoycamModelV2 {
    const char16_t* name;
    uint64_t flag;
    uint32_t maxspeed;
    uint32_t preview; /* number of preview resolutions */
    uint32_t still;   /* number of still resolutions */
    uint32_t maxfanspeed;
    uint32_t ioctrol; /* number of I/O lines */
    float xpixsz;     /* pixel size, micrometres */
    float ypixsz;
    ZenvoycamResolution res[16];
} ZenvoycamModelV2;

/* One listed device. Names that occur more than once in a list end with " #1", " #2" ... */
typedef struct ZenvoycamDeviceV2 {
    char16_t displayname[64];
    char16_t id[64]; /* what the open call takes */
    const ZenvoycamModelV2* model;
} ZenvoycamDeviceV2;

/* Frame information: the pull calls fill all 112 bytes; the V2 record is its first 24 bytes, V3 its
   first 40. Flag bits: 0x1 sequence and 0x2 time stamp valid, 0x40 UTC and position valid, 0x80 luminance
   and focus valid, 0x8000 still image. */
typedef struct ZenvoycamFrameInfoV2 {
    uint32_t width;
    uint32_t height;
    uint32_t flag;
    uint32_t seq;
    uint64_t timestamp;
} ZenvoycamFrameInfoV2;

typedef struct ZenvoycamFrameInfoV3 {
    uint32_t width;
    uint32_t height;
    uint32_t flag;
    uint32_t seq;
    uint64_t timestamp;
    uint8_t reserved[16];
} ZenvoycamFrameInfoV3;

typedef struct ZenvoycamFrameInfoV4 {
    uint32_t width;
    uint32_t height;
    uint32_t flag;
    uint32_t seq;
    uint64_t timestamp;
    uint8_t reserved[20];
    uint32_t luminance;
    uint64_t focus;
    uint8_t reserved2[16];
    uint64_t utcStart; /* exposure start and end, UTC */
    uint64_t utcEnd;
    int32_t longitude; /* millionths of a degree */
    int32_t latitude;
    int32_t altitude; /* thousandths */
    uint16_t satellites;
    uint8_t reserved3[10];
} ZenvoycamFrameInfoV4;

/* A rectangle: left, top, right, bottom (right and bottom exclusive). */
typedef struct ZenvoycamRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} ZenvoycamRect;

/* Event codes of the event callback and the posted message. */
#define ZENVOYCAM_EVENT_IMAGE 0x0004
#define ZENVOYCAM_EVENT_STILLIMAGE 0x0005
#define ZENVOYCAM_EVENT_ERROR 0x0080
#define ZENVOYCAM_EVENT_DISCONNECTED 0x0081
#define ZENVOYCAM_EVENT_FOCUSPOS 0x0084

/* Callbacks. Every return value is ignored. `header` describes the delivered image as a bitmap header. */
typedef void (*ZenvoycamEventCallback)(uint32_t event, void* context);
typedef void (*ZenvoycamEventCallbackEx)(uint32_t event, const void* data, uint32_t length, void* context);
typedef void (*ZenvoycamDataCallbackV1)(const void* data, const void* header, int32_t still, void* context);
typedef void (*ZenvoycamDataCallbackV2)(const void* data, const ZenvoycamFrameInfoV2* info, int32_t still,
                                        void* context);
typedef void (*ZenvoycamDataCallbackV3)(const void* data, const ZenvoycamFrameInfoV3* info, int32_t still,
                                        void* context);
typedef void (*ZenvoycamDataCallbackEx)(const void* data, const void* header, int32_t still, const void* raw,
                                        const void* out48, const ZenvoycamFrameInfoV4* info,
                                        uint32_t pixelFormat, uint32_t fourcc, uint32_t snapContext,
                                        void* context);
typedef void (*ZenvoycamBufferProvider)(uint32_t kind, void** out, void** raw, void** out48,
                                        uint32_t pixelFormat, void* context);
typedef void (*ZenvoycamFrameCallback)(const void* raw, const ZenvoycamRect* region, uint32_t pixelFormat,
                                       void* context);
typedef void (*ZenvoycamProcessCallback)(uint32_t code, uint32_t still, uint32_t fourcc, int32_t width,
                                         int32_t height, void* raw, uint32_t pixelKind, void* context);
typedef void (*ZenvoycamDemosaicCallback)(uint32_t fourcc, int32_t width, int32_t height, const void* raw,
                                          void* out, uint32_t bitDepth, void* context);
typedef void (*ZenvoycamExpoCallback)(void* context);
typedef void (*ZenvoycamChromeCallback)(void* context);
typedef void (*ZenvoycamTempTintCallback)(int32_t temperature, int32_t tint, void* context);
typedef void (*ZenvoycamWhiteBalanceCallback)(const int32_t gain[3], void* context);
typedef void (*ZenvoycamBlackBalanceCallback)(const uint16_t offset[3], void* context);
typedef void (*ZenvoycamHistogramCallback)(const float* histogram[4], void* context);
/* Full-depth histogram: one plane of 2^bits counts (monochrome) or red, green and blue planes; flag holds the
   bit depth, with 0x8000 for a monochrome picture. */
typedef void (*ZenvoycamHistogramCallbackV2)(const uint32_t* histogram, uint32_t flag, void* context);

/* Callers pass arrays of this many records; enumeration writes at most that many. */
#define ZENVOYCAM_MAX 128

/* Lists the connected devices into `list` (may be null); returns how many there are. */
ZENVOYCAM_API uint32_t Zenvoycam_EnumV2(ZenvoycamDeviceV2* list);
ZENVOYCAM_API uint32_t DllEnumV2(ZenvoycamDeviceV2* list);
/* The same without accessories (light sources, focusers, filter wheels). */
ZENVOYCAM_API uint32_t DllEnumCamera(ZenvoycamDeviceV2* list);

/* Opens a camera: null or "" the first listed device; "@" / "$" the first with default arguments
   "wb=rgb" / "wb=rgb;ae=false"; otherwise an optional marker, a device id, and ";" arguments.
   Null when no device matches. */
ZENVOYCAM_API HZenvoycam Zenvoycam_Open(const char16_t* id);
ZENVOYCAM_API HZenvoycam DllOpen(const char16_t* id);
/* Opens the device at that index of the list; null (and a log line) when out of range. */
ZENVOYCAM_API HZenvoycam Zenvoycam_OpenByIndex(uint32_t index);

/* The model record of a USB vendor and product id, or null. */
ZENVOYCAM_API const ZenvoycamModelV2* Zenvoycam_get_Model(uint16_t vid, uint16_t pid);

/* Every model record in table order, ending with a null pointer. */
ZENVOYCAM_API const ZenvoycamModelV2* const* Zenvoycam_all_Model(void);
/* The name of a pixel-format code 0 to 19 ("RAW8" ... "RAW10PACK"); "bad" for other codes. */
ZENVOYCAM_API const char* Zenvoycam_get_PixelFormatName(int32_t code);

/* "Zenvoycam": the prefix of the camera exports. */
ZENVOYCAM_API const char* DllPrefix(void);

/* The process-wide flag word: flags = set | (flags & ~clear). Returns 0. */
ZENVOYCAM_API int32_t DllputPrivateFlag(uint32_t set, uint32_t clear);
ZENVOYCAM_API uint32_t DllgetPrivateFlag(void);

/* Opens (creates or truncates) the log file; fails when a log file is already open. */
ZENVOYCAM_API int32_t Zenvoycam_log_File(const char16_t* path);
/* 0 none, 1 error, 2 debug, 3 or 4 verbose; 1 when already at that level, else 0. */
ZENVOYCAM_API int Zenvoycam_log_Level(int level);

/* The library version text. */
ZENVOYCAM_API const char16_t* Zenvoycam_Version(void);

/* The application name that names the registry key of later cameras' settings; null or empty clears it. */
ZENVOYCAM_API void DllAppName(const char* name);

/* Window-message delivery: the driver posts (window, message, event code, 0) through this function of
   the program, which forwards it to its window. Process-wide; null removes it. Without one nothing is
   posted. */
typedef int32_t (*ZenvoycamPostHook)(void* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
ZENVOYCAM_API void Zenvoycam_put_PostHook(ZenvoycamPostHook hook);

/* The first-version records: a device entry whose model is the compact model record. */
typedef struct ZenvoycamModel {
    const char16_t* name;
    uint32_t flag; /* the low half of the model flags */
    uint32_t maxspeed;
    uint32_t preview;
    uint32_t still;
    ZenvoycamResolution res[16];
} ZenvoycamModel;

typedef struct ZenvoycamDevice {
    char16_t displayname[64];
    char16_t id[64];
    const ZenvoycamModel* model;
} ZenvoycamDevice;

/* Enumeration of the first version, and without accessories with the names users stored in the devices. */
ZENVOYCAM_API uint32_t Zenvoycam_Enum(ZenvoycamDevice* list);
ZENVOYCAM_API uint32_t Zenvoycam_EnumWithName(ZenvoycamDeviceV2* list);

/* Functions on a device id without opening a handle. Ids may carry a marker and ";" arguments, which are
   dropped. The name functions read and write the user name stored in the device (at most 63 bytes);
   "sn:<serial>" and "name:<name>" ids name a device by its serial number or stored name. */
/* 0x800700AA while this process holds the device open, else 0. */
ZENVOYCAM_API int32_t DllIsBusy(const char16_t* id);
ZENVOYCAM_API int32_t Zenvoycam_put_Name(const char16_t* id, const char* name);
ZENVOYCAM_API int32_t DllputName(const char16_t* id, const char* name);
ZENVOYCAM_API int32_t Zenvoycam_get_Name(const char16_t* id, char name[64]);
ZENVOYCAM_API int32_t DllgetName(const char16_t* id, char name[64]);
ZENVOYCAM_API int32_t Zenvoycam_query_SerialNumber(const char16_t* id, char sn[32]);

/* The device tree. Replug disables and enables the device, reopens and resets it: the number of devices
   replugged, or an error. Enable with 0 disables the device (it leaves the enumeration and does not open),
   with non-zero enables it again: the number of devices handled, or an error. Both answer E_NOTIMPL
   (0x80004001) where the system cannot disable a device. DllDumpStack writes one line per hub or
   controller above the device, from its parent upward, "name[...;hardware id]", into at most
   ZENVOYCAM_STACK_LINES buffers, each cut to fit ZENVOYCAM_STACK_LINE units with the terminator. */
#define ZENVOYCAM_STACK_LINES 8
#define ZENVOYCAM_STACK_LINE 256
ZENVOYCAM_API int32_t Zenvoycam_Replug(const char16_t* id);
ZENVOYCAM_API int32_t DllReplug(const char16_t* id);
ZENVOYCAM_API int32_t Zenvoycam_Enable(const char16_t* id, uint32_t enable);
ZENVOYCAM_API void DllDumpStack(const char16_t* id, char16_t lines[][ZENVOYCAM_STACK_LINE]);

/* Identity of the library. */
ZENVOYCAM_API const char16_t* DllCamName(void);
ZENVOYCAM_API const char16_t* DllMmgrName(void);
ZENVOYCAM_API const char16_t* DllCompany(void);
ZENVOYCAM_API const char* DllVersion(void);

/* The autofocus step programs use: 5. */
ZENVOYCAM_API uint32_t DllAfStep(void);
/* The default automatic-exposure limits: 350000 us and 500 % where the pointers are not null; 0. */
ZENVOYCAM_API int32_t DllGetDefAE(int32_t* time, uint16_t* gain);
/* The name of a lens by the id it reports; null when the lens table has no such id. */
ZENVOYCAM_API const char* DllLensName(uint16_t lens);
/* Vendor and product id of a device path; non-zero when both were read and neither is 0. */
ZENVOYCAM_API int32_t DllParseToPidVid(const char16_t* path, uint16_t* vid, uint16_t* pid);
/* White balance of a bottom-up RGB bitmap in place, measured in the rectangle (right and bottom
   exclusive): 0, or 1 when the rectangle holds no pixel. Depths up to 8 are three bytes per pixel in rows
   padded to four bytes, deeper ones three 16-bit samples per pixel. */
ZENVOYCAM_API int32_t DllAwbOnce(void* image, int32_t width, int32_t height, int32_t left, int32_t top,
                                 int32_t right, int32_t bottom, int32_t bits);
/* Colour temperature (2000 to 15000 K) and tint (200 to 2500) to red, green and blue gains, and back;
   Gain2TempTint answers 0x80070057 for gains outside what the conversion covers. */
ZENVOYCAM_API int32_t Zenvoycam_TempTint2Gain(int32_t temperature, int32_t tint, int32_t gain[3]);
ZENVOYCAM_API int32_t Zenvoycam_Gain2TempTint(const int32_t gain[3], int32_t* temperature, int32_t* tint);
/* A raw frame of the caller to bitmap pixels, rows top to bottom padded to four bytes, blue first: Bayer
   FourCCs ("RGGB", "BGGR", "GRBG", others as "GBRG") are demosaiced, "MONO" and "YYYY" grey copied into the
   three colours. Samples are bytes for 8 bits, 16-bit for 9 to 16; output of 24 or 32 bits per pixel takes
   their top eight bits, 48 or 64 keeps them. Unsupported combinations write nothing. deBayer gives 24 bits.
 */
ZENVOYCAM_API void Zenvoycam_deBayer(uint32_t fourcc, int32_t width, int32_t height, const void* input,
                                     void* output, uint8_t bits);
ZENVOYCAM_API void Zenvoycam_deBayerV2(uint32_t fourcc, int32_t width, int32_t height, const void* input,
                                       void* output, uint8_t bits, uint8_t outputBits);
/* The focus measure of an image: the variance of the luma over a region, -1 for refused arguments. Rows run
   top to bottom; 8, 24 and 32 bits per pixel are bytes (blue, green, red), 16 one 16-bit sample and 30 to 64
   three. The first form measures the centred region of a fifth of the width and the height. */
ZENVOYCAM_API double Zenvoycam_calc_ClarityFactor(const void* image, int32_t bits, uint32_t width,
                                                  uint32_t height);
ZENVOYCAM_API double Zenvoycam_calc_ClarityFactorV2(const void* image, int32_t bits, uint32_t width,
                                                    uint32_t height, uint32_t x, uint32_t y,
                                                    uint32_t regionWidth, uint32_t regionHeight);
/* A flat-field calibration file from `count` raw frames of an even light source (8-bit samples, 16-bit above
   8 bits, rows tightly packed), for the Bayer layout `fourcc` (another code: monochrome). 0, 0x80070057 for
   missing arguments, frames without light or a file that cannot be created, 0x80004005 on a short write. */
ZENVOYCAM_API int32_t Zenvoycam_FfcFile(const void* const* images, uint32_t count, uint32_t width,
                                        uint32_t height, uint32_t fourcc, uint8_t bits, const char* file);

/* No network, frame-grabber-card or transport-layer cameras in this library: these answer 0x80004001
   whatever their arguments. */
ZENVOYCAM_API int32_t DllGigeEnable(void* callback, void* context);
ZENVOYCAM_API int32_t DllGigeReadId(HZenvoycam h, const char* key, int32_t length, void* buffer);
ZENVOYCAM_API int32_t DllGigeWriteId(HZenvoycam h, const char* key, int32_t length, void* buffer);
ZENVOYCAM_API int32_t DllInitCti(const char* path);
ZENVOYCAM_API int32_t DllInitPci(void* callback, void* context);
ZENVOYCAM_API int32_t Zenvoycam_GigeEnable(void* callback, void* context);
ZENVOYCAM_API int32_t Zenvoycam_GigeEnableV2(void* callback, void* context);
ZENVOYCAM_API int32_t Zenvoycam_PciEnable(void* callback, void* context);
ZENVOYCAM_API int32_t Zenvoycam_CtiEnable(void* callback, void* context);

/* One line into the driver's log. Level 0 always, 1 at the error level or above, 2 at debug or above,
   any other at verbose; 0 when the line was not written. */
ZENVOYCAM_API uint8_t Zenvoycam_log_str(int32_t level, const char* text);
ZENVOYCAM_API uint8_t Dlllogstr(int32_t level, const char* text);
ZENVOYCAM_API uint8_t Zenvoycam_log(int32_t level, const char* format, ...);
ZENVOYCAM_API uint8_t Dlllog(int32_t level, const char* format, ...);

/* Option codes of put_Option and get_Option. The family codes take a sub-index in their low 24 bits. */
enum ZenvoycamOption {
    ZENVOYCAM_OPTION_NOFRAME_TIMEOUT = 0x01,
    ZENVOYCAM_OPTION_THREAD_PRIORITY = 0x02,
    ZENVOYCAM_OPTION_RAW = 0x04,
    ZENVOYCAM_OPTION_HISTOGRAM = 0x05,
    ZENVOYCAM_OPTION_BITDEPTH = 0x06,
    ZENVOYCAM_OPTION_FAN = 0x07,
    ZENVOYCAM_OPTION_TEC = 0x08,
    ZENVOYCAM_OPTION_LINEAR = 0x09,
    ZENVOYCAM_OPTION_CURVE = 0x0A,
    ZENVOYCAM_OPTION_TRIGGER = 0x0B,
    ZENVOYCAM_OPTION_RGB = 0x0C,
    ZENVOYCAM_OPTION_COLORMATRIX = 0x0D,
    ZENVOYCAM_OPTION_WBGAIN = 0x0E,
    ZENVOYCAM_OPTION_TECTARGET = 0x0F,
    ZENVOYCAM_OPTION_AUTOEXP_POLICY = 0x10,
    ZENVOYCAM_OPTION_FRAMERATE = 0x11,
    ZENVOYCAM_OPTION_DEMOSAIC = 0x12,
    ZENVOYCAM_OPTION_DEMOSAIC_VIDEO = 0x13,
    ZENVOYCAM_OPTION_DEMOSAIC_STILL = 0x14,
    ZENVOYCAM_OPTION_BLACKLEVEL = 0x15,
    ZENVOYCAM_OPTION_MULTITHREAD = 0x16,
    ZENVOYCAM_OPTION_BINNING = 0x17,
    ZENVOYCAM_OPTION_ROTATE = 0x18,
    ZENVOYCAM_OPTION_CG = 0x19,
    ZENVOYCAM_OPTION_PIXEL_FORMAT = 0x1A,
    ZENVOYCAM_OPTION_FFC = 0x1B,
    ZENVOYCAM_OPTION_DDR_DEPTH = 0x1C,
    ZENVOYCAM_OPTION_DFC = 0x1D,
    ZENVOYCAM_OPTION_SHARPENING = 0x1E,
    ZENVOYCAM_OPTION_FACTORY = 0x1F,
    ZENVOYCAM_OPTION_TEC_VOLTAGE = 0x20,
    ZENVOYCAM_OPTION_TEC_VOLTAGE_MAX = 0x21,
    ZENVOYCAM_OPTION_DEVICE_RESET = 0x22,
    ZENVOYCAM_OPTION_UPSIDE_DOWN = 0x23,
    ZENVOYCAM_OPTION_FOCUSPOS = 0x24,
    ZENVOYCAM_OPTION_AFMODE = 0x25,
    ZENVOYCAM_OPTION_AFSTATE = 0x27,
    ZENVOYCAM_OPTION_TESTPATTERN = 0x28,
    ZENVOYCAM_OPTION_AUTOEXP_THRESHOLD = 0x29,
    ZENVOYCAM_OPTION_BYTEORDER = 0x2A,
    ZENVOYCAM_OPTION_NOPACKET_TIMEOUT = 0x2B,
    ZENVOYCAM_OPTION_MAX_PRECISE_FRAMERATE = 0x2C,
    ZENVOYCAM_OPTION_PRECISE_FRAMERATE = 0x2D,
    ZENVOYCAM_OPTION_BANDWIDTH = 0x2E,
    ZENVOYCAM_OPTION_RELOAD = 0x2F,
    ZENVOYCAM_OPTION_CALLBACK_THREAD = 0x30,
    ZENVOYCAM_OPTION_FRONTEND_DEQUE_LENGTH = 0x31,
    ZENVOYCAM_OPTION_MIN_PRECISE_FRAMERATE = 0x32,
    ZENVOYCAM_OPTION_SEQUENCER_ONOFF = 0x33,
    ZENVOYCAM_OPTION_SEQUENCER_NUMBER = 0x34,
    ZENVOYCAM_OPTION_DENOISE = 0x35,
    ZENVOYCAM_OPTION_HEAT_MAX = 0x36,
    ZENVOYCAM_OPTION_HEAT = 0x37,
    ZENVOYCAM_OPTION_LOW_NOISE = 0x38,
    ZENVOYCAM_OPTION_GLOBAL_RESET = 0x3A,
    ZENVOYCAM_OPTION_OPEN_RESULT = 0x3B,
    ZENVOYCAM_OPTION_FLUSH = 0x3D,
    ZENVOYCAM_OPTION_FRAMERATE_DROPPED = 0x3E,
    ZENVOYCAM_OPTION_DUMP_CFG = 0x3F,
    ZENVOYCAM_OPTION_DEFECT_PIXEL = 0x40,
    ZENVOYCAM_OPTION_BACKEND_DEQUE_LENGTH = 0x41,
    ZENVOYCAM_OPTION_LIGHTSOURCE_MAX = 0x42,
    ZENVOYCAM_OPTION_LIGHTSOURCE = 0x43,
    ZENVOYCAM_OPTION_HEARTBEAT = 0x44,
    ZENVOYCAM_OPTION_FRONTEND_FREE = 0x45,
    ZENVOYCAM_OPTION_BACKEND_READY = 0x46,
    ZENVOYCAM_OPTION_PACKET_COUNT = 0x47,
    ZENVOYCAM_OPTION_FILTERWHEEL_SLOT = 0x48,
    ZENVOYCAM_OPTION_FILTERWHEEL_POSITION = 0x49,
    ZENVOYCAM_OPTION_AUTOEXPOSURE_PERCENT = 0x4A,
    ZENVOYCAM_OPTION_ANTI_SHUTTER = 0x4B,
    ZENVOYCAM_OPTION_EXPOSURE_PRE_DELAY = 0x4E,
    ZENVOYCAM_OPTION_EXPOSURE_POST_DELAY = 0x4F,
    ZENVOYCAM_OPTION_AUTOEXP_STABLE = 0x50,
    ZENVOYCAM_OPTION_AUTOEXPO_TRIGGER = 0x51,
    ZENVOYCAM_OPTION_LINE_PRE_DELAY = 0x52,
    ZENVOYCAM_OPTION_LINE_POST_DELAY = 0x53,
    ZENVOYCAM_OPTION_TEC_VOLTAGE_RANGE = 0x54,
    ZENVOYCAM_OPTION_HIGH_FULLWELL = 0x55,
    ZENVOYCAM_OPTION_DYNAMIC_DEFECT = 0x56,
    ZENVOYCAM_OPTION_HDR_KB = 0x57,
    ZENVOYCAM_OPTION_HDR_THRESHOLD = 0x58,
    ZENVOYCAM_OPTION_EEPROM_SIZE = 0x5B,
    ZENVOYCAM_OPTION_OVERCLOCK_MAX = 0x5C,
    ZENVOYCAM_OPTION_OVERCLOCK = 0x5D,
    ZENVOYCAM_OPTION_RESET_SENSOR = 0x5E,
    ZENVOYCAM_OPTION_ISP = 0x5F,
    ZENVOYCAM_OPTION_AUTOEXP_EXPOTIME_DAMP = 0x60,
    ZENVOYCAM_OPTION_AUTOEXP_GAIN_DAMP = 0x61,
    ZENVOYCAM_OPTION_MOTOR_NUMBER = 0x62,
    ZENVOYCAM_OPTION_PSEUDO_COLOR_START = 0x63,
    ZENVOYCAM_OPTION_PSEUDO_COLOR_END = 0x64,
    ZENVOYCAM_OPTION_PSEUDO_COLOR_ENABLE = 0x65,
    ZENVOYCAM_OPTION_LOW_POWERCONSUMPTION = 0x66,
    ZENVOYCAM_OPTION_FPNC = 0x67,
    ZENVOYCAM_OPTION_OVEREXP_POLICY = 0x68,
    ZENVOYCAM_OPTION_READOUT = 0x69,
    ZENVOYCAM_OPTION_TAILLIGHT = 0x6A,
    ZENVOYCAM_OPTION_LENSSTATE = 0x6B,
    ZENVOYCAM_OPTION_AWB_CONTINUOUS = 0x6C,
    ZENVOYCAM_OPTION_TECTARGET_RANGE = 0x6D,
    ZENVOYCAM_OPTION_CDS = 0x6E,
    ZENVOYCAM_OPTION_LOW_POWER_EXPOTIME = 0x6F,
    ZENVOYCAM_OPTION_ZERO_OFFSET = 0x70,
    ZENVOYCAM_OPTION_RESET_SEQ_TIMESTAMP = 0x74,
    ZENVOYCAM_OPTION_TRIGGER_CANCEL_MODE = 0x75,
    ZENVOYCAM_OPTION_MECHANICAL_SHUTTER = 0x76,
    ZENVOYCAM_OPTION_ZERO_PADDING = 0x78,
    ZENVOYCAM_OPTION_BITRANGE = 0x7A,
    ZENVOYCAM_OPTION_MODE_SEQ_TIMESTAMP = 0x7B,
    ZENVOYCAM_OPTION_TIMED_TRIGGER_NUM = 0x7C,
    ZENVOYCAM_OPTION_AUTOEXP_THLD_TRIGGER = 0x7D,
    ZENVOYCAM_OPTION_LANE = 0x7E,
    ZENVOYCAM_OPTION_VOLTAGE_BIAS = 0x7F,
    ZENVOYCAM_OPTION_VOLTAGE_BIAS_RANGE = 0x80,
    ZENVOYCAM_OPTION_FRONTEND_OVERFLOW = 0x84,
    ZENVOYCAM_OPTION_BACKEND_OVERFLOW = 0x85,
    ZENVOYCAM_OPTION_LINE_LENGTH = 0x87,
    ZENVOYCAM_OPTION_SCAN_DIRECTION = 0x88,
    ZENVOYCAM_OPTION_BLACK_LEVEL_AUTO_ADJUST = 0x89,
    ZENVOYCAM_OPTION_USER_SET = 0x8A,
    ZENVOYCAM_OPTION_ANTI_BLOOMING = 0x8B,
    ZENVOYCAM_OPTION_ANTI_BLOOMING_MAX = 0x8C,
    ZENVOYCAM_OPTION_CDS_MAX = 0x8D,
    ZENVOYCAM_OPTION_DIGITAL_GAIN = 0x1001,
    ZENVOYCAM_OPTION_SETTINGS_VALID = 0x1002,
    ZENVOYCAM_OPTION_FPNC_HW = 0x1003,
    ZENVOYCAM_OPTION_HDR_GAIN = 0x1004,
    ZENVOYCAM_OPTION_DEFECT_HW = 0x1005,
    ZENVOYCAM_OPTION_DEFECT_SW = 0x1006,
    /* with a null handle: the process-wide options */
    ZENVOYCAM_OPTION_MIN_TECTARGET = 0x1009,
    ZENVOYCAM_OPTION_MAX_TECTARGET = 0x100A,
    ZENVOYCAM_OPTION_MAX_GAMMA = 0x100C,
    ZENVOYCAM_OPTION_TEC_FAN = 0x100F,
    /* families: the code plus a sub-index */
    ZENVOYCAM_OPTION_SEQUENCER_EXPOTIME = 0x01000000,
    ZENVOYCAM_OPTION_SEQUENCER_EXPOGAIN = 0x02000000,
    ZENVOYCAM_OPTION_EVENT_HARDWARE = 0x04000000,
    ZENVOYCAM_OPTION_MOTOR_POS = 0x10000000,
    ZENVOYCAM_OPTION_TIMED_TRIGGER_LOW = 0x20000000,
    ZENVOYCAM_OPTION_TIMED_TRIGGER_HIGH = 0x40000000
};
/* The black level in the sensor's own scale, not rescaled by the pixel format: the one code with the top bit
   set, which an enumerator (an int in C) cannot hold. */
#define ZENVOYCAM_OPTION_BLACKLEVEL_SENSOR 0x80000015u

/* Options by code. With a null handle the process-wide options: 0x1009 lowest and 0x100A highest cooling
   target (0.1 degC), 0x100C highest gamma (180 to 400), 0x100F fan with the cooler; these store or read the
   value and still answer 0x80070057. */
ZENVOYCAM_API int32_t Zenvoycam_put_Option(HZenvoycam h, uint32_t option, int32_t value);
ZENVOYCAM_API int32_t Zenvoycam_get_Option(HZenvoycam h, uint32_t option, int32_t* value);
/* Values by name. With a handle the camera's named values; with a null one the process-wide options
   "mintectarget", "maxgamma", "tecfan" (write: stored, answer 0x80070057) and "mintectarget", "maxgamma",
   "maxdefectsize", "maxdefectpixel" (read: 0). */
ZENVOYCAM_API int32_t DllWritePtr(HZenvoycam h, const char* name, int32_t value, void* pointer);
ZENVOYCAM_API int32_t DllReadPtr(HZenvoycam h, const char* name, int32_t value, int32_t* out);
/* The camera's image processor on (non-zero) or off. */
ZENVOYCAM_API int32_t DllIspEnable(HZenvoycam h, int32_t enable);

/* Entry points that repeat a camera operation under a "Dll" name: E_INVALIDARG for a null handle. */
ZENVOYCAM_API int32_t DllPullImageExt(HZenvoycam h, void* data, int32_t still, int32_t bits, int32_t rowPitch,
                                      ZenvoycamFrameInfoV4* info);
ZENVOYCAM_API int32_t DllPullImagePtr(HZenvoycam h, void* data, int32_t bits, int32_t rowPitch);
ZENVOYCAM_API int32_t DllPutImagePtr(HZenvoycam h, const void* data, int32_t bits, int32_t rowPitch);
ZENVOYCAM_API int32_t DllPullImageV3(HZenvoycam h, void* data, int32_t still, int32_t bits, int32_t rowPitch,
                                     ZenvoycamFrameInfoV3* info);
ZENVOYCAM_API int32_t DllPullImageV4(HZenvoycam h, void* data, int32_t still, int32_t bits, int32_t rowPitch,
                                     ZenvoycamFrameInfoV4* info);
ZENVOYCAM_API int32_t DllPullImageWithRowPitchV2(HZenvoycam h, void* data, int32_t bits, int32_t rowPitch,
                                                 ZenvoycamFrameInfoV2* info);
ZENVOYCAM_API int32_t DllRdEEPROM(HZenvoycam h, uint32_t address, uint8_t* buffer, uint32_t length);
ZENVOYCAM_API int32_t DllWrEEPROM(HZenvoycam h, uint32_t address, const uint8_t* buffer, uint32_t length);
ZENVOYCAM_API int32_t DllResetDefect(HZenvoycam h);
/* Every flash bank, unlike Zenvoycam_rwc_Flash. */
ZENVOYCAM_API int32_t DllRwcFlash(HZenvoycam h, uint32_t action, uint32_t address, uint32_t length,
                                  void* data);
ZENVOYCAM_API int32_t DllSetHwEvent(HZenvoycam h, uint16_t type, uint8_t on);
ZENVOYCAM_API int32_t DllStartPullModeWithCallback(HZenvoycam h, ZenvoycamEventCallback callback,
                                                   void* context);
ZENVOYCAM_API int32_t DllStartPullModeWithCallbackExt(HZenvoycam h, ZenvoycamEventCallbackEx callback,
                                                      void* context);
ZENVOYCAM_API int32_t DllVenReq(HZenvoycam h, uint16_t guard, uint8_t request, uint8_t direction,
                                uint16_t index, uint16_t value, void* buffer, uint32_t length,
                                uint32_t* transferred);

/* Camera exports under another operation's name. */
ZENVOYCAM_API int32_t Zenvoycam_AwbOnePush(HZenvoycam h, ZenvoycamTempTintCallback callback, void* context);
ZENVOYCAM_API int32_t Zenvoycam_put_TempTintInit(HZenvoycam h, ZenvoycamTempTintCallback callback,
                                                 void* context);
ZENVOYCAM_API int32_t Zenvoycam_AbbOnePush(HZenvoycam h, ZenvoycamBlackBalanceCallback callback,
                                           void* context);
ZENVOYCAM_API int32_t Zenvoycam_FfcOnePush(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_DfcOnePush(HZenvoycam h);
/* The name stored in the camera (at most 63 bytes), written and read through an open handle. */
ZENVOYCAM_API int32_t Zenvoycam_set_Name(HZenvoycam h, const char* name);
ZENVOYCAM_API int32_t Zenvoycam_query_Name(HZenvoycam h, char name[64]);
/* The processing mode is fixed: get writes 0 (no handle needed), put changes nothing; both answer 0. */
ZENVOYCAM_API int32_t Zenvoycam_get_ProcessMode(HZenvoycam h, int32_t* mode);
ZENVOYCAM_API int32_t Zenvoycam_put_ProcessMode(HZenvoycam h, int32_t mode);

/* Exports through the camera's companion interfaces: 0x80004001 when the camera offers none. */
ZENVOYCAM_API int32_t Zenvoycam_get_StillResolutionNumber(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_get_StillResolution(HZenvoycam h, uint32_t index, int32_t* width,
                                                    int32_t* height);
ZENVOYCAM_API int32_t Zenvoycam_get_SerialNumber(HZenvoycam h, char sn[32]);
ZENVOYCAM_API int32_t Zenvoycam_get_FwVersion(HZenvoycam h, char version[16]);
ZENVOYCAM_API int32_t Zenvoycam_get_HwVersion(HZenvoycam h, char version[16]);
ZENVOYCAM_API int32_t Zenvoycam_get_ProductionDate(HZenvoycam h, char date[10]);
ZENVOYCAM_API int32_t Zenvoycam_get_FpgaVersion(HZenvoycam h, char version[16]);
ZENVOYCAM_API int32_t Zenvoycam_get_Revision(HZenvoycam h, uint16_t* revision);
/* A guide pulse in direction 0 to 4 for a duration in milliseconds; 0 while one is active, else 1. */
ZENVOYCAM_API int32_t Zenvoycam_ST4PlusGuide(HZenvoycam h, uint32_t direction, uint32_t duration);
ZENVOYCAM_API int32_t Zenvoycam_ST4PlusGuideState(HZenvoycam h);
ZENVOYCAM_API int32_t HandleST4PlusGuide(HZenvoycam h, uint32_t direction, uint32_t duration);
ZENVOYCAM_API int32_t HandleST4PlusGuideState(HZenvoycam h);
/* The process-wide guide connection: a camera with its own ST4 port, else the USB guide adapter. Connect
   with non-zero (1 when connected), close with 0. A pulse goes in direction 0..3 for `duration` ms, 4 stops;
   the state is 1 while a pulse runs. */
ZENVOYCAM_API int32_t DllST4Connect(int32_t connect);
ZENVOYCAM_API int32_t DllST4PlusGuide(uint32_t direction, uint32_t duration);
ZENVOYCAM_API int32_t DllST4PlusGuideState(void);

/* Camera exports. Every one logs its arguments (debug level) and returns E_INVALIDARG for a null handle,
   except Zenvoycam_Close (does nothing) and Zenvoycam_query_Model (null). The rest forward to the camera
   operation of the same name and return its result unchanged. */
ZENVOYCAM_API void Zenvoycam_Close(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_Stop(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_Pause(HZenvoycam h, int32_t pause);
ZENVOYCAM_API int32_t Zenvoycam_Snap(HZenvoycam h, uint32_t index);
ZENVOYCAM_API int32_t Zenvoycam_SnapN(HZenvoycam h, uint32_t index, uint32_t count);
ZENVOYCAM_API int32_t Zenvoycam_SnapR(HZenvoycam h, uint32_t index, uint32_t count);
ZENVOYCAM_API int32_t Zenvoycam_Trigger(HZenvoycam h, uint16_t count);
ZENVOYCAM_API int32_t Zenvoycam_StartPullModeWithWndMsg(HZenvoycam h, void* window, uint32_t message);
ZENVOYCAM_API int32_t Zenvoycam_StartPullModeWithCallback(HZenvoycam h, ZenvoycamEventCallback callback,
                                                          void* context);
ZENVOYCAM_API int32_t Zenvoycam_StartPushMode(HZenvoycam h, ZenvoycamDataCallbackV1 callback, void* context);
ZENVOYCAM_API int32_t Zenvoycam_StartPushModeV2(HZenvoycam h, ZenvoycamDataCallbackV2 callback,
                                                void* context);
ZENVOYCAM_API int32_t Zenvoycam_StartPushModeV3(HZenvoycam h, ZenvoycamDataCallbackV2 callback,
                                                void* dataContext, ZenvoycamEventCallback event,
                                                void* eventContext);
ZENVOYCAM_API int32_t Zenvoycam_StartPushModeV4(HZenvoycam h, ZenvoycamDataCallbackV3 callback,
                                                void* dataContext, ZenvoycamEventCallback event,
                                                void* eventContext);
ZENVOYCAM_API int32_t Zenvoycam_PullImage(HZenvoycam h, void* data, int32_t bits, int32_t* width,
                                          int32_t* height);
ZENVOYCAM_API int32_t Zenvoycam_PullStillImage(HZenvoycam h, void* data, int32_t bits, int32_t* width,
                                               int32_t* height);
ZENVOYCAM_API int32_t Zenvoycam_PullImageWithRowPitch(HZenvoycam h, void* data, int32_t bits,
                                                      int32_t rowPitch, int32_t* width, int32_t* height);
ZENVOYCAM_API int32_t Zenvoycam_PullStillImageWithRowPitch(HZenvoycam h, void* data, int32_t bits,
                                                           int32_t rowPitch, int32_t* width, int32_t* height);
ZENVOYCAM_API int32_t Zenvoycam_PullImageV2(HZenvoycam h, void* data, int32_t bits,
                                            ZenvoycamFrameInfoV2* info);
ZENVOYCAM_API int32_t Zenvoycam_PullStillImageV2(HZenvoycam h, void* data, int32_t bits,
                                                 ZenvoycamFrameInfoV2* info);
ZENVOYCAM_API int32_t Zenvoycam_PullImageWithRowPitchV2(HZenvoycam h, void* data, int32_t bits,
                                                        int32_t rowPitch, ZenvoycamFrameInfoV2* info);
ZENVOYCAM_API int32_t Zenvoycam_PullStillImageWithRowPitchV2(HZenvoycam h, void* data, int32_t bits,
                                                             int32_t rowPitch, ZenvoycamFrameInfoV2* info);
ZENVOYCAM_API int32_t Zenvoycam_PullImageV3(HZenvoycam h, void* data, int32_t still, int32_t bits,
                                            int32_t rowPitch, ZenvoycamFrameInfoV3* info);
ZENVOYCAM_API int32_t Zenvoycam_PullImageV4(HZenvoycam h, void* data, int32_t still, int32_t bits,
                                            int32_t rowPitch, ZenvoycamFrameInfoV4* info);
ZENVOYCAM_API int32_t Zenvoycam_WaitImageV3(HZenvoycam h, uint32_t waitMs, void* data, int32_t still,
                                            int32_t bits, int32_t rowPitch, ZenvoycamFrameInfoV3* info);
ZENVOYCAM_API int32_t Zenvoycam_WaitImageV4(HZenvoycam h, uint32_t waitMs, void* data, int32_t still,
                                            int32_t bits, int32_t rowPitch, ZenvoycamFrameInfoV4* info);
ZENVOYCAM_API int32_t Zenvoycam_TriggerSync(HZenvoycam h, uint32_t waitMs, void* data, int32_t bits,
                                            int32_t rowPitch, ZenvoycamFrameInfoV3* info);
ZENVOYCAM_API int32_t Zenvoycam_TriggerSyncV4(HZenvoycam h, uint32_t waitMs, void* data, int32_t bits,
                                              int32_t rowPitch, ZenvoycamFrameInfoV4* info);
ZENVOYCAM_API int32_t Zenvoycam_put_AutoExpoEnable(HZenvoycam h, int32_t mode);
ZENVOYCAM_API int32_t Zenvoycam_get_RawFormat(HZenvoycam h, uint32_t* fourcc, uint32_t* bits);
ZENVOYCAM_API int32_t Zenvoycam_put_LEDState(HZenvoycam h, uint16_t led, uint16_t state, uint16_t period);
ZENVOYCAM_API int32_t Zenvoycam_rwc_Flash(HZenvoycam h, uint32_t action, uint32_t address, uint32_t length,
                                          void* data);
ZENVOYCAM_API int32_t Zenvoycam_put_SelfTrigger(HZenvoycam h, const void* setting);
ZENVOYCAM_API int32_t Zenvoycam_get_SelfTrigger(HZenvoycam h, void* setting);
ZENVOYCAM_API int32_t Zenvoycam_AAF(HZenvoycam h, int32_t action, int32_t value, void* out);
ZENVOYCAM_API int32_t Zenvoycam_put_Demosaic(HZenvoycam h, ZenvoycamDemosaicCallback callback, void* context);
ZENVOYCAM_API int32_t Zenvoycam_put_Process(HZenvoycam h, ZenvoycamProcessCallback callback, void* context);
ZENVOYCAM_API const ZenvoycamModelV2* Zenvoycam_query_Model(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_Flush(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_put_Size(HZenvoycam h, int32_t width, int32_t height);
ZENVOYCAM_API int32_t Zenvoycam_get_Size(HZenvoycam h, int32_t* width, int32_t* height);
ZENVOYCAM_API int32_t Zenvoycam_get_FinalSize(HZenvoycam h, int32_t* width, int32_t* height);
ZENVOYCAM_API int32_t Zenvoycam_put_eSize(HZenvoycam h, uint32_t index);
ZENVOYCAM_API int32_t Zenvoycam_get_eSize(HZenvoycam h, uint32_t* index);
ZENVOYCAM_API int32_t Zenvoycam_get_ResolutionNumber(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_get_Resolution(HZenvoycam h, uint32_t index, int32_t* width, int32_t* height);
ZENVOYCAM_API int32_t Zenvoycam_get_ResolutionRatio(HZenvoycam h, uint32_t index, int32_t* numerator,
                                                    int32_t* denominator);
ZENVOYCAM_API int32_t Zenvoycam_get_Field(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_get_MaxBitDepth(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_put_Mode(HZenvoycam h, int32_t skip);
ZENVOYCAM_API int32_t Zenvoycam_get_Mode(HZenvoycam h, int32_t* skip);
ZENVOYCAM_API int32_t Zenvoycam_get_PixelSize(HZenvoycam h, uint32_t index, float* x, float* y);
ZENVOYCAM_API int32_t Zenvoycam_put_XY(HZenvoycam h, int32_t x, int32_t y);
ZENVOYCAM_API int32_t Zenvoycam_put_Roi(HZenvoycam h, uint32_t x, uint32_t y, uint32_t width,
                                        uint32_t height);
ZENVOYCAM_API int32_t Zenvoycam_get_Roi(HZenvoycam h, uint32_t* x, uint32_t* y, uint32_t* width,
                                        uint32_t* height);
ZENVOYCAM_API int32_t Zenvoycam_put_RoiMode(HZenvoycam h, int32_t mode, uint32_t x, uint32_t y);
ZENVOYCAM_API int32_t Zenvoycam_get_RoiMode(HZenvoycam h, int32_t* mode, uint32_t* x, uint32_t* y);
ZENVOYCAM_API int32_t Zenvoycam_put_RoiN(HZenvoycam h, const uint32_t* x, const uint32_t* y,
                                         const uint32_t* width, const uint32_t* height, uint32_t count);
ZENVOYCAM_API int32_t Zenvoycam_get_PixelFormatSupport(HZenvoycam h, int8_t index, int32_t* format);
ZENVOYCAM_API int32_t Zenvoycam_put_Binning(HZenvoycam h, const char* value, const char* method);
ZENVOYCAM_API int32_t Zenvoycam_get_Binning(HZenvoycam h, const char** value, const char** method);
ZENVOYCAM_API int32_t Zenvoycam_get_BinningNumber(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_get_BinningValue(HZenvoycam h, uint32_t index, const char** value);
ZENVOYCAM_API int32_t Zenvoycam_get_BinningMethod(HZenvoycam h, uint32_t index, const char** value);
ZENVOYCAM_API int32_t Zenvoycam_get_AutoExpoEnable(HZenvoycam h, int32_t* mode);
ZENVOYCAM_API int32_t Zenvoycam_get_AutoExpoTarget(HZenvoycam h, uint16_t* target);
ZENVOYCAM_API int32_t Zenvoycam_put_AutoExpoTarget(HZenvoycam h, uint16_t target);
ZENVOYCAM_API int32_t Zenvoycam_put_AutoExpoRange(HZenvoycam h, uint32_t maxTime, uint32_t minTime,
                                                  uint16_t maxGain, uint16_t minGain);
ZENVOYCAM_API int32_t Zenvoycam_get_AutoExpoRange(HZenvoycam h, uint32_t* maxTime, uint32_t* minTime,
                                                  uint16_t* maxGain, uint16_t* minGain);
ZENVOYCAM_API int32_t Zenvoycam_put_MaxAutoExpoTimeAGain(HZenvoycam h, uint32_t time, uint16_t gain);
ZENVOYCAM_API int32_t Zenvoycam_get_MaxAutoExpoTimeAGain(HZenvoycam h, uint32_t* time, uint16_t* gain);
ZENVOYCAM_API int32_t Zenvoycam_put_MinAutoExpoTimeAGain(HZenvoycam h, uint32_t time, uint16_t gain);
ZENVOYCAM_API int32_t Zenvoycam_get_MinAutoExpoTimeAGain(HZenvoycam h, uint32_t* time, uint16_t* gain);
ZENVOYCAM_API int32_t Zenvoycam_get_ExpoTime(HZenvoycam h, uint32_t* time);
ZENVOYCAM_API int32_t Zenvoycam_get_RealExpoTime(HZenvoycam h, uint32_t* time);
ZENVOYCAM_API int32_t Zenvoycam_put_ExpoTime(HZenvoycam h, uint32_t time);
ZENVOYCAM_API int32_t Zenvoycam_get_ExpTimeRange(HZenvoycam h, uint32_t* minimum, uint32_t* maximum,
                                                 uint32_t* def);
ZENVOYCAM_API int32_t Zenvoycam_get_ExpoAGain(HZenvoycam h, uint16_t* gain);
ZENVOYCAM_API int32_t Zenvoycam_put_ExpoAGain(HZenvoycam h, uint16_t gain);
ZENVOYCAM_API int32_t Zenvoycam_get_ExpoAGainRange(HZenvoycam h, uint16_t* minimum, uint16_t* maximum,
                                                   uint16_t* def);
ZENVOYCAM_API int32_t Zenvoycam_AwbOnce(HZenvoycam h, ZenvoycamTempTintCallback callback, void* context);
ZENVOYCAM_API int32_t Zenvoycam_AwbInit(HZenvoycam h, ZenvoycamWhiteBalanceCallback callback, void* context);
ZENVOYCAM_API int32_t Zenvoycam_put_TempTint(HZenvoycam h, int32_t temperature, int32_t tint);
ZENVOYCAM_API int32_t Zenvoycam_get_TempTint(HZenvoycam h, int32_t* temperature, int32_t* tint);
ZENVOYCAM_API int32_t Zenvoycam_put_WhiteBalanceGain(HZenvoycam h, const int32_t gain[3]);
ZENVOYCAM_API int32_t Zenvoycam_get_WhiteBalanceGain(HZenvoycam h, int32_t gain[3]);
ZENVOYCAM_API int32_t Zenvoycam_AbbOnce(HZenvoycam h, ZenvoycamBlackBalanceCallback callback, void* context);
ZENVOYCAM_API int32_t Zenvoycam_put_BlackBalance(HZenvoycam h, const uint16_t offset[3]);
ZENVOYCAM_API int32_t Zenvoycam_get_BlackBalance(HZenvoycam h, uint16_t offset[3]);
ZENVOYCAM_API int32_t Zenvoycam_FfcOnce(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_DfcOnce(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_FpncOnce(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_put_Hue(HZenvoycam h, int32_t hue);
ZENVOYCAM_API int32_t Zenvoycam_get_Hue(HZenvoycam h, int32_t* hue);
ZENVOYCAM_API int32_t Zenvoycam_put_Saturation(HZenvoycam h, int32_t saturation);
ZENVOYCAM_API int32_t Zenvoycam_get_Saturation(HZenvoycam h, int32_t* saturation);
ZENVOYCAM_API int32_t Zenvoycam_put_Brightness(HZenvoycam h, int32_t brightness);
ZENVOYCAM_API int32_t Zenvoycam_get_Brightness(HZenvoycam h, int32_t* brightness);
ZENVOYCAM_API int32_t Zenvoycam_get_Contrast(HZenvoycam h, int32_t* contrast);
ZENVOYCAM_API int32_t Zenvoycam_put_Contrast(HZenvoycam h, int32_t contrast);
ZENVOYCAM_API int32_t Zenvoycam_get_Gamma(HZenvoycam h, int32_t* gamma);
ZENVOYCAM_API int32_t Zenvoycam_put_Gamma(HZenvoycam h, int32_t gamma);
ZENVOYCAM_API int32_t Zenvoycam_get_Chrome(HZenvoycam h, int32_t* mono);
ZENVOYCAM_API int32_t Zenvoycam_put_Chrome(HZenvoycam h, int32_t mono);
ZENVOYCAM_API int32_t Zenvoycam_get_VFlip(HZenvoycam h, int32_t* flip);
ZENVOYCAM_API int32_t Zenvoycam_put_VFlip(HZenvoycam h, int32_t flip);
ZENVOYCAM_API int32_t Zenvoycam_get_HFlip(HZenvoycam h, int32_t* flip);
ZENVOYCAM_API int32_t Zenvoycam_put_HFlip(HZenvoycam h, int32_t flip);
ZENVOYCAM_API int32_t Zenvoycam_get_Negative(HZenvoycam h, int32_t* negative);
ZENVOYCAM_API int32_t Zenvoycam_put_Negative(HZenvoycam h, int32_t negative);
ZENVOYCAM_API int32_t Zenvoycam_put_Speed(HZenvoycam h, uint16_t speed);
ZENVOYCAM_API int32_t Zenvoycam_get_Speed(HZenvoycam h, uint16_t* speed);
ZENVOYCAM_API int32_t Zenvoycam_get_MaxSpeed(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_get_FanMaxSpeed(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_put_HZ(HZenvoycam h, int32_t code);
ZENVOYCAM_API int32_t Zenvoycam_get_HZ(HZenvoycam h, int32_t* code);
ZENVOYCAM_API int32_t Zenvoycam_put_AWBAuxRect(HZenvoycam h, const ZenvoycamRect* rect);
ZENVOYCAM_API int32_t Zenvoycam_get_AWBAuxRect(HZenvoycam h, ZenvoycamRect* rect);
ZENVOYCAM_API int32_t Zenvoycam_put_AEAuxRect(HZenvoycam h, const ZenvoycamRect* rect);
ZENVOYCAM_API int32_t Zenvoycam_get_AEAuxRect(HZenvoycam h, ZenvoycamRect* rect);
ZENVOYCAM_API int32_t Zenvoycam_put_ABBAuxRect(HZenvoycam h, const ZenvoycamRect* rect);
ZENVOYCAM_API int32_t Zenvoycam_get_ABBAuxRect(HZenvoycam h, ZenvoycamRect* rect);
ZENVOYCAM_API int32_t Zenvoycam_get_MonoMode(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_put_RealTime(HZenvoycam h, int32_t mode);
ZENVOYCAM_API int32_t Zenvoycam_get_RealTime(HZenvoycam h, int32_t* mode);
ZENVOYCAM_API int32_t Zenvoycam_get_Temperature(HZenvoycam h, int16_t* temperature);
ZENVOYCAM_API int32_t Zenvoycam_put_Temperature(HZenvoycam h, int16_t temperature);
ZENVOYCAM_API int32_t Zenvoycam_put_LevelRange(HZenvoycam h, const uint16_t low[4], const uint16_t high[4]);
ZENVOYCAM_API int32_t Zenvoycam_get_LevelRange(HZenvoycam h, uint16_t low[4], uint16_t high[4]);
ZENVOYCAM_API int32_t Zenvoycam_put_LevelRangeV2(HZenvoycam h, uint16_t mode, const ZenvoycamRect* rect,
                                                 const uint16_t low[4], const uint16_t high[4]);
ZENVOYCAM_API int32_t Zenvoycam_get_LevelRangeV2(HZenvoycam h, uint16_t* mode, ZenvoycamRect* rect,
                                                 uint16_t low[4], uint16_t high[4]);
ZENVOYCAM_API int32_t Zenvoycam_put_ExpoCallback(HZenvoycam h, ZenvoycamExpoCallback callback, void* context);
ZENVOYCAM_API int32_t Zenvoycam_put_ChromeCallback(HZenvoycam h, ZenvoycamChromeCallback callback,
                                                   void* context);
ZENVOYCAM_API int32_t Zenvoycam_LevelRangeAuto(HZenvoycam h);
ZENVOYCAM_API int32_t Zenvoycam_GetHistogram(HZenvoycam h, ZenvoycamHistogramCallback callback,
                                             void* context);
ZENVOYCAM_API int32_t Zenvoycam_GetHistogramV2(HZenvoycam h, ZenvoycamHistogramCallbackV2 callback,
                                               void* context);
ZENVOYCAM_API int32_t Zenvoycam_put_Linear(HZenvoycam h, const uint8_t* table8, const uint16_t* table16);
ZENVOYCAM_API int32_t Zenvoycam_put_Curve(HZenvoycam h, const uint8_t* curve8, const uint16_t* curve16);
ZENVOYCAM_API int32_t Zenvoycam_put_ColorMatrix(HZenvoycam h, const double matrix[9]);
ZENVOYCAM_API int32_t Zenvoycam_put_InitWBGain(HZenvoycam h, const uint16_t gain[3]);
ZENVOYCAM_API int32_t Zenvoycam_get_FrameRate(HZenvoycam h, uint32_t* frames, uint32_t* time,
                                              uint32_t* total);
ZENVOYCAM_API int32_t Zenvoycam_put_VignetEnable(HZenvoycam h, int32_t enable);
ZENVOYCAM_API int32_t Zenvoycam_get_VignetEnable(HZenvoycam h, int32_t* enable);
ZENVOYCAM_API int32_t Zenvoycam_put_VignetAmountInt(HZenvoycam h, int32_t amount);
ZENVOYCAM_API int32_t Zenvoycam_get_VignetAmountInt(HZenvoycam h, int32_t* amount);
ZENVOYCAM_API int32_t Zenvoycam_put_VignetMidPointInt(HZenvoycam h, int32_t midPoint);
ZENVOYCAM_API int32_t Zenvoycam_get_VignetMidPointInt(HZenvoycam h, int32_t* midPoint);
ZENVOYCAM_API int32_t Zenvoycam_FfcExport(HZenvoycam h, const char16_t* path);
ZENVOYCAM_API int32_t Zenvoycam_FfcImport(HZenvoycam h, const char16_t* path);
ZENVOYCAM_API int32_t Zenvoycam_DfcExport(HZenvoycam h, const char16_t* path);
ZENVOYCAM_API int32_t Zenvoycam_DfcImport(HZenvoycam h, const char16_t* path);
ZENVOYCAM_API int32_t Zenvoycam_FpncExport(HZenvoycam h, const char16_t* path);
ZENVOYCAM_API int32_t Zenvoycam_FpncImport(HZenvoycam h, const char16_t* path);
ZENVOYCAM_API int32_t Zenvoycam_write_EEPROM(HZenvoycam h, uint32_t address, const uint8_t* buffer,
                                             uint32_t length);
ZENVOYCAM_API int32_t Zenvoycam_read_EEPROM(HZenvoycam h, uint32_t address, uint8_t* buffer, uint32_t length);
ZENVOYCAM_API int32_t Zenvoycam_write_Pipe(HZenvoycam h, uint32_t pipe, const void* buffer, uint32_t length);
ZENVOYCAM_API int32_t Zenvoycam_read_Pipe(HZenvoycam h, uint32_t pipe, void* buffer, uint32_t length);
ZENVOYCAM_API int32_t Zenvoycam_feed_Pipe(HZenvoycam h, uint32_t pipe);
ZENVOYCAM_API int32_t Zenvoycam_get_FocusMotor(HZenvoycam h, void* motor);
ZENVOYCAM_API int32_t Zenvoycam_write_UART(HZenvoycam h, const uint8_t* buffer, uint32_t length);
ZENVOYCAM_API int32_t Zenvoycam_read_UART(HZenvoycam h, uint8_t* buffer, uint32_t length);
ZENVOYCAM_API int32_t Zenvoycam_get_LensInfo(HZenvoycam h, void* info);
ZENVOYCAM_API int32_t Zenvoycam_get_AFState(HZenvoycam h, void* state);
ZENVOYCAM_API int32_t Zenvoycam_put_AFMode(HZenvoycam h, uint32_t mode, int32_t flag, uint32_t nearPosition,
                                           uint32_t farPosition);
ZENVOYCAM_API int32_t Zenvoycam_put_AFRoi(HZenvoycam h, uint32_t x, uint32_t y, uint32_t width,
                                          uint32_t height);
ZENVOYCAM_API int32_t Zenvoycam_get_AFRoi(HZenvoycam h, uint32_t* x, uint32_t* y, uint32_t* width,
                                          uint32_t* height);
ZENVOYCAM_API int32_t Zenvoycam_put_AFAperture(HZenvoycam h, int32_t value);
ZENVOYCAM_API int32_t Zenvoycam_put_AFFMPos(HZenvoycam h, int32_t position);
ZENVOYCAM_API int32_t Zenvoycam_export_Cfg(HZenvoycam h, const char* path);
/* Firmware update of the device `id` from the package file `file`: progress reports in percent, 100 last.
   0, or E_INVALIDARG when the package is damaged or does not fit the camera (not a regular file, larger than
   a package can be, a wrong digest or model, an image larger than the flash that takes it: all refused
   before anything is written), else the failing step's code. A camera whose update was cut short is
   reached under its own id through its boot loader, which the next update finishes the firmware in. */
typedef void (*ZenvoycamProgressCallback)(uint32_t percent, void* context);
ZENVOYCAM_API int32_t Zenvoycam_Update(const char16_t* id, const char16_t* file,
                                       ZenvoycamProgressCallback progress, void* context);
/* One flash block of at most `blockSize` bytes (padded with 0xFF) through an open camera. */
ZENVOYCAM_API int32_t DllWriteFlashBlock(HZenvoycam h, int32_t noVerify, uint32_t bank, const void* data,
                                         uint32_t length, uint32_t address, uint32_t blockSize);
ZENVOYCAM_API int32_t Zenvoycam_IoControl(HZenvoycam h, uint32_t line, uint32_t code, int32_t value,
                                          int32_t* out);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
/* The camera interface behind a handle. Programs call it by slot position, so the order of these
   operations is fixed. Results are HRESULT-style codes unless the type says otherwise. The object lives
   from the open call until Close; AddRef and Release count nothing, and there is no destructor slot. */
class ICam {
  public:
    virtual int32_t QueryInterface(const uint8_t* iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual int32_t put_Size(int32_t width, int32_t height) = 0;
    virtual int32_t get_Size(int32_t* width, int32_t* height) = 0;
    virtual int32_t put_eSize(uint32_t index) = 0;
    virtual int32_t get_eSize(uint32_t* index) = 0;
    virtual int32_t LevelRangeAuto() = 0;
    virtual int32_t GetHistogram(ZenvoycamHistogramCallback callback, void* context) = 0;
    virtual int32_t put_ExpoCallback(ZenvoycamExpoCallback callback, void* context) = 0;
    virtual int32_t get_AutoExpoEnable(int32_t* mode) = 0;
    virtual int32_t put_AutoExpoEnable(int32_t mode) = 0;
    virtual int32_t get_AutoExpoTarget(uint16_t* target) = 0;
    virtual int32_t put_AutoExpoTarget(uint16_t target) = 0;
    virtual int32_t AwbInit(ZenvoycamWhiteBalanceCallback callback, void* context) = 0;
    virtual int32_t put_AuxRect(const ZenvoycamRect* rect) = 0;
    virtual int32_t get_AuxRect(ZenvoycamRect* rect) = 0;
    virtual int32_t put_AERectDisplay(int32_t show) = 0;
    virtual int32_t get_AERectDisplay(int32_t* show) = 0;
    virtual int32_t put_VignetEnable(int32_t enable) = 0;
    virtual int32_t get_VignetEnable(int32_t* enable) = 0;
    virtual int32_t put_VignetAmount(double amount) = 0;
    virtual int32_t get_VignetAmount(double* amount) = 0;
    virtual int32_t put_VignetMidPoint(double midPoint) = 0;
    virtual int32_t get_VignetMidPoint(double* midPoint) = 0;
    virtual int32_t put_WhiteBalanceGain(const int32_t gain[3]) = 0;
    virtual int32_t get_WhiteBalanceGain(int32_t gain[3]) = 0;
    virtual int32_t put_Hue(int32_t hue) = 0;
    virtual int32_t get_Hue(int32_t* hue) = 0;
    virtual int32_t put_Saturation(int32_t saturation) = 0;
    virtual int32_t get_Saturation(int32_t* saturation) = 0;
    virtual int32_t put_Brightness(int32_t brightness) = 0;
    virtual int32_t get_Brightness(int32_t* brightness) = 0;
    virtual int32_t get_ExpoTime(uint32_t* time) = 0;
    virtual int32_t put_ExpoTime(uint32_t time) = 0;
    virtual int32_t get_ExpoAGain(uint16_t* gain) = 0;
    virtual int32_t put_ExpoAGain(uint16_t gain) = 0;
    virtual int32_t put_LevelRange(const uint16_t low[4], const uint16_t high[4]) = 0;
    virtual int32_t get_LevelRange(uint16_t low[4], uint16_t high[4]) = 0;
    virtual int32_t get_Contrast(int32_t* contrast) = 0;
    virtual int32_t put_Contrast(int32_t contrast) = 0;
    virtual int32_t get_Gamma(int32_t* gamma) = 0;
    virtual int32_t put_Gamma(int32_t gamma) = 0;
    virtual int32_t get_Chrome(int32_t* mono) = 0;
    virtual int32_t put_Chrome(int32_t mono) = 0;
    virtual int32_t get_VFlip(int32_t* flip) = 0;
    virtual int32_t put_VFlip(int32_t flip) = 0;
    virtual int32_t get_HFlip(int32_t* flip) = 0;
    virtual int32_t put_HFlip(int32_t flip) = 0;
    virtual int32_t put_Speed(uint16_t speed) = 0;
    virtual int32_t get_Speed(uint16_t* speed) = 0;
    virtual int32_t get_MaxSpeed() = 0;
    virtual int32_t put_HZ(int32_t code) = 0;
    virtual int32_t get_HZ(int32_t* code) = 0;
    virtual int32_t put_Mode(int32_t skip) = 0;
    virtual int32_t get_Mode(int32_t* skip) = 0;
    virtual int32_t put_ChromeCallback(ZenvoycamChromeCallback callback, void* context) = 0;
    virtual int32_t get_ExpTimeRange(uint32_t* minimum, uint32_t* maximum, uint32_t* def) = 0;
    virtual int32_t get_ExpoAGainRange(uint16_t* minimum, uint16_t* maximum, uint16_t* def) = 0;
    virtual int32_t get_ResolutionNumber() = 0;
    virtual int32_t get_Resolution(uint32_t index, int32_t* width, int32_t* height) = 0;
    virtual int32_t put_TempTint(int32_t temperature, int32_t tint) = 0;
    virtual int32_t get_TempTint(int32_t* temperature, int32_t* tint) = 0;
    virtual int32_t put_VignetAmountInt(int32_t amount) = 0;
    virtual int32_t get_VignetAmountInt(int32_t* amount) = 0;
    virtual int32_t put_VignetMidPointInt(int32_t midPoint) = 0;
    virtual int32_t get_VignetMidPointInt(int32_t* midPoint) = 0;
    virtual int32_t AwbOnce(ZenvoycamTempTintCallback callback, void* context) = 0;
    virtual int32_t put_AWBAuxRect(const ZenvoycamRect* rect) = 0;
    virtual int32_t get_AWBAuxRect(ZenvoycamRect* rect) = 0;
    virtual int32_t put_AEAuxRect(const ZenvoycamRect* rect) = 0;
    virtual int32_t get_AEAuxRect(ZenvoycamRect* rect) = 0;
    virtual int32_t get_MonoMode() = 0;
    virtual int32_t put_MaxAutoExpoTimeAGain(uint32_t time, uint16_t gain) = 0;
    virtual int32_t get_RealExpoTime(uint32_t* time) = 0;
    virtual int32_t get_MaxBitDepth() = 0;
    virtual int32_t get_BitDepth() = 0;
    virtual int32_t put_BitDepth(int32_t high) = 0;
    virtual int32_t get_Temperature(int16_t* temperature) = 0;
    virtual int32_t put_Temperature(int16_t temperature) = 0;
    virtual int32_t put_Roi(uint32_t x, uint32_t y, uint32_t width, uint32_t height) = 0;
    virtual int32_t get_Roi(uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height) = 0;
    virtual int32_t get_Fan(int32_t* speed) = 0;
    virtual int32_t put_Fan(int32_t speed) = 0;
    virtual int32_t get_TEC(int32_t* on) = 0;
    virtual int32_t put_TEC(int32_t on) = 0;
    virtual int32_t get_ResolutionRatio(uint32_t index, int32_t* numerator, int32_t* denominator) = 0;
    virtual int32_t get_TECTarget(int32_t* target) = 0;
    virtual int32_t put_TECTarget(int32_t target) = 0;
    virtual int32_t get_Field() = 0;
    virtual int32_t get_PixelSize(uint32_t index, float* x, float* y) = 0;
    virtual int32_t get_FanMaxSpeed() = 0;
    virtual int32_t get_FrameRate(uint32_t* frames, uint32_t* time, uint32_t* total) = 0;
    virtual int32_t put_Option(uint32_t option, int32_t value) = 0;
    virtual int32_t get_Option(uint32_t option, int32_t* value) = 0;
    virtual int32_t put_Linear(const uint8_t* table8, const uint16_t* table16) = 0;
    virtual int32_t put_Curve(const uint8_t* curve8, const uint16_t* curve16) = 0;
    virtual int32_t put_ColorMatrix(const double matrix[9]) = 0;
    virtual int32_t put_InitWBGain(const uint16_t gain[3]) = 0;
    virtual int32_t put_BlackBalance(const uint16_t offset[3]) = 0;
    virtual int32_t get_BlackBalance(uint16_t offset[3]) = 0;
    virtual int32_t AbbOnce(ZenvoycamBlackBalanceCallback callback, void* context) = 0;
    virtual int32_t put_ABBAuxRect(const ZenvoycamRect* rect) = 0;
    virtual int32_t get_ABBAuxRect(ZenvoycamRect* rect) = 0;
    virtual int32_t get_PixelFormat(int32_t* format) = 0;
    virtual int32_t put_PixelFormat(int32_t format) = 0;
    virtual int32_t FfcOnce() = 0;
    virtual int32_t get_FfcStatus(int32_t* value) = 0;
    virtual int32_t put_FfcStatus(int32_t value) = 0;
    virtual int32_t IoControl(uint32_t line, uint32_t code, int32_t value, int32_t* out) = 0;
    virtual int32_t DfcOnce() = 0;
    virtual int32_t get_DfcStatus(int32_t* value) = 0;
    virtual int32_t put_DfcStatus(int32_t value) = 0;
    virtual int32_t put_RealTime(int32_t mode) = 0;
    virtual int32_t get_RealTime(int32_t* mode) = 0;
    virtual int32_t Flush() = 0;
    virtual int32_t put_Negative(int32_t negative) = 0;
    virtual int32_t get_Negative(int32_t* negative) = 0;
    virtual int32_t put_LEDState(uint16_t led, uint16_t state, uint16_t period) = 0;
    virtual int32_t read_EEPROM(uint32_t address, uint8_t* buffer, uint32_t length) = 0;
    virtual int32_t write_EEPROM(uint32_t address, const uint8_t* buffer, uint32_t length) = 0;
    virtual int32_t read_UART(uint8_t* buffer, uint32_t length) = 0;
    virtual int32_t write_UART(const uint8_t* buffer, uint32_t length) = 0;
    virtual int32_t DfcExport(const char16_t* path) = 0;
    virtual int32_t DfcImport(const char16_t* path) = 0;
    virtual int32_t FfcExport(const char16_t* path) = 0;
    virtual int32_t FfcImport(const char16_t* path) = 0;
    virtual int32_t read_Pipe(uint32_t pipe, void* buffer, uint32_t length) = 0;
    virtual int32_t write_Pipe(uint32_t pipe, const void* buffer, uint32_t length) = 0;
    virtual int32_t feed_Pipe(uint32_t pipe) = 0;
    virtual int32_t get_MaxAutoExpoTimeAGain(uint32_t* time, uint16_t* gain) = 0;
    virtual int32_t put_MinAutoExpoTimeAGain(uint32_t time, uint16_t gain) = 0;
    virtual int32_t get_MinAutoExpoTimeAGain(uint32_t* time, uint16_t* gain) = 0;
    virtual int32_t get_FocusMotor(void* motor) = 0;
    virtual int32_t get_FinalSize(int32_t* width, int32_t* height) = 0;
    virtual int32_t put_LevelRangeV2(uint16_t mode, const ZenvoycamRect* rect, const uint16_t low[4],
                                     const uint16_t high[4]) = 0;
    virtual int32_t get_LevelRangeV2(uint16_t* mode, ZenvoycamRect* rect, uint16_t low[4],
                                     uint16_t high[4]) = 0;
    virtual int32_t get_RawFormat(uint32_t* fourcc, uint32_t* bits) = 0;
    virtual int32_t Trigger(uint16_t count) = 0;
    virtual int32_t get_Flags(uint64_t* flags) = 0;
    virtual int32_t put_RoiN(const uint32_t* x, const uint32_t* y, const uint32_t* width,
                             const uint32_t* height, uint32_t count) = 0;
    virtual int32_t put_AutoExpoRange(uint32_t maxTime, uint32_t minTime, uint16_t maxGain,
                                      uint16_t minGain) = 0;
    virtual int32_t get_AutoExpoRange(uint32_t* maxTime, uint32_t* minTime, uint16_t* maxGain,
                                      uint16_t* minGain) = 0;
    virtual int32_t get_EEPROMSize() = 0;
    virtual int32_t put_SelfTrigger(const void* setting) = 0;
    virtual int32_t get_SelfTrigger(void* setting) = 0;
    virtual int32_t get_PixelFormatSupport(int8_t index, int32_t* format) = 0;
    virtual int32_t put_XY(int32_t x, int32_t y) = 0;
    virtual int32_t FpncOnce() = 0;
    virtual int32_t get_FpncStatus(int32_t* value) = 0;
    virtual int32_t put_FpncStatus(int32_t value) = 0;
    virtual int32_t FpncExport(const char16_t* path) = 0;
    virtual int32_t FpncImport(const char16_t* path) = 0;
    virtual int32_t get_BinningNumber() = 0;
    virtual int32_t get_BinningValue(uint32_t index, const char** value) = 0;
    virtual int32_t get_BinningMethod(uint32_t index, const char** value) = 0;
    virtual int32_t get_Binning(const char** value, const char** method) = 0;
    virtual int32_t put_Binning(const char* value, const char* method) = 0;
    virtual int32_t Start(ZenvoycamDataCallbackV1 pushV1, ZenvoycamDataCallbackV2 pushV2,
                          ZenvoycamDataCallbackV3 pushV3, void* ignored, ZenvoycamDataCallbackEx pushEx,
                          ZenvoycamBufferProvider bufferProvider, void* pushContext,
                          ZenvoycamEventCallback eventCallback, ZenvoycamEventCallbackEx eventCallbackEx,
                          void* eventContext, void* window, uint32_t message) = 0;
    virtual void Stop(int32_t closing) = 0;
    virtual void Close() = 0;
    virtual int32_t Snap(uint32_t resolution, uint32_t count, int32_t raw, uint32_t context) = 0;
    virtual int32_t Pause(int32_t pause) = 0;
    virtual int32_t put_RoiMode(int32_t mode, uint32_t x, uint32_t y) = 0;
    virtual int32_t get_RoiMode(int32_t* mode, uint32_t* x, uint32_t* y) = 0;
    virtual void put_FrameCallback(ZenvoycamFrameCallback callback, void* context) = 0;
    virtual int32_t GetHistogramV2(ZenvoycamHistogramCallbackV2 callback, void* context) = 0;
    virtual int32_t put_Demosaic(ZenvoycamDemosaicCallback callback, void* context) = 0;
    virtual int32_t VenReq(uint16_t guard, uint8_t request, uint8_t direction, uint16_t index, uint16_t value,
                           void* buffer, uint32_t length, uint32_t* transferred) = 0;
    virtual int32_t get_FrameStats(uint32_t* frames, uint32_t* time, uint32_t* total, uint32_t* passed,
                                   uint32_t* totalPassed) = 0;
    virtual int32_t export_Cfg(const char* path) = 0;
    virtual const ZenvoycamModelV2* query_Model() = 0;
    virtual int32_t rwc_Flash(uint32_t action, uint32_t address, uint32_t length, void* buffer) = 0;
    virtual int32_t reset_Defect() = 0;
    virtual int32_t AAF(int32_t action, int32_t value, void* out) = 0;
    virtual int32_t get_DevicePixelFormat(int32_t index, int32_t* format) = 0;
    virtual int32_t RdEEPROM(uint32_t address, uint8_t* buffer, uint32_t length) = 0;
    virtual int32_t WrEEPROM(uint32_t address, const uint8_t* buffer, uint32_t length) = 0;
    virtual int32_t get_LensInfo(void* info) = 0;
    virtual int32_t get_AFState(void* state) = 0;
    virtual int32_t put_AFMode(uint32_t mode, int32_t flag, uint32_t nearPosition, uint32_t farPosition) = 0;
    virtual int32_t put_AFRoi(uint32_t x, uint32_t y, uint32_t width, uint32_t height) = 0;
    virtual int32_t put_AFAperture(int32_t value) = 0;
    virtual int32_t put_AFFMPos(int32_t position) = 0;
    virtual int32_t PullImageExt(uint32_t waitMs, void* data, int32_t bits, int32_t rowPitch,
                                 ZenvoycamFrameInfoV4* info) = 0;
    virtual int32_t PullStillImageExt(uint32_t waitMs, void* data, int32_t bits, int32_t rowPitch,
                                      ZenvoycamFrameInfoV4* info) = 0;
    virtual int32_t TriggerSync(uint32_t waitMs, void* data, int32_t bits, int32_t rowPitch,
                                ZenvoycamFrameInfoV4* info) = 0;
    virtual int32_t SetHwEvent(uint16_t type, uint8_t on) = 0;
    virtual int32_t get_AFRoi(uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height) = 0;
    virtual int32_t query_Feature(const char* name, int32_t* value) = 0;
    virtual int32_t ReadPtr(const char* name, void* value, uint32_t length) = 0;
    virtual int32_t WritePtr(const char* name, const void* value, uint32_t length) = 0;
    virtual void put_Process(ZenvoycamProcessCallback callback, void* context) = 0;
    virtual int32_t PullImagePtr(void* data, int32_t bits, int32_t rowPitch) = 0;
    virtual int32_t PutImagePtr(const void* data, int32_t bits, int32_t rowPitch) = 0;

  protected:
    ~ICam() = default;
};

/* Companion interfaces of a camera object, asked for through QueryInterface with their identifiers. Each
   begins with the same three operations as ICam; their order is fixed as well. */
class ZenvoycamUnknown {
  public:
    virtual int32_t QueryInterface(const uint8_t* iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

  protected:
    ~ZenvoycamUnknown() = default;
};

class IStillImage : public ZenvoycamUnknown {
  public:
    virtual int32_t put_StillSize(int32_t width, int32_t height) = 0;
    virtual int32_t get_StillSize(int32_t* width, int32_t* height) = 0;
    virtual int32_t put_eStillSize(uint32_t index) = 0;
    virtual int32_t get_eStillSize(uint32_t* index) = 0;
    virtual int32_t get_StillResolutionNumber() = 0;
    virtual int32_t get_StillResolution(uint32_t index, int32_t* width, int32_t* height) = 0;

  protected:
    ~IStillImage() = default;
};

class ISerialNumber : public ZenvoycamUnknown {
  public:
    virtual int32_t get_SerialNumber(char sn[32]) = 0;
    virtual int32_t get_ModelName(char* name) = 0;

  protected:
    ~ISerialNumber() = default;
};

class IVersion : public ZenvoycamUnknown {
  public:
    virtual int32_t get_FwVersion(char version[16]) = 0;
    virtual int32_t get_HwVersion(char version[16]) = 0;
    virtual int32_t get_ProductionDate(char date[10]) = 0;
    virtual int32_t get_FpgaVersion(char version[16]) = 0;
    virtual int32_t get_Revision(uint16_t* revision) = 0;

  protected:
    ~IVersion() = default;
};

/* ST4 guiding: a guide pulse in direction 0 to 4 for a duration in milliseconds, and whether one is active.
 */
class IST4 : public ZenvoycamUnknown {
  public:
    virtual int32_t ST4PlusGuide(uint32_t direction, uint32_t duration) = 0;
    virtual int32_t ST4PlusGuideState() = 0;

  protected:
    ~IST4() = default;
};

/* Named parameter presets. A record is 520 bytes: a zero-terminated UTF-16 name in its first 128 units,
   then the camera's settings. Results: 0 done, -1 failed or out of range, -2 empty or over-long name,
   -3 a name already in the list. */
class IPreset : public ZenvoycamUnknown {
  public:
    virtual int32_t get_PresetCount() = 0;
    virtual int32_t get_CurrentPresetName(char16_t name[128]) = 0;
    virtual int32_t get_PresetName(uint32_t index, void* record) = 0;
    virtual int32_t AddPreset(const char16_t* name) = 0;
    /* index -1 restores the factory settings */
    virtual int32_t LoadPreset(int32_t index) = 0;
    virtual int32_t UpdatePreset(uint32_t index) = 0;
    virtual int32_t put_Presets(const void* records, uint32_t count) = 0;
    /* the list's model tag: the model's name, with "@WBRGB" while white balance is kept as RGB gains */
    virtual int32_t get_PresetModelName(char16_t tag[64]) = 0;

  protected:
    ~IPreset() = default;
};

/* Frame-rate limits of the resolutions, the display-histogram request by kind (bit 0 the next frame, bit 1
   every frame), the exposure times kept for video and trigger mode, and the pipeline's mode byte. */
class IInternal : public ZenvoycamUnknown {
  public:
    virtual int32_t get_MaxFrameRate() = 0;
    virtual int32_t get_MaxFrameRateN(uint32_t index) = 0;
    virtual int32_t put_HistogramCallback(ZenvoycamHistogramCallback callback, void* context,
                                          uint32_t kind) = 0;
    virtual int32_t put_ModeTime(int32_t trigger, uint32_t time) = 0;
    virtual int32_t get_ModeTime(int32_t trigger, uint32_t* time) = 0;
    virtual int32_t put_PipelineMode(uint8_t mode) = 0;
    virtual int32_t get_PipelineMode(uint8_t* mode) = 0;

  protected:
    ~IInternal() = default;
};

/* Identifiers of the companion interfaces in their 16-byte memory layout (first three fields little-endian).
   One object each where inline variables exist (C++17), a copy per translation unit before. */
#if __cplusplus >= 201703L
#define ZENVOYCAM_IID inline constexpr
#else
#define ZENVOYCAM_IID static constexpr
#endif
namespace ZenvoycamIid {
ZENVOYCAM_IID uint8_t StillImage[16] = {0xA0, 0xEE, 0x78, 0xE9, 0xFF, 0xA0, 0x5F, 0x46,
                                        0xAB, 0x35, 0x65, 0x90, 0x7B, 0x8C, 0x62, 0xAC};
ZENVOYCAM_IID uint8_t SerialNumber[16] = {0x13, 0x4B, 0x2D, 0xE1, 0x3F, 0x33, 0xAE, 0x4E,
                                          0xBC, 0x89, 0x04, 0x46, 0xD1, 0xFC, 0x63, 0x4D};
ZENVOYCAM_IID uint8_t Version[16] = {0xC7, 0xB0, 0x69, 0xFC, 0x40, 0x61, 0xE7, 0x4F,
                                     0xB3, 0x85, 0x47, 0x3E, 0x5E, 0xA8, 0x78, 0x87};
ZENVOYCAM_IID uint8_t Preset[16] = {0x23, 0xE9, 0x62, 0x64, 0xB3, 0x5F, 0x9B, 0x44,
                                    0xBA, 0x1B, 0x48, 0xA7, 0x9F, 0xB8, 0x0A, 0x8A};
ZENVOYCAM_IID uint8_t Internal[16] = {0x13, 0x8E, 0x8A, 0xF5, 0x5A, 0x17, 0xDB, 0x40,
                                      0xA2, 0xB2, 0x41, 0xCA, 0x34, 0x07, 0xCB, 0x96};
ZENVOYCAM_IID uint8_t ST4[16] = {0x37, 0x70, 0x86, 0x29, 0xA9, 0x78, 0x2F, 0x43,
                                 0xBF, 0x33, 0xA3, 0xCF, 0xE0, 0xD6, 0xC9, 0xB3};
}  // namespace ZenvoycamIid
#endif
