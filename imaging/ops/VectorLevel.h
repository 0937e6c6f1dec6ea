// VectorLevel.h - whether the program's own vector kernels take their AVX2 builds.
#pragma once

// True when the processor runs AVX2 and the instruction-set cap (kCpuLevelVariable, the one switch the
// driver's kernels follow too) does not hold the process below it; read once.
bool ProgramUsesAvx2();
