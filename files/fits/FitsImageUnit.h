// FitsImageUnit.h - finding the unit of a FITS file that holds its image.
#pragma once

#include <fitsio.h>

// Moves to the image unit to read: the primary one, or, when it holds no data (tile-compressed files
// keep the image in an extension), the first extension; whether there is one.
bool MoveToFitsImageUnit(fitsfile* file);

// Bytes per sample of the FITS library's sample types the reader asks for (TBYTE, TSHORT); 0 for others.
int FitsSampleBytes(int type);
