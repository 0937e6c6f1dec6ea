// OfficeShapes.cpp - shape collections and shapes over the pictures our document model finds, and the
// pictures Excel's Shapes add.
#include "platform/office/OfficeShapes.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/office/DispatchMembers.h"
#include "platform/office/ExcelWorkbook.h"
#include "platform/office/OfficePackage.h"
#include "platform/office/WordDocument.h"

namespace {

// The signature a PNG file begins with.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// AddPicture's parameters, by position.
enum AddPictureParameter { kFileName, kLinkToFile, kSaveWithDocument, kLeft, kTop, kWidth, kHeight };

template <typename Picture>
class ShapeObject : public MemberDispatch {
  public:
    ShapeObject(DispatchPtr owner, Picture picture, int32_t type)
        : picture(std::move(picture)), owner_(std::move(owner)) {
        Value("Type", [type] { return Variant(type); });
        Value("Title", [this] { return Variant(this->picture.title); });
        Value("AlternativeText", [this] { return Variant(this->picture.alternativeText); });
        Value("Width", [this] { return Variant(this->picture.width); });
        Value("Height", [this] { return Variant(this->picture.height); });
    }
    const Picture picture;

  private:
    void Value(const char* name, std::function<Variant()> value) {
        Member(name, DISPATCH_PROPERTYGET, [value = std::move(value)](const DispatchCall& call) {
            call.Return(value());
            return HRESULT(0);
        });
    }
    // The document or sheet the picture belongs to stays open while the shape is held.
    DispatchPtr owner_;
};

class ExcelShapeObject : public ShapeObject<ExcelPicture> {
  public:
    ExcelShapeObject(DispatchPtr owner, ExcelPicture picture, ExcelSheet& sheet)
        : ShapeObject(std::move(owner), std::move(picture), kShapePicture) {
        Member("LockAspectRatio", DISPATCH_PROPERTYPUT, [this, &sheet](const DispatchCall& call) {
            // Unlocking is never asked for: a picture of ours is locked or left as the template has it.
            if (VariantInt(*call.PutValue()) != 0) sheet.LockPictureAspect(this->picture);
            return HRESULT(0);
        });
    }
};

template <typename Picture>
class ShapeCollection : public MemberDispatch {
  public:
    using MakeShape = std::function<DispatchPtr(const Picture&)>;
    ShapeCollection(std::vector<Picture> pictures, MakeShape make, DispatchHandler addPicture = {}) {
        Member("Count", DISPATCH_PROPERTYGET, [count = int32_t(pictures.size())](const DispatchCall& call) {
            call.Return(count);
            return HRESULT(0);
        });
        Member("Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
               [pictures = std::move(pictures), make](const DispatchCall& call) {
                   const Variant* index = call.Arg(0);
                   if (!index) return DISP_E_BADPARAMCOUNT;
                   const int32_t i = VariantInt(*index);
                   if (i < 1 || size_t(i) > pictures.size()) return DISP_E_BADINDEX;
                   call.Return(make(pictures[size_t(i) - 1]));
                   return HRESULT(0);
               });
        if (addPicture) Member("AddPicture", DISPATCH_METHOD, std::move(addPicture));
    }
};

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

}  // namespace

DispatchPtr MakeWordShapes(DispatchPtr owner, const WordDocument& document, bool inlineShapes) {
    const int32_t type = inlineShapes ? kInlineShapePicture : kShapePicture;
    return std::make_shared<ShapeCollection<WordPicture>>(
        document.Pictures(inlineShapes), [owner, type](const WordPicture& picture) {
            return DispatchPtr(std::make_shared<ShapeObject<WordPicture>>(owner, picture, type));
        });
}

DispatchPtr MakeExcelShapes(DispatchPtr owner, ExcelSheet& sheet) {
    auto make = [owner, &sheet](const ExcelPicture& picture) {
        return DispatchPtr(std::make_shared<ExcelShapeObject>(owner, picture, sheet));
    };
    auto addPicture = [make, &sheet](const DispatchCall& call) {
        for (int parameter = kFileName; parameter <= kHeight; ++parameter)
            if (parameter != kLinkToFile && parameter != kSaveWithDocument && !call.Arg(parameter))
                return DISP_E_BADPARAMCOUNT;
        if (!std::holds_alternative<std::string>(*call.Arg(kFileName))) return DISP_E_TYPEMISMATCH;
        // A linked picture would need the file kept: ours are always stored in the workbook.
        if (const Variant* link = call.Arg(kLinkToFile); link && VariantInt(*link) != 0)
            return DISP_E_TYPEMISMATCH;
        std::string png;
        if (const HRESULT hr = ReadPng(VariantText(*call.Arg(kFileName)), png); hr < 0) return hr;
        const float width = VariantFloat(*call.Arg(kWidth)), height = VariantFloat(*call.Arg(kHeight));
        const float left = VariantFloat(*call.Arg(kLeft)), top = VariantFloat(*call.Arg(kTop));
        if (!(width > 0 && height > 0 && left >= 0 && top >= 0)) return DISP_E_TYPEMISMATCH;
        call.Return(make(sheet.AddPicture(png, left, top, width, height)));
        return HRESULT(0);
    };
    return std::make_shared<ShapeCollection<ExcelPicture>>(sheet.Pictures(), make, addPicture);
}

const WordPicture* WordPictureOf(DispatchObject& shape) {
    auto* object = dynamic_cast<ShapeObject<WordPicture>*>(&shape);
    return object ? &object->picture : nullptr;
}

const ExcelPicture* ExcelPictureOf(DispatchObject& shape) {
    auto* object = dynamic_cast<ShapeObject<ExcelPicture>*>(&shape);
    return object ? &object->picture : nullptr;
}
