// A FITS save removes the temporaries that earlier saves, killed before they finished, left in its folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "AstroFileSupport.h"
#include "files/fits/FitsFile.h"

namespace {

TEST(FitsTemporaries, AFitsSaveRemovesTheStaleTemporariesOfItsFolder) {
    AstroScratch scratch;
    constexpr time_t kAnHourAgo = 3600;
    const timespec old[2] = {{std::time(nullptr) - kAnHourAgo, 0}, {std::time(nullptr) - kAnHourAgo, 0}};
    const struct {
        const char* name;
        bool old;
    } left[] = {{".fits-Gh34Jk", true}, {".a.fits.Rt56Yu.part", true}, {".fits-Fresh1", false}};
    for (const auto& file : left) {
        std::ofstream(scratch.Path(file.name)) << "left";
        if (file.old) {
            ASSERT_EQ(::utimensat(AT_FDCWD, scratch.Path(file.name).c_str(), old, 0), 0);
        }
    }
    DibBuffer frame = MakeAstroRawFrame(8, 8, 16, "YYYY", [](int x, int y) { return 100 * y + x; });
    ASSERT_EQ(WriteFitsMonoImage(scratch.Path("a.fits"), frame.get(), FitsWriteParams{}), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path(".fits-Gh34Jk")));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path(".a.fits.Rt56Yu.part")));
    // Too new to be taken for left behind: it may be a save that has just begun.
    EXPECT_TRUE(std::filesystem::exists(scratch.Path(".fits-Fresh1")));
    EXPECT_TRUE(std::filesystem::exists(scratch.Path("a.fits")));
}

}  // namespace
