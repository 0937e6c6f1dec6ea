// Fuzz target: a report template (.docx or .xlsx bytes) read and edited as a report fill edits it.
#include <cstddef>
#include <cstdint>

#include "platform/office/ExcelWorkbook.h"
#include "platform/office/OfficePackage.h"
#include "platform/office/WordDocument.h"

// Opens the input as an Office package and ends with 0 when it is none. The same package is then
// offered to the Word loader and after it to the Excel loader, and each branch runs only when its
// loader accepts. Both branches replace the year mark, widen the rows marked {{MT}}, swap each
// picture for a new one at the old spot with half the size, and finish with Store.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<OfficePackage> package = OfficePackage::FromBytes(data, size);
    if (!package) return 0;
    if (std::optional<WordDocument> document = WordDocument::Load(*package)) {
        document->ReplaceAll("{{YYYY}}", "2005");
        // Rows count from 1 and are walked upwards, so rows put in before row 5 leave the number
        // of row 4, the next one looked at, unchanged.
        for (WordTable& table : document->Tables())
            for (int row = table.RowCount(); row >= 1; --row)
                if (table.CellText(row, table.ColumnCount()) == "{{MT}}") {
                    table.SetColumnWidth(table.ColumnCount(), table.CellWidth(row, 1) / 2);
                    table.AddColumn();
                    table.AddRowsBefore(row, 2);
                    table.SetCellText(row, 1, "1");
                }
        for (bool inlinePictures : {true, false})
            for (const WordPicture& picture : document->Pictures(inlinePictures)) {
                // The place is taken while the picture is still in the document, since the
                // replacement goes where the deleted one was.
                const WordPlace place = document->PlaceOf(picture);
                document->DeletePicture(picture);
                std::optional<WordPicture> added = document->AddPicture(
                    place, "png", picture.width, picture.height,
                    inlinePictures ? std::nullopt
                                   : std::optional(WordDocument::Floating{picture.left, picture.top}));
                // AddPicture can yield nothing, so only a picture that was really added is
                // resized.
                if (added) document->SetPictureSize(*added, picture.width / 2, picture.height / 2);
            }
        document->Store();
    }
    if (std::optional<ExcelWorkbook> workbook = ExcelWorkbook::Load(*package)) {
        workbook->ActiveSheet().ReplaceAll("{{YYYY}}", "2005");
        ExcelSheet& sheet = workbook->FirstSheet();
        // Only rows 8 down to 1 are searched, bottom first for the same reason as in the Word
        // tables.
        for (int row = 8; row >= 1; --row)
            if (sheet.CellText(row, 1) == "{{MT}}") {
                sheet.InsertRows(row, 2);
                sheet.SetCellText(row, 1, "1");
            }
        for (const ExcelPicture& picture : sheet.Pictures()) {
            sheet.DeletePicture(picture);
            ExcelPicture added = sheet.AddPicture("png", picture.left, picture.top, 1, 1);
            sheet.SetPictureSize(added, picture.width / 2, picture.height / 2);
        }
        workbook->Store();
    }
    return 0;
}
