// LargeBlockTest.cpp - frame-sized blocks: the pool reuses freed ones of the same size, keeps no more than
// its bound and gives the rest back to the system; the sanitizer build still checks their bounds.
#include "driver/core/LargeBlock.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define LARGE_BLOCK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LARGE_BLOCK_TEST_ASAN 1
#endif
#endif

namespace {

// The alignment the driver's frame buffers take.
constexpr size_t kFrameAlignment = 256;

size_t PageBytes() {
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Whether the page holding `at` is mapped: mincore answers ENOMEM for one that is not.
bool PageMapped(const uint8_t* at) {
    const auto page = reinterpret_cast<uintptr_t>(at) / PageBytes() * PageBytes();
    unsigned char resident = 0;
    errno = 0;
    const bool mapped = mincore(reinterpret_cast<void*>(page), 1, &resident) == 0;
    EXPECT_TRUE(mapped || errno == ENOMEM) << errno;
    return mapped;
}

TEST(LargeBlock, PoolReusesFreedBlocksUpToItsBoundAndUnmapsTheOldest) {
    // Not whole pages: the last, partly used page counts and goes back too.
    const size_t bytes = kLargeBlockBytes + 100;
    const size_t mapped = (bytes + PageBytes() - 1) / PageBytes() * PageBytes();
    MappedBlockPool pool(2 * mapped);
    auto* first = static_cast<uint8_t*>(pool.Take(bytes));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % PageBytes(), 0u);
    first[0] = 1;
    first[bytes - 1] = 2;
    pool.Give(first, bytes);
    EXPECT_EQ(pool.KeptBytes(), mapped);
    // The same size is served from what was kept; another size is a mapping of its own.
    EXPECT_EQ(pool.Take(bytes), first);
    EXPECT_EQ(first[0] + first[bytes - 1], 3);
    EXPECT_EQ(pool.KeptBytes(), 0u);
    auto* other = static_cast<uint8_t*>(pool.Take(3 * bytes));
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);

    auto* second = static_cast<uint8_t*>(pool.Take(bytes));
    auto* third = static_cast<uint8_t*>(pool.Take(bytes));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    for (uint8_t* block : {first, second, third})
        block[bytes - 1] = 4;
    for (uint8_t* block : {first, second, third})
        pool.Give(block, bytes);
    // Two fit the bound: the oldest given back went to the system, whole.
    EXPECT_EQ(pool.KeptBytes(), 2 * mapped);
    EXPECT_FALSE(PageMapped(first));
    EXPECT_FALSE(PageMapped(first + bytes - 1));
    EXPECT_TRUE(PageMapped(second + bytes - 1));
    EXPECT_TRUE(PageMapped(third + bytes - 1));
    // A block larger than the whole bound is never kept, and what was kept goes before it.
    pool.Give(other, 3 * bytes);
    EXPECT_EQ(pool.KeptBytes(), 0u);
    EXPECT_FALSE(PageMapped(other + bytes));
    EXPECT_FALSE(PageMapped(third));
}

TEST(LargeBlock, TheSanitizerSeesReadsPastTheEndOfFrameSizedBuffers) {
#ifndef LARGE_BLOCK_TEST_ASAN
    GTEST_SKIP() << "built without the address sanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* frame = static_cast<uint8_t*>(AllocateBlock(kLargeBlockBytes, kFrameAlignment));
            const volatile uint8_t* past = frame + kLargeBlockBytes;
            (void)*past;
            FreeBlock(frame, kLargeBlockBytes);
        },
        "heap-buffer-overflow");
    EXPECT_DEATH(
        {
            const LargeVector<uint16_t> scratch(kLargeBlockBytes / sizeof(uint16_t));
            const volatile uint16_t* past = scratch.data() + scratch.size();
            (void)*past;
        },
        "heap-buffer-overflow");
#endif
}

}  // namespace
