// OfficeDispatchTest.cpp - calls by member name: the wrappers' arguments and the office applications'
// answers.
#include <gtest/gtest.h>

#include <fstream>

#include "ReportFixture.h"
#include "platform/office/Dispatch.h"
#include "platform/office/DispatchMembers.h"
#include "platform/office/OfficeApplications.h"
#include "platform/office/OfficeShapes.h"

using namespace report_test;
namespace fs = std::filesystem;

namespace {

// Answers "Echo" with the argument at the position its put value or first argument names, and
// "Flag" puts with the value as it arrived.
class Echo : public MemberDispatch {
  public:
    Echo() {
        Member("Echo", DISPATCH_METHOD, [](const DispatchCall& call) {
            const Variant* position = call.Arg(0);
            const Variant* picked = position ? call.Arg(VariantInt(*position)) : nullptr;
            call.Return(picked ? *picked : Variant());
            return HRESULT(0);
        });
        Member("Flag", DISPATCH_PROPERTYPUT, [this](const DispatchCall& call) {
            flag = *call.PutValue();
            named = call.params.named;
            return HRESULT(0);
        });
    }
    Variant flag;
    std::vector<int32_t> named;
};

class OfficeDispatchTest : public ::testing::Test {
  protected:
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
    EXPECT_EQ(DispatchInvoke(DISPATCH_METHOD, nullptr, echo, "Missing"), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(DispatchGetPropertyByName(echo, "Flag", result), DISP_E_MEMBERNOTFOUND);
}

TEST_F(OfficeDispatchTest, ApplicationsOpenShowAndQuitTheirDocuments) {
    DispatchPtr app;
    EXPECT_EQ(CreateOfficeApplication("Paint.Application", Host(), app), CO_E_CLASSSTRING);
    EXPECT_EQ(CreateOfficeApplication("Word.Application", {"no-such-office-opener", {}}, app),
              CO_E_CLASSSTRING);
    ASSERT_EQ(CreateOfficeApplication("Word.Application", Host(), app), 0);
    Variant value;
    ASSERT_EQ(DispatchGetPropertyByName(*app, "Documents", value), 0);
    DispatchPtr documents = VariantObject(value);
    ASSERT_TRUE(documents);
    const std::string random = (folder_ / "random.docx").string();
    std::ofstream(random) << "not a package";
    DispatchPtr document;
    EXPECT_EQ(DispatchInvokeObject(DISPATCH_METHOD, document, *documents, "Open", {random}),
              STG_E_DOCFILECORRUPT);
    const std::string path = (folder_ / "copy.docx").string();
    fs::copy_file(BuildPath("mso/Vireon.docx"), path);
    ASSERT_EQ(DispatchInvokeObject(DISPATCH_METHOD, document, *documents, "Open", {path}), 0);
    ASSERT_NE(WordDocumentOf(*document), nullptr);
    // The shipped template's one picture is in line with the text.
    DispatchPtr shapes, shape;
    ASSERT_EQ(DispatchGetObject("InlineShapes", *document, shapes), 0);
    EXPECT_EQ(DispatchInvokeObject(DISPATCH_METHOD, shape, *shapes, "Item", {2}), DISP_E_BADINDEX);
    ASSERT_EQ(DispatchInvokeObject(DISPATCH_METHOD, shape, *shapes, "Item", {1}), 0);
    ASSERT_EQ(DispatchGetPropertyByName(*shape, "Type", value), 0);
    EXPECT_EQ(VariantInt(value), kInlineShapePicture);
    ASSERT_EQ(DispatchGetPropertyByName(*shape, "Title", value), 0);
    EXPECT_EQ(VariantText(value), "{{IP}}");
    ASSERT_EQ(DispatchGetObject("Shapes", *document, shapes), 0);
    ASSERT_EQ(DispatchGetPropertyByName(*shapes, "Count", value), 0);
    EXPECT_EQ(VariantInt(value), 0);
    ASSERT_EQ(DispatchGetPropertyByName(*documents, "Count", value), 0);
    EXPECT_EQ(VariantInt(value), 1);
    EXPECT_EQ(DispatchPutBool(*app, "Visible", false), 0);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(DispatchPutBool(*app, "VISIBLE", true), 0);
    EXPECT_EQ(DispatchPutBool(*app, "Visible", true), 0);
    EXPECT_EQ(shown_, std::vector<std::string>{path});
    DispatchCallMethod(nullptr, "Quit", *app);
    ASSERT_EQ(DispatchGetPropertyByName(*documents, "Count", value), 0);
    EXPECT_EQ(VariantInt(value), 0);

    ASSERT_EQ(CreateOfficeApplication("Excel.Application", Host(), app), 0);
    DispatchPtr workbooks, workbook, worksheets, worksheet, cell;
    ASSERT_EQ(DispatchGetObject("Workbooks", *app, workbooks), 0);
    const std::string book = (folder_ / "copy.xlsx").string();
    fs::copy_file(BuildPath("mso/Vireon.xlsx"), book);
    ASSERT_EQ(DispatchInvokeObject(DISPATCH_METHOD, workbook, *workbooks, "Open", {book}), 0);
    ASSERT_EQ(DispatchGetObject("Worksheets", *workbook, worksheets), 0);
    EXPECT_EQ(DispatchGetObjectArg("Item", *worksheets, worksheet, int16_t(2)), DISP_E_BADINDEX);
    ASSERT_EQ(DispatchGetObjectArg("Item", *worksheets, worksheet, int16_t(1)), 0);
    ASSERT_NE(ExcelSheetOf(*worksheet), nullptr);
    ASSERT_EQ(DispatchGetRange(*worksheet, cell, std::string("A1"), std::string("A1")), 0);
    EXPECT_EQ(DispatchInvoke(DISPATCH_METHOD, nullptr, *cell, "Select"), 0);
    // Word's members are not Excel's.
    EXPECT_EQ(DispatchGetObject("Documents", *app, documents), DISP_E_UNKNOWNNAME);
}
