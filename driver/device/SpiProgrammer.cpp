// The FPGA serial programming engine: image checks (tag, CRC, identification), key blocks, the programming
// mode and the streaming of design or erase data, sixteen bytes a vendor request.
#include "driver/device/SpiProgrammer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "driver/core/Log.h"
#include "driver/core/SleepMs.h"
#include "driver/device/usb/CUsb.h"
#include "platform/usb/VendorRequests.h"

namespace {

constexpr HRESULT kSpiPollTimeout = static_cast<HRESULT>(0x8001011F);

enum SpiError : uint8_t {
    kSpiIdMismatch = 6,
    kSpiPoll = 7,
    kSpiEraseFrame = 8,
    kSpiDesignFrame = 10,
    kSpiVerifyFrame = 18,
    kSpiKeyBlock = 19,
    kSpiCheckFailed = 20,
    kSpiProgrammingMode = 25,
    kSpiBadImage = 100,
    kSpiNotStarted = 150,
    kSpiBadAction = 151,
};

constexpr uint8_t kSpiBlockSizes = 5;
constexpr uint8_t kSpiBlockKeyA = 6;
constexpr uint8_t kSpiBlockKeyB = 7;
constexpr uint8_t kSpiBlockDesign = 8;
constexpr uint8_t kSpiBlockErase = 9;
constexpr uint32_t kSpiExpectedPart = 0x0F8101CF;

struct SpiProgrammer {
    CUsb* device = nullptr;
    const uint8_t* image = nullptr;
    uint32_t imageBytes = 0;
    uint32_t imageLength = 56;
    uint32_t idCode = 0;
    uint8_t opcode = 0;
    uint8_t payload[16] = {};
    uint8_t response[16] = {};
    uint8_t designInfo[16] = {};
    uint8_t error = 0;
    bool programmingMode = false;
    uint32_t lastPercent = 0;
    uint32_t firstComponent = 0;
    uint32_t lastComponent = 0;
    uint32_t frameBitOffset = 0;
    uint8_t mode = 0;
    bool actionStarted = false;
    uint8_t action = 0;
    SpiProgressCallback progress = nullptr;
    void* progressContext = nullptr;

    // The readable end of the image: its stated length, never past the bytes given.
    uint32_t End() const { return std::min(imageLength, imageBytes); }

    bool PollStatus(uint16_t index) {
        uint8_t status = 0;
        const HRESULT hr =
            device->VenReq(VenRequest{1, usb::kRequestFlashStatus, 0, index}, &status, 1, nullptr, true);
        if (Failed(hr) || status == 0x99 || (status & 0x0C)) {
            error = kSpiPoll;
            return false;
        }
        return true;
    }

    void SendFrame(const uint8_t* bytes, uint32_t length) {
        std::vector<uint8_t> frame(bytes, bytes + length);
        const VenRequest req = device->IsBootloader() ? VenRequest{0, usb::kRequestBootWrite, 0x8000, 0x1000}
                                                      : VenRequest{0, usb::kRequestFlashWrite, 0, 0};
        if (Failed(device->VenReq(req, frame.data(), length, nullptr, true))) error = kSpiPoll;
    }

    void Command(uint8_t code, uint32_t payloadBits) {
        PollStatus(1);
        uint8_t frame[17] = {code};
        const uint32_t bytes = std::min<uint32_t>(payloadBits / 8, 16);
        std::memcpy(frame + 1, payload, bytes);
        SendFrame(frame, 1 + bytes);
    }

    void CommandRead(uint8_t code, uint32_t payloadBits, uint32_t responseBits) {
        Command(code, payloadBits);
        PollStatus(3);
        std::memset(payload, 0, sizeof payload);
        std::memset(response, 0, sizeof response);
        uint8_t answer[17] = {};
        const uint32_t bytes = std::min<uint32_t>((responseBits + 8) / 8, 17);
        uint32_t got = 0;
        if (Failed(device->VenReq(VenRequest{1, usb::kRequestFlashRead, 0, 1}, answer, bytes, &got, true)))
            error = kSpiPoll;
        opcode = answer[0];
        std::memcpy(response, answer + 1, std::min<uint32_t>(responseBits / 8, 16));
    }

    // The offset of the first block-table entry with `id` (0 the image start); false when absent.
    bool BlockOffset(uint8_t id, uint32_t& offset) const {
        if (id == 0) {
            offset = 0;
            return true;
        }
        const uint32_t end = End();
        if (end < 30) return false;
        const uint32_t header = image[24];
        if (header == 0 || header > end) return false;
        const uint32_t entries = image[header - 1];
        for (uint32_t i = 0; i < entries; ++i) {
            const uint64_t at = header + uint64_t{9} * i;
            if (at + 5 > end) return false;
            if (image[at] != id) continue;
            offset = image[at + 1] | image[at + 2] << 8 | image[at + 3] << 16 | uint32_t{image[at + 4]} << 24;
            return offset < end;
        }
        return false;
    }

    // k (at most 4) little-endian bytes at a byte position of a block, stopping at the image end.
    uint32_t Read(uint8_t block, uint32_t position, int k) const {
        uint32_t offset = 0;
        if (!BlockOffset(block, offset)) return 0;
        uint32_t value = 0;
        for (int i = 0; i < k; ++i) {
            const uint64_t at = uint64_t{offset} + position + i;
            if (at >= End()) break;
            value |= uint32_t{image[at]} << (8 * i);
        }
        return value;
    }

    // Sends `code` and the 16 bytes at a bit position of a block; false when they are not all inside the
    // image.
    bool SendDataFrame(uint8_t code, uint8_t block, uint32_t bitOffset) {
        uint32_t offset = 0;
        if (!BlockOffset(block, offset)) return false;
        const uint64_t at = uint64_t{offset} + bitOffset / 8;
        if (at + 16 > End()) return false;
        PollStatus(1);
        uint8_t frame[17] = {code};
        std::memcpy(frame + 1, image + at, 16);
        SendFrame(frame, 17);
        return error == 0;
    }

    void ReadDesignInfo() {
        std::memset(payload, 0, sizeof payload);
        std::memset(response, 0, sizeof response);
        Command(0xB8, 0);
        CommandRead(0xF2, 128, 128);
        std::memcpy(designInfo, response, 16);
    }

    void CheckImage() {
        static constexpr const char* kTags[] = {"Desi", "Acte", "G4M-", "RTG4", "G5M-"};
        if (imageBytes < 29 || std::none_of(std::begin(kTags), std::end(kTags), [this](const char* tag) {
                return std::memcmp(image, tag, 4) == 0;
            })) {
            error = kSpiBadImage;
            return;
        }
        const uint32_t stated = image[25] | image[26] << 8 | image[27] << 16 | uint32_t{image[28]} << 24;
        if (stated < 2 || stated > imageBytes) {
            error = kSpiBadImage;
            return;
        }
        imageLength = stated;
        const uint16_t stored = static_cast<uint16_t>(image[stated - 2] | image[stated - 1] << 8);
        uint16_t crc = 0;
        for (uint32_t i = 0; i + 2 < stated; ++i) {
            crc ^= image[i];
            for (int b = 0; b < 8; ++b)
                crc =
                    (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0x8408) : static_cast<uint16_t>(crc >> 1);
        }
        if (crc != stored) error = kSpiBadImage;
    }

    void CheckId() {
        const uint32_t expected = Read(0, 37, 4);
        const uint32_t mask = Read(0, 41, 4);
        idCode &= mask;
        if ((expected & mask) != idCode) error = kSpiIdMismatch;
    }

    // The key block `block` with its two opcodes, when the design asks for it.
    void SendKeyBlock(uint8_t block, uint8_t opcodeSecond) {
        uint32_t offset = 0;
        if (!BlockOffset(block, offset)) return;
        if (!SendDataFrame(0xEB, block, 0) || !SendDataFrame(opcodeSecond, block, 128)) {
            error = kSpiKeyBlock;
            return;
        }
        CommandRead(0xA8, 0, 8);
        if (error != 0 || (response[0] & 3) != 1) error = kSpiKeyBlock;
    }

    void Initialise() {
        ReadDesignInfo();
        if (error) return;
        if (designInfo[7] & 0x02) SendKeyBlock(kSpiBlockKeyA, 0xEC);
        if (error) return;
        if (designInfo[7] & 0x04) SendKeyBlock(kSpiBlockKeyB, 0xAA);
        if (error) return;
        programmingMode = true;
        const uint8_t modePayload[4] = {0x01, 0x00, 0x00, 0x29};
        std::memcpy(payload, modePayload, 4);
        CommandRead(0x0B, 32, 32);
        if (response[0] & 1) error = kSpiProgrammingMode;
    }

    // False when a frame failed; the device's error record is read then.
    bool StreamComponents(uint8_t block) {
        frameBitOffset = 0;
        for (uint32_t c = firstComponent; c >= 1 && c <= lastComponent; ++c) {
            const uint32_t bit = (c - 1) * 22;
            const uint32_t frames = (Read(kSpiBlockSizes, bit / 8, 4) >> (bit % 8)) & 0x3FFFFF;
            lastPercent = 0;
            for (uint32_t k = 1; k <= frames; ++k) {
                const uint32_t percent = static_cast<uint32_t>(uint64_t{k} * 99 / frames);
                if (percent != lastPercent) {
                    if (progress) progress(percent, progressContext);
                    lastPercent = percent;
                }
                if (!SendDataFrame(0xEE, block, frameBitOffset)) {
                    CommandRead(0xD8, 0, 64);
                    return false;
                }
                frameBitOffset += 128;
            }
        }
        return true;
    }

    void RunStream(uint8_t modeValue, uint8_t block, uint8_t failure) {
        mode = modeValue;
        std::memset(payload, 0, sizeof payload);
        payload[0] = modeValue;
        Command(0xAE, 8);
        if (error) return;
        // A poll error keeps its own code, which the caller reports as a time-out.
        if (!StreamComponents(block) && error != kSpiPoll) error = failure;
    }

    void RunAction() {
        programmingMode = false;
        mode = 0;
        if (action < 1 || action > 7) error = kSpiBadAction;
        if (error) return;
        if (!actionStarted) {
            CheckImage();
            if (!error) CheckId();
        }
        if (!error && action >= 3) {
            actionStarted = true;
            Initialise();
            if (!error) {
                const uint32_t designComponents = Read(0, 55, 2);
                switch (action) {
                    case 3: {
                        const uint32_t last = Read(0, 53, 2);
                        const uint32_t count = Read(0, 57, 2);
                        firstComponent = last >= count ? last - count + 1 : 1;
                        lastComponent = last;
                        RunStream(1, kSpiBlockErase, kSpiEraseFrame);
                        break;
                    }
                    case 7:
                        ReadDesignInfo();
                        if (designInfo[1] & 0x04) {
                            error = kSpiCheckFailed;
                            break;
                        }
                        std::memset(payload, 0, sizeof payload);
                        payload[0] = 0x01;
                        CommandRead(0xBC, 16, 16);
                        if (response[1] == 0x40) error = kSpiCheckFailed;
                        break;
                    default:
                        firstComponent = 1;
                        lastComponent = designComponents;
                        RunStream(action == 6   ? 0
                                  : action == 5 ? 2
                                                : 1,
                                  kSpiBlockDesign, action == 6 ? kSpiVerifyFrame : kSpiDesignFrame);
                        break;
                }
            }
        }
        const uint8_t kept = error;
        if (programmingMode) {
            Command(0x0C, 0);
            SleepMs(10);
        }
        Command(0x23, 0);
        Command(0x23, 0);
        error = kept;
    }
};

}  // namespace

HRESULT UpdateProgramFlash(CUsb& device, uint8_t action, const uint8_t* image, uint32_t imageBytes,
                           SpiProgressCallback progress, void* context) {
    if (!image) return E_POINTER;
    const HRESULT entered =
        device.VenReq(VenRequest{0, usb::kRequestFlashBank, 0, 1}, nullptr, 0, nullptr, true);
    if (Failed(entered)) return entered;
    SpiProgrammer s;
    s.device = &device;
    s.image = image;
    s.imageBytes = imageBytes;
    s.progress = progress;
    s.progressContext = context;
    s.CommandRead(0x0F, 0, 32);
    s.idCode = s.response[0] | s.response[1] << 8 | s.response[2] << 16 | uint32_t{s.response[3]} << 24;
    if ((s.idCode & 0xFFF) != 0x1CF) {
        s.error = kSpiIdMismatch;
    } else if (s.error == 0 && (s.idCode & 0x0FFF0FFF) == kSpiExpectedPart) {
        s.action = action;
        s.actionStarted = false;
        s.RunAction();
    }
    if (!s.actionStarted && s.error != kSpiPoll) s.error = kSpiNotStarted;
    // Serial-programming mode is left on every path, so a failed run does not leave the port claimed.
    const HRESULT left =
        device.VenReq(VenRequest{0, usb::kRequestFlashBank, 0, 0}, nullptr, 0, nullptr, true);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: action = %u, error = %u", "UpdateProgramFlash", action, s.error);
    if (s.error == 0) return left;
    return s.error == kSpiPoll ? kSpiPollTimeout : E_FAIL;
}
