// EdfTranspose.cpp - row spectra to column spectra and back, a 2 x 2 block of complex cells per step: each
// cell is one 64-bit lane, so two loads and two unpacks move four cells.
#include "imaging/multi/edf/EdfTranspose.h"

#include <emmintrin.h>

namespace {

// fftwf_complex is an array of two floats, which C++ cannot assign as a whole, so the real and
// imaginary parts are copied one by one.
inline void CopyCell(fftwf_complex& to, const fftwf_complex& from) {
    to[0] = from[0];
    to[1] = from[1];
}

// Reads cells[0] and cells[1], 16 bytes at any alignment. The doubles only carry the bits of two
// floats each; no arithmetic may be done on them.
inline __m128d LoadPair(const fftwf_complex* cells) {
    return _mm_loadu_pd(reinterpret_cast<const double*>(cells));
}

inline void StorePair(fftwf_complex* cells, __m128d pair) {
    _mm_storeu_pd(reinterpret_cast<double*>(cells), pair);
}

}  // namespace

// Takes any count, odd or zero, and so also finishes the column that RowsIntoColumns cannot pair.
void RowsIntoColumnsPlain(const fftwf_complex* rows, size_t rowStride, int count, int columnCount,
                          fftwf_complex* columns, size_t columnStride) {
    for (int x = 0; x < columnCount; ++x)
        for (int r = 0; r < count; ++r)
            CopyCell(columns[size_t(x) * columnStride + size_t(r)], rows[size_t(r) * rowStride + size_t(x)]);
}

// Both ways go column pair by column pair, the rows inside: each column's cells are one short run, the
// rows' cells are walked in order.
void RowsIntoColumns(const fftwf_complex* rows, size_t rowStride, int count, int columnCount,
                     fftwf_complex* columns, size_t columnStride) {
    int x = 0;
    // With columnCount 5, x takes 0 and 2 and stops at 4, leaving one column.
    for (; x + 2 <= columnCount; x += 2) {
        fftwf_complex* left = columns + size_t(x) * columnStride;
        fftwf_complex* right = left + columnStride;
        int r = 0;
        for (; r + 2 <= count; r += 2) {
            const __m128d upper = LoadPair(rows + size_t(r) * rowStride + size_t(x));
            const __m128d lower = LoadPair(rows + size_t(r + 1) * rowStride + size_t(x));
            // The low lanes are cell x of rows r and r + 1, neighbours in the left column; the
            // high lanes are cell x + 1 of both rows, for the right one.
            StorePair(left + r, _mm_unpacklo_pd(upper, lower));
            StorePair(right + r, _mm_unpackhi_pd(upper, lower));
        }
        // An odd count leaves one row, copied by cell because a pair would reach into row r + 1,
        // outside the group.
        for (; r < count; ++r) {
            CopyCell(left[r], rows[size_t(r) * rowStride + size_t(x)]);
            CopyCell(right[r], rows[size_t(r) * rowStride + size_t(x) + 1]);
        }
    }
    // For an even columnCount no column is left and this call copies nothing.
    RowsIntoColumnsPlain(rows + x, rowStride, count, columnCount - x, columns + size_t(x) * columnStride,
                         columnStride);
}

void ColumnsIntoRowsPlain(const fftwf_complex* columns, size_t columnStride, int count, int columnCount,
                          fftwf_complex* rows, size_t rowStride) {
    for (int x = 0; x < columnCount; ++x)
        for (int r = 0; r < count; ++r)
            CopyCell(rows[size_t(r) * rowStride + size_t(x)], columns[size_t(x) * columnStride + size_t(r)]);
}

void ColumnsIntoRows(const fftwf_complex* columns, size_t columnStride, int count, int columnCount,
                     fftwf_complex* rows, size_t rowStride) {
    int x = 0;
    for (; x + 2 <= columnCount; x += 2) {
        const fftwf_complex* left = columns + size_t(x) * columnStride;
        const fftwf_complex* right = left + columnStride;
        int r = 0;
        // Transposing a 2 x 2 block undoes itself, so the same two unpacks serve the way back.
        for (; r + 2 <= count; r += 2) {
            const __m128d a = LoadPair(left + r);
            const __m128d b = LoadPair(right + r);
            StorePair(rows + size_t(r) * rowStride + size_t(x), _mm_unpacklo_pd(a, b));
            StorePair(rows + size_t(r + 1) * rowStride + size_t(x), _mm_unpackhi_pd(a, b));
        }
        for (; r < count; ++r) {
            CopyCell(rows[size_t(r) * rowStride + size_t(x)], left[r]);
            CopyCell(rows[size_t(r) * rowStride + size_t(x) + 1], right[r]);
        }
    }
    // The start moves on by x whole columns in the source but by only x cells in the rows.
    ColumnsIntoRowsPlain(columns + size_t(x) * columnStride, columnStride, count, columnCount - x, rows + x,
                         rowStride);
}
