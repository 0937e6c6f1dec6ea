// DisplayInput.h - the window tests' wait for the X server's next event on the toolkit's own connection.
#pragma once

#include <chrono>

// Waits up to `longest` for input from the X server; whether some came.
bool WaitForDisplayInput(std::chrono::microseconds longest);
