// ManualCountModelTest.cpp - manual counting's categories: shares, the counts as text and erasing by reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "count/CountManual.h"
#include "platform/lingo/Lingo.h"

namespace {

// At this resolution one level of reach is one display pixel; twice the resolution doubles it.
constexpr int kScreenDpi = 96;

// The marks lie side by side at x = 0, 1, 2 and so on, so no two share a place.
CountManualCategory Category(const char16_t* name, size_t marks, uint8_t size = 3) {
    CountManualCategory category;
    category.name = name;
    category.size = size;
    for (size_t i = 0; i < marks; ++i)
        category.marks.push_back({int32_t(i), 0});
    return category;
}

// The column titles come from the language table, so the expected text holds in whatever language
// is active.
std::string Header() {
    return lingo_string_utf8("ids_type") + "\t" + lingo_string_utf8("ids_count") + "\t" +
           lingo_string_utf8("ids_perct") + "\r\n";
}

// Marks shown one display pixel per image pixel from the origin.
void Unzoomed(const ManualMark& mark, int32_t* x, int32_t* y) {
    *x = mark.x;
    *y = mark.y;
}

}  // namespace

TEST(ManualCountText, TotalLineOnlyWithMarksAndTwoCategories) {
    // Without marks there is no whole to take a share of: the column stays empty and there is no
    // division by zero.
    EXPECT_EQ(ManualCountText({Category(u"A", 0), Category(u"B", 0)}), Header() + "A\t0\t\r\nB\t0\t\r\n");
    // One category is its own total, so no total line follows.
    EXPECT_EQ(ManualCountText({Category(u"A", 3)}), Header() + "A\t3\t100.00%\r\n");
    EXPECT_EQ(ManualCountText({Category(u"A", 1), Category(u"B", 1), Category(u"C", 2)}),
              Header() + "A\t1\t25.00%\r\nB\t1\t25.00%\r\nC\t2\t50.00%\r\n" + lingo_string_utf8("ids_total") +
                  "\t4\t100%");
    EXPECT_EQ(ManualShareText(1, 3), "33.33%");
    EXPECT_EQ(ManualShareText(0, 0), "");
}

TEST(ManualCountErase, ReachIsClampedToTheLevelsTwoToSeven) {
    // Levels 1 and 9 are pulled to 2 and 7.
    EXPECT_EQ(ManualEraseReach(1, kScreenDpi), 2);
    EXPECT_EQ(ManualEraseReach(9, kScreenDpi), 7);
    EXPECT_EQ(ManualEraseReach(3, 2 * kScreenDpi), 6);
    const struct {
        int32_t x;
        bool erased;
    } cases[] = {{12, true}, {13, false}};
    for (const auto& c : cases) {
        // Size 1 is raised to a reach of 2. From the mark at 10, x = 12 is 2 away and erases; x =
        // 13 is 3 away and does not, so the reach is inclusive.
        std::vector<CountManualCategory> categories = {Category(u"A", 0, 1)};
        categories[0].marks = {{10, 0}};
        EXPECT_EQ(EraseManualMarks(categories, c.x, 0, kScreenDpi, Unzoomed), c.erased) << c.x;
    }
}

TEST(ManualCountErase, DistancesFarApartDoNotWrapIntoReach) {
    std::vector<CountManualCategory> categories = {Category(u"A", 0, 7)};
    // The points are 4,000,000,000 apart, more than 32 signed bits hold, and the square of that,
    // 1.6e19, does not fit 64 signed bits either.
    categories[0].marks = {{2'000'000'000, 0}};
    EXPECT_FALSE(EraseManualMarks(categories, -2'000'000'000, 65536, kScreenDpi, Unzoomed));
    EXPECT_EQ(categories[0].marks.size(), 1u);
}
