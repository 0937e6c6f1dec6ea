// PseudoColourUpdate.cpp - installs the pseudo-colour tables the settings give.
#include "driver/pipeline/PseudoColourUpdate.h"

#include <utility>

#include "driver/pipeline/PseudoColour.h"

// Installs the tables that the current settings give; T decides whether a 16-bit one is built.
// When they give none, only pseudoActive is cleared and the old tables stay, so pseudoActive must
// be checked before they are used.
template <typename T>
void PL_UpdatePseudoColor(Pipeline<T>& p) {
    const PipelineSettings& s = p.settings;
    zv::PseudoTables tables =
        zv::BuildPseudoTables(s.pseudoEnable, static_cast<int32_t>(s.pseudoStart),
                              static_cast<int32_t>(s.pseudoEnd), p.comp, sizeof(T) == 2, p.bitDepth);
    p.pseudoActive = tables.active;
    if (!tables.active) return;
    p.pseudoLut = std::move(tables.lut8);
    p.pseudoLut16 = std::move(tables.lut16);
}

template void PL_UpdatePseudoColor<uint8_t>(Pipeline<uint8_t>&);
template void PL_UpdatePseudoColor<uint16_t>(Pipeline<uint16_t>&);
