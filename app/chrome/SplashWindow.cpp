// Splash file reading and the splash window.
#include "app/chrome/SplashWindow.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/display.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/picfile/DibLayout.h"
#include "view/DibImage.h"

namespace {

// Reads a scrambled bitmap file into a DIB and shows it in a borderless top-level window. Reading
// takes the key from the front of the file, unscrambles the rest and checks the BMP headers
// against the real length. Show keeps one window at a time in a file-level pointer and installs an
// event filter with it; CloseSplash clears the pointer, removes the filter and destroys the
// window. The timer runs only after StartTimer has been called; a key or button press closes the
// window with or without it.
constexpr size_t kSplashKeySize = 28;
constexpr size_t kSplashFileHeader = 14;

// The fixed table the splash tool and this reader share.
constexpr uint8_t kSplashTable[64] = {
    0x3a, 0x91, 0x5c, 0x07, 0xe4, 0x28, 0xb3, 0x6f, 0x12, 0xcd, 0x84, 0x5e, 0xf0, 0x39, 0xa7, 0x1b,
    0x66, 0xd2, 0x0e, 0x95, 0x4b, 0xb8, 0x23, 0x7c, 0xe9, 0x50, 0x1f, 0xc6, 0x8a, 0x34, 0xfd, 0x61,
    0x9e, 0x05, 0x72, 0xcb, 0x2d, 0xa0, 0x57, 0xee, 0x13, 0x88, 0x4f, 0xb6, 0x6a, 0xd9, 0x30, 0x81,
    0xf7, 0x1c, 0xa3, 0x48, 0xbe, 0x65, 0x0a, 0xd3, 0x97, 0x2e, 0xc1, 0x74, 0xec, 0x59, 0x03, 0xba};

// Built byte by byte, lowest first, so neither the alignment of p nor the machine's byte order
// matters.
uint32_t SplashU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t SplashU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

CSplashWnd* g_splash = nullptr;

// The first key or button press anywhere in the program closes the splash.
class SplashInputFilter : public wxEventFilter {
  public:
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (g_splash && (type == wxEVT_KEY_DOWN || type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN ||
                         type == wxEVT_MIDDLE_DOWN)) {
            // Compared before CloseSplash, which clears g_splash. A press on the splash is
            // consumed; one elsewhere still reaches its target.
            const bool onSplash = event.GetEventObject() == g_splash;
            g_splash->CloseSplash();
            if (onSplash) return Event_Processed;
        }
        return Event_Skip;
    }
};
SplashInputFilter g_splashInputFilter;

}  // namespace

// XORs the body with a stream that depends only on position and key, which is why a second pass
// restores the input. At i = 300 the stream adds table entry 44, key byte 20, 1 and 300, modulo
// 256.
std::vector<uint8_t> ScrambleSplashBody(const uint8_t* key, const uint8_t* body, size_t size) {
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i)
        out[i] = uint8_t((kSplashTable[i % 64] + key[i % kSplashKeySize] + (i / 256) + i) % 256) ^ body[i];
    return out;
}

std::optional<std::vector<uint8_t>> ReadSplashBytes(const std::vector<uint8_t>& file) {
    if (file.size() < kSplashKeySize) return std::nullopt;
    const std::vector<uint8_t> body =
        ScrambleSplashBody(file.data(), file.data() + kSplashKeySize, file.size() - kSplashKeySize);
    // Tested before any header field is read, so the reads below stay inside the body.
    if (body.size() < kSplashFileHeader + sizeof(BitmapInfoHeader)) return std::nullopt;
    const uint8_t* p = body.data();
    if (p[0] != 'B' || p[1] != 'M' || SplashU32(p + 2) != body.size() || SplashU16(p + 6) || SplashU16(p + 8))
        return std::nullopt;
    BitmapInfoHeader h;
    std::memcpy(&h, p + kSplashFileHeader, sizeof h);
    if (h.biSize != 40 || h.biBitCount <= 15 || h.biCompression != 0 || h.biWidth <= 0 || h.biHeight == 0)
        return std::nullopt;
    if (h.biBitCount != 16 && h.biBitCount != 24 && h.biBitCount != 32) return std::nullopt;
    // The pixels the header declares must lie inside the body.
    const uint64_t stride = (uint64_t(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    // Widened to 64 bits before the sign is turned, since the lowest 32-bit height has no positive
    // counterpart. For the stride, 101 pixels of 24 bits give 2455 / 32 * 4 = 304 bytes a row.
    const uint64_t rows = h.biHeight < 0 ? uint64_t(-int64_t(h.biHeight)) : uint64_t(h.biHeight);
    if (stride * rows > body.size() - kSplashFileHeader - sizeof h) return std::nullopt;
    return std::vector<uint8_t>(body.begin() + kSplashFileHeader, body.end());
}

std::optional<std::vector<uint8_t>> ReadSplashFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadSplashBytes(bytes);
}

CSplashWnd::CSplashWnd(std::vector<uint8_t> dib)
    : wxFrame(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
              wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE | wxFRAME_TOOL_WINDOW),
      dib_(std::move(dib)),
      timer_(this) {
    const BitmapInfoHeader& h = *DibHeader(dib_.data());
    const wxImage image = DibPartToImage(dib_.data(), {0, 0, h.biWidth, int(DibHeight(h))});
    if (image.IsOk()) bitmap_ = wxBitmap(image);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSplashWnd::OnPaint, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CloseSplash(); });
}

CSplashWnd* CSplashWnd::Show(std::vector<uint8_t> dib) {
    if (g_splash) return g_splash;
    auto* splash = new CSplashWnd(std::move(dib));
    if (!splash->bitmap_.IsOk()) {
        splash->Destroy();
        return nullptr;
    }
    splash->SetClientSize(splash->bitmap_.GetSize());
    splash->CentreOnScreen();
    // The static Show of this class hides the inherited one, so the base class must be named.
    splash->wxFrame::Show();
    // Paints at once, without waiting for the event loop.
    splash->Update();
    g_splash = splash;
    wxEvtHandler::AddFilter(&g_splashInputFilter);
    return splash;
}

CSplashWnd* CSplashWnd::Current() {
    return g_splash;
}

void CSplashWnd::StartTimer() {
    timer_.StartOnce(2000);
    Raise();
}

void CSplashWnd::CloseSplash() {
    if (g_splash == this) {
        g_splash = nullptr;
        wxEvtHandler::RemoveFilter(&g_splashInputFilter);
    }
    timer_.Stop();
    Destroy();
}

void CSplashWnd::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (bitmap_.IsOk()) dc.DrawBitmap(bitmap_, 0, 0);
}
