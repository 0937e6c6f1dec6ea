// Checking a FITS file's headers, card by card and within the file, before the FITS library reads it.
#include "files/fits/FitsHeaderCheck.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "files/FileTexts.h"
#include "platform/picfile/DecodeBudget.h"
#include "platform/picfile/InputFile.h"

namespace {

constexpr size_t kFitsBlock = 2880;
constexpr size_t kFitsCard = 80;
constexpr size_t kFitsCardsPerBlock = kFitsBlock / kFitsCard;
constexpr size_t kFitsKeywordLength = 8;
// The format's own limit on the number of axes.
constexpr int64_t kFitsMaxAxes = 999;
// A header number of more digits is no size any file holds.
constexpr int kFitsMaxDigits = 18;
// Axes of the images the reader takes: two (grey or mosaic), or three with three colour planes.
constexpr int64_t kFitsPlaneAxes = 2;
constexpr int64_t kFitsColourAxes = 3;
constexpr int64_t kFitsColourPlanes = 3;
// Sizes of the tile-compressed image the reader looks at (ZNAXIS1 to ZNAXIS3).
constexpr size_t kFitsTiledAxes = 3;

using Verdict = FitsHeaderVerdict;

// The values of one header unit that decide whether and how its image can be read.
struct FitsUnit {
    std::string extension;  // the XTENSION text of an extension unit
    int64_t bitpix = 0;
    int64_t axisCount = 0;
    std::vector<int64_t> axes;
    int64_t pcount = 0;
    int64_t gcount = 1;
    bool tiled = false;  // ZIMAGE = T: a tile-compressed image kept in a table
    int64_t tiledBitpix = 0;
    int64_t tiledAxisCount = 0;
    int64_t tiledAxes[kFitsTiledAxes] = {};
    uint64_t dataStart = 0;
};

// One 80-character card: its keyword, and its value text when it has one ("= " in columns 9 and 10).
struct FitsCard {
    explicit FitsCard(const char* text) {
        std::string_view name(text, kFitsKeywordLength);
        keyword = name.substr(0, name.find_last_not_of(' ') + 1);
        if (text[8] == '=' && text[9] == ' ') value = std::string_view(text + 10, kFitsCard - 10);
    }
    std::string_view keyword;
    std::string_view value;
};

std::string_view SkipSpaces(std::string_view text) {
    size_t at = text.find_first_not_of(' ');
    return at == std::string_view::npos ? std::string_view() : text.substr(at);
}

// True when nothing but spaces or a comment follows a value.
bool EndsValue(std::string_view rest) {
    rest = SkipSpaces(rest);
    return rest.empty() || rest[0] == '/';
}

bool ParseFitsInteger(std::string_view text, int64_t& out) {
    text = SkipSpaces(text);
    bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    int64_t value = 0;
    int digits = 0;
    while (!text.empty() && text[0] >= '0' && text[0] <= '9') {
        if (++digits > kFitsMaxDigits) return false;
        value = value * 10 + (text[0] - '0');
        text.remove_prefix(1);
    }
    if (digits == 0 || !EndsValue(text)) return false;
    out = negative ? -value : value;
    return true;
}

bool ParseFitsLogical(std::string_view text, bool& out) {
    text = SkipSpaces(text);
    if (text.empty() || (text[0] != 'T' && text[0] != 'F') || !EndsValue(text.substr(1))) return false;
    out = text[0] == 'T';
    return true;
}

// A quoted string with doubled quotes inside and trailing spaces left off.
bool ParseFitsString(std::string_view text, std::string& out) {
    text = SkipSpaces(text);
    if (text.empty() || text[0] != '\'') return false;
    out.clear();
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '\'') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\'') {
            out += '\'';
            ++i;
        } else {
            out.erase(out.find_last_not_of(' ') + 1);
            return EndsValue(text.substr(i + 1));
        }
    }
    return false;
}

bool IsFitsBitpix(int64_t bitpix) {
    return bitpix == 8 || bitpix == 16 || bitpix == 32 || bitpix == 64 || bitpix == -32 || bitpix == -64;
}

// The mandatory cards come in the format's fixed order, as the FITS library expects them: SIMPLE or
// XTENSION, BITPIX, NAXIS, NAXIS1 to NAXISn, and for an extension PCOUNT and GCOUNT.
Verdict TakeMandatoryCard(const FitsCard& card, int64_t index, bool primary, FitsUnit& unit) {
    int64_t number = 0;
    if (index == 0) {
        if (primary) {
            bool simple = false;
            if (card.keyword != "SIMPLE" || !ParseFitsLogical(card.value, simple)) return Verdict::kDamaged;
            return simple ? Verdict::kReadable : Verdict::kUnsupported;
        }
        if (card.keyword != "XTENSION" || !ParseFitsString(card.value, unit.extension))
            return Verdict::kDamaged;
    } else if (index == 1) {
        if (card.keyword != "BITPIX" || !ParseFitsInteger(card.value, unit.bitpix) ||
            !IsFitsBitpix(unit.bitpix))
            return Verdict::kDamaged;
    } else if (index == 2) {
        if (card.keyword != "NAXIS" || !ParseFitsInteger(card.value, number) || number < 0 ||
            number > kFitsMaxAxes)
            return Verdict::kDamaged;
        unit.axisCount = number;
        unit.axes.reserve(size_t(number));
    } else if (index < 3 + unit.axisCount) {
        if (card.keyword != "NAXIS" + std::to_string(index - 2) || !ParseFitsInteger(card.value, number) ||
            number < 0)
            return Verdict::kDamaged;
        unit.axes.push_back(number);
    } else {
        bool pcount = index == 3 + unit.axisCount;
        if (card.keyword != (pcount ? "PCOUNT" : "GCOUNT") || !ParseFitsInteger(card.value, number) ||
            number < 0)
            return Verdict::kDamaged;
        (pcount ? unit.pcount : unit.gcount) = number;
    }
    return Verdict::kReadable;
}

// The axis (0 to 2) of a keyword that is `prefix` and the axis number, or -1.
int TiledAxisOf(std::string_view keyword, std::string_view prefix) {
    if (keyword.size() != prefix.size() + 1 || keyword.substr(0, prefix.size()) != prefix) return -1;
    const int axis = keyword.back() - '1';
    return axis >= 0 && axis < int(kFitsTiledAxes) ? axis : -1;
}

// The keywords of a tile-compressed image; other cards are not looked at.
Verdict TakeOptionalCard(const FitsCard& card, FitsUnit& unit) {
    bool parsed = true;
    if (card.keyword == "ZIMAGE") {
        parsed = ParseFitsLogical(card.value, unit.tiled);
    } else if (card.keyword == "ZBITPIX") {
        parsed = ParseFitsInteger(card.value, unit.tiledBitpix);
    } else if (card.keyword == "ZNAXIS") {
        parsed = ParseFitsInteger(card.value, unit.tiledAxisCount) && unit.tiledAxisCount >= 0 &&
                 unit.tiledAxisCount <= kFitsMaxAxes;
    } else if (int axis = TiledAxisOf(card.keyword, "ZNAXIS"); axis >= 0) {
        parsed = ParseFitsInteger(card.value, unit.tiledAxes[axis]);
    } else if (TiledAxisOf(card.keyword, "ZTILE") >= 0) {
        // The library divides the image sizes by the tile sizes.
        int64_t tile = 0;
        parsed = ParseFitsInteger(card.value, tile) && tile >= 1;
    }
    return parsed ? Verdict::kReadable : Verdict::kDamaged;
}

bool ReadFitsBlock(int fd, char* block, uint64_t offset) {
    size_t done = 0;
    while (done < kFitsBlock) {
        ssize_t got = ::pread(fd, block + done, kFitsBlock - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += size_t(got);
    }
    return true;
}

// Reads the header unit that starts at `at`, block by block up to its END card; a header that runs to
// the end of the file is damaged.
Verdict ReadFitsUnit(int fd, uint64_t at, uint64_t fileSize, bool primary, FitsUnit& unit) {
    char block[kFitsBlock];
    int64_t index = 0;
    for (uint64_t offset = at; offset + kFitsBlock <= fileSize; offset += kFitsBlock) {
        if (!ReadFitsBlock(fd, block, offset)) return Verdict::kDamaged;
        for (size_t c = 0; c < kFitsCardsPerBlock; ++c, ++index) {
            const FitsCard card(block + c * kFitsCard);
            const int64_t mandatory = 3 + unit.axisCount + (primary ? 0 : 2);
            if (card.keyword == "END") {
                unit.dataStart = offset + kFitsBlock;
                return index >= mandatory ? Verdict::kReadable : Verdict::kDamaged;
            }
            Verdict taken = index < mandatory ? TakeMandatoryCard(card, index, primary, unit)
                                              : TakeOptionalCard(card, unit);
            if (taken != Verdict::kReadable) return taken;
        }
    }
    return Verdict::kDamaged;
}

// The end of the unit's data: GCOUNT x (PCOUNT + the product of the axes) samples of BITPIX bits; false
// when that reaches past the end of the file.
bool FitsDataEnd(const FitsUnit& unit, uint64_t fileSize, uint64_t& end) {
    const uint64_t room = fileSize - unit.dataStart;
    // Any amount beyond the file is as bad as any other; capping keeps every product in range.
    const auto capped = [room](unsigned __int128 value) { return value > room ? room + 1 : value; };
    unsigned __int128 samples = unit.axes.empty() ? 0 : 1;
    for (int64_t axis : unit.axes)
        samples = capped(samples * uint64_t(axis));
    unsigned __int128 bytes = capped(capped(samples + uint64_t(unit.pcount)) * uint64_t(unit.gcount));
    bytes = bytes * uint64_t(unit.bitpix < 0 ? -unit.bitpix : unit.bitpix) / 8;
    if (bytes > room) return false;
    end = unit.dataStart + uint64_t(bytes);
    return true;
}

// Whether an image of these axes is one the reader takes, and fits the decode budget and a file of
// fileSize bytes.
Verdict FitsImageVerdict(int64_t bitpix, int64_t axisCount, const int64_t* axes, uint64_t fileSize,
                         FitsImageKind& kind) {
    kind = {bitpix, axisCount, axisCount >= kFitsColourAxes ? axes[2] : 0};
    if (axisCount != kFitsPlaneAxes && axisCount != kFitsColourAxes) return Verdict::kUnsupported;
    if (bitpix != 8 && bitpix != 16) return Verdict::kUnsupported;
    if (axisCount == kFitsColourAxes && axes[2] != kFitsColourPlanes) return Verdict::kUnsupported;
    if (axes[0] <= 0 || axes[1] <= 0) return Verdict::kUnsupported;
    // The picture the reader makes holds three samples a pixel whatever the planes.
    const uint32_t bits = bitpix == 16 ? 48 : 24;
    if (axes[0] > UINT32_MAX || axes[1] > UINT32_MAX ||
        !DecodeSizeAcceptable(uint32_t(axes[0]), uint32_t(axes[1]), bits, size_t(fileSize)))
        return Verdict::kDamaged;
    return Verdict::kReadable;
}

Verdict CheckFitsUnits(int fd, uint64_t fileSize, FitsImageKind& kind) {
    char first[kFitsCard];
    if (fileSize < kFitsCard || ::pread(fd, first, kFitsCard, 0) != ssize_t(kFitsCard) ||
        FitsCard(first).keyword != "SIMPLE")
        return Verdict::kNotFits;
    FitsUnit primary;
    uint64_t end = 0;
    Verdict verdict = ReadFitsUnit(fd, 0, fileSize, true, primary);
    if (verdict != Verdict::kReadable) return verdict;
    if (!FitsDataEnd(primary, fileSize, end)) return Verdict::kDamaged;
    if (primary.axisCount != 0)
        return FitsImageVerdict(primary.bitpix, primary.axisCount, primary.axes.data(), fileSize, kind);

    // An empty primary unit: the reader takes the image from the first extension, where tile-compressed
    // files keep it.
    const uint64_t next = (end + kFitsBlock - 1) / kFitsBlock * kFitsBlock;
    if (next + kFitsBlock > fileSize) return Verdict::kUnsupported;
    FitsUnit extension;
    verdict = ReadFitsUnit(fd, next, fileSize, false, extension);
    if (verdict != Verdict::kReadable) return verdict;
    if (!FitsDataEnd(extension, fileSize, end)) return Verdict::kDamaged;
    if (extension.extension == "IMAGE")
        return FitsImageVerdict(extension.bitpix, extension.axisCount, extension.axes.data(), fileSize, kind);
    if (extension.extension != "BINTABLE" || !extension.tiled) return Verdict::kUnsupported;
    if (extension.axisCount != 2) return Verdict::kDamaged;
    // Tile compression shrinks a picture of one value by any ratio (a tile of it takes a few dozen bytes
    // whatever its size), so only the budget bounds a tiled image.
    return FitsImageVerdict(extension.tiledBitpix, extension.tiledAxisCount, extension.tiledAxes, SIZE_MAX,
                            kind);
}

}  // namespace

FitsHeaderVerdict CheckFitsHeaders(const std::string& path, FitsImageKind* kind) {
    FitsImageKind declared;
    struct stat st;
    const int fd = OpenInputFile(path, st);
    const Verdict verdict =
        fd < 0 ? Verdict::kUnreadable : CheckFitsUnits(fd, uint64_t(st.st_size), declared);
    if (fd >= 0) ::close(fd);
    if (kind) *kind = declared;
    return verdict;
}

std::string UnsupportedFitsKindText(const FitsImageKind& kind) {
    if (kind.axisCount == 0) return {};
    if (kind.axisCount != kFitsPlaneAxes && kind.axisCount != kFitsColourAxes)
        return FormatOne(FileText("ids_fitsaxes"), std::to_string(kind.axisCount));
    if (kind.axisCount == kFitsColourAxes && kind.planes != kFitsColourPlanes)
        return FormatOne(FileText("ids_fitsplanes"), std::to_string(kind.planes));
    switch (kind.bitpix) {
        case 32:
            return FileText("ids_fitsint32");
        case 64:
            return FileText("ids_fitsint64");
        case -32:
            return FileText("ids_fitsfloat32");
        case -64:
            return FileText("ids_fitsfloat64");
        default:
            return {};
    }
}
