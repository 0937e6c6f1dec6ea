// TestDataHome.h - the program's data folder of a test program, kept out of the user's own.
#pragma once

// Points XDG_DATA_HOME back at the folder the test program started with: a test that moved it into a
// scratch folder of its own calls this as it ends (removing the variable would send the process's later
// tests to the user's own data folder).
void RestoreStartDataHome();
