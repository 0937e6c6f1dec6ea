// Cache file naming, round trips, staleness and damaged cache files.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <limits>

#include "BrowseTestSupport.h"
#include "browse/ThumbnailCache.h"

namespace {

// Tests the thumbnail cache by the files it keeps: their names, what a written record gives back,
// and which entries are refused and deleted. The helpers build one fixed record and set a
// picture's time far in the past, so an entry written during the test is newer than its picture.
// The damage tests then change the cache file at fixed byte offsets, which ties them to its
// layout.
ThumbnailPixels CacheTestThumb(int width, int height, uint8_t value) {
    ThumbnailPixels thumb;
    thumb.width = width;
    thumb.height = height;
    thumb.rows.assign(Rgb24RowBytes(width) * size_t(height), value);
    return thumb;
}

ThumbnailCacheRecord CacheTestRecord() {
    ThumbnailCacheRecord record;
    record.imageWidth = 300;
    record.imageHeight = 150;
    record.bitCount = 24;
    record.kind = 2;
    // Both sizes are what a 300 x 150 picture gives in boxes of 96 and 32. The different fill
    // values would show if the two thumbnails were mixed up.
    record.large = CacheTestThumb(96, 48, 7);
    record.small = CacheTestThumb(32, 16, 9);
    return record;
}

void SetCacheTestTime(const std::string& path, int64_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

TEST(BrowseCacheTest, NamesAreTheMd5OfTheUtf16Path) {
    // Digests of the UTF-16LE code units, computed apart from the program.
    EXPECT_EQ(ThumbnailCachePath("/data/img/a.jpg"), "02/4579d67b6e85ff5761a52a4c16ed0f");
    EXPECT_EQ(ThumbnailCachePath("C:\\img\\a.jpg"), "14/7bc62a1a9a3cc3f5b46bb8f9acfdef");
    // The 32 hex digits are split into a folder of 2 and a file name of 30, plus the slash: 33.
    EXPECT_EQ(ThumbnailCachePath("/data/img/a.jpg").size(), 33u);
}

TEST(BrowseCacheTest, OnlyLocalAbsolutePathsAreCached) {
    BrowseScratch scratch;
    EXPECT_TRUE(IsCacheableImagePath(scratch.Image("x.png")));
    EXPECT_FALSE(IsCacheableImagePath("relative/x.png"));
    // Below the usual mount points of removable media a path is refused even though it is
    // absolute.
    EXPECT_FALSE(IsCacheableImagePath("/media/usb/x.png"));
    EXPECT_FALSE(IsCacheableImagePath("/run/media/me/usb/x.png"));
}

TEST(BrowseCacheTest, RoundTripAndStaleEntries) {
    BrowseScratch scratch;
    const std::string image = scratch.Picture("a.png", 300, 150);
    SetCacheTestTime(image, 1000);
    ThumbnailCache cache(scratch.Cache(), 96, 32);
    const std::string file = cache.CacheFileOf(image);
    ASSERT_EQ(file, scratch.Cache() + ThumbnailCachePath(image));
    cache.Write(image, CacheTestRecord());
    int64_t imageTime = 0;
    ASSERT_TRUE(FileWriteTime(image, imageTime));
    ThumbnailCacheRecord read;
    ASSERT_TRUE(cache.Read(image, imageTime, read));
    EXPECT_EQ(read.imageWidth, 300);
    EXPECT_EQ(read.imageHeight, 150);
    // Written as 2 and read back as 3: a record that comes from the cache has bit 0 set as well.
    EXPECT_EQ(read.kind, 3);
    EXPECT_EQ(read.large.width, 96);
    EXPECT_EQ(read.small.rows, CacheTestRecord().small.rows);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Only the user may read the cache: 0600 for the file and 0700 for its folder.
    EXPECT_EQ(st.st_mode & 0777, 0600);
    ASSERT_EQ(::stat(file.substr(0, file.rfind('/')).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700);

    // A touched image is newer than its entry: the entry goes.
    EXPECT_FALSE(cache.Read(image, std::numeric_limits<int64_t>::max() / 2, read));
    EXPECT_FALSE(std::filesystem::exists(file));

    // An entry that names another path goes too.
    cache.Write(image, CacheTestRecord());
    const std::string other = scratch.Picture("b.png", 8, 8);
    // The two pictures' digests usually name different folders, and copy_file does not create a
    // missing one.
    std::filesystem::create_directories(std::filesystem::path(cache.CacheFileOf(other)).parent_path());
    std::filesystem::copy_file(file, cache.CacheFileOf(other),
                               std::filesystem::copy_options::overwrite_existing);
    // An image time of 0 rules out staleness, so the entry can only be refused for the path stored
    // in it, which is that of a.png.
    EXPECT_FALSE(cache.Read(other, 0, read));
    EXPECT_FALSE(std::filesystem::exists(cache.CacheFileOf(other)));
}

TEST(BrowseCacheTest, DamagedEntriesAreRejectedAndDeleted) {
    BrowseScratch scratch;
    const std::string image = scratch.Picture("a.png", 300, 150);
    SetCacheTestTime(image, 1000);
    int64_t imageTime = 0;
    ASSERT_TRUE(FileWriteTime(image, imageTime));
    ThumbnailCache cache(scratch.Cache(), 96, 32);
    const std::string file = cache.CacheFileOf(image);
    cache.Write(image, CacheTestRecord());
    std::string whole;
    {
        std::ifstream in(file, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Where the second thumbnail begins: 560 bytes come before the first one's rows, which take
    // 288 x 48 = 13824, so this is 14384.
    const size_t large = 560 + Rgb24RowBytes(96) * 48;
    auto rewrite = [&](const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; };
    ThumbnailCacheRecord read;
    // Every cut, the second thumbnail's included.
    for (size_t cut :
         {size_t(0), size_t(100), size_t(519), size_t(540), large, large + 40, whole.size() - 1}) {
        // A refused read deletes the file, so every case writes it anew. The cuts end, among other
        // places, one byte short of the 520-byte path field, exactly where the second thumbnail
        // begins, and one byte before the end of the file.
        rewrite(whole.substr(0, cut));
        EXPECT_FALSE(cache.Read(image, imageTime, read)) << cut;
        EXPECT_FALSE(std::filesystem::exists(file)) << cut;
    }
    // Sizes beyond the boxes and a path field without terminator, checked before anything is allocated.
    struct Patch {
        size_t offset;
        uint32_t value;
    };
    for (const Patch patch :
         {Patch{524, 0x7fffffff}, Patch{528, 97}, Patch{large + 4, 33}, Patch{large + 8, 0}}) {
        std::string bytes = whole;
        // Writes the value with its lowest byte first. 97 and 33 are one more than the boxes of 96
        // and 32 allow, and 0 is a size no thumbnail can have.
        for (int i = 0; i < 4; ++i)
            bytes[patch.offset + i] = char(uint8_t(patch.value >> (8 * i)));
        rewrite(bytes);
        EXPECT_FALSE(cache.Read(image, imageTime, read)) << patch.offset;
    }
    std::string unterminated = whole;
    // Fills the whole path field, so no zero byte is left to end the string within it.
    for (size_t i = 0; i < 520; ++i)
        unterminated[i] = 'x';
    rewrite(unterminated);
    EXPECT_FALSE(cache.Read(image, imageTime, read));
}

TEST(BrowseCacheTest, PruneDropsEntriesOfGoneImagesAndClearKeepsFolders) {
    BrowseScratch scratch;
    ThumbnailCache cache(scratch.Cache(), 96, 32);
    const std::string kept = scratch.Picture("kept.png", 8, 8);
    const std::string gone = scratch.Picture("gone.png", 8, 8);
    cache.Write(kept, CacheTestRecord());
    cache.Write(gone, CacheTestRecord());
    // Deleted only after both entries are written, so that its entry is left without a picture.
    std::filesystem::remove(gone);
    // One call handles one of the 256 folders that two hex digits can name. The digests decide
    // where the entries lie, so the test goes through them all.
    for (unsigned pick = 0; pick < 256; ++pick)
        cache.PruneFolder(pick);
    EXPECT_TRUE(std::filesystem::exists(cache.CacheFileOf(kept)));
    EXPECT_FALSE(std::filesystem::exists(scratch.Cache() + ThumbnailCachePath(gone)));
    cache.Clear();
    EXPECT_FALSE(std::filesystem::exists(cache.CacheFileOf(kept)));
    // Clearing removes the entry but leaves the folder it was in.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(cache.CacheFileOf(kept)).parent_path()));
}
