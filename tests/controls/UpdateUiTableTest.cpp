// The command-state table answers update events in the order Bind would: the latest handler first, a
// skipped event to the one before, ranges and the catch-all among them, the rest to the owner's own.
#include <gtest/gtest.h>
#include <wx/event.h>

#include <string>

#include "controls/UpdateUiTable.h"

namespace {

constexpr int kFirst = 100;
constexpr int kLast = 109;

// The handlers that ran, in order, and whether the owner took the event.
struct Sent {
    std::string ran;
    bool handled;
};

Sent SendTo(wxEvtHandler& owner, std::string& ran, int id) {
    ran.clear();
    wxUpdateUIEvent event(id);
    const bool handled = owner.ProcessEvent(event);
    return {ran, handled};
}

TEST(UpdateUiTable, AnswersInBindOrderWithRangesSkipsAndTheOwnersOwnHandlers) {
    wxEvtHandler owner;
    std::string ran;
    // Bound on the owner before the table: asked only once the table's handlers all skip.
    owner.Bind(
        wxEVT_UPDATE_UI, [&](wxUpdateUIEvent&) { ran += "own "; }, kLast);
    {
        UpdateUiTable table(owner);
        EXPECT_EQ(UpdateUiTable::Of(owner), &table);
        const auto handler = [&](const char* name, bool skip) {
            return [&ran, name, skip](wxUpdateUIEvent& e) {
                ran += name;
                ran += ' ';
                e.Skip(skip);
            };
        };
        table.Add(handler("all", false), wxID_ANY);
        table.Add(handler("range", true), kFirst, kLast);
        table.Add(handler("first", true), kFirst);
        BindUpdateUi(owner, handler("second", false), kFirst);
        // A handler that adds one while it runs: the new one answers from the next event on.
        table.Add(
            [&](wxUpdateUIEvent& e) {
                ran += "adds ";
                table.Add(handler("added", false), kFirst + 1);
                e.Skip();
            },
            kFirst + 1);

        const struct {
            int id;
            const char* ran;
        } cases[] = {
            {kFirst, "second "},    {kFirst + 1, "adds range all "},
            {kFirst + 1, "added "}, {kLast, "range all "},
            {kLast + 1, "all "},
        };
        for (const auto& c : cases) {
            const Sent sent = SendTo(owner, ran, c.id);
            EXPECT_EQ(sent.ran, c.ran) << c.id;
            EXPECT_TRUE(sent.handled) << c.id;
        }
    }
    // Without the table the owner's own handlers answer as before, and nothing else runs.
    EXPECT_EQ(UpdateUiTable::Of(owner), nullptr);
    EXPECT_EQ(SendTo(owner, ran, kLast).ran, "own ");
    EXPECT_FALSE(SendTo(owner, ran, kFirst).handled);
}

TEST(UpdateUiTable, SkippedByAllGoesOnToTheOwnersOwnHandler) {
    wxEvtHandler owner;
    std::string ran;
    owner.Bind(
        wxEVT_UPDATE_UI, [&](wxUpdateUIEvent&) { ran += "own "; }, kFirst);
    UpdateUiTable table(owner);
    table.Add(
        [&](wxUpdateUIEvent& e) {
            ran += "table ";
            e.Skip();
        },
        kFirst);
    const Sent sent = SendTo(owner, ran, kFirst);
    EXPECT_EQ(sent.ran, "table own ");
    EXPECT_TRUE(sent.handled);
    EXPECT_FALSE(SendTo(owner, ran, kLast).handled);
}

}  // namespace
