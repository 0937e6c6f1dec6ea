// SystemErrorMessage.h - the warning box that reports a failed system or driver call by its code.
#pragma once

#include <cstdint>

class wxWindow;

// Shows the system's text of the code followed by the code as "0x%08x"; this system keeps no texts for
// its codes, so the box shows "ids_errgeneric" and the code on the next line.
void ShowSystemErrorMessage(wxWindow* parent, int32_t code);
