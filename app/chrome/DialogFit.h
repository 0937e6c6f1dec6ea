// DialogFit.h - keeps the program's dialogs inside the screen they open on.
#pragma once

// From the first call on, every dialog of the program that would be larger than the work area of its
// screen opens shrunk to it (not below the smallest size of its contents), one smaller than its contents
// opens grown to them, and either is centred over its parent inside the screen; dialogs that fit are left
// as the toolkit places them. Later calls do nothing.
void KeepDialogsOnScreen();
