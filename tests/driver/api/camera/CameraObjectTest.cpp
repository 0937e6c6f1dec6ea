// CameraObjectTest.cpp - tests of the camera object on the simulator: open, stream, pull, push, unplug.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/CamInterfaces.h"
#include "driver/api/camera/WindowPost.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/PlBase.h"
#include "tests/driver/api/camera/SimulatedHandle.h"

namespace {

constexpr uint16_t kZg410 = 0x14C8;
constexpr uint16_t kZc620 = 0x1625;

TEST(CameraObject, OpensOnTheSimulatorAndAnswersItsInterfaces) {
    SimulatedHandle cam(kZg410);
    ICam* h = cam.handle();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(cam.camera().device->hrOpen, S_OK);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(h->QueryInterface(Iid::Cam.data(), &out), S_OK);
    EXPECT_EQ(out, h);
    EXPECT_EQ(h->QueryInterface(Iid::Unknown.data(), &out), S_OK);
    EXPECT_EQ(out, h);
    void* still = nullptr;
    ASSERT_EQ(h->QueryInterface(ZenvoycamIid::StillImage, &still), S_OK);
    EXPECT_EQ(still, static_cast<IStillImage*>(&cam.camera()));
    EXPECT_NE(still, static_cast<void*>(h));
    void* again = nullptr;
    ASSERT_EQ(static_cast<IStillImage*>(still)->QueryInterface(ZenvoycamIid::StillImage, &again), S_OK);
    EXPECT_EQ(again, still);
    for (const InterfaceId* id :
         {&Iid::SerialNumber, &Iid::Internal, &Iid::Preset, &Iid::Update, &Iid::Version, &Iid::ST4}) {
        out = nullptr;
        EXPECT_EQ(h->QueryInterface(id->data(), &out), S_OK);
        EXPECT_NE(out, nullptr);
    }
    uint8_t unknown[16] = {1, 2, 3};
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(h->QueryInterface(unknown, &out), static_cast<int32_t>(0x80004002));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(h->QueryInterface(Iid::Cam.data(), nullptr), E_POINTER);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(h->AddRef(), 2u);
        EXPECT_EQ(h->Release(), 2u);
    }
    EXPECT_EQ(h->query_Model(), reinterpret_cast<const ZenvoycamModelV2*>(cam.camera().model));
}

TEST(CameraObject, FindsResolutionsByWidthAndHeight) {
    SimulatedHandle cam(kZc620);
    BaseImpl& c = cam.camera();
    const ModelResolution& second = c.model->res[1];
    EXPECT_EQ(c.FindResolution(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(c.FindResolution(second.width, second.height), 1u);
    EXPECT_EQ(c.FindResolution(second.width, 0), 1u);
    EXPECT_EQ(c.FindResolution(0, c.model->res[0].height), 0u);
    EXPECT_EQ(c.FindResolution(123, 45), 0xFFFFFFFFu);
}

TEST(CameraObject, StartsAndStopsAndClosesWhileStarted) {
    SimulatedHandle cam(kZg410);
    ICam* h = cam.handle();
    ASSERT_EQ(h->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, 0),
              S_OK);
    EXPECT_EQ(h->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, 0),
              E_UNEXPECTED);
    EXPECT_EQ(h->Pause(1), S_OK);
    EXPECT_EQ(h->Pause(1), S_FALSE);
    EXPECT_EQ(h->Pause(0), S_OK);
    h->Stop(0);
    EXPECT_EQ(h->Pause(1), E_UNEXPECTED);
    ASSERT_EQ(h->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, 0),
              S_OK);
    cam.Close();
}

// Declared before the camera it counts for, so that it outlives the camera's last callback.
struct EventCount {
    std::atomic<int> images{0};
    std::atomic<int> disconnected{0};
    std::atomic<int> errors{0};
};

void CountEvent(uint32_t event, void* context) {
    auto* count = static_cast<EventCount*>(context);
    if (event == 0x0004) ++count->images;
    if (event == 0x0081) ++count->disconnected;
    if (event == 0x0080) ++count->errors;
}

// Pull mode with the event counter, at the ZG410's 1920 x 1080.
int32_t StartPullAt1080(SimulatedHandle& cam, EventCount& events) {
    cam.camera().params->resolution = 1;
    return cam.handle()->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CountEvent,
                               nullptr, &events, nullptr, 0);
}

TEST(CameraObject, PullsFramesWithTheirInformation) {
    EventCount events;
    SimulatedHandle cam(kZg410);
    ICam* h = cam.handle();
    ASSERT_EQ(StartPullAt1080(cam, events), S_OK);
    std::vector<uint8_t> picture(1920 * 1080 * 3);
    uint32_t lastSequence = 0;
    for (int i = 0; i < 3; ++i) {
        ZenvoycamFrameInfoV4 info{};
        ASSERT_EQ(h->PullImageExt(5000, picture.data(), 24, 0, &info), S_OK);
        EXPECT_EQ(info.width, 1920u);
        EXPECT_EQ(info.height, 1080u);
        EXPECT_TRUE(info.flag & 0x1);
        if (i > 0) {
            EXPECT_GT(info.seq, lastSequence);
        }
        lastSequence = info.seq;
    }
    // Image events reach the callback on the camera's own thread, a little after the frame can be pulled.
    for (int k = 0; k < 200 && events.images.load() < 3; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(events.images.load(), 3);
    h->Stop(0);
    EXPECT_EQ(h->PullImageExt(0, picture.data(), 24, 0, nullptr), E_UNEXPECTED);
}

// Waits up to five seconds for a count to reach `target`.
bool Reaches(const std::atomic<int>& count, int target) {
    for (int i = 0; i < 500 && count.load() < target; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return count.load() >= target;
}

TEST(CameraObject, UnplugWhileStreamingGivesOneDisconnectAndCloses) {
    EventCount events;
    SimulatedHandle cam(kZg410);
    ICam* h = cam.handle();
    ASSERT_EQ(StartPullAt1080(cam, events), S_OK);
    ASSERT_TRUE(Reaches(events.images, 1));
    cam.device().unplug();
    ASSERT_TRUE(Reaches(events.disconnected, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(events.disconnected.load(), 1);
    EXPECT_EQ(events.errors.load(), 0);
    std::vector<uint8_t> picture(1920 * 1080 * 3);
    EXPECT_EQ(h->PullImageExt(0, picture.data(), 24, 0, nullptr), E_UNEXPECTED);
    cam.Close();
}

// The calls a callback makes on its own camera, and what they answered.
struct InsideCallback {
    ICam* handle = nullptr;
    std::atomic<int> calls{0};
    std::atomic<int32_t> check{0};
};

void StopAndCloseFromInside(uint32_t event, void* context) {
    auto* inside = static_cast<InsideCallback*>(context);
    if (event != 0x0004 || inside->calls.load() > 0) return;
    inside->check = CallerThreadCheck(inside->handle);
    inside->handle->Stop(0);
    inside->handle->Close();
    ++inside->calls;
}

TEST(CameraObject, StopAndCloseFromItsOwnCallbackAreRefused) {
    SimulatedHandle cam(kZg410);
    ICam* h = cam.handle();
    cam.camera().params->resolution = 1;
    InsideCallback inside;
    inside.handle = h;
    ASSERT_EQ(h->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, StopAndCloseFromInside,
                       nullptr, &inside, nullptr, 0),
              S_OK);
    ASSERT_TRUE(Reaches(inside.calls, 1));
    EXPECT_EQ(inside.check.load(), RPC_E_WRONG_THREAD);
    EXPECT_EQ(CallerThreadCheck(h), S_OK);
    // Still streaming: the refused stop left the threads running.
    std::vector<uint8_t> picture(1920 * 1080 * 3);
    EXPECT_EQ(h->PullImageExt(5000, picture.data(), 24, 0, nullptr), S_OK);
    EXPECT_TRUE(cam.camera().started);
    cam.Close();
}

TEST(CameraObject, SnapAndTriggerCheckTheirArguments) {
    EventCount events;
    SimulatedHandle cam(kZg410);  // no still resolutions, single software trigger
    ICam* h = cam.handle();
    EXPECT_EQ(h->Snap(0xFFFFFFFF, 1, 0, 0), E_UNEXPECTED);
    EXPECT_EQ(h->Trigger(1), E_UNEXPECTED);
    EXPECT_EQ(h->Trigger(2), E_INVALIDARG);
    ASSERT_EQ(StartPullAt1080(cam, events), S_OK);
    EXPECT_EQ(h->Snap(0xFFFFFFFF, 0, 0, 0), E_INVALIDARG);
    EXPECT_EQ(h->Snap(0, 1, 0, 0), E_NOTIMPL);
    EXPECT_EQ(h->Snap(0xEEEEEEEE, 1, 0, 0), S_OK);
    EXPECT_EQ(h->Trigger(1), E_UNEXPECTED);  // video mode: no software trigger
    ZenvoycamFrameInfoV4 info{};
    std::vector<uint8_t> picture(1920 * 1080 * 3);
    EXPECT_EQ(h->TriggerSync(0, picture.data(), 24, 0, &info), E_UNEXPECTED);
    // The still from the live stream comes with the still flag, in the still queue.
    ASSERT_EQ(h->PullStillImageExt(5000, picture.data(), 24, 0, &info), S_OK);
    EXPECT_TRUE(info.flag & 0x8000);
    EXPECT_EQ(info.width, 1920u);
}

TEST(CameraObject, PullsOfAnEmptyQueueAndBadRequests) {
    EventCount events;
    SimulatedHandle cam(kZg410);
    ICam* h = cam.handle();
    ASSERT_EQ(StartPullAt1080(cam, events), S_OK);
    ASSERT_EQ(h->Pause(1), S_OK);
    h->Flush();
    std::vector<uint8_t> picture(1920 * 1080 * 6);
    EXPECT_EQ(h->PullImageExt(0, picture.data(), 24, 0, nullptr), E_PENDING);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(h->PullImageExt(100, picture.data(), 24, 0, nullptr), RPC_E_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    ASSERT_EQ(h->Pause(0), S_OK);
    ZenvoycamFrameInfoV4 peeked{};
    ASSERT_TRUE(Reaches(events.images, 1));
    ASSERT_EQ(h->PullImageExt(0, nullptr, 24, 0, &peeked), S_OK);  // a look without taking
    EXPECT_EQ(peeked.width, 1920u);
    // Bits of the wrong family leave the frame queued; a pitch below one row takes it.
    EXPECT_EQ(h->PullImageExt(0, picture.data(), 48, 0, nullptr), E_INVALIDARG);
    ZenvoycamFrameInfoV4 info{};
    ASSERT_EQ(h->PullImageExt(0, nullptr, 24, 0, &info), S_OK);
    EXPECT_EQ(info.seq, peeked.seq);
    EXPECT_EQ(h->PullImageExt(0, picture.data(), 24, 1920 * 3 - 1, nullptr), E_INVALIDARG);
    ASSERT_EQ(h->PullImageExt(5000, nullptr, 24, 0, &info), S_OK);
    EXPECT_NE(info.seq, peeked.seq);
}

struct PushCount {
    std::atomic<int> frames{0};
    std::atomic<int> endOfStream{0};
    std::atomic<uint32_t> width{0};
};

void CountPush(const void* data, const ZenvoycamFrameInfoV2* info, int32_t, void* context) {
    auto* count = static_cast<PushCount*>(context);
    if (data == nullptr) {
        ++count->endOfStream;
        return;
    }
    count->width = info->width;
    ++count->frames;
}

TEST(CameraObject, PushModeDeliversFramesAndEndsTheStreamAtAnUnplug) {
    EventCount events;
    SimulatedHandle cam(kZg410);
    ICam* h = cam.handle();
    cam.camera().params->resolution = 1;
    PushCount push;
    ASSERT_EQ(h->Start(nullptr, CountPush, nullptr, nullptr, nullptr, nullptr, &push, CountEvent, nullptr,
                       &events, nullptr, 0),
              S_OK);
    ASSERT_TRUE(Reaches(push.frames, 2));
    EXPECT_EQ(push.width.load(), 1920u);
    EXPECT_EQ(events.images.load(), 0);  // push mode announces no frames
    cam.device().unplug();
    ASSERT_TRUE(Reaches(events.disconnected, 1));
    EXPECT_EQ(push.endOfStream.load(), 1);
    cam.Close();
}

TEST(CameraObject, AReadFailureEndsTheStreamWithAnErrorEvent) {
    EventCount events;
    SimulatedHandle cam(kZg410);
    ICam* h = cam.handle();
    cam.camera().params->resolution = 1;
    PushCount push;
    ASSERT_EQ(h->Start(nullptr, CountPush, nullptr, nullptr, nullptr, nullptr, &push, CountEvent, nullptr,
                       &events, nullptr, 0),
              S_OK);
    ASSERT_TRUE(Reaches(push.frames, 1));
    cam.device().injectReadErrors(100, 87);  // more failed reads than the transfer retries
    ASSERT_TRUE(Reaches(events.errors, 1));
    EXPECT_EQ(events.disconnected.load(), 0);
    EXPECT_EQ(push.endOfStream.load(), 1);
    EXPECT_LT(cam.camera().grabStatus.load(), 0);
    h->Stop(0);
    cam.Close();
}

// Pulls the announced frame from inside the event callback.
struct PullInside {
    ICam* handle = nullptr;
    std::vector<uint8_t> picture = std::vector<uint8_t>(1920 * 1080 * 3);
    std::atomic<int> pulled{0};
    std::atomic<int> missed{0};
    std::thread::id thread;
};

void PullOnImage(uint32_t event, void* context) {
    auto* inside = static_cast<PullInside*>(context);
    if (event != 0x0004) return;
    inside->thread = std::this_thread::get_id();
    if (inside->handle->PullImageExt(0, inside->picture.data(), 24, 0, nullptr) == S_OK)
        ++inside->pulled;
    else
        ++inside->missed;
}

TEST(CameraObject, CallbackThreadAnnouncesFramesAlreadyQueued) {
    SimulatedHandle cam(kZg410);
    ICam* h = cam.handle();
    cam.camera().params->resolution = 1;
    cam.camera().callbackThreadEnabled = true;
    PullInside inside;
    inside.handle = h;
    ASSERT_EQ(h->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, PullOnImage, nullptr,
                       &inside, nullptr, 0),
              S_OK);
    ASSERT_TRUE(Reaches(inside.pulled, 3));
    EXPECT_EQ(inside.missed.load(), 0);
    EXPECT_EQ(inside.thread, cam.camera().callbackThread.get_id());
    cam.Close();
}

std::atomic<int> postedImages{0};
void* postedWindow = nullptr;

int32_t RecordPost(void* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (message == 0x8001 && wparam == 0x0004 && lparam == 0) {
        postedWindow = window;
        ++postedImages;
    }
    return 1;
}

TEST(CameraObject, WindowMessageModePostsImageEventsThroughTheHook) {
    SetPostHook(RecordPost);
    SimulatedHandle cam(kZg410);
    ICam* h = cam.handle();
    cam.camera().params->resolution = 1;
    int window = 0;
    ASSERT_EQ(h->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, &window, 0x8001),
              S_OK);
    ASSERT_TRUE(Reaches(postedImages, 1));
    EXPECT_EQ(postedWindow, &window);
    std::vector<uint8_t> picture(1920 * 1080 * 3);
    EXPECT_EQ(h->PullImageExt(0, picture.data(), 24, 0, nullptr), S_OK);
    cam.Close();
    SetPostHook(nullptr);
}

TEST(CameraObject, TriggerSyncTakesOneTriggeredFrame) {
    EventCount events;
    SimulatedHandle cam(kZg410);
    ICam* h = cam.handle();
    cam.camera().device->state[5] = 1;  // software trigger
    ASSERT_EQ(StartPullAt1080(cam, events), S_OK);
    std::vector<uint8_t> picture(1920 * 1080 * 3);
    EXPECT_EQ(h->PullImageExt(0, picture.data(), 24, 0, nullptr), E_PENDING);  // nothing without a trigger
    ZenvoycamFrameInfoV4 info{};
    ASSERT_EQ(h->TriggerSync(5000, picture.data(), 24, 0, &info), S_OK);
    EXPECT_EQ(info.width, 1920u);
    EXPECT_EQ(events.images.load(), 0);  // the waiter took the frame unannounced
    EXPECT_EQ(h->TriggerSync(0, nullptr, 24, 0, &info), E_POINTER);
    cam.Close();
}

TEST(CameraObject, StopAbortsAWaitingTriggerSync) {
    EventCount events;
    SimulatedHandle cam(kZg410);
    ICam* h = cam.handle();
    cam.camera().device->state[5] = 1;
    ASSERT_EQ(StartPullAt1080(cam, events), S_OK);
    ASSERT_EQ(h->Pause(1), S_OK);  // the triggered frame is never read
    std::vector<uint8_t> picture(1920 * 1080 * 3);
    std::atomic<int32_t> result{0};
    std::thread waiter([&] { result = h->TriggerSync(0xFFFFFFFF, picture.data(), 24, 0, nullptr); });
    // Stop only once the waiter is armed: a stop before it would refuse the call instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!cam.camera().Armed() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    h->Stop(0);
    waiter.join();
    EXPECT_EQ(result.load(), static_cast<int32_t>(0x800704C7));
    cam.Close();
}

TEST(CameraObject, FirstOpenLogsTheDeviceInformation) {
    const uint32_t saved = logFlags.load();
    logFlags |= LOG_DEBUG;
    testing::internal::CaptureStderr();
    {
        SimulatedHandle cam(kZc620);
        ASSERT_NE(cam.handle(), nullptr);
    }
    const std::string text = testing::internal::GetCapturedStderr();
    logFlags = saved;
    for (const char* line :
         {"FirstOpen: hropen = 0x00000000", "log: sensor = color", "log: preview = 3, still = 0",
          "log: fan, max", "log: tec, def", "log: tail light, support", "log: USB3.0"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

}  // namespace
