// MosaicPages.h - drawing mosaic pages: title, images with their names, page number and footer.
#pragma once

#include <wx/font.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/multi/mosaic/MosaicLayout.h"
#include "platform/picfile/DibLayout.h"

struct MosaicImage {
    std::string name;
    const uint8_t* image;  // null: the cell stays white
};

// The mosaic's font: the menu font, 16 pixels high.
wxFont MosaicFont();
// The title's text height in the font.
int MosaicTitleHeight(const MosaicSettings& settings, const wxFont& font);

// The pages of the layout as 24-bit images of the page size; empty when there is no layout or a page
// image cannot be allocated (the pages made until then are kept in order).
std::vector<DibBuffer> DrawMosaicPages(const std::vector<MosaicImage>& images,
                                       const std::vector<MosaicPageLayout>& layout,
                                       const MosaicSettings& settings, const wxFont& font);
