// ReportReplace.cpp - Word's Find and Replacement set up and executed, and Excel's Replace with its six
// arguments.
#include "records/reports/ReportReplace.h"

namespace {

// Word's Find.Wrap: continue from the start of the document.
constexpr int32_t kWrapContinue = 1;
// Word's Find.Execute: Replace is parameter 10, and 2 replaces every occurrence.
constexpr int32_t kExecuteReplaceParameter = 10;
constexpr int32_t kReplaceAll = 2;
// Excel's Range.Replace: LookAt 2 matches a part of a cell, SearchOrder 1 goes by rows.
constexpr int32_t kLookAtPart = 2;
constexpr int32_t kSearchByRows = 1;
constexpr VariantBool kTrue{-1};
constexpr VariantBool kFalse{0};

// A method called with named arguments: `named` holds their parameter positions in the order of `args`.
void CallNamed(DispatchObject& object, const std::string& name, std::vector<Variant> args,
               std::vector<int32_t> named) {
    int32_t id = 0;
    if (object.GetIDsOfNames(name, id) < 0) return;
    object.Invoke(id, DISPATCH_METHOD, {std::move(args), std::move(named)}, nullptr);
}

void SetupFind(DispatchObject& find, const std::string& text) {
    DispatchCallMethod(nullptr, "ClearFormatting", find);
    DispatchPutVariant(find, "Text", text);
    DispatchPutBool(find, "Forward", true);
    DispatchPutInt(find, "Wrap", kWrapContinue);
    DispatchPutBool(find, "Format", false);
    for (const char* option : {"MatchCase", "MatchWholeWord", "MatchByte"})
        DispatchPutBool(find, option, true);
    for (const char* option : {"MatchWildcards", "MatchSoundsLike", "MatchAllWordForms"})
        DispatchPutBool(find, option, false);
}

}  // namespace

void WordReplaceAll(DispatchObject& word, const std::string& find, const std::string& replacement) {
    DispatchPtr selection, finder, replacer;
    if (DispatchGetObject("Selection", word, selection) < 0 || !selection) return;
    if (DispatchGetObject("Find", *selection, finder) < 0 || !finder) return;
    SetupFind(*finder, find);
    if (DispatchGetObject("Replacement", *finder, replacer) < 0 || !replacer) return;
    DispatchCallMethod(nullptr, "ClearFormatting", *replacer);
    DispatchPutVariant(*replacer, "Text", replacement);
    CallNamed(*finder, "Execute", {kReplaceAll}, {kExecuteReplaceParameter});
}

void ExcelReplaceAll(DispatchObject& excel, const std::string& find, const std::string& replacement) {
    DispatchPtr cells;
    if (DispatchGetObject("Cells", excel, cells) < 0 || !cells) return;
    CallNamed(*cells, "Replace", {find, replacement, kLookAtPart, kSearchByRows, kTrue, kFalse},
              {0, 1, 2, 3, 4, 5});
}
