// DesktopStandIn.cpp - every test program starts with the stand-in for the desktop's opener.
#include "tests/support/DesktopStandIn.h"

#include <cstdlib>

namespace {

// Before any test runs; an opener named in the test's environment is kept.
[[maybe_unused]] const bool kStandInSet = ::setenv("VIREON_FOLDER_OPENER", kStandInOpener, 0) == 0;

}  // namespace
