// LensTableTest.cpp - tests of the lens table: order, lookup, curve choice and motor positions.
#include "driver/core/LensTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(LensTable, HoldsTheLensesInOrderEndedByTheTerminator) {
    const auto& table = LensTable();
    ASSERT_EQ(table.size(), 25u);
    EXPECT_EQ(table.front().id, 50);
    EXPECT_EQ(table[23].id, 43718);
    EXPECT_EQ(table.back().id, 0);
    EXPECT_EQ(table[21].curves.size(), 49u);
    EXPECT_EQ(table[17].curves.size(), 34u);
}

TEST(LensTable, LooksUpByIdComparedAsSixteenBits) {
    ASSERT_NE(FindLens(172), nullptr);
    EXPECT_EQ(std::string(FindLens(172)->name), "Sigma 150-600mm f/5-6.3 DG OS HSM|S");
    EXPECT_EQ(FindLens(0x10000 + 241), FindLens(241));
    EXPECT_EQ(FindLens(0), nullptr);
    EXPECT_EQ(FindLens(51), nullptr);
}

TEST(LensTable, SelectsTheFirstCurveAtLeastTheFocalLength) {
    const LensEntry* lens = FindLens(4146);
    ASSERT_NE(lens, nullptr);
    ASSERT_NE(lens->CurveFor(36), nullptr);
    EXPECT_EQ(lens->CurveFor(36)->focal, 37);
    EXPECT_EQ(lens->CurveFor(18)->focal, 18);
    EXPECT_EQ(lens->CurveFor(55)->focal, 55);
    EXPECT_EQ(lens->CurveFor(56), nullptr);
    EXPECT_EQ(FindLens(50)->CurveFor(18), nullptr);
}

// The listed positions were computed from coefficients with more digits than the six
// the table keeps, so two of them land one step lower than the rounded coefficients give.
TEST(LensTable, CurvesGiveTheListedMotorPositions) {
    struct Case {
        uint16_t lens, focal;
        double x;
        int position;
    } cases[] = {
        {241, 50, 45, 35},     {241, 50, 100, 2954}, {241, 50, 255, 4129},   {4146, 18, 26, 287},
        {4146, 18, 183, 1155}, {36912, 18, 40, 653}, {36912, 18, 272, 3220},
    };
    for (const Case& c : cases) {
        const FocusCurve* curve = FindLens(c.lens)->CurveFor(c.focal);
        ASSERT_NE(curve, nullptr);
        EXPECT_LE(std::abs(curve->Position(c.x) - c.position), 1) << c.lens << " at " << c.x;
    }
    EXPECT_EQ(FindLens(241)->CurveFor(50)->Position(45), 35);
}

}  // namespace
