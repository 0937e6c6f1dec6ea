// BuiltinKernels.cpp - the built-in kernels of the enhance, edge and morphology filters.
#include "imaging/ops/filters/BuiltinKernels.h"

#include <array>
#include <map>
#include <string>

#include "imaging/ops/filters/KernelDefaults.h"

namespace {

using Family = std::array<KernelEntry, kKernelSizeCodes>;

// Searches the convolution kernels first and the structuring elements second, so a name found in
// both resolves to the convolution kernel. The match is exact, including spaces and odd spellings;
// an unknown name gives an empty entry, not an error.
const KernelEntry& Default(const std::u16string& name) {
    for (const KernelEntry& k : DefaultConvolutionKernels())
        if (k.name == name) return k;
    for (const KernelEntry& k : DefaultStructuringElements())
        if (k.name == name) return k;
    static const KernelEntry none;
    return none;
}

// A full square or disc of side `side`: rows of `widths` cells centred, every cell `cell`.
KernelEntry Centred(std::u16string name, const std::vector<int>& widths, const std::string& cell,
                    const std::string& centre) {
    const int side = int(widths.size());
    std::string grid;
    for (int r = 0; r < side; ++r) {
        if (r) grid += " / ";
        // Row 0 of the 11-wide circle has width 5, so its margin is 3 and cells 3 to 7 are filled.
        // A width must be odd or even as the side is, or the halving would draw the row one cell
        // wider.
        const int margin = (side - widths[size_t(r)]) / 2;
        for (int c = 0; c < side; ++c) {
            if (c) grid += ' ';
            const bool inside = c >= margin && c < side - margin;
            // The centre is replaced only if it lies inside the shape. The 3x3 lopass passes "."
            // there, so its middle is written like a cell outside.
            grid += !inside ? "." : (r == side / 2 && c == side / 2) ? centre : cell;
        }
    }
    return KernelFromGrid(std::move(name), side / 2, side / 2, grid);
}

// Built on the first call and kept for the life of the program, so pointers into it stay valid.
// Position in each array is the size code, not the side: code 0 is 3x3 in most families but 5x5
// for Higauss.
const std::map<KernelFamily, Family>& Families() {
    static const std::map<KernelFamily, Family> families = {
        {KernelFamily::Lopass,
         {Centred(u"lopass 3x3", {3, 3, 3}, "1", "."), Centred(u"lopass 5x5", {5, 5, 5, 5, 5}, "1", "1"),
          Centred(u"lopass 7x7", {7, 7, 7, 7, 7, 7, 7}, "1", "1")}},
        {KernelFamily::Hipass, {Default(u"hipass 3x3"), Default(u"hipass 5x5"), Default(u"hipass 7x7")}},
        {KernelFamily::Gauss,
         {KernelFromGrid(u"gauss 3x3", 1, 1, "1 2 1 / 2 4 2 / 1 2 1"),
          KernelFromGrid(u"gauss 5x5", 2, 2, "1 1 2 1 1 / 1 2 4 2 1 / 2 4 8 4 2 / 1 2 4 2 1 / 1 1 2 1 1"),
          KernelFromGrid(u"gauss 7x7", 3, 3,
                         "1 1 2 2 2 1 1 / 1 2 2 4 2 2 1 / 2 2 4 8 4 2 2 / 2 4 8 16 8 4 2 / 2 2 4 8 4 2 2 / "
                         "1 2 2 4 2 2 1 / 1 1 2 2 2 1 1")}},
        {KernelFamily::Higauss, {Default(u"higauss 5x5"), Default(u"higauss 7x7"), Default(u"higauss 9x9")}},
        {KernelFamily::Unsharp, {Default(u"unsharp 3x3"), Default(u"unsharp 5x5"), Default(u"unsharp 7x7")}},
        {KernelFamily::Laplace, {Default(u"laplace 3x3"), Default(u"laplace 5x5"), Default(u"laplace 7x7")}},
        {KernelFamily::HorzEdge,
         {Default(u"horzedge 3x3"), Default(u"horzedge 5x5"), Default(u"horzedge 7x7")}},
        {KernelFamily::VertEdge,
         {Default(u"vertedge 3x3"), Default(u"vertedge 5x5"), Default(u"vertedge 7x7")}},
        {KernelFamily::Tophat, {Default(u"tophat 3x3"), Default(u"tophat 5x5"), Default(u"tophat 7x7")}},
        {KernelFamily::Well, {Default(u"well 3x3"), Default(u"well 5x5"), Default(u"well 7x7")}},
    };
    return families;
}

}  // namespace

// The size is checked before the array is indexed. Every enumerator has a row in the table; at()
// would throw for a value outside the enumeration.
const KernelEntry* BuiltinKernel(KernelFamily family, int size) {
    if (size < 0 || size >= kKernelSizeCodes) return nullptr;
    return &Families().at(family)[size_t(size)];
}

// The trailing space belongs to the name; without it the lookup would return the empty entry.
const KernelEntry& SculptKernel() {
    return Default(u"sculpt ");
}

// The shape code is the position in this array, so the order is fixed. The 2x2 square has no
// middle cell and takes its origin at cell 0, 0.
const KernelEntry* FlatElement(int shape) {
    static const std::array<KernelEntry, 7> elements = {
        KernelFromGrid(u"Square 2x2", 0, 0, "x x / x x"),
        Default(u"Row 3x1"),
        Default(u"Colomn 1x3"),
        Default(u"Cross 3x3"),
        Default(u"Circle 5x5"),
        Default(u"Circle 7x7"),
        Centred(u"Circle 11x11", {5, 7, 9, 11, 11, 11, 11, 11, 9, 7, 5}, "x", "x"),
    };
    if (shape < 0 || shape >= int(elements.size())) return nullptr;
    return &elements[size_t(shape)];
}

const KernelEntry* GradientSquare(int size) {
    static const std::array<KernelEntry, kKernelSizeCodes> squares = {
        Centred(u"Square 3x3", {3, 3, 3}, "x", "x"),
        Centred(u"Square 5x5", {5, 5, 5, 5, 5}, "x", "x"),
        Centred(u"Square 7x7", {7, 7, 7, 7, 7, 7, 7}, "x", "x"),
    };
    if (size < 0 || size >= kKernelSizeCodes) return nullptr;
    return &squares[size_t(size)];
}
