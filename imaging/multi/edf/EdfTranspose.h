// EdfTranspose.h - the copies between a group of row spectra and the column-major spectra of a plane,
// plain and two cells by two on vector registers.
#pragma once

#include <fftw3.h>

#include <cstddef>

// Cell x of row r (at rows + r * rowStride) to cell r of column x (at columns + x * columnStride), for
// r < count and x < columnCount.
void RowsIntoColumnsPlain(const fftwf_complex* rows, size_t rowStride, int count, int columnCount,
                          fftwf_complex* columns, size_t columnStride);
void RowsIntoColumns(const fftwf_complex* rows, size_t rowStride, int count, int columnCount,
                     fftwf_complex* columns, size_t columnStride);
// The way back: cell r of column x to cell x of row r.
void ColumnsIntoRowsPlain(const fftwf_complex* columns, size_t columnStride, int count, int columnCount,
                          fftwf_complex* rows, size_t rowStride);
void ColumnsIntoRows(const fftwf_complex* columns, size_t columnStride, int count, int columnCount,
                     fftwf_complex* rows, size_t rowStride);
