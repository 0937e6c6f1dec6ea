// TestDataHome.cpp - every test program keeps the program's data files in a folder of the build.
#include "tests/support/TestDataHome.h"

#include <cstdlib>
#include <string>

#include "tests/TestPaths.h"

namespace {

// Set by the first test program of a run; a test program it starts keeps the folder it was handed.
constexpr char kDataHomeSet[] = "VIREON_TEST_DATA_HOME";

std::string& StartDataHome() {
    static std::string folder;
    return folder;
}

// Before any test runs: magnification tables, kernel files and presets the tests write go to
// <build>/test-data-home, whatever the user's environment names.
[[maybe_unused]] const bool kDataHomeChosen = [] {
    const char* handed = std::getenv("XDG_DATA_HOME");
    if (std::getenv(kDataHomeSet) != nullptr && handed != nullptr) {
        StartDataHome() = handed;
    } else {
        StartDataHome() = (test_paths::BuildRoot() / "test-data-home").string();
        ::setenv("XDG_DATA_HOME", StartDataHome().c_str(), 1);
        ::setenv(kDataHomeSet, "1", 1);
    }
    return true;
}();

}  // namespace

void RestoreStartDataHome() {
    ::setenv("XDG_DATA_HOME", StartDataHome().c_str(), 1);
}
