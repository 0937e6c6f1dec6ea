// DemosaicQuality.h - the colour PSNR of every demosaic method, ours beside OpenCV's and LibRaw's, on the
// photographs Debian packages ship.
#pragma once

// Mosaics each photograph found (red-green / green-blue) at 8 and at 16 bits, demosaics it with every method
// and prints a table of the colour PSNR against the full-colour original, per photograph and the mean.
void PrintDemosaicQuality();
