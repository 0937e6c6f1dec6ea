// KernelDefaults.cpp - the default set of the kernel library, cell by cell and in stored tap order.
#include "imaging/ops/filters/KernelDefaults.h"

namespace {

// Builds the stock structuring elements and convolution kernels from text grids and hands them out
// as two shared lists. Each grid goes through KernelFromGrid, which stores taps row by row from
// the top, and some results are then rearranged by WithTapOrder or WithRowOrder. Tap order is part
// of a kernel's value, since KernelEntry's equality compares the tap vectors element by element.
// Each list is built on the first request for it and stays constant afterwards, so callers that
// want to edit one take copies through AddDefaultKernels.
constexpr const char* kCircle7 =
    ". . x x x . . / . x x x x x . / x x x x x x x / x x x x x x x / x x x x x x x / . x x x x x . / . . x x "
    "x . .";

// An "x" cell gives a tap of weight 0, so every weight in these entries is 0 and only the tap
// positions carry the shape. An explicit order has to name all taps of its grid, because
// WithTapOrder keeps just the listed ones.
KernelList MakeStructuringElements() {
    KernelList list;
    // 21 taps, from the middle outwards: the anchor, its four direct neighbours, the four
    // diagonals, then the outer top and bottom rows and the outer left and right columns.
    list.push_back(WithTapOrder(
        KernelFromGrid(u"Circle 5x5", 2, 2, ". x x x . / x x x x x / x x x x x / x x x x x / . x x x ."),
        {{0, 0}, {0, 1},   {1, 0},  {0, -1}, {-1, 0}, {-1, 1}, {1, 1},   {1, -1}, {-1, -1}, {-1, 2}, {0, 2},
         {1, 2}, {-1, -2}, {0, -2}, {1, -2}, {-2, 1}, {-2, 0}, {-2, -1}, {2, 1},  {2, 0},   {2, -1}}));
    // Middle row first, then outwards with the row above before the one below. All seven dy values
    // from 3 to -3 must be listed, since a row left out would lose its taps; together they give
    // 3+5+7+7+7+5+3 = 37.
    list.push_back(WithRowOrder(KernelFromGrid(u"Circle 7x7", 3, 3, kCircle7), {0, 1, -1, 2, -2, 3, -3}));
    // Bottom to top, the reverse of the order in which the grid is read.
    list.push_back(WithTapOrder(KernelFromGrid(u"Colomn 1x3", 0, 1, "x / x / x"), {{0, -1}, {0, 0}, {0, 1}}));
    list.push_back(WithTapOrder(KernelFromGrid(u"Cross 3x3", 1, 1, ". x . / x x x / . x ."),
                                {{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}}));
    // The centre is "." and so no tap at all, which leaves eight; an "x" there would add the
    // anchor pixel to the shape.
    list.push_back(WithTapOrder(KernelFromGrid(u"Ring 3x3", 1, 1, "x x x / x . x / x x x"),
                                {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}}));
    // 16 taps by rows: dy 0, 1, 2, then -1 and -2, left to right within each row.
    list.push_back(WithTapOrder(
        KernelFromGrid(u"Ring 5x5", 2, 2, ". x x x . / x x . x x / x . . . x / x x . x x / . x x x ."),
        {{-2, 0},
         {2, 0},
         {-2, 1},
         {-1, 1},
         {1, 1},
         {2, 1},
         {-1, 2},
         {0, 2},
         {1, 2},
         {-2, -1},
         {-1, -1},
         {1, -1},
         {2, -1},
         {-1, -2},
         {0, -2},
         {1, -2}}));
    list.push_back(
        KernelFromGrid(u"Ring 7x7", 3, 3,
                       ". . x x x . . / . x x x x x . / x x . . . x x / x x . . . x x / x x . . . x x / "
                       ". x x x x x . / . . x x x . ."));
    list.push_back(KernelFromGrid(u"Row 3x1", 1, 0, "x x x"));
    // An even side has no middle cell, so the anchor is the top left one and the shape reaches
    // right and down: dx 0 to 1, dy 0 to -1. The order runs down each column in turn.
    list.push_back(
        WithTapOrder(KernelFromGrid(u"Square 2x2", 0, 0, "x x / x x"), {{0, 0}, {0, -1}, {1, 0}, {1, -1}}));
    return list;
}

// Here the numbers are weights, and "." differs from "0": a dot makes no tap, while a zero would
// make a tap of weight 0. When changing a cell, check the sum of the weights: it is 1 for each
// hipass kernel and 0 for the horzedge, vertedge, laplace, tophat and well ones.
KernelList MakeConvolutionKernels() {
    KernelList list;
    list.push_back(KernelFromGrid(u"higauss 5x5", 2, 2,
                                  ". -1 -1 -1 . / -1 . 2 . -1 / -1 2 5 2 -1 / -1 . 2 . -1 / . -1 -1 -1 ."));
    list.push_back(
        KernelFromGrid(u"higauss 7x7", 3, 3,
                       ". . -1 -1 -1 . . / . -1 -1 . -1 -1 . / -1 -1 2 4 2 -1 -1 / -1 . 4 10 4 . -1 / "
                       "-1 -1 2 4 2 -1 -1 / . -1 -1 . -1 -1 . / . . -1 -1 -1 . ."));
    list.push_back(
        KernelFromGrid(u"higauss 9x9", 4, 4,
                       "-1 . -1 -3 -4 -3 -1 . -1 / . -2 -7 -8 -7 -8 -7 -2 . / -1 -7 -5 3 7 3 -5 -7 -1 / "
                       "-3 -8 3 19 27 19 3 -8 -3 / -4 -7 7 27 42 27 7 -7 -4 / -3 -8 3 19 27 19 3 -8 -3 / "
                       "-1 -7 -5 3 7 3 -5 -7 -1 / . -2 -7 -8 -7 -8 -7 -2 . / -1 . -1 -3 -4 -3 -1 . -1"));
    list.push_back(KernelFromGrid(u"hipass 3x3", 1, 1, "-1 -1 -1 / -1 9 -1 / -1 -1 -1"));
    list.push_back(
        KernelFromGrid(u"hipass 5x5", 2, 2,
                       ". -1 -1 -1 . / -1 -1 -1 -1 -1 / -1 -1 21 -1 -1 / -1 -1 -1 -1 -1 / . -1 -1 -1 ."));
    list.push_back(KernelFromGrid(
        u"hipass 7x7", 3, 3,
        ". . -1 -1 -1 . . / . -1 -1 -1 -1 -1 . / -1 -1 -1 -1 -1 -1 -1 / "
        "-1 -1 -1 37 -1 -1 -1 / -1 -1 -1 -1 -1 -1 -1 / . -1 -1 -1 -1 -1 . / . . -1 -1 -1 . ."));
    // Stores the bottom row (1 2 1) before the top one. The middle row is all dots, so dy 0 has no
    // taps to list.
    list.push_back(WithRowOrder(KernelFromGrid(u"horzedge 3x3", 1, 1, "-1 -2 -1 / . . . / 1 2 1"), {-1, 1}));
    list.push_back(KernelFromGrid(u"horzedge 5x5", 2, 2,
                                  "-1 -1 -1 -1 -1 / -1 -1 -1 -1 -1 / . . . . . / 1 1 1 1 1 / 1 1 1 1 1"));
    list.push_back(
        KernelFromGrid(u"horzedge 7x7", 3, 3,
                       "-1 -1 -1 -1 -1 -1 -1 / -1 -1 -1 -1 -1 -1 -1 / -1 -1 -1 -1 -1 -1 -1 / . . . . . . . / "
                       "1 1 1 1 1 1 1 / 1 1 1 1 1 1 1 / 1 1 1 1 1 1 1"));
    list.push_back(KernelFromGrid(u"laplace 3x3", 1, 1, "-1 -1 -1 / -1 8 -1 / -1 -1 -1"));
    list.push_back(KernelFromGrid(u"laplace 5x5", 2, 2,
                                  ". -1 -1 -1 . / -1 . 1 . -1 / -1 1 8 1 -1 / -1 . 1 . -1 / . -1 -1 -1 ."));
    list.push_back(KernelFromGrid(u"laplace 7x7", 3, 3,
                                  "-1 -1 -1 -1 -1 -1 -1 / -1 -1 -1 -1 -1 -1 -1 / -1 -1 -1 -1 -1 -1 -1 / "
                                  "-1 -1 -1 48 -1 -1 -1 / -1 -1 -1 -1 -1 -1 -1 / -1 -1 -1 -1 -1 -1 -1 / "
                                  "-1 -1 -1 -1 -1 -1 -1"));
    // Two taps, (-1, 1) with weight -1 and (1, -1) with weight 1, which cancel on even areas. It
    // is the one kernel here that passes a bias; the others take the default 0.
    list.push_back(KernelFromGrid(u"sculpt ", 1, 1, "-1 . . / . . . / . . 1", 128));
    list.push_back(KernelFromGrid(u"tophat 3x3", 1, 1, "-1 -1 -1 / -1 8 -1 / -1 -1 -1"));
    list.push_back(KernelFromGrid(
        u"tophat 5x5", 2, 2, ". -1 -1 -1 . / -1 -1 3 -1 -1 / -1 3 4 3 -1 / -1 -1 3 -1 -1 / . -1 -1 -1 ."));
    list.push_back(
        KernelFromGrid(u"tophat 7x7", 3, 3,
                       ". . -1 -1 -1 . . / . -1 -1 -1 -1 -1 . / -1 -1 3 3 3 -1 -1 / -1 -1 3 4 3 -1 -1 / "
                       "-1 -1 3 3 3 -1 -1 / . -1 -1 -1 -1 -1 . / . . -1 -1 -1 . ."));
    // In the three unsharp kernels the weights sum to the number of cells: 17 - 8 = 9 here, 49 -
    // 24 = 25 and 97 - 48 = 49 in the larger two.
    list.push_back(KernelFromGrid(u"unsharp 3x3", 1, 1, "-1 -1 -1 / -1 17 -1 / -1 -1 -1"));
    list.push_back(
        KernelFromGrid(u"unsharp 5x5", 2, 2,
                       "-1 -1 -1 -1 -1 / -1 -1 -1 -1 -1 / -1 -1 49 -1 -1 / -1 -1 -1 -1 -1 / -1 -1 -1 -1 -1"));
    list.push_back(KernelFromGrid(u"unsharp 7x7", 3, 3,
                                  "-1 -1 -1 -1 -1 -1 -1 / -1 -1 -1 -1 -1 -1 -1 / -1 -1 -1 -1 -1 -1 -1 / "
                                  "-1 -1 -1 97 -1 -1 -1 / -1 -1 -1 -1 -1 -1 -1 / -1 -1 -1 -1 -1 -1 -1 / "
                                  "-1 -1 -1 -1 -1 -1 -1"));
    list.push_back(KernelFromGrid(u"vertedge 3x3", 1, 1, "-1 . 1 / -2 . 2 / -1 . 1"));
    list.push_back(KernelFromGrid(u"vertedge 5x5", 2, 2,
                                  "-1 -1 . 1 1 / -1 -1 . 1 1 / -1 -1 . 1 1 / -1 -1 . 1 1 / -1 -1 . 1 1"));
    list.push_back(
        KernelFromGrid(u"vertedge 7x7", 3, 3,
                       "-1 -1 -1 . 1 1 1 / -1 -1 -1 . 1 1 1 / -1 -1 -1 . 1 1 1 / -1 -1 -1 . 1 1 1 / "
                       "-1 -1 -1 . 1 1 1 / -1 -1 -1 . 1 1 1 / -1 -1 -1 . 1 1 1"));
    // The well kernels are the tophat kernels of the same size with every sign turned.
    list.push_back(KernelFromGrid(u"well 3x3", 1, 1, "1 1 1 / 1 -8 1 / 1 1 1"));
    list.push_back(
        KernelFromGrid(u"well 5x5", 2, 2, ". 1 1 1 . / 1 1 -3 1 1 / 1 -3 -4 -3 1 / 1 1 -3 1 1 / . 1 1 1 ."));
    list.push_back(KernelFromGrid(u"well 7x7", 3, 3,
                                  ". . 1 1 1 . . / . 1 1 1 1 1 . / 1 1 -3 -3 -3 1 1 / 1 1 -3 -4 -3 1 1 / "
                                  "1 1 -3 -3 -3 1 1 / . 1 1 1 1 1 . / . . 1 1 1 . ."));
    return list;
}

}  // namespace

// The function-local static is built once, even when threads race for the first call, and the
// reference stays valid until static objects are destroyed at exit.
const KernelList& DefaultStructuringElements() {
    static const KernelList list = MakeStructuringElements();
    return list;
}

const KernelList& DefaultConvolutionKernels() {
    static const KernelList list = MakeConvolutionKernels();
    return list;
}

// Appends without clearing or looking for duplicates, so a second call on the same lists leaves
// each default in them twice.
void AddDefaultKernels(KernelList& elements, KernelList& kernels) {
    const KernelList& defaultElements = DefaultStructuringElements();
    const KernelList& defaultKernels = DefaultConvolutionKernels();
    elements.insert(elements.end(), defaultElements.begin(), defaultElements.end());
    kernels.insert(kernels.end(), defaultKernels.begin(), defaultKernels.end());
}
