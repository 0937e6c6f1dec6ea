// FitsImageUnit.cpp - finding the unit of a FITS file that holds its image.
#include "files/fits/FitsImageUnit.h"

bool MoveToFitsImageUnit(fitsfile* file) {
    int status = 0, type = 0, axes = 0;
    if (fits_get_hdu_type(file, &type, &status) != 0 || type != IMAGE_HDU) return false;
    if (fits_get_img_dim(file, &axes, &status) != 0) return false;
    if (axes != 0) return true;
    if (fits_movabs_hdu(file, 2, &type, &status) != 0) return false;
    return type == IMAGE_HDU;
}

int FitsSampleBytes(int type) {
    return type == TBYTE ? 1 : type == TSHORT ? 2 : 0;
}
