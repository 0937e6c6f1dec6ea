// FitsKeywords.h - capture and metadata keywords written into an open FITS file.
#pragma once

#include <fitsio.h>

#include "files/fits/FitsFile.h"

// Writes the capture and metadata keywords into an open FITS file. Errors travel in `status`
// to the close, so one failing keyword does not stop the others.
void WriteFitsKeywords(fitsfile* file, const FitsWriteParams& params, int* status);
