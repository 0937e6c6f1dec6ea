// The engine's dark and flat fields: averaging with its progress word, the order of the two corrections,
// a frame of another size, and a field file that is damaged or of another depth.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/framehub/FieldCorrection.h"

namespace {

constexpr int kW = 4, kH = 2;
constexpr int kStride = 12;  // 4 pixels of 3 bytes

std::vector<uint8_t> Frame(uint8_t value) {
    return std::vector<uint8_t>(static_cast<size_t>(kStride) * kH, value);
}

TEST(FieldTable, AveragesTheFramesAskedForAndReportsItsProgress) {
    FieldTable table;
    EXPECT_EQ(table.Status(), 0);
    EXPECT_FALSE(table.Enable(true));
    EXPECT_FALSE(table.Start(0));
    EXPECT_FALSE(table.Start(256));
    ASSERT_TRUE(table.Start(3));
    auto frame = Frame(10);
    EXPECT_FALSE(table.Feed(frame.data(), kW, kH, kStride));
    // One of three taken, no field yet: state 0, taken in bits 8..15, asked in bits 16..23.
    EXPECT_EQ(table.Status(), 1 << 8 | 3 << 16);
    // A frame of another size starts the averaging anew.
    std::vector<uint8_t> small(kStride, 50);
    EXPECT_FALSE(table.Feed(small.data(), kW, 1, kStride));
    EXPECT_EQ(table.Status(), 1 << 8 | 3 << 16);
    EXPECT_FALSE(table.Feed(small.data(), kW, 1, kStride));
    EXPECT_TRUE(table.Feed(small.data(), kW, 1, kStride));
    EXPECT_EQ(table.Status(), 2);
    ASSERT_TRUE(table.Enable(true));
    EXPECT_EQ(table.Status(), 1);
    std::vector<uint8_t> field;
    int w = 0, h = 0;
    ASSERT_TRUE(table.Field(&field, &w, &h));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(field[0], 50);
}

TEST(FieldCorrection, SubtractsTheDarkFieldBeforeItTakesAndAppliesTheFlatField) {
    FieldCorrection correction;
    ASSERT_TRUE(correction.Dark().Start(1));
    auto dark = Frame(10);
    correction.Process(dark.data(), kW, kH, kStride);
    ASSERT_TRUE(correction.Dark().Enable(true));
    // A flat field whose left half is half as bright as its right, seen through the dark correction.
    auto flat = Frame(110);
    for (int y = 0; y < kH; ++y)
        for (int i = 0; i < 6; ++i)
            flat[static_cast<size_t>(y) * kStride + i] = 60;
    ASSERT_TRUE(correction.Flat().Start(1));
    EXPECT_EQ(correction.Process(flat.data(), kW, kH, kStride), FieldCorrection::kFlatReady);
    ASSERT_TRUE(correction.Flat().Enable(true));
    auto frame = Frame(110);
    for (int y = 0; y < kH; ++y)
        for (int i = 0; i < 6; ++i)
            frame[static_cast<size_t>(y) * kStride + i] = 60;
    EXPECT_EQ(correction.Process(frame.data(), kW, kH, kStride), 0u);
    // (50 and 100 after the dark field) times their mean 75 over the field.
    EXPECT_EQ(frame[0], 75);
    EXPECT_EQ(frame[kStride - 1], 75);
    // A frame of another size than the fields passes untouched.
    std::vector<uint8_t> other(kStride, 60);
    correction.Process(other.data(), kW, 1, kStride);
    EXPECT_EQ(other[0], 60);
}

TEST(FieldFile, WrittenFieldsReadBackAndBadFilesAreRefused) {
    const auto folder = std::filesystem::temp_directory_path() / "framehub-field-test";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "field.bmp").string();
    std::vector<uint8_t> bgr(static_cast<size_t>(kStride) * kH);
    for (size_t i = 0; i < bgr.size(); ++i)
        bgr[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(WriteFieldFile(path, bgr, kW, kH));
    std::vector<uint8_t> read;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadFieldFile(path, &read, &w, &h));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    EXPECT_EQ(read, bgr);
    // Cut short, or not there at all.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 10);
    EXPECT_FALSE(ReadFieldFile(path, &read, &w, &h));
    EXPECT_FALSE(ReadFieldFile((folder / "missing.bmp").string(), &read, &w, &h));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "BM not a bitmap";
    EXPECT_FALSE(ReadFieldFile(path, &read, &w, &h));
    std::filesystem::remove_all(folder);
}

}  // namespace
