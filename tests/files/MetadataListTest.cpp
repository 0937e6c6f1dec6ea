// The metadata list: stored form, automatic items, user keywords and the coordinate parser.
#include <gtest/gtest.h>

#include "files/MetadataList.h"
#include "platform/lingo/Utf.h"

namespace {

// Metadata lists are written to their stored bytes, read back and compared, and hand-made stored
// text is loaded to see which records a list accepts. The stored form is UTF-16 with the low byte
// first, and StoredText and StoredBytes turn it into readable text and back. InitDefaults comes
// first in every test that uses a list, since loading and setting values work on the items it
// creates. The coordinate parser is tested on its own.
std::string StoredText(const std::vector<uint8_t>& bytes) {
    std::u16string wide;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        wide += char16_t(bytes[i] | bytes[i + 1] << 8);
    return Utf16ToUtf8(wide);
}

// Each UTF-16 unit becomes two bytes, low one first: "A" gives 41 00 in hexadecimal.
std::vector<uint8_t> StoredBytes(const std::string& text) {
    std::vector<uint8_t> bytes;
    for (char16_t c : Utf8ToUtf16(text)) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
    }
    return bytes;
}

// A built-in item is addressed by the value of its key pointer, so the number must come from the
// same list that SetValue is called on.
uintptr_t RowOf(const MetadataList& list, const char* key) {
    return reinterpret_cast<uintptr_t>(list.Find(key).key);
}

TEST(MetadataListTest, ValuesAreEscapedAndReadBackUnchanged) {
    MetadataList list;
    list.InitDefaults(false);
    list.SetValue(RowOf(list, "comment"), "a=b;c$");
    std::string text = StoredText(list.SaveValues());
    // Three characters have a meaning in the stored form and are replaced: "$" by "$1", ";" by
    // "$2" and "=" by "$3".
    EXPECT_NE(text.find("comment=val=a$3b$2c$1;"), std::string::npos);
    // Microscope mode stores items 0 to 12 only; an automatic item only its enabled flag.
    EXPECT_EQ(text.find("creator"), std::string::npos);
    EXPECT_NE(text.find("timestamp=en=0;"), std::string::npos);
    EXPECT_EQ(text.find("model=val="), std::string::npos);

    MetadataList back;
    back.InitDefaults(false);
    back.LoadValues(list.SaveValues());
    EXPECT_EQ(back.Find("comment").value, "a=b;c$");

    MetadataList astro;
    astro.InitDefaults(true);
    EXPECT_NE(StoredText(astro.SaveValues()).find("rapnt=en=1;"), std::string::npos);
    EXPECT_EQ(astro.Items().size(), 61u);
}

TEST(MetadataListTest, StoredRecordsRespectAutomaticItemsAndMalformedData) {
    MetadataList list;
    list.InitDefaults(true);
    // The value for model is ignored because the item is automatic, but its enabled flag is taken.
    // The unknown key, the record without a value and the one with too many parts are skipped
    // without disturbing Ann.
    list.LoadValues(StoredBytes("model=val=Mine;model=en=0;bogus=en=1;observer=val=Ann;observer;x=y=z=w;"));
    EXPECT_TRUE(list.Find("model").IsAutomatic());
    EXPECT_FALSE(list.Find("model").enabled);
    EXPECT_EQ(list.Find("observer").value, "Ann");
    // Odd byte counts leave the defaults.
    std::vector<uint8_t> odd = StoredBytes("observer=val=Bob;");
    odd.pop_back();
    list.LoadValues(odd);
    EXPECT_EQ(list.Find("observer").value, "Ann");
    // The automatic marker never changes through the page either.
    list.SetValue(RowOf(list, "gain"), "12");
    EXPECT_TRUE(list.Find("gain").IsAutomatic());
}

TEST(MetadataListTest, UserKeywordsRefuseBuiltInStructuralAndDuplicateNames) {
    MetadataList list;
    list.InitDefaults(true);
    // Two of the four records remain. OBJECT is a built-in name and the second SEEING is a
    // duplicate. MYKEY stays, but its unknown type becomes "str".
    list.LoadCustomKeys(StoredBytes("OBJECT=1=str=M31;SEEING=1=real=2.5;MYKEY=0=weird=a$2b;SEEING=1=int=3;"));
    ASSERT_EQ(list.CustomKeys().size(), 2u);
    EXPECT_EQ(list.CustomKeys()[0].keyword, "SEEING");
    EXPECT_STREQ(list.CustomKeys()[1].type, "str");
    EXPECT_EQ(list.CustomKeys()[1].value, "a;b");
    EXPECT_FALSE(list.CustomKeys()[1].enabled);
    for (const char* reserved : {"BZERO", "BSCALE", "NAXIS1", "naxis2", "BITDEPTH", "BAYERPAT", "SIMPLE", ""})
        EXPECT_FALSE(list.AddCustomKey(reserved, "1", "int", true)) << reserved;
    // NAXIS is reserved only when a number follows, so this name is free.
    EXPECT_TRUE(list.AddCustomKey("NAXISX", "1", "int", true));
    MetadataList copy;
    copy.InitDefaults(true);
    copy.LoadCustomKeys(list.SaveCustomKeys());
    EXPECT_EQ(copy.CustomKeys().size(), 3u);

    // Row data 1 to 254 names user keywords; a 255th would collide with key pointers.
    MetadataList full;
    full.InitDefaults(true);
    for (int i = 0; i < 254; ++i)
        ASSERT_TRUE(full.AddCustomKey("K" + std::to_string(i), "", "str", true));
    EXPECT_FALSE(full.AddCustomKey("K254", "", "str", true));
    // Row numbers start at 1, so row 254 is the entry at index 253.
    full.SetValue(254, "last");
    EXPECT_EQ(full.CustomKeys()[253].value, "last");
}

TEST(MetadataListTest, CoordinatesParse) {
    struct Case {
        const char* text;
        bool latitude;
        bool ok;
        double value;
    };
    // A number with one point is decimal degrees; with two points it is degrees, minutes and
    // seconds, so 48.30.0 is 48 + 30/60 = 48.5. S and W make it negative, and a letter of the
    // other axis is refused. The degree-sign text is split in two because "30" would otherwise be
    // read as part of the hexadecimal escape.
    const Case cases[] = {
        {"48.5", true, true, 48.5},
        {"48.5N", true, true, 48.5},
        {"48.5S", true, true, -48.5},
        {"N48.30.0", true, true, 48.5},
        {"S48.30.0", true, true, -48.5},
        {"48.5W", true, false, 0},
        {"12E", false, true, 12},
        {"12W", false, true, -12},
        {"", true, false, 0},
        {"S48\xC2\xBA"
         "30'0\"",
         true, true, -48.5},
        {"12N", false, false, 0},
    };
    for (const Case& c : cases) {
        double value = 0;
        EXPECT_EQ(ParseGpsCoordinate(c.text, value, c.latitude), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
