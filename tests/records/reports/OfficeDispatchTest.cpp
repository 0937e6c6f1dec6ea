// OfficeDispatchTest.cpp - calls by member name: the wrappers' arguments and the office applications'
// answers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>

#include "ReportFixture.h"
#include "platform/office/Dispatch.h"
#include "platform/office/DispatchMembers.h"
#include "platform/office/OfficeApplications.h"
#include "platform/office/OfficeShapes.h"
#include "records/reports/ReportPictures.h"

using namespace report_test;
namespace fs = std::filesystem;

namespace {

// Answers "Echo" with the argument at the position its put value or first argument names, and
// "Flag" puts with the value as it arrived.
class Echo : public MemberDispatch {
  public:
    // Names registered here match whatever case the caller uses: the test puts "flag" and reaches
    // "Flag".
    Echo() {
        Member("Echo", DISPATCH_METHOD, [](const DispatchCall& call) {
            // Arguments arrive last parameter first, so Arg(0) is the last one in the caller's
            // list. With {"c", "b", 1} it is 1, Arg(1) is "b" and Arg(2) is "c".
            const Variant* position = call.Arg(0);
            const Variant* picked = position ? call.Arg(VariantInt(*position)) : nullptr;
            // Without a position, or when the position names no argument, the answer is an empty
            // Variant and the call still succeeds.
            call.Return(picked ? *picked : Variant());
            return HRESULT(0);
        });
        // Registered for puts alone, so reading "Flag" finds the name but no member of that kind.
        // The handler holds this and writes into the object it was built in.
        Member("Flag", DISPATCH_PROPERTYPUT, [this](const DispatchCall& call) {
            flag = *call.PutValue();
            // Keeps the ids of the named arguments, because Automation passes the value of a
            // property put as an argument named DISPID_PROPERTYPUT.
            named = call.params.named;
            return HRESULT(0);
        });
    }
    // Held as a Variant rather than an int, so that a test can tell a VariantBool from a number of
    // the same value.
    Variant flag;
    std::vector<int32_t> named;
};

class OfficeDispatchTest : public ::testing::Test {
  protected:
    // Stands in for starting a program: the callback notes the document path, argv[1], and reports
    // success. It holds this, so a host must not be used after its fixture is gone.
    OfficeHost Host() {
        return {"true", [this](const std::vector<std::string>& argv) {
                    shown_.push_back(argv.at(1));
                    return true;
                }};
    }
    TestFolder folder_{"office-dispatch"};
    std::vector<std::string> shown_;
};

}  // namespace

TEST_F(OfficeDispatchTest, WrappersPassArgumentsAsGivenAndBooleansAsOne) {
    Echo echo;
    EXPECT_EQ(DispatchPutBool(echo, "flag", true), 0);
    // A true boolean is passed as 1 here, not as the -1 of Automation's VARIANT_TRUE.
    EXPECT_EQ(VariantInt(echo.flag), 1);
    EXPECT_TRUE(std::holds_alternative<VariantBool>(echo.flag));
    EXPECT_EQ(echo.named, std::vector<int32_t>{DISPID_PROPERTYPUT});
    // Arguments are given last parameter first: parameter 0 is the last one given and picks which
    // parameter comes back.
    Variant result;
    ASSERT_EQ(DispatchInvoke(DISPATCH_METHOD, &result, echo, "Echo", {std::string("c"), std::string("b"), 1}),
              0);
    EXPECT_EQ(VariantText(result), "b");
    ASSERT_EQ(DispatchInvoke(DISPATCH_METHOD, &result, echo, "Echo", {std::string("c"), std::string("b"), 2}),
              0);
    EXPECT_EQ(VariantText(result), "c");
    // A null result discards the value.
    EXPECT_EQ(DispatchInvoke(DISPATCH_METHOD, nullptr, echo, "Echo", {0}), 0);
    // Two different failures: a name the object does not have gives DISP_E_UNKNOWNNAME, while a
    // known name used in the wrong way, here a get of the put member "Flag", gives
    // DISP_E_MEMBERNOTFOUND.
    EXPECT_EQ(DispatchInvoke(DISPATCH_METHOD, nullptr, echo, "Missing"), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(DispatchGetPropertyByName(echo, "Flag", result), DISP_E_MEMBERNOTFOUND);
}

TEST_F(OfficeDispatchTest, ApplicationsOpenShowAndQuitTheirDocuments) {
    DispatchPtr app;
    EXPECT_EQ(CreateOfficeApplication("Paint.Application", Host(), app), CO_E_CLASSSTRING);
    ASSERT_EQ(CreateOfficeApplication("Word.Application", Host(), app), 0);
    Variant value;
    ASSERT_EQ(DispatchGetPropertyByName(*app, "Documents", value), 0);
    DispatchPtr documents = VariantObject(value);
    ASSERT_TRUE(documents);
    const std::string random = (folder_ / "random.docx").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // reads it.
    std::ofstream(random) << "not a package";
    DispatchPtr document;
    EXPECT_EQ(DispatchInvokeObject(DISPATCH_METHOD, document, *documents, "Open", {random}),
              STG_E_DOCFILECORRUPT);
    // Works on a copy, which leaves the built template as it is for other tests.
    const std::string path = (folder_ / "copy.docx").string();
    fs::copy_file(BuildPath("mso/Vireon.docx"), path);
    ASSERT_EQ(DispatchInvokeObject(DISPATCH_METHOD, document, *documents, "Open", {path}), 0);
    // The shipped template's one picture is in line with the text.
    DispatchPtr shapes, shape;
    ASSERT_EQ(DispatchGetObject("InlineShapes", *document, shapes), 0);
    // Items are counted from 1, so with one picture 2 is already past the end.
    EXPECT_EQ(DispatchInvokeObject(DISPATCH_METHOD, shape, *shapes, "Item", {2}), DISP_E_BADINDEX);
    ASSERT_EQ(DispatchInvokeObject(DISPATCH_METHOD, shape, *shapes, "Item", {1}), 0);
    ASSERT_EQ(DispatchGetPropertyByName(*shape, "Type", value), 0);
    EXPECT_EQ(VariantInt(value), kInlineShapePicture);
    ASSERT_EQ(DispatchGetPropertyByName(*shape, "Title", value), 0);
    EXPECT_EQ(VariantText(value), "{{IP}}");
    // Floating pictures are listed in Shapes and in-line ones in InlineShapes, so the same
    // document counts 0 here.
    ASSERT_EQ(DispatchGetObject("Shapes", *document, shapes), 0);
    ASSERT_EQ(DispatchGetPropertyByName(*shapes, "Count", value), 0);
    EXPECT_EQ(VariantInt(value), 0);
    // One document, although Open was called twice: the refused file was not added.
    ASSERT_EQ(DispatchGetPropertyByName(*documents, "Count", value), 0);
    EXPECT_EQ(VariantInt(value), 1);
    EXPECT_EQ(DispatchPutBool(*app, "Visible", false), 0);
    EXPECT_TRUE(shown_.empty());
    // Turning Visible on opens the document, and doing so again while it is on does not open it a
    // second time. That is why shown_ holds the path once after two puts.
    EXPECT_EQ(DispatchPutBool(*app, "VISIBLE", true), 0);
    EXPECT_EQ(DispatchPutBool(*app, "Visible", true), 0);
    EXPECT_EQ(shown_, std::vector<std::string>{path});
    DispatchCallMethod(nullptr, "Quit", *app);
    // The collection is still held here and answers after Quit, now with no documents in it.
    ASSERT_EQ(DispatchGetPropertyByName(*documents, "Count", value), 0);
    EXPECT_EQ(VariantInt(value), 0);

    // Puts the Excel application in app in place of Word's; documents still points to Word's
    // collection until the last check.
    ASSERT_EQ(CreateOfficeApplication("Excel.Application", Host(), app), 0);
    DispatchPtr workbooks, workbook, worksheets, worksheet, cell;
    ASSERT_EQ(DispatchGetObject("Workbooks", *app, workbooks), 0);
    const std::string book = (folder_ / "copy.xlsx").string();
    fs::copy_file(BuildPath("mso/Vireon.xlsx"), book);
    ASSERT_EQ(DispatchInvokeObject(DISPATCH_METHOD, workbook, *workbooks, "Open", {book}), 0);
    ASSERT_EQ(DispatchGetObject("Worksheets", *workbook, worksheets), 0);
    EXPECT_EQ(DispatchGetObjectArg("Item", *worksheets, worksheet, int16_t(2)), DISP_E_BADINDEX);
    ASSERT_EQ(DispatchGetObjectArg("Item", *worksheets, worksheet, int16_t(1)), 0);
    // A range is named by two corners, and the same address twice means a single cell.
    ASSERT_EQ(DispatchGetRange(*worksheet, cell, std::string("A1"), std::string("A1")), 0);
    EXPECT_EQ(DispatchInvoke(DISPATCH_METHOD, nullptr, *cell, "Select"), 0);
    // Word's members are not Excel's.
    EXPECT_EQ(DispatchGetObject("Documents", *app, documents), DISP_E_UNKNOWNNAME);
}

TEST_F(OfficeDispatchTest, AnAddedWorkbookTakesValuesRowsAndAPictureAndIsWrittenWhenShown) {
    // An added workbook has no path of its own, so its file goes to the temporary folder. Pointing
    // TMPDIR at the test's folder lets the checks below find and count the files.
    setenv("TMPDIR", folder_.path().c_str(), 1);
    DispatchPtr app, workbooks, worksheets, worksheet, cell, rows, shapes, shape, column;
    ASSERT_EQ(CreateOfficeApplication("Excel.Application", Host(), app), 0);
    ASSERT_EQ(DispatchGetObject("Workbooks", *app, workbooks), 0);
    Variant workbook, value;
    // Add hands the new workbook back as a Variant, which VariantObject unwraps for the next call.
    ASSERT_EQ(DispatchCallAdd(&workbook, *workbooks, int16_t(1)), 0);
    ASSERT_EQ(DispatchGetObject("Worksheets", *VariantObject(workbook), worksheets), 0);
    ASSERT_EQ(DispatchGetObjectArg("Item", *worksheets, worksheet, int16_t(1)), 0);
    // ASSERT_EQ returns from this lambda alone, so after a failed lookup nothing is put into the
    // old cell, but the test itself goes on.
    const auto put = [&](const std::string& address, const Variant& put) {
        ASSERT_EQ(DispatchGetRange(*worksheet, cell, address, address), 0);
        DispatchPutValue(*cell, put);
    };
    // Uses EXPECT_EQ because the fatal ASSERT macros need a function returning void, and this one
    // returns the value.
    const auto get = [&](const std::string& address) {
        Variant got;
        EXPECT_EQ(DispatchGetRange(*worksheet, cell, address, address), 0);
        EXPECT_EQ(DispatchGetPropertyByName(*cell, "Value", got), 0);
        return got;
    };
    put("B2", std::string("a rather long text"));
    put("C2", 2.5);
    put("C3", int32_t(7));
    EXPECT_EQ(VariantText(get("B2")), "a rather long text");
    EXPECT_EQ(std::get<double>(get("C2")), 2.5);
    // Numbers are kept as doubles, so the int32_t 7 put into C3 is read back as 7.0.
    EXPECT_EQ(std::get<double>(get("C3")), 7.0);
    // A cell without a value reads as the empty Variant, not as an empty string or zero.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(get("D9")));
    // A column without a row is no cell address. The next line reads the height through cell, so
    // the refused lookup must leave an object in it.
    EXPECT_EQ(DispatchGetRange(*worksheet, cell, std::string("B"), std::string("B")), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(DispatchGetPropertyByName(*cell, "Height", value), 0);
    EXPECT_EQ(VariantFloat(value), 15.0f);

    // Two rows inserted above row 2 move it down; the range follows its rows.
    ASSERT_EQ(DispatchGetObjectArg("Rows", *worksheet, rows, std::string("2:3")), 0);
    // In turn: the end before the start, row 0 where rows count from 1, no end, a number too large
    // for 32 bits, and one row past the sheet's last, 1048576.
    for (const char* wrong : {"3:2", "0:1", "2:", "1:99999999999", "1:1048577"})
        EXPECT_EQ(DispatchGetObjectArg("Rows", *worksheet, cell, std::string(wrong)), DISP_E_TYPEMISMATCH)
            << wrong;
    // A value for millions of cells is refused rather than written into each.
    ASSERT_EQ(DispatchGetRange(*worksheet, cell, std::string("A1"), std::string("Z100000")), 0);
    EXPECT_EQ(DispatchInvoke(DISPATCH_PROPERTYPUT, nullptr, *cell, "Value", {std::string("x")}),
              DISP_E_BADINDEX);
    EXPECT_EQ(DispatchInvoke(DISPATCH_METHOD, nullptr, *rows, "Insert", {int32_t(-4121)}), 0);
    // Both rows moved by the two inserted: the text from B2 to B4 and the 7 from C3 to C5. B2 is
    // now a new, empty cell.
    EXPECT_EQ(VariantText(get("B4")), "a rather long text");
    EXPECT_EQ(std::get<double>(get("C5")), 7.0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(get("B2")));
    // Pasting formats needs rows copied first.
    EXPECT_EQ(DispatchInvoke(DISPATCH_METHOD, nullptr, *rows, "PasteSpecial",
                             {VariantBool{0}, VariantBool{0}, int32_t(-4142), int32_t(-4122)}),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(DispatchInvoke(DISPATCH_METHOD, nullptr, *rows, "Copy"), 0);
    EXPECT_EQ(DispatchInvoke(DISPATCH_METHOD, nullptr, *rows, "PasteSpecial",
                             {VariantBool{0}, VariantBool{0}, int32_t(-4142), int32_t(-4122)}),
              0);
    DispatchPtr application;
    ASSERT_EQ(DispatchGetObject("Application", *rows, application), 0);
    // Compares pointers: the Application property must lead back to the very object the test
    // created, not to another one like it.
    EXPECT_EQ(application, app);
    EXPECT_EQ(DispatchPutBool(*application, "CutCopyMode", false), 0);

    ASSERT_EQ(DispatchGetRange(*worksheet, cell, std::string("B1"), std::string("B1")), 0);
    ASSERT_EQ(DispatchGetObject("EntireColumn", *cell, column), 0);
    EXPECT_EQ(DispatchInvoke(DISPATCH_METHOD, nullptr, *column, "AutoFit"), 0);
    // AutoFit exists by name on a range but works on whole columns, so B1 refuses it where its
    // EntireColumn accepts.
    EXPECT_EQ(DispatchInvoke(DISPATCH_METHOD, nullptr, *cell, "AutoFit"), DISP_E_MEMBERNOTFOUND);

    // A picture from a PNG file, by position last parameter first; other files are refused.
    const std::string png = SavePictureFile(TestImage(30, 20).get());
    ASSERT_FALSE(png.empty());
    ASSERT_EQ(DispatchGetObject("Shapes", *worksheet, shapes), 0);
    // Read backwards, the list is the file, LinkToFile 0, SaveWithDocument -1, left 0, top 100,
    // width 15 and height 10, in points.
    const auto add = [&](const std::string& file) {
        return DispatchInvokeObject(DISPATCH_METHOD, shape, *shapes, "AddPicture",
                                    {10.0f, 15.0f, 100.0f, 0.0f, int32_t(-1), int32_t(0), file});
    };
    EXPECT_EQ(add((folder_ / "missing.png").string()), STG_E_FILENOTFOUND);
    // The name ends in .png but the content is text, so this shows that the content decides. It
    // fails with another code than the missing file above.
    const std::string text = (folder_ / "text.png").string();
    std::ofstream(text) << "no picture";
    EXPECT_EQ(add(text), DISP_E_TYPEMISMATCH);
    ASSERT_EQ(add(png), 0);
    EXPECT_EQ(DispatchPutBool(*shape, "LockAspectRatio", true), 0);
    ASSERT_EQ(DispatchGetPropertyByName(*shape, "Width", value), 0);
    EXPECT_EQ(VariantFloat(value), 15.0f);

    // A second workbook never shown leaves no file; the first is written where the program sees it.
    ASSERT_EQ(DispatchCallAdd(nullptr, *workbooks, int16_t(1)), 0);
    ASSERT_EQ(DispatchGetPropertyByName(*workbooks, "Count", value), 0);
    EXPECT_EQ(VariantInt(value), 2);
    // Counted after both workbooks were added and the PNG was saved, so the difference taken later
    // is what showing them writes.
    const size_t before =
        size_t(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()));
    // Making the application visible writes and opens both workbooks, in the order they were
    // added: shown_[0] is the filled one and shown_[1] the empty one.
    EXPECT_EQ(DispatchPutBool(*app, "Visible", true), 0);
    unsetenv("TMPDIR");
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(fs::path(shown_[0]).parent_path(), folder_.path());
    EXPECT_EQ(fs::path(shown_[0]).extension(), ".xlsx");
    EXPECT_EQ(size_t(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator())),
              before + 2);
    // The inserted rows hold empty cells formatted as the row they were inserted at.
    EXPECT_EQ(XlsxSheet(shown_[0]),
              "2: B2=/ C2=/\n"
              "3: B3=/ C3=/\n"
              "4: B4=a rather long text/ C4=/\n"
              "5: C5=/\n"
              "picture 6 15.0 10.0 \n");
    DispatchCallMethod(nullptr, "Quit", *app);
    // Quit leaves the written file in place, as the program it was opened in may still be using
    // it.
    EXPECT_TRUE(fs::exists(shown_[1]));
}

TEST_F(OfficeDispatchTest, WordPicturesAreDeletedAndAddedAtTheRangesTheyLeaveWithinBounds) {
    const std::string path = (folder_ / "shapes.docx").string();
    // Two placeholders of one title, the first in line with the text and the second floating, so
    // that each collection holds one of them.
    WriteDocx(path, Picture("{{IP}}", "", 40, 20) + Picture("{{IP}}", "", 60, 30, false));
    DispatchPtr app, documents, document, inlineShapes, shapes, shape, range, anchor, picture;
    ASSERT_EQ(CreateOfficeApplication("Word.Application", Host(), app), 0);
    ASSERT_EQ(DispatchGetObject("Documents", *app, documents), 0);
    ASSERT_EQ(DispatchInvokeObject(DISPATCH_METHOD, document, *documents, "Open", {path}), 0);
    ASSERT_EQ(DispatchGetObject("InlineShapes", *document, inlineShapes), 0);
    ASSERT_EQ(DispatchGetObject("Shapes", *document, shapes), 0);
    const std::string png = SavePictureFile(TestImage(30, 20).get());
    ASSERT_FALSE(png.empty());
    Variant value;

    ASSERT_EQ(DispatchInvokeObject(DISPATCH_METHOD, shape, *inlineShapes, "Item", {1}), 0);
    ASSERT_EQ(DispatchGetObject("Range", *shape, range), 0);
    // Swaps the shape's range for a duplicate of it, which has to go on marking the place once the
    // picture is deleted.
    ASSERT_EQ(DispatchGetObject("Duplicate", *range, range), 0);
    // A picture in line has no position of its own, so Left is not even a known name there.
    EXPECT_EQ(DispatchGetPropertyByName(*shape, "Left", value), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(DispatchInvoke(DISPATCH_METHOD, nullptr, *shape, "Delete"), 0);
    // The object outlives its picture: further calls on it fail with an error code.
    EXPECT_EQ(DispatchInvoke(DISPATCH_METHOD, nullptr, *shape, "Delete"), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(DispatchPutBool(*shape, "LockAspectRatio", true), DISP_E_MEMBERNOTFOUND);
    // Positional arguments go last parameter first: Range, SaveWithDocument, LinkToFile, FileName.
    const auto addInline = [&](const Variant& where, int32_t link) {
        return DispatchInvokeObject(DISPATCH_METHOD, picture, *inlineShapes, "AddPicture",
                                    {where, int32_t(-1), link, png});
    };
    // Refused in turn: a place that is no range, a picture linked instead of stored in the
    // document, and a call without the place.
    EXPECT_EQ(addInline(std::string("anywhere"), 0), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(addInline(range, -1), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(DispatchInvokeObject(DISPATCH_METHOD, picture, *inlineShapes, "AddPicture", {png}),
              DISP_E_BADPARAMCOUNT);
    // Succeeds although the picture that stood in this range was deleted above.
    ASSERT_EQ(addInline(range, 0), 0);
    // The image's size at 96 pixels per inch until it is given one.
    ASSERT_EQ(DispatchGetPropertyByName(*picture, "Width", value), 0);
    // 30 pixels at 96 per inch are 30 * 72 / 96 = 22.5 points.
    EXPECT_EQ(VariantFloat(value), 22.5f);
    // Zero, negative, oversized and not-a-number heights are refused. NaN is worth its own case
    // because every ordered comparison with it is false, so a plain range test can let it through.
    for (const float wrong : {0.0f, -1.0f, 5000.0f, std::nanf("")})
        EXPECT_EQ(DispatchInvoke(DISPATCH_PROPERTYPUT, nullptr, *picture, "Height", {wrong}),
                  DISP_E_TYPEMISMATCH)
            << wrong;
    // Sets the height alone: the saved picture is 22.5 by 30 points, so neither this put nor the
    // lock set after it rescales the width.
    EXPECT_EQ(DispatchInvoke(DISPATCH_PROPERTYPUT, nullptr, *picture, "Height", {30.0f}), 0);
    EXPECT_EQ(DispatchInvoke(DISPATCH_PROPERTYPUT, nullptr, *picture, "LockAspectRatio", {int32_t(-1)}), 0);

    // Item 1 of Shapes is the floating picture. Its offsets of 914400 and 457200 in the document,
    // at 12700 to the point, are the 72 and 36 points checked below.
    ASSERT_EQ(DispatchInvokeObject(DISPATCH_METHOD, shape, *shapes, "Item", {1}), 0);
    ASSERT_EQ(DispatchGetPropertyByName(*shape, "Left", value), 0);
    EXPECT_EQ(VariantFloat(value), 72.0f);
    ASSERT_EQ(DispatchGetPropertyByName(*shape, "Top", value), 0);
    EXPECT_EQ(VariantFloat(value), 36.0f);
    // Fetched before the delete, as the new floating picture needs it as its place.
    ASSERT_EQ(DispatchGetObject("Anchor", *shape, anchor), 0);
    EXPECT_EQ(DispatchInvoke(DISPATCH_METHOD, nullptr, *shape, "Delete"), 0);
    // Anchor, Height, Width, Top, Left, SaveWithDocument, LinkToFile, FileName.
    const auto addFloating = [&](float left) {
        return DispatchInvokeObject(DISPATCH_METHOD, picture, *shapes, "AddPicture",
                                    {anchor, 10.0f, 20.0f, 5.0f, left, int32_t(-1), int32_t(0), png});
    };
    // A position may be negative, within bounds: -2000 points is refused and -8 accepted.
    EXPECT_EQ(addFloating(-2000.0f), DISP_E_TYPEMISMATCH);
    ASSERT_EQ(addFloating(-8.0f), 0);
    ASSERT_EQ(DispatchInvoke(DISPATCH_METHOD, nullptr, *document, "Save"), 0);
    ::unlink(png.c_str());
    // The PNG is gone by now, so the pixel sizes come from images stored in the document. The gap
    // after each kind is an empty title and description: the new pictures do not take over
    // "{{IP}}".
    EXPECT_EQ(DocxPictures(path),
              "inline   22.5 30.0 30 20\n"
              "anchor   20.0 10.0 30 20\n");
    // -8 points * 12700 = -101600, the left position given above.
    EXPECT_NE(
        OfficePackage::Open(path)->Read("word/document.xml").find("<wp:posOffset>-101600</wp:posOffset>"),
        std::string::npos);
}
