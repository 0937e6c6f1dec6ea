// OfficeShapes.h - the pictures of a Word document or an Excel sheet as shape collections.
#pragma once

#include "platform/office/Dispatch.h"

class ExcelSheet;
class WordDocument;

// Word's InlineShapes (pictures in line with the text, type 3) or Shapes (floating pictures, type
// 13) of `document`, and Excel's Shapes of `sheet` (type 13): Count, Item from 1, and AddPicture with a
// PNG file that the document keeps (never a link), by position or by name. Word's InlineShapes take
// FileName, LinkToFile, SaveWithDocument and Range, Word's Shapes and Excel's FileName, LinkToFile,
// SaveWithDocument, Left, Top, Width and Height, Word's also Anchor; a range or anchor is one a
// picture's Range or Anchor gave, or its Duplicate.
// Each shape answers Type, Title, AlternativeText, Width and Height in points (put too, within
// bounds), Delete and LockAspectRatio; a floating one also Left and Top, in Word measured from the
// frames it was placed in, and Anchor; one in line with the text Range. A range answers Duplicate
// and stays where the picture was when the picture is deleted. `owner` is the object the collection
// came from, held while a shape or range is.
DispatchPtr MakeWordShapes(DispatchPtr owner, WordDocument& document, bool inlineShapes);
DispatchPtr MakeExcelShapes(DispatchPtr owner, ExcelSheet& sheet);

// Shape types: a picture in line with the text (Word), and a picture.
constexpr int32_t kInlineShapePicture = 3;
constexpr int32_t kShapePicture = 13;
