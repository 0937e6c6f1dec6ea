// HostileFiles.h - small crafted image files that declare far more than they hold, and FIFOs, for the
// tests of every path that reads a picture (open, preview, thumbnail).
#pragma once

#include <bzlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

constexpr size_t kHostileFitsCard = 80;
constexpr size_t kHostileFitsBlock = 2880;

// One fixed-format FITS card: the keyword in columns 1 to 8, "= " and the value right-aligned to column 30.
inline std::string HostileFitsCard(const std::string& keyword, const std::string& value) {
    std::string card = keyword;
    card.resize(8, ' ');
    card += "= ";
    card += std::string(value.size() < 20 ? 20 - value.size() : 0, ' ') + value;
    card.resize(kHostileFitsCard, ' ');
    return card;
}

// A header unit of these cards and END, padded with spaces to whole blocks.
inline std::string HostileFitsHeader(const std::vector<std::string>& cards) {
    std::string header;
    for (const std::string& card : cards)
        header += card;
    header += std::string("END").append(kHostileFitsCard - 3, ' ');
    header.resize((header.size() + kHostileFitsBlock - 1) / kHostileFitsBlock * kHostileFitsBlock, ' ');
    return header;
}

// A primary header with `sizes` as its axes and BITPIX `bitpix`; no data follows.
inline std::string HostileFitsPrimary(int bitpix, const std::vector<long long>& sizes) {
    std::vector<std::string> cards = {HostileFitsCard("SIMPLE", "T"),
                                      HostileFitsCard("BITPIX", std::to_string(bitpix)),
                                      HostileFitsCard("NAXIS", std::to_string(sizes.size()))};
    for (size_t i = 0; i < sizes.size(); ++i)
        cards.push_back(HostileFitsCard("NAXIS" + std::to_string(i + 1), std::to_string(sizes[i])));
    return HostileFitsHeader(cards);
}

// 104 axes of one sample each, in 8,640 bytes: more axes than the FITS library's own tables hold.
inline std::string HostileFitsManyAxes() {
    return HostileFitsPrimary(8, std::vector<long long>(104, 1));
}

// A 26000 x 26000 colour image of 16-bit samples declared in 2,880 bytes that hold none of them.
inline std::string HostileFitsDeclaredOnly() {
    return HostileFitsPrimary(16, {26000, 26000, 3});
}

// The compressed ".tft" layout: one bzip2 stream of the 14-byte file header and the 40-byte bitmap header
// of a width x height x bits picture, with a size field that matches and without any rows.
inline std::string HostileTftCompressedHead(uint32_t width, uint32_t height, uint16_t bits) {
    uint8_t head[54] = {'B', 'M'};
    const uint64_t rows = (uint64_t(width) * bits + 31) / 32 * 4 * height;
    const uint32_t sizeField = uint32_t(54 + rows);
    const uint32_t infoSize = 40, offset = 54;
    const uint16_t planes = 1;
    std::memcpy(head + 2, &sizeField, 4);
    std::memcpy(head + 10, &offset, 4);
    std::memcpy(head + 14, &infoSize, 4);
    std::memcpy(head + 18, &width, 4);
    std::memcpy(head + 22, &height, 4);
    std::memcpy(head + 26, &planes, 2);
    std::memcpy(head + 28, &bits, 2);
    std::vector<char> out(256);
    unsigned int length = unsigned(out.size());
    if (BZ2_bzBuffToBuffCompress(out.data(), &length, reinterpret_cast<char*>(head), sizeof head, 9, 0, 0) !=
        BZ_OK)
        return {};
    return {out.data(), length};
}

// A FIFO at `path`: a plain open() for reading waits on it until some other program opens it for writing.
inline bool MakeHostileFifo(const std::string& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}
