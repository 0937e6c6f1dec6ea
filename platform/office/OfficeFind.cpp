// OfficeFind.cpp - the find-and-replace objects of the office applications over our document model.
#include "platform/office/OfficeFind.h"

#include <memory>
#include <string>

#include "platform/office/DispatchMembers.h"
#include "platform/office/ExcelWorkbook.h"
#include "platform/office/WordDocument.h"

namespace {

// Word's Execute: the Replace parameter, and its value that replaces every occurrence.
constexpr int32_t kExecuteReplaceParameter = 10;
constexpr int32_t kReplaceAll = 2;
// Excel's Replace: What and Replacement.
constexpr int32_t kWhatParameter = 0;
constexpr int32_t kReplacementParameter = 1;

// Answers success without looking at the argument, so setting an option does not stop the caller
// and has no effect on the search.
HRESULT TakeAsGiven(const DispatchCall&) {
    return 0;
}

// A member holding text: ClearFormatting and Text.
class TextHolder : public MemberDispatch {
  public:
    TextHolder() {
        Member("ClearFormatting", DISPATCH_METHOD, TakeAsGiven);
        // One handler serves both directions: a put carries a value, which is stored as text, and
        // a call without one is answered with the text held.
        Member("Text", DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYGET, [this](const DispatchCall& call) {
            if (const Variant* value = call.PutValue())
                text = VariantText(*value);
            else
                call.Return(text);
            return HRESULT(0);
        });
    }
    // Public because Execute reads it twice, once as the search text of the find object and once
    // as the text of its replacement.
    std::string text;
};

class WordFind : public TextHolder {
  public:
    // Takes a function and not a document, so each Execute works on the document that is active at
    // that moment.
    explicit WordFind(std::function<WordDocument*()> active)
        : active_(std::move(active)), replacement_(std::make_shared<TextHolder>()) {
        for (const char* option : {"Forward", "Wrap", "Format", "MatchCase", "MatchWholeWord", "MatchByte",
                                   "MatchWildcards", "MatchSoundsLike", "MatchAllWordForms"})
            Member(option, DISPATCH_PROPERTYPUT, TakeAsGiven);
        // Hands out the same holder each time, so text set through one Replacement is what a later
        // Execute uses.
        Member("Replacement", DISPATCH_PROPERTYGET, [this](const DispatchCall& call) {
            call.Return(DispatchPtr(replacement_));
            return HRESULT(0);
        });
        Member("Execute", DISPATCH_METHOD, [this](const DispatchCall& call) {
            const Variant* replace = call.Arg(kExecuteReplaceParameter);
            WordDocument* document = active_();
            if (!document) return DISP_E_MEMBERNOTFOUND;
            // Without parameter 10, or with another value than 2, Execute succeeds and changes
            // nothing. Empty search text does the same, while an empty replacement is passed on.
            if (replace && VariantInt(*replace) == kReplaceAll && !text.empty())
                document->ReplaceAll(text, replacement_->text);
            return HRESULT(0);
        });
    }

  private:
    std::function<WordDocument*()> active_;
    std::shared_ptr<TextHolder> replacement_;
};

class WordSelection : public MemberDispatch {
  public:
    explicit WordSelection(std::function<WordDocument*()> active) {
        // Each read of Find makes a new object with empty texts, so a caller has to keep one Find
        // from setting Text through to Execute. `active` is copied into it, which leaves the
        // selection able to make more.
        Member("Find", DISPATCH_PROPERTYGET, [active = std::move(active)](const DispatchCall& call) {
            call.Return(DispatchPtr(std::make_shared<WordFind>(active)));
            return HRESULT(0);
        });
    }
};

class ExcelCells : public MemberDispatch {
  public:
    explicit ExcelCells(std::function<ExcelSheet*()> active) {
        Member("Replace", DISPATCH_METHOD, [active = std::move(active)](const DispatchCall& call) {
            const Variant* what = call.Arg(kWhatParameter);
            const Variant* replacement = call.Arg(kReplacementParameter);
            // Both arguments must be given: an empty replacement is accepted, a missing one is
            // not.
            if (!what || !replacement) return DISP_E_BADPARAMCOUNT;
            ExcelSheet* sheet = active();
            if (!sheet) return DISP_E_MEMBERNOTFOUND;
            // An empty What succeeds without touching the sheet.
            if (!VariantText(*what).empty()) sheet->ReplaceAll(VariantText(*what), VariantText(*replacement));
            return HRESULT(0);
        });
    }
};

}  // namespace

DispatchPtr MakeWordSelection(std::function<WordDocument*()> active) {
    return std::make_shared<WordSelection>(std::move(active));
}

DispatchPtr MakeExcelCells(std::function<ExcelSheet*()> active) {
    return std::make_shared<ExcelCells>(std::move(active));
}
