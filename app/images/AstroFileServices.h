// AstroFileServices.h - the file code's hooks into the program: driver demosaic, FITS and SER readers.
#pragma once

#include "app/AppState.h"
#include "app/Profile.h"
#include "files/FileContext.h"

// Connects the file code to the program: the driver's demosaic for the FITS and SER readers, the
// FITS reader and writer of the file context, the creator text of FITS headers, and the metadata
// list read from the profile section "Metadata".
void InstallAstroFileServices(FileContext& context, const AppState& state, Profile& profile);
