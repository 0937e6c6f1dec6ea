// EdfTransposeTest.cpp - the vector copies between row and column spectra against the plain loops.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/multi/edf/EdfTranspose.h"

namespace {

// Numbered yields no negative value, so a cell still holding this was never written by a copy.
constexpr float kUnwritten = -1.0f;

// Each float equals its own index, real parts even and imaginary parts odd, so a misplaced cell or
// swapped parts show up. The sizes used here stay far below 2^24, where a float still holds every
// whole number exactly.
std::vector<float> Numbered(size_t cells) {
    std::vector<float> v(cells * 2);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = float(i);
    return v;
}

// A view into v, not a copy: it holds only while v is neither resized nor destroyed.
fftwf_complex* Cells(std::vector<float>& v) {
    return reinterpret_cast<fftwf_complex*>(v.data());
}

}  // namespace

TEST(EdfTranspose, VectorCopiesBothWaysEqualThePlainOnesOverOddSizesAndLeaveThePaddingAlone) {
    struct Shape {
        int count, columns;
    };
    for (const Shape s : {Shape{1, 1}, Shape{8, 1025}, Shape{7, 33}, Shape{3, 2}, Shape{2, 9}, Shape{5, 6}}) {
        // Strides a few cells longer than the lines, as the line-rounded arrays have.
        const size_t rowStride = size_t(s.columns) + 3, columnStride = size_t(s.count) + 5;
        std::vector<float> rows = Numbered(size_t(s.count) * rowStride);
        std::vector<float> plain(size_t(s.columns) * columnStride * 2, kUnwritten), vector = plain;
        RowsIntoColumnsPlain(Cells(rows), rowStride, s.count, s.columns, Cells(plain), columnStride);
        RowsIntoColumns(Cells(rows), rowStride, s.count, s.columns, Cells(vector), columnStride);
        // Whole arrays are compared, padding included, so a stray write by the vector copy alone
        // fails here too.
        ASSERT_EQ(vector, plain) << s.count << " x " << s.columns;
        // Pins the plain copy itself, by the imaginary part of the last cell: for 3 x 2 the
        // strides are 5 and 8, so plain[21] must be 23.
        EXPECT_EQ(plain[2 * (size_t(s.columns - 1) * columnStride + size_t(s.count - 1)) + 1],
                  rows[2 * (size_t(s.count - 1) * rowStride + size_t(s.columns - 1)) + 1]);
        // The first padding cell after column 0.
        EXPECT_EQ(plain[2 * size_t(s.count)], kUnwritten);

        std::vector<float> columns = Numbered(size_t(s.columns) * columnStride);
        std::vector<float> plainRows(size_t(s.count) * rowStride * 2, kUnwritten), vectorRows = plainRows;
        ColumnsIntoRowsPlain(Cells(columns), columnStride, s.count, s.columns, Cells(plainRows), rowStride);
        ColumnsIntoRows(Cells(columns), columnStride, s.count, s.columns, Cells(vectorRows), rowStride);
        ASSERT_EQ(vectorRows, plainRows) << s.count << " x " << s.columns;
        // The real part this time: for 3 x 2, plainRows[22] must be 20.
        EXPECT_EQ(plainRows[2 * (size_t(s.count - 1) * rowStride + size_t(s.columns - 1))],
                  columns[2 * (size_t(s.columns - 1) * columnStride + size_t(s.count - 1))]);
        EXPECT_EQ(plainRows[2 * size_t(s.columns)], kUnwritten);
    }
}
