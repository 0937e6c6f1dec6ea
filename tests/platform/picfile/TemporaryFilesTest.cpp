// Hidden temporaries of saves: a save killed with SIGKILL leaves one behind, the next save into the folder
// removes it, and nothing else of the folder is touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestImages.h"
#include "platform/picfile/PicFile.h"
#include "platform/picfile/SafeFileWriter.h"
#include "platform/picfile/TemporaryFiles.h"

namespace {

// A death test's child runs the test again from its start: it takes the folder its parent made.
constexpr const char* kTemporariesFolderVariable = "VIREON_TEMPORARIES_FOLDER";
constexpr time_t kAnHourAgo = 3600;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets a file's (not a link target's) modification time an hour back.
void AgeByAnHour(const std::string& path) {
    timespec times[2] = {{::time(nullptr) - kAnHourAgo, 0}, {::time(nullptr) - kAnHourAgo, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TemporaryFiles, OurNamingOnly) {
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {".img.tif.Ab3xZ9.part", true},  {".a.000000.part", true},     {".fits-Ab3xZ9", true},
        {"img.tif.Ab3xZ9.part", false},  {".img.tif.part", false},     {".img.tif.Ab3x9.part", false},
        {".img.tif.Ab_xZ9.part", false}, {"..Ab3xZ9.part", false},     {".fits-Ab3xZ", false},
        {".fits-Ab3xZ9x", false},        {".fits-Ab3xZ9.part", false}, {"notes.txt", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsOwnTemporaryName(c.name), c.ours) << c.name;
}

TEST(TemporaryFiles, ASaveKilledMidwayLeavesATemporaryThatTheNextSaveRemoves) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string folder;
    if (const char* inherited = std::getenv(kTemporariesFolderVariable)) {
        folder = inherited;
    } else {
        folder = (std::filesystem::temp_directory_path() / "temporaries-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        setenv(kTemporariesFolderVariable, folder.c_str(), 1);
        std::ofstream(folder + "/img.tif") << "before";
    }
    const std::string target = folder + "/img.tif";
    EXPECT_EXIT(WriteFileSafely(target,
                                [](int fd) {
                                    const bool half = ::write(fd, "half", 4) == 4;
                                    ::kill(::getpid(), SIGKILL);
                                    return half;
                                }),
                ::testing::KilledBySignal(SIGKILL), "");
    unsetenv(kTemporariesFolderVariable);
    EXPECT_EQ(ReadAll(target), "before");
    std::string left;
    for (const std::string& name : Names(folder))
        if (IsOwnTemporaryName(name)) left = name;
    ASSERT_EQ(left.rfind(".img.tif.", 0), 0u) << left;
    AgeByAnHour(folder + "/" + left);

    // Beside it: an old FITS temporary, one a live writer holds, a fresh one, and files and links
    // that only look like ours.
    for (const char* name : {".fits-Qw12Er", ".held.tif.Zx98Cv.part", ".fresh.tif.Lk45Jh.part", "notes.txt",
                             ".notes.txt.part", ".fits-Qw12E"})
        std::ofstream(folder + "/" + name) << name;
    std::filesystem::create_directory(folder + "/.dir.tif.Po09Iu.part");
    std::filesystem::create_symlink("notes.txt", folder + "/.link.tif.Mn76Bv.part");
    for (const char* name : {".fits-Qw12Er", ".held.tif.Zx98Cv.part", "notes.txt", ".notes.txt.part",
                             ".fits-Qw12E", ".dir.tif.Po09Iu.part", ".link.tif.Mn76Bv.part"})
        AgeByAnHour(folder + "/" + name);
    const int held = ::open((folder + "/.held.tif.Zx98Cv.part").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_TRUE(HoldTemporary(held));

    // The next save into the folder, a TIFF of the real writer.
    DibBuffer image = MakePatternDib(8, 8, 24);
    std::array<uint8_t, picrec::kSize> record{};
    ASSERT_EQ(PicFile_Save(folder + "/next.tif", image.get(), record.data()), 1);
    ::close(held);
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{".dir.tif.Po09Iu.part", ".fits-Qw12E", ".fresh.tif.Lk45Jh.part",
                                        ".held.tif.Zx98Cv.part", ".link.tif.Mn76Bv.part", ".notes.txt.part",
                                        "img.tif", "next.tif", "notes.txt"}));
    EXPECT_EQ(ReadAll(folder + "/notes.txt"), "notes.txt");
    std::filesystem::remove_all(folder);
}

}  // namespace
