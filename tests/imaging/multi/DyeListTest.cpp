// DyeListTest.cpp - tests of reading and writing the dye list: records, the end of the list, names
// in CP1252 and overlong names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "imaging/multi/composite/DyeList.h"

namespace dye_list_test {

// Parses dye lists from literal text, then writes one to a temporary file and reads it back. The
// text is a header line followed by tab-separated records that run until the first one which is
// not a valid dye. Names are UTF-8 in memory and CP1252 in the file, so the round trip converts
// them twice.
TEST(DyeListTest, ARecordGivesItsNameWavelengthsAndColour) {
    // Emission comes before excitation in the text: 500 is the emission, 400 the excitation. The
    // spaces before the name are dropped, and the record of -1 values is not counted as a dye.
    const DyeList list = ParseDyeList("Dyes\n500\t400\t10\t20\t30\t  Blue dye\n-1\t-1\t-1\t-1\t-1");
    EXPECT_EQ(list.header, "Dyes");
    ASSERT_EQ(list.dyes.size(), 1u);
    EXPECT_EQ(list.dyes[0].name, "Blue dye");
    EXPECT_EQ(list.dyes[0].excitation, 400);
    EXPECT_EQ(list.dyes[0].emission, 500);
    // The first colour number goes into the lowest byte: 10, 20, 30 give 0x1E140A.
    EXPECT_EQ(list.dyes[0].colour, 10u | 20u << 8 | 30u << 16);
}

TEST(DyeListTest, TheListEndsAtTheFirstRecordThatIsNoDye) {
    // An invalid record ends the list instead of being skipped: in the second case C is valid but
    // comes after B, whose 299 is refused, so only A counts. The others have a negative colour
    // number, one colour number too few, an excitation of 801 and no text at all.
    struct Case {
        const char* text;
        size_t dyes;
    } cases[] = {{"h\n-1\t-1\t-1\t-1\t-1", 0},
                 {"h\n500\t400\t1\t2\t3\tA\n299\t400\t1\t2\t3\tB\n500\t400\t1\t2\t3\tC\n", 1},
                 {"h\n500\t400\t1\t-1\t3\tA\n", 0},
                 {"h\n500\t400\t1\t2\tA\n", 0},
                 {"h\n500\t801\t1\t2\t3\tA\n", 0},
                 {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseDyeList(c.text).dyes.size(), c.dyes) << c.text;
}

TEST(DyeListTest, AnOverlongNameIsCutAndTheDyesAfterItStay) {
    const std::string longName(250, 'x');
    // The rest of the long name has to be read past, or it would be taken for the next record and
    // end the list before "Next".
    const DyeList list = ParseDyeList("h\n500\t400\t1\t2\t3\t" + longName + "\n510\t410\t4\t5\t6\tNext\n");
    ASSERT_EQ(list.dyes.size(), 2u);
    EXPECT_EQ(list.dyes[0].name.size(), kLongestDyeName);
    EXPECT_EQ(list.dyes[1].name, "Next");
}

TEST(DyeListTest, AWrittenListReadsBackWithItsNamesInWindowsCharacters) {
    DyeList list;
    list.header = "Dye list";
    // In memory the excitation comes first, the reverse of the text's order.
    list.dyes = {
        {488, 519, 0x00FF00, "Fluor\xC2\xAE 488"}, {546, 647, 0x0000FF, "Red"}, {350, 450, 0x0000FF, "Blue"}};
    const std::string path = (std::filesystem::temp_directory_path() / "vireon-dye-test.dye").string();
    ASSERT_TRUE(WriteDyeList(path, list));
    std::ifstream raw(path, std::ios::binary);
    // The extra brackets round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("Fluor\xAE 488"), std::string::npos);  // one byte in CP1252
    // The paths are tried in order, so the missing one is passed over.
    const std::optional<DyeList> read = ReadDyeList({path + ".missing", path});
    // Removed before the assertions, so a failure leaves no file behind. The last check needs it
    // gone as well.
    std::filesystem::remove(path);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->dyes.size(), 3u);
    EXPECT_EQ(read->dyes[0].name, "Fluor\xC2\xAE 488");
    EXPECT_EQ(read->dyes[1].excitation, 546);
    EXPECT_EQ(read->dyes[1].emission, 647);
    // Two dyes of one colour: the first names it.
    EXPECT_EQ(DyeColourNames(*read).at(0x0000FF), "Red");
    EXPECT_FALSE(ReadDyeList({path}).has_value());
}

TEST(DyeListTest, TheDefaultListLiesInTheProgramsOwnFolder) {
    EXPECT_EQ(DefaultDyeListPath("/opt/vireon/bin", "vireon"), "/opt/vireon/bin/vireon.dye");
}

}  // namespace dye_list_test
