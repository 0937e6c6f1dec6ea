// LingoTest.cpp - tests of the languages: formats kept, choice, English fallback, damaged files.
#include "platform/lingo/Lingo.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/lingo/LingoFile.h"
#include "platform/lingo/Utf.h"

namespace {

class LingoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string templ = std::string(TEST_BINARY_DIR) + "/lingo-XXXXXX";
        folder_ = mkdtemp(templ.data());
        Write("en",
              "#code=en\n#name=English\nids_open=Open\nids_count=%d objects in %s\nids_pct=%.1f%%\n"
              "ids_only_en=English only\n");
        // Two lines end in \r\n; the file is written in binary mode, so the reader has to strip
        // the \r itself.
        Write("de",
              "#code=de\n#name=Deutsch\n#name2=German\r\nids_open=Öffnen\r\n"
              "ids_count=%s Objekte in %d\nids_pct=%.2f %%\nids_extra=Nur deutsch\nids_bad=%s extra\n");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void Write(const std::string& code, const std::string& text) {
        std::filesystem::create_directories(folder_ / code);
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before lingo_init reads it.
        std::ofstream(folder_ / code / "lingo.txt", std::ios::binary) << text;
    }

    std::filesystem::path folder_;
};

}  // namespace

TEST_F(LingoTest, TranslatedFormatsMustKeepTheEnglishConversions) {
    ASSERT_TRUE(lingo_init(folder_.string(), "de"));
    EXPECT_EQ(Utf16ToUtf8(lingo_current()->code), "de");
    EXPECT_EQ(lingo_string_utf8("ids_count"), "%d objects in %s");  // swapped conversions: English
    EXPECT_EQ(lingo_string_utf8("ids_pct"), "%.2f %%");             // same conversion, other precision
    EXPECT_EQ(lingo_string_utf8("ids_only_en"), "English only");
    // A text without conversions needs no English counterpart, unlike ids_bad below.
    EXPECT_EQ(lingo_string_utf8("ids_extra"), "Nur deutsch");
    EXPECT_FALSE(lingo_has("ids_bad"));  // a format with no English text to check it against
    // An unknown name gives an empty string, not null, so callers can use the result directly.
    EXPECT_EQ(std::u16string(lingo_string("ids_missing")), u"");
    EXPECT_FALSE(lingo_has("ids_missing"));
}

TEST_F(LingoTest, LanguageChoiceAndList) {
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are cleared to let LANG decide
    // what "auto" means on any machine.
    setenv("LANG", "de_DE.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    ASSERT_TRUE(lingo_init(folder_.string(), "auto"));
    EXPECT_EQ(Utf16ToUtf8(lingo_current()->code), "de");
    // There is no "fr" folder: loading still succeeds, with English as the language.
    ASSERT_TRUE(lingo_init(folder_.string(), "fr"));
    EXPECT_EQ(Utf16ToUtf8(lingo_current()->code), "en");
    EXPECT_EQ(lingo_string_utf8("ids_open"), "Open");
    int count = 0;
    // The list ends at an entry whose code is null. Two languages after two lingo_init calls show
    // that the second call replaces the list instead of appending to it.
    for (const LingoLanguage* l = lingo_list(); l->code; ++l)
        ++count;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Utf16ToUtf8(lingo_list()[0].name2), "German");
}

TEST_F(LingoTest, WithoutEnglishNothingIsLoaded) {
    // The German file is still there, but English is the reference, so loading fails as a whole
    // and the list holds just its end marker.
    std::filesystem::remove_all(folder_ / "en");
    EXPECT_FALSE(lingo_init(folder_.string(), "de"));
    EXPECT_EQ(lingo_current(), nullptr);
    EXPECT_EQ(lingo_list()[0].code, nullptr);
    EXPECT_EQ(std::u16string(lingo_string("ids_open")), u"");
}

TEST(PrintfSignature, ConversionsInOrder) {
    EXPECT_EQ(PrintfSignature("%d of %s"), "%d%s");
    // %% takes no argument and is dropped, the length modifier stays, and a * is recorded after
    // its conversion because it consumes an extra argument.
    EXPECT_EQ(PrintfSignature("100%% %ld %*d"), "%ld%d*");
    EXPECT_EQ(PrintfSignature("%.1f"), PrintfSignature("%5.3f"));
    EXPECT_NE(PrintfSignature("%d"), PrintfSignature("%s"));
    // A lone % at the end is marked with "!", so it cannot match a text without conversions.
    EXPECT_EQ(PrintfSignature("tail %"), "%!");
    // The explicit lengths keep the embedded zero byte, which counts as the conversion character
    // here.
    EXPECT_EQ(PrintfSignature(std::string("a%\0d", 4)), std::string("%\0", 2));
}

TEST(LingoFile, DamagedFilesGiveNoLanguageOrSkipTheirBadLines) {
    const std::string path = std::string(TEST_BINARY_DIR) + "/damaged-lingo.txt";
    const std::string good = "#code=xx\nids_a=A\\\nids_b=B\n=no key\nnoequals\n";
    for (size_t cut = 0; cut <= good.size(); ++cut) {
        std::ofstream(path, std::ios::binary) << good.substr(0, cut);
        const auto file = ReadLingoFile(path);
        // "#code=" is six bytes, so a cut of 7 is the first to leave a code, even if only "x".
        if (cut < 7) {
            EXPECT_FALSE(file.has_value()) << cut;  // no complete code line yet
            continue;
        }
        ASSERT_TRUE(file.has_value()) << cut;
        EXPECT_FALSE(file->texts.count(""));
        EXPECT_FALSE(file->texts.count("noequals"));
    }
    const char binary[] = "#code=yy\nids_\0x=\xff\xfe%\0";
    // The length keeps the embedded zero bytes and drops just the terminator added by the literal.
    std::ofstream(path, std::ios::binary) << std::string(binary, sizeof binary - 1);
    EXPECT_TRUE(ReadLingoFile(path).has_value());
    EXPECT_FALSE(ReadLingoFile(path + ".none").has_value());
    std::filesystem::remove(path);
}
