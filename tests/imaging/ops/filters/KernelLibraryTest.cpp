// KernelLibraryTest.cpp - the kernel library files: first use, defaults, round trips and damaged files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "imaging/ops/filters/KernelDefaults.h"
#include "imaging/ops/filters/KernelFiles.h"
#include "tests/KeptFileHazards.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Lowest byte first, whatever the machine's order: 1 gives 01 00 00 00 and -1 gives four FF bytes.
// The cast to unsigned makes shifting a negative number a plain selection of bits.
void PutInt(std::string& out, int32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char(uint32_t(v) >> (8 * i)));
}

// A marker-form file of one entry, with the fields given.
std::string OneEntryFile(int32_t count, int32_t width, int32_t height, std::vector<int32_t> taps) {
    // The marker and the count fill bytes 0 to 7, and the entry starts at byte 8: width, height,
    // anchor column and row, tap count, then a 0. `taps` holds dx, dy pairs, so {0, 0, 1, 1} is
    // two taps and gets two weights. Tests below patch single fields by these offsets, so the
    // order here must match them.
    std::string out;
    PutInt(out, -1);
    PutInt(out, count);
    for (int32_t v : {width, height, 1, 1, int32_t(taps.size() / 2), 0})
        PutInt(out, v);
    for (int32_t v : taps)
        PutInt(out, v);
    PutInt(out, 1);
    out += "A";
    out.push_back('\0');
    for (size_t i = 0; i < taps.size() / 2; ++i)
        PutInt(out, 1);
    return out;
}

class KernelLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string templ = std::string(TEST_BINARY_DIR) + "/kernels-XXXXXX";
        // mkdtemp writes the unique ending over the X characters, so it needs the string's own
        // writable buffer. Files and registry both live under this folder, which keeps the tests
        // apart from each other and from the user's settings.
        folder_ = mkdtemp(templ.data());
        registry::SetUserConfigRoot((folder_ / "registry").string());
        pddll_ = registry::RegKey::Create(registry::Hive::CurrentUser, "Software\\Calvexa\\Vireon\\pddll");
        ASSERT_NE(pddll_, nullptr);
    }
    void TearDown() override {
        registry::SetUserConfigRoot("");
        fs::remove_all(folder_);
    }
    KernelLoadResult Load(KernelList& elements, KernelList& kernels) {
        return LoadKernelLibraries(Data(), pddll_.get(), elements, kernels);
    }
    // SetUp doesn't create this folder: SaveKernelLibraries must manage without it, while tests
    // that write files directly make it first.
    std::string Data() const { return (folder_ / "data").string(); }

    fs::path folder_;
    std::unique_ptr<registry::RegKey> pddll_;
};

}  // namespace

TEST_F(KernelLibrary, FirstUseBuildsTheDefaultsAndWritesBothFiles) {
    KernelList elements;
    KernelList kernels;
    EXPECT_TRUE(Load(elements, kernels).firstUse);
    ASSERT_EQ(elements.size(), 9u);
    ASSERT_EQ(kernels.size(), 25u);
    // Names are compared letter for letter, including this spelling and the blank that ends the
    // next one; their lengths also enter the file sizes below.
    EXPECT_EQ(elements[2].name, u"Colomn 1x3");
    EXPECT_EQ(kernels[12].name, u"sculpt ");
    EXPECT_EQ(kernels[12].bias, 128);
    for (const KernelList* list : {&elements, &kernels})
        for (const KernelEntry& k : *list) {
            EXPECT_TRUE(k.TapsInside());
            EXPECT_EQ(k.taps.size(), k.weights.size());
        }

    const KernelSaveResult saved = SaveKernelLibraries(Data(), elements, kernels);
    ASSERT_TRUE(saved.elementsWritten && saved.kernelsWritten);
    ASSERT_TRUE(MarkKernelLibrarySetUp(pddll_.get()));
    // By the layout in OneEntryFile an entry takes 28 bytes plus 12 a tap and 2 a name character.
    // Nine entries and the 8 bytes in front make 260, which leaves 1660 for taps and names.
    EXPECT_EQ(fs::file_size(fs::path(Data()) / kStructuringElementFile), 1920u);
    EXPECT_EQ(fs::file_size(fs::path(Data()) / kConvolutionKernelFile), 8672u);
    EXPECT_EQ(pddll_->OpenSubKey("Share_Data")->QueryDword("FirstOpen"), 0u);

    // From now on the files are read, and writing what was read reproduces them byte for byte.
    const std::string mor = ReadBytes(fs::path(Data()) / kStructuringElementFile);
    const std::string con = ReadBytes(fs::path(Data()) / kConvolutionKernelFile);
    KernelList readElements;
    KernelList readKernels;
    const KernelLoadResult again = Load(readElements, readKernels);
    EXPECT_FALSE(again.firstUse || again.damaged);
    EXPECT_EQ(readElements, elements);
    EXPECT_EQ(readKernels, kernels);
    SaveKernelLibraries(Data(), readElements, readKernels);
    EXPECT_EQ(ReadBytes(fs::path(Data()) / kStructuringElementFile), mor);
    EXPECT_EQ(ReadBytes(fs::path(Data()) / kConvolutionKernelFile), con);
}

TEST_F(KernelLibrary, FirstOpenOfAnotherValueOrTypeMeansFirstUse) {
    // Two empty lists on disk tell the paths apart: reading the files gives no entries, first use
    // gives nine.
    SaveKernelLibraries(Data(), {}, {});
    const auto share = pddll_->CreateSubKey("Share_Data");
    for (int variant = 0; variant < 2; ++variant) {
        if (variant == 0) share->SetDword("FirstOpen", 1);
        if (variant == 1) share->SetStringUtf8("FirstOpen", "0");
        KernelList elements;
        KernelList kernels;
        EXPECT_TRUE(Load(elements, kernels).firstUse) << variant;
        EXPECT_EQ(elements.size(), 9u);
    }
    share->SetDword("FirstOpen", 0);
    KernelList elements;
    KernelList kernels;
    EXPECT_FALSE(Load(elements, kernels).firstUse);
    EXPECT_TRUE(elements.empty() && kernels.empty());
}

TEST_F(KernelLibrary, OlderFormWithByteNamesAndNegativeCounts) {
    std::string older;
    PutInt(older, 1);  // entry count, no marker
    // Width 3, height 1, anchor (1, 0), three taps, a 0, then the taps (-1, 0), (0, 0) and (1, 0),
    // which cover columns 0 to 2 of the row.
    for (int32_t v : {3, 1, 1, 0, 3, 0, -1, 0, 0, 0, 1, 0})
        PutInt(older, v);
    PutInt(older, 4);
    older += "R\xE9w1";
    for (int32_t v : {1, 2, 1})
        PutInt(older, v);
    const auto parsed = ParseKernelFile(older);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 1u);
    EXPECT_EQ((*parsed)[0].name, u"R\u00E9w1");
    EXPECT_EQ((*parsed)[0].weights, (std::vector<int32_t>{1, 2, 1}));
    // The next save writes the marker form.
    EXPECT_EQ(SerializeKernelFile(*parsed).substr(0, 4), std::string(4, '\xFF'));

    std::string negative;
    PutInt(negative, -1);
    // Behind the marker a negative count means an empty list, not a damaged file, so parsing still
    // succeeds.
    PutInt(negative, -5);
    const auto empty = ParseKernelFile(negative);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST_F(KernelLibrary, DamagedFilesGiveTheDefaultsOnceAndStayUntouched) {
    const std::string good = SerializeKernelFile(DefaultStructuringElements());
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Fields are altered one at a time. A tap of dx 5 from anchor column 1, for example, lands in
    // column 6 of a kernel 3 wide.
    std::vector<Case> cases = {
        {"1000 entries in 100 bytes", OneEntryFile(1000, 3, 3, {0, 0}).substr(0, 100)},
        {"tap count -1",
         [] {
             std::string f = OneEntryFile(1, 3, 3, {0, 0});
             // The tap count is the entry's fifth field: 8 bytes in front of the entry, then four
             // fields of 4 bytes.
             f.replace(8 + 16, 4, std::string(4, '\xFF'));
             return f;
         }()},
        {"dx 5 in a 3x3 kernel", OneEntryFile(1, 3, 3, {5, 0})},
        {"width 10", OneEntryFile(1, 10, 3, {0, 0})},
        {"anchor outside",
         [] {
             std::string f = OneEntryFile(1, 3, 3, {0, 0});
             f[8 + 8] = 3;
             return f;
         }()},
    };
    // Cuts at 0, 7, 14 and so on fall on every byte position within a 4-byte number; the cut at 0
    // makes an empty file count as damaged.
    for (size_t n = 0; n < good.size(); n += 7)
        cases.push_back({"prefix", good.substr(0, n)});
    ASSERT_TRUE(ParseKernelFile(OneEntryFile(1, 3, 3, {0, 0})));
    // Without the mark Load would take the first-use path and return the defaults whatever the
    // damaged file holds.
    ASSERT_TRUE(MarkKernelLibrarySetUp(pddll_.get()));
    fs::create_directories(Data());
    const fs::path mor = fs::path(Data()) / kStructuringElementFile;
    // A valid, empty second file shows that damage to one leaves the other as read: `kernels` must
    // stay empty and not turn into defaults.
    WriteBytes(fs::path(Data()) / kConvolutionKernelFile, SerializeKernelFile({}));
    for (const Case& c : cases) {
        EXPECT_FALSE(ParseKernelFile(c.bytes)) << c.what << " " << c.bytes.size();
        WriteBytes(mor, c.bytes);
        KernelList elements;
        KernelList kernels;
        const KernelLoadResult result = Load(elements, kernels);
        EXPECT_TRUE(result.damaged) << c.what;
        EXPECT_EQ(elements, DefaultStructuringElements()) << c.what;
        EXPECT_TRUE(kernels.empty());
        EXPECT_EQ(ReadBytes(mor), c.bytes) << c.what;
    }
}

TEST_F(KernelLibrary, MissingConvolutionFileGivesItsDefaultsBesideTheElementsRead) {
    ASSERT_TRUE(MarkKernelLibrarySetUp(pddll_.get()));
    fs::create_directories(Data());
    WriteBytes(fs::path(Data()) / kStructuringElementFile, OneEntryFile(1, 3, 3, {0, 0, 1, 1}));
    KernelList elements;
    KernelList kernels;
    // An absent file isn't a damaged one: its list falls back to the defaults and the flag stays
    // clear.
    EXPECT_FALSE(Load(elements, kernels).damaged);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].name, u"A");
    EXPECT_EQ(kernels, DefaultConvolutionKernels());
}

TEST_F(KernelLibrary, WhatIsNoRegularFileInPlaceGivesTheDefaultsAtOnce) {
    ASSERT_TRUE(MarkKernelLibrarySetUp(pddll_.get()));
    fs::create_directories(Data());
    for (const auto& [hazard, name] : kKeptFileHazards) {
        for (const char* file : {kStructuringElementFile, kConvolutionKernelFile})
            ASSERT_TRUE(PlaceKeptFileHazard((fs::path(Data()) / file).string(), hazard)) << name;
        KernelList elements;
        KernelList kernels;
        // Load runs inside the measurement because the right lists aren't enough: a read that
        // waits long or takes much memory before falling back fails too.
        const ReadCost cost = MeasureRead([&] { Load(elements, kernels); });
        EXPECT_EQ(elements.size(), DefaultStructuringElements().size()) << name;
        EXPECT_EQ(kernels.size(), DefaultConvolutionKernels().size()) << name;
        EXPECT_LT(cost.time, kHazardReadTime) << name;
        EXPECT_LT(cost.peakRiseKb, kHazardPeakRiseKb) << name;
    }
}
