// TextServices.h - one line of text painted into an image's pixels, and text placed on the clipboard.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include <cstdint>

// Paints single lines of text into a 24-bit or deep colour image (three 16-bit samples per pixel).
// The text is rendered once as a white mask; every fully white mask pixel is ink.
class DibTextPainter {
  public:
    // The image is not owned and must outlive the painter.
    explicit DibTextPainter(uint8_t* dib);

    // Centres the text on (x, y): x in pixels from the left, y in stored rows (from the first row in
    // memory). `colour` is 0x00BBGGRR; with `invert` the ink flips every bit of the pixel instead, so a
    // second call at the same place restores the image. Parts outside the image are clipped.
    void DrawCentered(const wxString& text, int x, int y, uint32_t colour, bool invert);

  private:
    uint8_t* dib_;
    wxFont font_;
};

// The ink loops: `mask` holds maskWidth x maskHeight pixels of three bytes (blue, green, red), rows from
// the bottom; mask row r lands on stored row bottom + r, column c on left + c.
void PaintTextMaskDeep(uint8_t* rows, const uint8_t* mask, int depth, int maskWidth, int maskHeight,
                       int imageWidth, int imageHeight, int left, int bottom, uint32_t colour, bool invert);
void PaintTextMask8(uint8_t* rows, const uint8_t* mask, int depth, int maskWidth, int maskHeight,
                    int imageWidth, int imageHeight, int left, int bottom, uint32_t colour, bool invert);

// Empties the clipboard and puts the text on it as Unicode text (an empty text gives an empty entry);
// false when the clipboard cannot be opened.
bool CopyTextToClipboard(const wxString& text);
