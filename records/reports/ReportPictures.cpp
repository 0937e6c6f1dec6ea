// ReportPictures.cpp - picture placeholders found, numbered and replaced through the shape collections, each
// image fitted into its box from a temporary PNG file.
#include "records/reports/ReportPictures.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/picfile/Codec.h"

// Finds picture placeholders among office shapes and swaps each for an image that keeps its
// proportions. The work has two passes: ReplacePicturePlaceholders collects slots, reading their
// numbers with PictureNumber, and PlacePictures later deletes the shapes and adds the pictures.
// Collecting first matters because deleting a shape would shift the indexes of those behind it.
// Images travel through a temporary PNG file, since AddPicture takes a file name; the file is
// removed once the call returns.
std::optional<int> PictureNumber(const std::string& title, const std::string& alternativeText) {
    const std::string& text = title.empty() ? alternativeText : title;
    if (text.empty()) return std::nullopt;
    if (text == "{{IP}}") return 0;
    unsigned number = 0;
    // sscanf counts converted numbers, so the closing braces play no part: "{{IP3" and "{{IP3}}
    // left" both give 3, "{{IPx}}" gives none. "{{IP-1}}" is read as 4294967295, which turns
    // negative as an int32_t and is refused, as is 2147483648.
    if (std::sscanf(text.c_str(), "{{IP%u}}", &number) != 1 || int32_t(number) < 0) return std::nullopt;
    return int(number);
}

namespace {

// AddPicture's LinkToFile and SaveWithDocument: the picture is stored in the document.
constexpr VariantBool kNoLink{0};
// Automation's true has all bits set, hence -1 and not 1.
constexpr VariantBool kSaveWithDocument{-1};
// InlineShape.LockAspectRatio: true.
constexpr int32_t kLockAspect = -1;

// A property read by name; the empty value when it cannot be read.
Variant Property(DispatchObject& object, const char* name) {
    Variant value;
    if (DispatchGetPropertyByName(object, name, value) < 0) return {};
    return value;
}

// An object property's Duplicate, a range that outlives the object; null when either cannot be read.
DispatchPtr DuplicateOf(DispatchObject& object, const char* range) {
    DispatchPtr first, duplicate;
    if (DispatchGetObject(range, object, first) < 0 || !first) return nullptr;
    if (DispatchGetObject("Duplicate", *first, duplicate) < 0) return nullptr;
    return duplicate;
}

// AddPicture with named arguments, their parameter positions 0, 1, 2, ... in the order given; the new
// picture, or null.
DispatchPtr AddPicture(DispatchObject& shapes, std::vector<Variant> args) {
    // Four arguments give the positions 0, 1, 2, 3. Invoke pairs each argument with the position
    // at the same index, so the callers must keep to the parameter order of AddPicture.
    std::vector<int32_t> named(args.size());
    for (size_t i = 0; i < named.size(); ++i)
        named[i] = int32_t(i);
    int32_t id = 0;
    Variant picture;
    if (shapes.GetIDsOfNames("AddPicture", id) < 0 ||
        shapes.Invoke(id, DISPATCH_METHOD, {std::move(args), std::move(named)}, &picture) < 0)
        return nullptr;
    return VariantObject(picture);
}

// Sizes the new picture to fit the box, keeping the image's aspect ratio.
void Fit(DispatchObject& picture, float boxWidth, float boxHeight, const uint8_t* dib) {
    const PictureSize size = FitPicture(boxWidth, boxHeight, dib);
    // With the aspect ratio locked, setting one side can change the other. Both values come from
    // one scale, so the second assignment agrees with the first.
    DispatchPutVariant(picture, "Width", size.width);
    DispatchPutVariant(picture, "Height", size.height);
}

// A picture in line with the text: the new one goes into the placeholder's range.
void WordInsertPicture(DispatchObject& document, DispatchObject& shape, const uint8_t* dib, float width,
                       float height) {
    // Taken before the delete, because afterwards the shape can no longer tell where it stood.
    const DispatchPtr range = DuplicateOf(shape, "Range");
    DispatchCallMethod(nullptr, "Delete", shape);
    DispatchPtr shapes;
    if (DispatchGetObject("InlineShapes", document, shapes) < 0 || !shapes || !range) return;
    const std::string file = SavePictureFile(dib);
    if (file.empty()) return;
    // The range is the fourth parameter of InlineShapes.AddPicture. The PNG file must exist until
    // this call is over; the document then holds its own picture.
    if (const DispatchPtr picture = AddPicture(*shapes, {file, kNoLink, kSaveWithDocument, range})) {
        DispatchPutInt(*picture, "LockAspectRatio", kLockAspect);
        Fit(*picture, width, height, dib);
    }
    ::unlink(file.c_str());
}

// A floating picture: the new one takes the placeholder's corner, in Word also its anchor.
void InsertPictureShape(DispatchObject& holder, DispatchObject& shape, const uint8_t* dib,
                        const PictureSlot& slot, bool word) {
    DispatchPtr shapes;
    // Fetched ahead of the delete, so that the placeholder stays when the collection cannot be
    // reached.
    if (DispatchGetObject("Shapes", holder, shapes) < 0 || !shapes) return;
    const DispatchPtr anchor = word ? DuplicateOf(shape, "Anchor") : nullptr;
    DispatchCallMethod(nullptr, "Delete", shape);
    if (word && !anchor) return;
    const std::string file = SavePictureFile(dib);
    if (file.empty()) return;
    // These seven are the parameters that Word and Excel share in this order; Word's anchor
    // follows as the eighth. The new picture first fills the whole box, stretched if need be, and
    // Fit then corrects its proportions.
    std::vector<Variant> args{file, kNoLink, kSaveWithDocument, slot.left, slot.top, slot.width, slot.height};
    if (word) args.emplace_back(anchor);
    if (const DispatchPtr picture = AddPicture(*shapes, std::move(args)))
        Fit(*picture, slot.width, slot.height, dib);
    ::unlink(file.c_str());
}

}  // namespace

void ReplacePicturePlaceholders(DispatchObject& holder, const std::string& collection, int32_t type,
                                std::vector<PictureSlot>& slots) {
    DispatchPtr shapes;
    if (DispatchGetObject(collection, holder, shapes) < 0 || !shapes) return;
    const int32_t count = VariantInt(Property(*shapes, "Count"));
    // Office collections count from 1, so the last item is `count` itself.
    for (int32_t i = 1; i <= count; ++i) {
        DispatchPtr shape;
        if (DispatchInvokeObject(DISPATCH_METHOD, shape, *shapes, "Item", {i}) < 0 || !shape) continue;
        if (VariantInt(Property(*shape, "Type")) != type) continue;
        const std::optional<int> number = PictureNumber(VariantText(Property(*shape, "Title")),
                                                        VariantText(Property(*shape, "AlternativeText")));
        if (!number) continue;
        PictureSlot slot;
        slot.shape = shape;
        // Decides later which insertion PlacePictures uses. An inline picture flows with the text
        // and has no Left or Top, so those are read for floating shapes alone.
        slot.inlinePicture = collection == "InlineShapes";
        slot.width = VariantFloat(Property(*shape, "Width"));
        slot.height = VariantFloat(Property(*shape, "Height"));
        slot.number = *number;
        // Negating the whole test also drops a NaN, which would pass a plain check for values of 0
        // or less.
        if (!(slot.width > 0 && slot.height > 0)) continue;
        if (!slot.inlinePicture) {
            slot.left = VariantFloat(Property(*shape, "Left"));
            slot.top = VariantFloat(Property(*shape, "Top"));
        }
        slots.push_back(std::move(slot));
    }
}

std::vector<int> AssignPictures(const std::vector<int>& numbers, size_t imageCount) {
    // A single unnumbered placeholder makes all numbers void. With two images, {2, 0, 1} gives {0,
    // 1, -1} by order of discovery, whereas {2, 1, 5} gives {1, 0, -1} by number.
    const bool inOrder = std::any_of(numbers.begin(), numbers.end(), [](int n) { return n == 0; });
    std::vector<int> images;
    for (size_t j = 0; j < numbers.size(); ++j) {
        // Without a zero in the list the smallest number from PictureNumber is 1, so the
        // subtraction stays at 0 or above. Repeated numbers are allowed and share one image.
        const size_t image = inOrder ? j : size_t(numbers[j] - 1);
        images.push_back(image < imageCount ? int(image) : -1);
    }
    return images;
}

PictureSize FitPicture(float boxWidth, float boxHeight, const uint8_t* dib) {
    const BitmapInfoHeader& header = *DibHeader(dib);
    const float width = float(header.biWidth), height = float(DibHeight(header));
    // The tighter side sets the scale. An image of 400 x 100 in a box of 200 x 100 gives min(0.5,
    // 1) = 0.5, thus 200 x 50; a small one of 50 x 50 grows by min(4, 2) = 2 to 100 x 100. Width
    // and height are divisors and must not be 0.
    const float scale = std::min(boxWidth / width, boxHeight / height);
    return {width * scale, height * scale};
}

void PlacePictures(DispatchObject& holder, const std::vector<PictureSlot>& slots,
                   const std::vector<DibBuffer>& images, bool word) {
    std::vector<int> numbers;
    for (const PictureSlot& slot : slots)
        numbers.push_back(slot.number);
    // Entry j belongs to slot j. The whole assignment is made before the first placeholder is
    // deleted, as one slot's number can change what the others receive.
    const std::vector<int> assigned = AssignPictures(numbers, images.size());
    for (size_t j = 0; j < slots.size(); ++j) {
        if (assigned[j] < 0) continue;
        const uint8_t* dib = images[size_t(assigned[j])].get();
        if (slots[j].inlinePicture)
            WordInsertPicture(holder, *slots[j].shape, dib, slots[j].width, slots[j].height);
        else
            InsertPictureShape(holder, *slots[j].shape, dib, slots[j], word);
    }
}

std::string SavePictureFile(const uint8_t* dib) {
    std::error_code failure;
    // The error_code overload reports a missing temporary folder as a failure here instead of
    // throwing.
    const std::filesystem::path folder = std::filesystem::temp_directory_path(failure);
    if (failure) return {};
    constexpr const char* kExtension = ".png";
    std::string path = (folder / (std::string("reportXXXXXX") + kExtension)).string();
    // The six X are replaced inside `path`, which from here on is the real file name. On success
    // the file passes to the caller, who has to unlink it.
    const int fd = ::mkstemps(path.data(), int(std::strlen(kExtension)));
    if (fd < 0) return {};
    EncodeRequest request;
    request.dib = dib;
    if (EncodePng(fd, request)) return path;
    ::unlink(path.c_str());
    return {};
}
