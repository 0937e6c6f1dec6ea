// OfficeShapes.cpp - shape collections and shapes over the pictures of our document model: reading,
// sizing, deleting and adding pictures.
#include "platform/office/OfficeShapes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/office/DispatchMembers.h"
#include "platform/office/ExcelWorkbook.h"
#include "platform/office/OfficePackage.h"
#include "platform/office/WordDocument.h"

namespace {

// The signature a PNG file begins with.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
// Points per pixel on a screen of 96 pixels per inch.
constexpr float kPointsPerScreenPixel = 72.0f / 96.0f;
// The tallest sheet: every row at Excel's largest row height of 409 points.
constexpr float kLargestSheetPoints = 409.0f * 1048576;

// AddPicture's parameters, by position: Word's InlineShapes take the range fourth, Word's Shapes the
// anchor eighth.
enum AddPictureParameter { kFileName, kLinkToFile, kSaveWithDocument, kLeft, kTop, kWidth, kHeight, kAnchor };
constexpr int32_t kInlineRange = kLeft;

// A getter answering a value.
DispatchHandler Getter(std::function<Variant()> value) {
    return [value = std::move(value)](const DispatchCall& call) {
        call.Return(value());
        return HRESULT(0);
    };
}

// A size or offset within `largest` points (offsets from -largest when `negative`); NaN never is.
bool Within(float points, float largest, bool negative) {
    return points <= largest && (negative ? points >= -largest : points >= 0);
}

// The file's bytes when it is a PNG file within the size a package part may have.
HRESULT ReadPng(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return STG_E_FILENOTFOUND;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || uint64_t(size) > kMaxOfficePartBytes) return DISP_E_TYPEMISMATCH;
    in.seekg(0);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes.compare(0, kPngSignature.size(), kPngSignature) == 0 ? 0 : DISP_E_TYPEMISMATCH;
}

// A PNG file's width and height in pixels, from its header chunk (ReadPng checked the signature).
struct PngSize {
    float width = 0, height = 0;
};
PngSize PngPixelSize(const std::string& png) {
    constexpr size_t kWidthAt = 16, kHeaderEnd = 24;
    if (png.size() < kHeaderEnd) return {};
    auto number = [&png](size_t at) {
        uint32_t value = 0;
        for (size_t i = at; i < at + 4; ++i)
            value = value << 8 | uint8_t(png[i]);
        return float(value);
    };
    return {number(kWidthAt), number(kWidthAt + 4)};
}

// AddPicture's file: a PNG file, stored in the document, never linked to.
HRESULT PictureFile(const DispatchCall& call, std::string& png) {
    const Variant* file = call.Arg(kFileName);
    if (!file) return DISP_E_BADPARAMCOUNT;
    if (!std::holds_alternative<std::string>(*file)) return DISP_E_TYPEMISMATCH;
    if (const Variant* link = call.Arg(kLinkToFile); link && VariantInt(*link) != 0)
        return DISP_E_TYPEMISMATCH;
    return ReadPng(VariantText(*file), png);
}

// The members every shape answers, over a picture kept in the shape: Type, Title, AlternativeText,
// Width and Height (get and put), Left and Top.
template <typename Picture>
class ShapeObject : public MemberDispatch {
  public:
    using Resize = std::function<bool(Picture&, float, float)>;
    ShapeObject(DispatchPtr owner, Picture picture, int32_t type, float largest, Resize resize)
        : picture_(std::move(picture)), owner_(std::move(owner)) {
        Member("Type", DISPATCH_PROPERTYGET, Getter([type] { return Variant(type); }));
        Member("Title", DISPATCH_PROPERTYGET, Getter([this] { return Variant(picture_.title); }));
        Member("AlternativeText", DISPATCH_PROPERTYGET,
               Getter([this] { return Variant(picture_.alternativeText); }));
        for (const bool width : {true, false})
            Member(width ? "Width" : "Height", DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT,
                   [this, width, largest, resize](const DispatchCall& call) {
                       float& size = width ? picture_.width : picture_.height;
                       if (!(call.kind & DISPATCH_PROPERTYPUT)) {
                           call.Return(size);
                           return HRESULT(0);
                       }
                       const float value = VariantFloat(*call.PutValue());
                       if (!(value > 0) || !Within(value, largest, false)) return DISP_E_TYPEMISMATCH;
                       return resize(picture_, width ? value : picture_.width,
                                     width ? picture_.height : value)
                                  ? HRESULT(0)
                                  : DISP_E_MEMBERNOTFOUND;
                   });
    }

  protected:
    void Position() {
        Member("Left", DISPATCH_PROPERTYGET, Getter([this] { return Variant(picture_.left); }));
        Member("Top", DISPATCH_PROPERTYGET, Getter([this] { return Variant(picture_.top); }));
    }
    Picture picture_;

  private:
    // The document or sheet the picture belongs to stays open while the shape is held.
    DispatchPtr owner_;
};

// A place in a Word document's text that survives the picture it came from: Duplicate, and the range
// argument of AddPicture.
class PlaceRange : public MemberDispatch {
  public:
    PlaceRange(DispatchPtr owner, WordPlace place) : place(std::move(place)), owner_(std::move(owner)) {
        Member("Duplicate", DISPATCH_PROPERTYGET, Getter([this] {
                   return Variant(DispatchPtr(std::make_shared<PlaceRange>(owner_, this->place)));
               }));
    }
    const WordPlace place;

  private:
    DispatchPtr owner_;
};

// The place an AddPicture argument names; null for any other value.
const WordPlace* PlaceArgument(const DispatchCall& call, int32_t position) {
    const Variant* argument = call.Arg(position);
    auto* range = argument ? dynamic_cast<PlaceRange*>(VariantObject(*argument).get()) : nullptr;
    return range ? &range->place : nullptr;
}

class WordShapeObject : public ShapeObject<WordPicture> {
  public:
    WordShapeObject(DispatchPtr owner, const WordPicture& picture, WordDocument& document)
        : ShapeObject(owner, picture, picture.inlinePicture ? kInlineShapePicture : kShapePicture,
                      kWordLargestPoints, [&document](WordPicture& shown, float width, float height) {
                          return document.SetPictureSize(shown, width, height);
                      }) {
        // The range of a picture in line with the text, the anchor of a floating one.
        Member(picture_.inlinePicture ? "Range" : "Anchor", DISPATCH_PROPERTYGET,
               [this, owner, &document](const DispatchCall& call) {
                   const WordPlace place = document.PlaceOf(picture_);
                   if (!place.container) return DISP_E_MEMBERNOTFOUND;
                   call.Return(DispatchPtr(std::make_shared<PlaceRange>(owner, place)));
                   return HRESULT(0);
               });
        if (!picture_.inlinePicture) Position();
        Member("Delete", DISPATCH_METHOD, [this, &document](const DispatchCall&) {
            return document.DeletePicture(picture_) ? HRESULT(0) : DISP_E_MEMBERNOTFOUND;
        });
        Member("LockAspectRatio", DISPATCH_PROPERTYPUT, [this, &document](const DispatchCall& call) {
            // Unlocking is never asked for: a picture of ours is locked or left as the template has it.
            if (VariantInt(*call.PutValue()) != 0 && !document.LockPictureAspect(picture_))
                return DISP_E_MEMBERNOTFOUND;
            return HRESULT(0);
        });
    }
};

class ExcelShapeObject : public ShapeObject<ExcelPicture> {
  public:
    ExcelShapeObject(DispatchPtr owner, ExcelPicture picture, ExcelSheet& sheet)
        : ShapeObject(std::move(owner), std::move(picture), kShapePicture, kLargestSheetPoints,
                      [&sheet](ExcelPicture& shown, float width, float height) {
                          return sheet.SetPictureSize(shown, width, height);
                      }) {
        Position();
        Member("Delete", DISPATCH_METHOD, [this, &sheet](const DispatchCall&) {
            return sheet.DeletePicture(picture_) ? HRESULT(0) : DISP_E_MEMBERNOTFOUND;
        });
        Member("LockAspectRatio", DISPATCH_PROPERTYPUT, [this, &sheet](const DispatchCall& call) {
            if (VariantInt(*call.PutValue()) != 0 && !sheet.LockPictureAspect(picture_))
                return DISP_E_MEMBERNOTFOUND;
            return HRESULT(0);
        });
    }
};

template <typename Picture>
class ShapeCollection : public MemberDispatch {
  public:
    using MakeShape = std::function<DispatchPtr(const Picture&)>;
    ShapeCollection(std::vector<Picture> pictures, MakeShape make, DispatchHandler addPicture) {
        Member("Count", DISPATCH_PROPERTYGET,
               Getter([count = int32_t(pictures.size())] { return Variant(count); }));
        Member("Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
               [pictures = std::move(pictures), make](const DispatchCall& call) {
                   const Variant* index = call.Arg(0);
                   if (!index) return DISP_E_BADPARAMCOUNT;
                   const int32_t i = VariantInt(*index);
                   if (i < 1 || size_t(i) > pictures.size()) return DISP_E_BADINDEX;
                   call.Return(make(pictures[size_t(i) - 1]));
                   return HRESULT(0);
               });
        Member("AddPicture", DISPATCH_METHOD, std::move(addPicture));
    }
};

// Left, Top, Width and Height of a floating AddPicture, each given and within bounds.
HRESULT FloatingBox(const DispatchCall& call, float largest, bool negative, float box[4]) {
    for (int parameter = kLeft; parameter <= kHeight; ++parameter) {
        const Variant* value = call.Arg(parameter);
        if (!value) return DISP_E_BADPARAMCOUNT;
        box[parameter - kLeft] = VariantFloat(*value);
    }
    const bool offsets = Within(box[0], largest, negative) && Within(box[1], largest, negative);
    const bool sizes =
        box[2] > 0 && box[3] > 0 && Within(box[2], largest, false) && Within(box[3], largest, false);
    return offsets && sizes ? 0 : DISP_E_TYPEMISMATCH;
}

}  // namespace

DispatchPtr MakeWordShapes(DispatchPtr owner, WordDocument& document, bool inlineShapes) {
    auto make = [owner, &document](const WordPicture& picture) {
        return DispatchPtr(std::make_shared<WordShapeObject>(owner, picture, document));
    };
    auto addPicture = [make, &document, inlineShapes](const DispatchCall& call) {
        const WordPlace* place = PlaceArgument(call, inlineShapes ? kInlineRange : kAnchor);
        if (!place)
            return call.Arg(inlineShapes ? kInlineRange : kAnchor) ? DISP_E_TYPEMISMATCH
                                                                   : DISP_E_BADPARAMCOUNT;
        float box[4] = {};
        if (!inlineShapes)
            if (const HRESULT hr = FloatingBox(call, kWordLargestPoints, true, box); hr < 0) return hr;
        std::string png;
        if (const HRESULT hr = PictureFile(call, png); hr < 0) return hr;
        // A picture in line with the text takes the image's size at the screen's 96 pixels per inch
        // until it is given one, within the largest size.
        const PngSize pixels = PngPixelSize(png);
        if (!(pixels.width > 0 && pixels.height > 0)) return DISP_E_TYPEMISMATCH;
        const float scale = std::min(
            {kPointsPerScreenPixel, kWordLargestPoints / pixels.width, kWordLargestPoints / pixels.height});
        const std::optional<WordPicture> picture =
            inlineShapes
                ? document.AddPicture(*place, png, pixels.width * scale, pixels.height * scale, std::nullopt)
                : document.AddPicture(*place, png, box[2], box[3], WordDocument::Floating{box[0], box[1]});
        if (!picture) return DISP_E_BADINDEX;
        call.Return(make(*picture));
        return HRESULT(0);
    };
    return std::make_shared<ShapeCollection<WordPicture>>(document.Pictures(inlineShapes), make, addPicture);
}

DispatchPtr MakeExcelShapes(DispatchPtr owner, ExcelSheet& sheet) {
    auto make = [owner, &sheet](const ExcelPicture& picture) {
        return DispatchPtr(std::make_shared<ExcelShapeObject>(owner, picture, sheet));
    };
    auto addPicture = [make, &sheet](const DispatchCall& call) {
        float box[4] = {};
        if (const HRESULT hr = FloatingBox(call, kLargestSheetPoints, false, box); hr < 0) return hr;
        std::string png;
        if (const HRESULT hr = PictureFile(call, png); hr < 0) return hr;
        call.Return(make(sheet.AddPicture(png, box[0], box[1], box[2], box[3])));
        return HRESULT(0);
    };
    return std::make_shared<ShapeCollection<ExcelPicture>>(sheet.Pictures(), make, addPicture);
}
