// The public header as a C++11 caller sees it: the camera interface behind a handle and a companion
// interface by its identifier, on the simulated ZG410. Built with -std=c++11 -pedantic-errors.
#include <cstdio>
#include <cstring>
#include <vector>

#include "driver/include/zenvoycam.h"

namespace {

// Opens the one simulated camera and uses its handle directly as an ICam pointer, mixing interface
// methods with exported functions. A failed check is printed and counted here instead of ending
// the run, so the code guards null pointers itself, and main turns the count into the exit status.
// The frame size is set before UseInterfaces reads it to size the picture buffer.
int failures = 0;

void Check(bool ok, int line, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s:%d: %s\n", __FILE__, line, what);
    ++failures;
}

// A macro, so that the line number and the condition's text come from the place of the check.
#define CHECK(cond) Check((cond), __LINE__, #cond)

void UseInterfaces(ICam* cam) {
    int32_t width = 0, height = 0;
    CHECK(cam->get_Size(&width, &height) == S_OK);
    CHECK(width > 0 && height > 0);
    CHECK(cam->get_eSize(nullptr) == E_POINTER);
    CHECK(cam->put_Option(3, 0) == E_INVALIDARG);

    void* still = nullptr;
    CHECK(cam->QueryInterface(ZenvoycamIid::StillImage, &still) == S_OK);
    CHECK(still != nullptr);
    if (still != nullptr) {
        IStillImage* image = static_cast<IStillImage*>(still);
        CHECK(image->get_StillResolutionNumber() >= 0);
    }
    unsigned char unknown[16] = {0};
    void* none = nullptr;
    // Any failing code is accepted here, since failing HRESULT values are negative.
    CHECK(cam->QueryInterface(unknown, &none) < 0);

    CHECK(Zenvoycam_StartPullModeWithCallback(cam, nullptr, nullptr) == S_OK);
    // A 24-bit row is padded to a multiple of four bytes: a width of 5 gives (120 + 31) / 32 * 4 =
    // 16 bytes, not 15.
    std::vector<unsigned char> picture(static_cast<size_t>((width * 24 + 31) / 32 * 4) *
                                       static_cast<size_t>(height));
    for (int i = 0; i < 3; ++i) {
        ZenvoycamFrameInfoV4 info;
        std::memset(&info, 0, sizeof info);
        CHECK(cam->PullImageExt(5000, picture.data(), 24, 0, &info) == S_OK);
        CHECK(info.width == static_cast<uint32_t>(width) && info.height == static_cast<uint32_t>(height));
    }
    cam->Stop(0);
}

}  // namespace

int main() {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    std::memset(list, 0, sizeof list);
    CHECK(Zenvoycam_EnumV2(list) == 1);
    HZenvoycam h = Zenvoycam_Open(list[0].id);
    CHECK(h != nullptr);
    if (h != nullptr) {
        CHECK(h->put_eSize(list[0].model->preview - 1) == S_OK);
        UseInterfaces(h);
        h->Close();
    }
    if (failures != 0) std::fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
