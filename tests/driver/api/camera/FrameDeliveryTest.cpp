// FrameDeliveryTest.cpp - tests of frame delivery: headers, regions, raw output, stills, back pressure.
#include "driver/api/camera/FrameDelivery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "DeliveryFixture.h"
#include "driver/api/camera/PullCopy.h"
#include "driver/api/camera/RawFrame.h"
#include "driver/device/FrameBytes.h"

namespace {

constexpr CamRect kWindow{64, 32, 384, 96};  // 320 x 64
constexpr uint8_t kRaw8 = 0;
constexpr uint8_t kRaw12 = 2;
constexpr uint32_t kKindRgb24 = 0;

struct Pushed {
    DeliveryHeader header;
    FrameInfo info{};
    int32_t still = -1;
    std::vector<uint8_t> data;
    int calls = 0;
};

void PushV1(const void* data, const void* header, int32_t still, void* context) {
    auto& p = *static_cast<Pushed*>(context);
    std::memcpy(&p.header, header, sizeof p.header);
    p.still = still;
    if (data != nullptr) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        p.data.assign(bytes, bytes + std::min<uint32_t>(p.header.sizeImage, 4096));
    }
    ++p.calls;
}

void PushV3(const void* data, const ZenvoycamFrameInfoV3* info, int32_t still, void* context) {
    auto& p = *static_cast<Pushed*>(context);
    std::memcpy(&p.info, info, sizeof *info);
    p.still = still;
    p.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + 16);
    ++p.calls;
}

void PushV1To(DeliveryCallbacks& callbacks, Pushed& pushed) {
    callbacks.pushV1 = PushV1;
    callbacks.pushContext = &pushed;
}

struct Region {
    ZenvoycamRect rect{};
    bool given = false;
    int calls = 0;
};

void OnRawFrame(const void*, const ZenvoycamRect* region, uint32_t, void* context) {
    auto& r = *static_cast<Region*>(context);
    r.given = region != nullptr;
    if (region) r.rect = *region;
    ++r.calls;
}

using FrameDeliveryTest = DeliveryFixture;

TEST_F(FrameDeliveryTest, PullQueuesTheProcessedFrameBeforeAnnouncingIt) {
    Stream(kRaw8, kWindow);
    delivery_.init_backbuffer(false, pool_.num, 3);
    const uint32_t freeBefore = pool_.freeCount;
    FrontBuffer* entry = Grab();
    ASSERT_NE(entry, nullptr);
    const uint32_t sequence = entry->info.sequence;
    ASSERT_TRUE(delivery_.DeliverPull(entry, false));
    EXPECT_EQ(pool_.freeCount, freeBefore);  // the front buffer went back
    ASSERT_EQ(events_, std::vector<uint32_t>{ZENVOYCAM_EVENT_IMAGE});
    BackEntryPtr frame = delivery_.back.TakeLive();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->info.width, 320u);
    EXPECT_EQ(frame->info.height, 64u);
    EXPECT_EQ(frame->info.sequence, sequence);
    EXPECT_EQ(frame->front, nullptr);
    const size_t bytes = size_t{PaddedStride(320, 24)} * 64;
    EXPECT_GT(std::count_if(frame->data, frame->data + bytes, [](uint8_t v) { return v != 0; }), 1000);
    EXPECT_EQ(pool_.accepted, 1u);
    delivery_.back.Return(std::move(frame));
}

// A live frame a pull waits for is made in the pull's own buffer, the very bytes the copy out of a queued
// frame gives for the same raw frame, with its information, its announcement and its slot free again; a
// pull asking for another pixel size leaves the frame to the queue and its buffer untouched.
TEST_F(FrameDeliveryTest, AFrameAPullWaitsForIsMadeInItsBufferAsTheCopyWouldGiveIt) {
    Stream(kRaw8, kWindow);
    delivery_.init_backbuffer(false, pool_.num, 3);
    BackBuffers& back = delivery_.back;
    FrontBuffer* first = Grab();
    ASSERT_NE(first, nullptr);
    const std::vector<uint8_t> raw(first->data, first->data + first->size);
    ASSERT_TRUE(delivery_.DeliverPull(first, false));
    BackEntryPtr queued = back.TakeLive();
    ASSERT_NE(queued, nullptr);
    const size_t bytes = size_t{320} * 3 * 64;
    std::vector<uint8_t> copied(bytes);
    ASSERT_EQ(CopyProcessed(queued->data, 320, 64, kKindRgb24, copied.data(), 24, 0), S_OK);
    back.Return(std::move(queued));

    std::vector<uint8_t> made(bytes, 0xEE);
    PullTarget target{made.data(), kKindRgb24, 24, -1};
    BackEntryPtr none;
    ASSERT_EQ(back.TakeLiveOrOffer(target, none), LiveTake::kWaiting);
    FrontBuffer* second = Grab();
    ASSERT_NE(second, nullptr);
    const uint32_t sequence = second->info.sequence;
    std::copy(raw.begin(), raw.end(), second->data);
    ASSERT_TRUE(delivery_.DeliverPull(second, false));
    EXPECT_EQ(back.LiveCount(), 0u);
    EXPECT_EQ(back.FreeCount(), 3u);
    ASSERT_EQ(back.TakeLiveOrOffer(target, none), LiveTake::kFilled);
    EXPECT_EQ(made, copied);
    EXPECT_EQ(target.info.width, 320u);
    EXPECT_EQ(target.info.height, 64u);
    EXPECT_EQ(target.info.sequence, sequence);
    EXPECT_EQ(events_, (std::vector<uint32_t>{ZENVOYCAM_EVENT_IMAGE, ZENVOYCAM_EVENT_IMAGE}));

    std::vector<uint8_t> wide(size_t{320} * 4 * 64, 0xEE);
    PullTarget other{wide.data(), kKindRgb24, 32, 0};
    ASSERT_EQ(back.TakeLiveOrOffer(other, none), LiveTake::kWaiting);
    ASSERT_TRUE(delivery_.DeliverPull(Grab(), false));
    ASSERT_EQ(back.TakeLiveOrOffer(other, none), LiveTake::kEntry);
    EXPECT_FALSE(back.WithdrawTarget(other));
    EXPECT_TRUE(std::all_of(wide.begin(), wide.end(), [](uint8_t v) { return v == 0xEE; }));
    back.Return(std::move(none));
}

// In real-time mode as well, a pull already waiting when the frame is begun gets it made in its buffer.
TEST_F(FrameDeliveryTest, RealTimeMakesTheFrameInTheBufferOfAPullWaitingFirst) {
    Stream(kRaw8, kWindow);
    delivery_.init_backbuffer(false, pool_.num, 3);
    cam_.camera().realTime = 1;
    BackBuffers& back = delivery_.back;
    std::vector<uint8_t> made(size_t{320} * 3 * 64, 0xEE);
    PullTarget target{made.data(), kKindRgb24, 24, 0};
    BackEntryPtr none;
    back.PullBegins();
    ASSERT_EQ(back.TakeLiveOrOffer(target, none), LiveTake::kWaiting);
    ASSERT_TRUE(delivery_.DeliverPull(Grab(), false));
    EXPECT_EQ(back.LiveCount(), 0u);
    EXPECT_EQ(back.TakeLiveOrOffer(target, none), LiveTake::kFilled);
    back.PullEnds();
    EXPECT_EQ(target.info.width, 320u);
    EXPECT_NE(std::count(made.begin(), made.end(), uint8_t{0xEE}), static_cast<std::ptrdiff_t>(made.size()));
}

TEST_F(FrameDeliveryTest, DeliveryHeaderOfProcessedAndRawFrames) {
    struct Case {
        int32_t rawOption;
        uint8_t format;
        uint32_t outputKind;
        uint16_t bits;
        uint32_t compression;
        uint32_t size;
    };
    const Case cases[] = {
        {0, kRaw8, 0, 24, 0, PaddedStride(320, 24) * 64},  {0, kRaw8, 3, 8, 0, PaddedStride(320, 8) * 64},
        {0, kRaw12, 1, 48, 0, PaddedStride(320, 48) * 64}, {1, kRaw8, 0, 8, kFourCC, 320 * 64},
        {1, kRaw12, 0, 12, kFourCC, 2 * 320 * 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "raw " << c.rawOption << " format " << int(c.format) << " kind " << c.outputKind);
        rawOption_ = c.rawOption;
        cam_.camera().rgb = c.outputKind;
        Stream(c.format, kWindow);
        Pushed pushed;
        delivery_.callbacks = {};
        PushV1To(delivery_.callbacks, pushed);
        FrontBuffer* entry = Grab();
        ASSERT_NE(entry, nullptr);
        const uint32_t freeBefore = pool_.freeCount;
        ASSERT_TRUE(delivery_.DeliverPush(entry, false));
        ASSERT_EQ(pushed.calls, 1);
        EXPECT_EQ(pool_.freeCount, freeBefore + 1);
        EXPECT_EQ(pushed.header.size, 40u);
        EXPECT_EQ(pushed.header.width, 320);
        EXPECT_EQ(pushed.header.height, 64);
        EXPECT_EQ(pushed.header.planes, 1);
        EXPECT_EQ(pushed.header.bitCount, c.bits);
        EXPECT_EQ(pushed.header.compression, c.compression);
        EXPECT_EQ(pushed.header.sizeImage, c.size);
        EXPECT_EQ(pushed.header.xPelsPerMeter | pushed.header.clrUsed | pushed.header.clrImportant, 0);
        EXPECT_EQ(pushed.still, 0);
        pool_.fini_frontbuffer();
    }
}

TEST_F(FrameDeliveryTest, RawOutputWithSoftwareBinningHalvesToEvenSizes) {
    rawOption_ = 1;
    // 328 x 150 binned by 2 gives 164 and 75, the odd one rounded down to 74.
    Stream(kRaw8, CamRect{0, 0, 328, 150});
    Pushed pushed;
    PushV1To(delivery_.callbacks, pushed);
    FrontBuffer* entry = Grab();
    ASSERT_NE(entry, nullptr);
    entry->binFactor = 2;
    entry->binMode = 0x80;
    std::vector<uint8_t> original(entry->data, entry->data + 328 * 150);
    ASSERT_TRUE(delivery_.DeliverPush(entry, false));
    EXPECT_EQ(pushed.header.width, 164);
    EXPECT_EQ(pushed.header.height, 74);
    EXPECT_EQ(pushed.header.sizeImage, 164u * 74);
    // The first output sample averages the four samples of its colour in the first 4 x 4 block.
    const uint32_t expected = (original[0] + original[2] + original[2 * 328] + original[2 * 328 + 2]) / 4;
    EXPECT_EQ(pushed.data[0], expected);
}

struct Provided {
    std::vector<uint8_t> out = std::vector<uint8_t>(PaddedStride(320, 24) * 64);
    std::vector<uint8_t> raw = std::vector<uint8_t>(320 * 64);
    uint32_t kind = 99;
    const void* exData = nullptr;
    const void* exRaw = nullptr;
    DeliveryHeader header;
    uint32_t fourcc = 0;
    int calls = 0;
};

void Provide(uint32_t kind, void** out, void** raw, void**, uint32_t, void* context) {
    auto& p = *static_cast<Provided*>(context);
    p.kind = kind;
    *out = p.out.data();
    *raw = p.raw.data();
}

void PushEx(const void* data, const void* header, int32_t, const void* raw, const void*,
            const ZenvoycamFrameInfoV4*, uint32_t, uint32_t fourcc, uint32_t, void* context) {
    auto& p = *static_cast<Provided*>(context);
    p.exData = data;
    p.exRaw = raw;
    std::memcpy(&p.header, header, sizeof p.header);
    p.fourcc = fourcc;
    ++p.calls;
}

TEST_F(FrameDeliveryTest, ProviderBuffersGetTheProcessedFrameAndARawCopy) {
    Stream(kRaw8, kWindow);
    Provided provided;
    delivery_.callbacks.pushEx = PushEx;
    delivery_.callbacks.bufferProvider = Provide;
    delivery_.callbacks.pushContext = &provided;
    FrontBuffer* entry = Grab();
    ASSERT_NE(entry, nullptr);
    const std::vector<uint8_t> original(entry->data, entry->data + 320 * 64);
    ASSERT_TRUE(delivery_.DeliverPush(entry, false));
    ASSERT_EQ(provided.calls, 1);
    EXPECT_EQ(provided.kind, 0u);
    EXPECT_EQ(provided.exData, provided.out.data());
    EXPECT_EQ(provided.exRaw, provided.raw.data());
    EXPECT_EQ(provided.raw, original);
    EXPECT_GT(std::count_if(provided.out.begin(), provided.out.end(), [](uint8_t v) { return v != 0; }),
              1000);
    EXPECT_EQ(provided.header.bitCount, 24);
}

TEST_F(FrameDeliveryTest, ExtendedPushWithRawOutputGetsTheFrameAsItsRawCopy) {
    rawOption_ = 1;
    Stream(kRaw8, kWindow);
    Provided provided;
    delivery_.callbacks.pushEx = PushEx;
    delivery_.callbacks.pushContext = &provided;
    FrontBuffer* entry = Grab();
    ASSERT_NE(entry, nullptr);
    const uint32_t freeBefore = pool_.freeCount;
    ASSERT_TRUE(delivery_.DeliverPush(entry, false));
    EXPECT_EQ(provided.exData, nullptr);
    EXPECT_EQ(provided.exRaw, entry->data);
    EXPECT_EQ(provided.fourcc, kFourCC);
    EXPECT_EQ(provided.header.compression, kFourCC);
    EXPECT_EQ(pool_.freeCount, freeBefore + 1);
}

TEST_F(FrameDeliveryTest, RegionCutOutOfTheCapturedRectangleAndGivenInThePicturesRows) {
    rawOption_ = 1;
    Stream(kRaw8, CamRect{0, 0, 640, 100});
    Pushed pushed;
    Region region;
    PushV1To(delivery_.callbacks, pushed);
    delivery_.callbacks.frameCallback = OnRawFrame;
    delivery_.callbacks.frameContext = &region;
    FrontBuffer* entry = Grab();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->regionFlag);
    std::vector<uint8_t> captured(entry->data, entry->data + 640 * 100);
    entry->region = CamRect{8, 20, 72, 60};  // 64 x 40 inside the captured 640 x 100
    delivery_.FrameOnly(entry);
    ASSERT_EQ(region.calls, 1);
    ASSERT_TRUE(region.given);
    // Upside down (the default), the picture keeps the sensor's rows.
    EXPECT_EQ(region.rect.left, 8);
    EXPECT_EQ(region.rect.top, 20);
    EXPECT_EQ(region.rect.right, 72);
    EXPECT_EQ(region.rect.bottom, 60);
    for (uint32_t y = 0; y < 40; y += 13)
        for (uint32_t x = 0; x < 64; x += 7)
            EXPECT_EQ(entry->data[y * 64 + x], captured[(y + 20) * 640 + x + 8]);
    EXPECT_EQ(entry->info.width, 64u);
    EXPECT_EQ(entry->info.height, 40u);
    pool_.ReleaseFront(entry);
}

TEST_F(FrameDeliveryTest, RectanglesThatDoNotFitAreDeliveredWhole) {
    struct Case {
        CamRect captured;
        CamRect region;
    };
    const Case cases[] = {
        {{0, 0, 320, 64}, {0, 0, 4000, 64}},  // region wider than the captured rectangle
        {{0, 0, 320, 64}, {-8, 0, 64, 64}},   // region starting left of it
        {{0, 0, 320, 64}, {10, 10, 5, 20}},   // region turned inside out
        {{0, 0, 2000, 64}, {0, 0, 320, 64}},  // captured rectangle wider than the frame
        {{0, -4, 320, 60}, {0, 0, 320, 60}},  // captured rectangle above the frame
    };
    rawOption_ = 1;
    Stream(kRaw8, CamRect{0, 0, 320, 64});
    Pushed pushed;
    PushV1To(delivery_.callbacks, pushed);
    for (const Case& c : cases) {
        FrontBuffer* entry = Grab();
        ASSERT_NE(entry, nullptr);
        entry->readout = c.captured;
        entry->region = c.region;
        ASSERT_TRUE(delivery_.DeliverPush(entry, false));
        EXPECT_EQ(pushed.header.width, 1920);
        EXPECT_EQ(pushed.header.height, 1080);
    }
    EXPECT_EQ(pushed.calls, 5);
}

TEST_F(FrameDeliveryTest, RotationSwapsTheAnnouncedSize) {
    Stream(kRaw8, kWindow);
    cam_.camera().pipe8->settings.flags |= PipelineFlag::kRotate90;
    Pushed pushed;
    delivery_.callbacks.pushV3 = PushV3;
    delivery_.callbacks.pushContext = &pushed;
    FrontBuffer* entry = Grab();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(delivery_.DeliverPush(entry, true));
    EXPECT_EQ(pushed.info.width, 64u);
    EXPECT_EQ(pushed.info.height, 320u);
    EXPECT_EQ(pushed.still, 1);
}

TEST_F(FrameDeliveryTest, RealTimeKeepsTheNewestAndTriggerSyncTakesAFrameSilently) {
    Stream(kRaw8, kWindow);
    delivery_.init_backbuffer(false, pool_.num, 3);
    cam_.camera().realTime = 1;
    for (int i = 0; i < 2; ++i) {
        FrontBuffer* entry = Grab();
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(delivery_.DeliverPull(entry, false));
    }
    EXPECT_EQ(delivery_.back.LiveCount(), 1u);
    triggerWaiting_ = 1;
    FrontBuffer* entry = Grab();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(delivery_.DeliverPull(entry, false));
    EXPECT_EQ(triggerWaiting_, 0);
    EXPECT_EQ(events_.size(), 2u);  // the third frame was not announced
    EXPECT_EQ(delivery_.back.LiveCount(), 1u);
}

TEST_F(FrameDeliveryTest, HeldGateQueuesWithoutAnnouncingAndStoppedGateRequeues) {
    Stream(kRaw8, kWindow);
    delivery_.init_backbuffer(false, pool_.num, 1);
    gateState_ = 1;
    FrontBuffer* first = Grab();
    ASSERT_TRUE(delivery_.DeliverPull(first, false));
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(delivery_.back.LiveCount(), 1u);
    gateState_ = 2;
    FrontBuffer* second = Grab();
    EXPECT_FALSE(delivery_.DeliverPull(second, false));
    EXPECT_EQ(pool_.PopReady(), second);
    pool_.ReleaseFront(second);
}

TEST_F(FrameDeliveryTest, ShortOfBackBuffersThePipelineWaitsForAPull) {
    Stream(kRaw8, kWindow);
    delivery_.init_backbuffer(false, pool_.num, 1);
    ASSERT_TRUE(delivery_.DeliverPull(Grab(), false));
    FrontBuffer* second = Grab();
    ASSERT_NE(second, nullptr);
    std::atomic<bool> delivered{false};
    std::thread pipeline([&] { delivered = delivery_.DeliverPull(second, false); });
    while (delivery_.back.backOverflows == 0)
        std::this_thread::yield();
    EXPECT_FALSE(delivered);
    delivery_.back.Return(delivery_.back.TakeLive());  // the caller pulls the first frame
    pipeline.join();
    EXPECT_TRUE(delivered);
    EXPECT_EQ(delivery_.back.backOverflows, 1u);
    EXPECT_EQ(delivery_.back.LiveCount(), 1u);
}

TEST_F(FrameDeliveryTest, RawStillFromTheLiveStreamQueuedWithItsFrontBuffer) {
    rawOption_ = 1;
    Stream(kRaw8, kWindow);
    FrontBuffer* entry = Grab();
    ASSERT_NE(entry, nullptr);
    const uint32_t freeBefore = pool_.freeCount;
    delivery_.DeliverRawStill(entry);
    EXPECT_EQ(events_, std::vector<uint32_t>{ZENVOYCAM_EVENT_STILLIMAGE});
    BackEntryPtr still = delivery_.back.TakeStill();
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->kind, BackEntry::kLiveRaw);
    EXPECT_EQ(still->front, entry);
    EXPECT_TRUE(still->raw);
    EXPECT_EQ(still->info.width, 320u);
    delivery_.back.Return(std::move(still));
    EXPECT_EQ(pool_.freeCount, freeBefore + 1);
}

TEST_F(FrameDeliveryTest, SingleStillReleasesTheGrabBeforeDeliveryThreeAfterTheLast) {
    Stream(kRaw8, kWindow);
    Pushed pushed;
    delivery_.callbacks.pushV3 = PushV3;
    delivery_.callbacks.pushContext = &pushed;
    delivery_.still_grab(7, 1, 0, false);
    const std::vector<std::string> single{"hold", "enter 0", "read", "leave 1", "device", "release"};
    EXPECT_EQ(calls_, single);
    EXPECT_EQ(pushed.calls, 1);
    EXPECT_EQ(pushed.still, 1);
    EXPECT_EQ(pushed.info.width, 3840u);
    EXPECT_EQ(stillBits_, 24u);

    calls_.clear();
    delivery_.still_grab(7, 3, 0, false);
    const std::vector<std::string> three{"hold", "enter 0", "read",   "read",
                                         "read", "leave 1", "device", "release"};
    EXPECT_EQ(calls_, three);
    EXPECT_EQ(pushed.calls, 4);
}

TEST_F(FrameDeliveryTest, StillGrabInPullModeAndItsFailures) {
    Stream(kRaw8, kWindow);
    delivery_.still_grab(9, 1, 1, false);
    ASSERT_EQ(events_, std::vector<uint32_t>{ZENVOYCAM_EVENT_STILLIMAGE});
    BackEntryPtr still = delivery_.back.TakeStill();
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->kind, BackEntry::kStill);
    EXPECT_EQ(still->info.width, 1920u);
    EXPECT_EQ(still->data[0], 0x5A);
    delivery_.back.Return(std::move(still));

    // A grab that cannot be held takes nothing; a failed read ends the stream.
    grabHoldable_ = false;
    calls_.clear();
    delivery_.still_grab(9, 2, 1, false);
    EXPECT_EQ(calls_, std::vector<std::string>{"hold"});
    grabHoldable_ = true;
    stillResult_ = -2;
    delivery_.still_grab(9, 3, 1, false);
    EXPECT_EQ(failure_, -2);
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "read"), 1);
    EXPECT_EQ(calls_.back(), "release");
    EXPECT_EQ(events_.size(), 1u);
}

TEST_F(FrameDeliveryTest, PackedTwelveBitRegionUnpackedBeforeDelivery) {
    rawOption_ = 1;
    Stream(kRaw8, kWindow);
    Pushed pushed;
    PushV1To(delivery_.callbacks, pushed);
    FrontBuffer* entry = pool_.TakeFree();
    ASSERT_NE(entry, nullptr);
    // An 8 x 2 window of RAW12PACK: every three bytes 21 43 65 hold the samples 0x321 and 0x654.
    entry->pixelFormat = kFormatRaw12Pack;
    entry->regionFlag = entry->roiFlag = 1;
    entry->readout = entry->region = CamRect{0, 0, 8, 2};
    entry->trailerSize = 0;
    for (int i = 0; i < 8; ++i) {
        entry->data[3 * i] = 0x21;
        entry->data[3 * i + 1] = 0x43;
        entry->data[3 * i + 2] = 0x65;
    }
    ASSERT_TRUE(delivery_.DeliverPush(entry, false));
    EXPECT_EQ(pushed.header.width, 8);
    EXPECT_EQ(pushed.header.height, 2);
    EXPECT_EQ(pushed.header.bitCount, 12);
    ASSERT_EQ(pushed.header.sizeImage, 32u);
    const auto* samples = reinterpret_cast<const uint16_t*>(pushed.data.data());
    for (int i = 0; i < 16; i += 2) {
        EXPECT_EQ(samples[i], 0x321);
        EXPECT_EQ(samples[i + 1], 0x654);
    }
}

TEST(RawFrame, CropMovesTheRegionAndTheTrailer) {
    // A 6 x 4 frame of 2-byte samples followed by a 4-byte trailer.
    std::vector<uint16_t> frame(6 * 4 + 2);
    for (uint16_t i = 0; i < 24; ++i)
        frame[i] = i;
    frame[24] = 0xBEEF;
    frame[25] = 0xCAFE;
    CropInPlace(reinterpret_cast<uint8_t*>(frame.data()), 6, 4, 3, 2, 2, 1, 2, 4);
    const std::vector<uint16_t> expected{8, 9, 10, 14, 15, 16, 0xBEEF, 0xCAFE};
    EXPECT_EQ(std::vector<uint16_t>(frame.begin(), frame.begin() + 8), expected);
}

TEST(RawFrame, GmcyBordersCopyTheComputedRowsAndColumns) {
    std::vector<uint8_t> source(8 * 6);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(40 + (i * 37) % 160);
    std::vector<uint8_t> target(8 * 6, 0);
    GmcyToBayer8(source.data(), target.data(), 8, 6);
    auto row = [&](int r) {
        return std::vector<uint8_t>(target.begin() + r * 8, target.begin() + r * 8 + 8);
    };
    EXPECT_EQ(row(0), row(2));
    EXPECT_EQ(row(1), row(3));
    EXPECT_EQ(row(4), row(2));
    EXPECT_EQ(row(5), row(3));
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(target[r * 8 + 0], target[r * 8 + 2]);
        EXPECT_EQ(target[r * 8 + 7], target[r * 8 + 5]);
    }
    // A computed red sample against the formula.
    auto s = [&](int i, int j) { return int(source[i * 8 + j]); };
    const int d0 = ((s(2, 1) + s(2, 3)) >> 1) - s(2, 2);
    const int d2 = ((s(4, 1) + s(4, 3)) >> 1) - s(4, 2);
    const int y = (s(2, 2) + s(2, 3) + s(4, 2) + s(4, 3)) >> 2;
    // Row 2: i mod 4 = 2 gives (P, Q) = (d0, d2); column 2 is even, so no sign change.
    EXPECT_EQ(target[2 * 8 + 2], std::clamp(y + (d2 >> 1) + 2 * d0, 0, 255));
}

TEST(RawFrame, GmcySixteenBitClampsAtTwelveBits) {
    std::vector<uint16_t> source(8 * 6, 4095);
    for (size_t i = 0; i < source.size(); i += 2)
        source[i] = 0;
    std::vector<uint16_t> target(8 * 6);
    GmcyToBayer16(source.data(), target.data(), 8, 6);
    EXPECT_LE(*std::max_element(target.begin(), target.end()), 4095);
    EXPECT_EQ(*std::max_element(target.begin(), target.end()), 4095);
}

}  // namespace
