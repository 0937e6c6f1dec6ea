// vireon-fitsdecode: decodes the image of one FITS file into the memory file the reader hands over as
// descriptor 3, so that a damaged compressed tile can crash or stall only this process.
// Arguments: the file's path, the sample type (TBYTE or TSHORT) and the number of samples. The stored
// integers are written unscaled: the reader turns them into picture samples.
#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdlib>

#include "files/fits/FitsImageUnit.h"

namespace {

// The descriptor of the memory file the samples go into.
constexpr int kSampleFile = 3;
// Exit codes: the samples were written; the arguments or the memory file were wrong; the file was not read.
constexpr int kDecoded = 0;
constexpr int kBadCall = 2;
constexpr int kUnread = 1;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return kBadCall;
    const int type = std::atoi(argv[2]);
    const long long count = std::atoll(argv[3]);
    const int sampleBytes = FitsSampleBytes(type);
    struct stat memory = {};
    if (sampleBytes == 0 || count <= 0 || fstat(kSampleFile, &memory) != 0 ||
        memory.st_size != off_t(count) * sampleBytes)
        return kBadCall;
    void* samples = mmap(nullptr, size_t(memory.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, kSampleFile, 0);
    if (samples == MAP_FAILED) return kBadCall;
    fitsfile* file = nullptr;
    int status = 0;
    // The disk-file opener takes the name literally: no extended-name syntax.
    if (fits_open_diskfile(&file, argv[1], READONLY, &status) != 0 || !MoveToFitsImageUnit(file))
        return kUnread;
    LONGLONG first[3] = {1, 1, 1};
    const bool read = fits_set_bscale(file, 1.0, 0.0, &status) == 0 &&
                      fits_read_pixll(file, type, first, count, nullptr, samples, nullptr, &status) == 0;
    fits_close_file(file, &status);
    return read ? kDecoded : kUnread;
}
