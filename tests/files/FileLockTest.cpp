// FileLockTest.cpp - the locks another process holds on a file, as the program sees them, and the writer
// that refuses such a file.
#include <gtest/gtest.h>

#include <cstring>

#include "FileTestSupport.h"
#include "files/FileLock.h"
#include "files/ImageSaver.h"
#include "files/PackedDib.h"
#include "platform/picfile/Codec.h"
#include "tests/support/OtherProcessLock.h"

namespace {

// Each row has its own grey, from 0 up to 29 * 5 = 145, which fits a byte. The 120 bytes are 40
// pixels of 3 bytes, a multiple of four, so the row has no padding.
DibBuffer LockTestImage() {
    DibBuffer image = AllocateDib(40, 30, 24);
    for (uint32_t y = 0; y < 30; ++y)
        std::memset(PictureRow(image.get(), y), int(y * 5), 120);
    return image;
}

}  // namespace

TEST(FileLock, EveryKindOfLockAnotherProcessHoldsIsSeenUntilItLetsGo) {
    ScratchFolder folder;
    const std::string path = folder.File("held.png");
    WriteBytes(path, {1, 2, 3, 4});
    EXPECT_FALSE(IsFileLockedElsewhere(path));
    for (LockKind kind : {LockKind::RecordWrite, LockKind::RecordRead, LockKind::WholeFile}) {
        OtherProcessLock lock(path, kind);
        // Without this check a helper that failed to take the lock would look like a fault in
        // IsFileLockedElsewhere.
        ASSERT_TRUE(lock.Held()) << int(kind);
        EXPECT_TRUE(IsFileLockedElsewhere(path)) << int(kind);
        // The file must count as free before the next kind is tried, or a leftover lock would make
        // the next round pass for the wrong reason.
        lock.Release();
        EXPECT_FALSE(IsFileLockedElsewhere(path)) << int(kind);
    }
}

TEST(FileLock, ThisProcesssOwnRecordLockAndAMissingFileCountAsFree) {
    ScratchFolder folder;
    const std::string path = folder.File("own.png");
    WriteBytes(path, {1, 2, 3, 4});
    const int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // The empty braces leave start and length at 0, and a length of 0 covers the file to its end.
    // Record locks belong to the process, so a query from the same process does not report this
    // one as a conflict.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_SETLK, &lock), 0);
    // This comes before the close, since closing the descriptor drops the process's record locks
    // on the file.
    EXPECT_FALSE(IsFileLockedElsewhere(path));
    ::close(fd);
    EXPECT_FALSE(IsFileLockedElsewhere(folder.File("missing.png")));
}

TEST(FileLock, TheWriterLeavesAFileAnotherProcessHoldsAsItWasAndSaysWhy) {
    ScratchFolder folder;
    DocumentRig rig;
    DibBuffer image = LockTestImage();
    std::string path = folder.File("held.png");
    const std::vector<uint8_t> before = {1, 2, 3, 4};
    WriteBytes(path, before);
    {
        OtherProcessLock lock(path, LockKind::RecordWrite);
        ASSERT_TRUE(lock.Held());
        ImageFileInfo info;
        EXPECT_EQ(SaveImageFile(rig.ctx, path, image.get(), info, false, true, false, false), kSaveFailed);
        // Equal bytes show that the refusal comes before the file is truncated or written.
        EXPECT_EQ(ReadBytes(path), before);
        // The user gets exactly one message, and it has to name the lock as the reason.
        ASSERT_EQ(rig.ui.warnings.size(), 1u);
        EXPECT_NE(rig.ui.warnings[0].find("locked by another program"), std::string::npos);
    }
    // Once the other program lets go the image is written.
    ImageFileInfo info;
    EXPECT_EQ(SaveImageFile(rig.ctx, path, image.get(), info, false, true, false, false), kSaveImage);
    EXPECT_NE(ReadBytes(path), before);
}
