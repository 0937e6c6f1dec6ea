// Values the application derives once from the machine at start-up.
#pragma once

#include <cstdint>

// Decimal separator of the user's locale, after the C runtime locale is set to the user's.
char DetectDecimalSeparator();

// Largest image in bytes still drawn with interpolation, from the physical memory in MiB.
uint64_t DisplayBudgetForMemory(uint64_t physicalMiB);
uint64_t PhysicalMemoryMiB();
