// OfficeShapes.cpp - shape collections and shapes over the pictures our document model finds.
#include "platform/office/OfficeShapes.h"

#include <memory>
#include <vector>

#include "platform/office/DispatchMembers.h"
#include "platform/office/ExcelWorkbook.h"
#include "platform/office/WordDocument.h"

namespace {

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

template <typename Picture>
class ShapeCollection : public MemberDispatch {
  public:
    ShapeCollection(DispatchPtr owner, std::vector<Picture> pictures, int32_t type) {
        Member("Count", DISPATCH_PROPERTYGET, [count = int32_t(pictures.size())](const DispatchCall& call) {
            call.Return(count);
            return HRESULT(0);
        });
        Member("Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
               [owner, pictures, type](const DispatchCall& call) {
                   const Variant* index = call.Arg(0);
                   if (!index) return DISP_E_BADPARAMCOUNT;
                   const int32_t i = VariantInt(*index);
                   if (i < 1 || size_t(i) > pictures.size()) return DISP_E_BADINDEX;
                   call.Return(DispatchPtr(
                       std::make_shared<ShapeObject<Picture>>(owner, pictures[size_t(i) - 1], type)));
                   return HRESULT(0);
               });
    }
};

}  // namespace

DispatchPtr MakeWordShapes(DispatchPtr owner, const WordDocument& document, bool inlineShapes) {
    return std::make_shared<ShapeCollection<WordPicture>>(std::move(owner), document.Pictures(inlineShapes),
                                                          inlineShapes ? kInlineShapePicture : kShapePicture);
}

DispatchPtr MakeExcelShapes(DispatchPtr owner, const ExcelSheet& sheet) {
    return std::make_shared<ShapeCollection<ExcelPicture>>(std::move(owner), sheet.Pictures(), kShapePicture);
}

const WordPicture* WordPictureOf(DispatchObject& shape) {
    auto* object = dynamic_cast<ShapeObject<WordPicture>*>(&shape);
    return object ? &object->picture : nullptr;
}

const ExcelPicture* ExcelPictureOf(DispatchObject& shape) {
    auto* object = dynamic_cast<ShapeObject<ExcelPicture>*>(&shape);
    return object ? &object->picture : nullptr;
}
