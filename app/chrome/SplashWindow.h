// SplashWindow.h - the start-up splash file, its checks and its window.
#pragma once
// The start-up splash: the scrambled bitmap file beside the program, its checks, and the window
// that shows it for two seconds or until the first key or button press.

#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Scrambles or descrambles (the same operation) a splash body with the file's 28-byte key.
std::vector<uint8_t> ScrambleSplashBody(const uint8_t* key, const uint8_t* body, size_t size);
// The DIB (header and pixels, no palette) of a splash file's bytes; nullopt when the file is short,
// the body is no BMP of 16, 24 or 32 bits, its size field disagrees with its length, or its pixels
// do not fit in it.
std::optional<std::vector<uint8_t>> ReadSplashBytes(const std::vector<uint8_t>& file);
std::optional<std::vector<uint8_t>> ReadSplashFile(const std::string& path);

class CSplashWnd : public wxFrame {
  public:
    // Shows the splash centred on the screen; null when the DIB cannot be shown.
    static CSplashWnd* Show(std::vector<uint8_t> dib);
    static CSplashWnd* Current();
    // Closes after two seconds from now.
    void StartTimer();
    void CloseSplash();

  private:
    explicit CSplashWnd(std::vector<uint8_t> dib);
    void OnPaint(wxPaintEvent& event);

    std::vector<uint8_t> dib_;
    wxBitmap bitmap_;
    wxTimer timer_;
};
