// OfficeShapes.h - the pictures of a Word document or an Excel sheet as shape collections.
#pragma once

#include "platform/office/Dispatch.h"

class ExcelSheet;
class WordDocument;
struct ExcelPicture;
struct WordPicture;

// Word's InlineShapes (pictures in line with the text, type 3) or Shapes (floating pictures, type
// 13) of `document`, and Excel's Shapes of `sheet` (type 13): Count and Item from 1. Each shape
// answers Type, Title, AlternativeText, Width and Height in points; a new picture keeps the
// shape's corner, so no caller needs Left and Top. `owner` is the object the collection came
// from, held while a shape is.
// Excel's Shapes also answer AddPicture (Filename, LinkToFile, SaveWithDocument, Left, Top, Width,
// Height; by position or by name) with a PNG file, which the sheet keeps; its shapes answer
// LockAspectRatio.
DispatchPtr MakeWordShapes(DispatchPtr owner, const WordDocument& document, bool inlineShapes);
DispatchPtr MakeExcelShapes(DispatchPtr owner, ExcelSheet& sheet);

// The picture behind a shape of those collections; null for any other object.
const WordPicture* WordPictureOf(DispatchObject& shape);
const ExcelPicture* ExcelPictureOf(DispatchObject& shape);

// Shape types: a picture in line with the text (Word), and a picture.
constexpr int32_t kInlineShapePicture = 3;
constexpr int32_t kShapePicture = 13;
