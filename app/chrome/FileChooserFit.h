// FileChooserFit.h - keeps the toolkit's file choosers inside the screen they open on.
#pragma once

// From the first call on, every file chooser that would be larger than the work area of its screen
// opens shrunk to it (not below its smallest size) and placed inside it; choosers that fit are left
// as the toolkit places them. Later calls do nothing.
void KeepFileChoosersOnScreen();
