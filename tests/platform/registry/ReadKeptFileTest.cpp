// ReadKeptFileTest.cpp - tests of the kept-file pair: bounded reads that refuse what is no regular file,
// and saves that replace a link and leave the earlier file whole when the disk fills.
#include "platform/registry/ReadKeptFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/registry/ReplaceFile.h"
#include "tests/KeptFileHazards.h"
#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kLimit = 1024;

// lstat describes the link itself, where stat would follow it to its target. A path that cannot be
// examined counts as no link.
bool IsLink(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

TEST(ReadKeptFileTest, ReadsARegularFileUpToItsLimit) {
    TestFolder folder("keptread");
    const std::string path = folder / "kept";
    // The limit is inclusive: a file of exactly 1024 bytes is read, and an empty file gives an
    // empty value, not a failure.
    for (size_t size : {size_t(0), size_t(1), kLimit}) {
        const std::string content(size, 'k');
        WriteAll(path, content);
        // Starting at -1 proves that a successful read sets the error to 0 itself.
        int error = -1;
        const auto bytes = ReadKeptFile(path, kLimit, &error);
        ASSERT_TRUE(bytes) << size;
        EXPECT_EQ(*bytes, content);
        EXPECT_EQ(error, 0);
    }
}

TEST(ReadKeptFileTest, RefusesWhatIsNoRegularFileWithinTheLimitAtOnce) {
    TestFolder folder("keptread");
    const std::string path = folder / "kept";
    struct Case {
        KeptFileHazard hazard;
        int error;
    };
    // A folder has its own error, and the sparse file fails for its size; the pipe and the device
    // fail for their kind.
    for (const auto& [hazard, error] :
         {Case{KeptFileHazard::Fifo, EINVAL}, Case{KeptFileHazard::Folder, EISDIR},
          Case{KeptFileHazard::ZeroDevice, EINVAL}, Case{KeptFileHazard::Sparse, EFBIG}}) {
        ASSERT_TRUE(PlaceKeptFileHazard(path, hazard));
        int seen = 0;
        bool read = true;
        // The flag starts true, so a false result can only come from the call. Cost is measured
        // because opening a pipe may wait for a writer and a zero device never reaches its end.
        const ReadCost cost = MeasureRead([&] { read = ReadKeptFile(path, kLimit, &seen).has_value(); });
        EXPECT_FALSE(read) << int(hazard);
        EXPECT_EQ(seen, error) << int(hazard);
        EXPECT_LT(cost.time, kHazardReadTime) << int(hazard);
        EXPECT_LT(cost.peakRiseKb, kHazardPeakRiseKb) << int(hazard);
    }
    // One byte over the limit is refused whole; the content is not cut to fit.
    WriteAll(path, std::string(kLimit + 1, 'k'));
    int seen = 0;
    EXPECT_FALSE(ReadKeptFile(path, kLimit, &seen));
    EXPECT_EQ(seen, EFBIG);
    fs::remove(path);
    EXPECT_FALSE(ReadKeptFile(path, kLimit, &seen));
    EXPECT_EQ(seen, ENOENT);
}

TEST(ReadKeptFileTest, ASaveReplacesALinkAndLeavesItsTargetAlone) {
    TestFolder folder("keptread");
    const fs::path decoy = folder / "decoy", path = folder / "kept";
    WriteAll(decoy, "decoy");
    fs::create_symlink(decoy, path);
    // Writing through the link would change the decoy, so both the path and the decoy are checked
    // afterwards.
    ASSERT_TRUE(ReplaceFileBytes(path, "saved"));
    EXPECT_FALSE(IsLink(path));
    EXPECT_EQ(ReadAll(path), "saved");
    EXPECT_EQ(ReadAll(decoy), "decoy");
}

TEST(ReadKeptFileTest, AFullDiskLeavesTheEarlierFileAndNoTemporary) {
    TestFolder folder("keptread");
    const fs::path path = folder / "kept";
    const std::string earlier(450, 'e');
    ASSERT_TRUE(ReplaceFileBytes(path, earlier));
    bool saved = true;
    int error = 0;
    // The new content is larger than the 450 bytes already kept, and the expected error is EFBIG,
    // not ENOSPC.
    WithFullDisk([&] { saved = ReplaceFileBytes(path, std::string(4096, 'n'), &error); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(ReadAll(path), earlier);
    // Exactly one entry may remain in the folder, so a leftover temporary file would raise the
    // count.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}
