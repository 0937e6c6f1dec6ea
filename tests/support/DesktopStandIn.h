// DesktopStandIn.h - the program that stands in for the desktop's opener in every test program.
#pragma once

// Started in place of the desktop's program that shows files and folders, so that no test starts a real
// desktop program; it does nothing. A test that checks what is opened names its own opener and puts this
// one back when it ends.
inline constexpr const char* kStandInOpener = "true";
