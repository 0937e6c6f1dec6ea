// Timing services of the CPU policy.
#pragma once

// Asks for the finest timer resolution. Linux timers are already high resolution, so this only logs.
void SetPreciseTimer();
// Spins until 1 ms has passed since the call, giving the processor away in every turn when `yield`.
void PreciseSleep(bool yield);
