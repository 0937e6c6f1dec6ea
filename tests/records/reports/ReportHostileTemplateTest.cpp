// ReportHostileTemplateTest.cpp - hostile report templates end cleanly and in bounded time.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <future>
#include <map>
#include <random>

#include "ReportFixture.h"
#include "platform/office/ExcelWorkbook.h"
#include "platform/office/OfficeXml.h"
#include "platform/office/WordDocument.h"
#include "records/reports/ReportGenerate.h"
#include "records/reports/ReportTemplateEdit.h"
#include "records/reports/ReportWordFill.h"
#include "tests/HostileFiles.h"

using namespace report_test;

namespace {

namespace fs = std::filesystem;

// Only guards against a hang: a refusal takes far less.
constexpr auto kHangGuard = std::chrono::seconds(10);

// Far deeper than any call stack a recursive walk of the tree would have.
constexpr int kDeepNesting = 40000;

// `depth` elements, each inside the one before, numbered so that the part packs no tighter than allowed.
std::string Nested(const std::string& element, int depth, const std::string& inside) {
    std::string out;
    for (int i = 0; i < depth; ++i)
        out += "<" + element + " w:id=\"" + std::to_string(i) + "\">";
    out += inside;
    for (int i = 0; i < depth; ++i)
        out += "</" + element + ">";
    return out;
}

// One entry's packed bytes and what a zip states of them.
struct ZipData {
    std::string packed;
    uint32_t crc = 0;
    uint32_t size = 0;
    uint16_t method = 8;  // deflated; 0 stored
};

// Stored as they are: reading them back starts no decompressor.
ZipData Stored(const std::string& bytes) {
    ZipData data;
    data.packed = bytes;
    data.size = uint32_t(bytes.size());
    data.crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
    data.method = 0;
    return data;
}

// Raw deflate, as a zip holds it.
ZipData Deflated(const std::string& bytes) {
    ZipData data;
    data.size = uint32_t(bytes.size());
    data.crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    data.packed.resize(deflateBound(&stream, uLong(bytes.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(data.packed.data());
    stream.avail_out = uInt(data.packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    data.packed.resize(stream.total_out);
    deflateEnd(&stream);
    return data;
}

// `size` bytes that pack about as well as the package allows: `noise` letters of no pattern, then `fill`.
std::string Packable(size_t size, size_t noise, char fill = ' ') {
    std::string bytes(size, fill);
    std::mt19937 generator(7);
    for (size_t i = 0; i < noise && i < size; ++i)
        bytes[i] = char('a' + generator() % 26);
    return bytes;
}

// A zip written by hand, so that its central directory may name one entry's data several times.
class HostileZip {
  public:
    // Writes the data under `name`; where it starts.
    uint32_t Add(const std::string& name, const ZipData& data) {
        const uint32_t offset = uint32_t(bytes_.size());
        Header(0x04034b50, name, data, 0, false);
        bytes_ += data.packed;
        written_[offset] = &data;
        return offset;
    }
    // Names the data written at `offset` in the central directory.
    void Name(const std::string& name, uint32_t offset) {
        names_.push_back({name, offset, written_.at(offset)});
    }
    // The whole file, its comment `commentBytes` long.
    std::string Finish(size_t commentBytes = 0) {
        const uint32_t directory = uint32_t(bytes_.size());
        for (const Named& named : names_)
            Header(0x02014b50, named.name, *named.data, named.offset, true);
        const uint32_t directoryBytes = uint32_t(bytes_.size()) - directory;
        Number(0x06054b50, 4);
        Number(0, 4);
        Number(names_.size(), 2);
        Number(names_.size(), 2);
        Number(directoryBytes, 4);
        Number(directory, 4);
        Number(commentBytes, 2);
        bytes_ += std::string(commentBytes, 'c');
        return bytes_;
    }
    // The file's size before its comment.
    size_t SizeWithoutComment() const {
        size_t size = bytes_.size() + 22;
        for (const Named& named : names_)
            size += 46 + named.name.size();
        return size;
    }

  private:
    struct Named {
        std::string name;
        uint32_t offset;
        const ZipData* data;
    };
    void Number(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bytes_ += char((value >> (8 * i)) & 0xff);
    }
    void Header(uint32_t signature, const std::string& name, const ZipData& data, uint32_t offset,
                bool central) {
        Number(signature, 4);
        if (central) Number(20, 2);
        Number(20, 2);
        Number(0, 2);
        Number(data.method, 2);
        Number(0, 4);
        Number(data.crc, 4);
        Number(data.packed.size(), 4);
        Number(data.size, 4);
        Number(name.size(), 2);
        Number(0, 2);
        if (central) {
            for (int field : {2, 2, 2, 4})
                Number(0, field);
            Number(offset, 4);
        }
        bytes_ += name;
    }
    std::string bytes_;
    std::map<uint32_t, const ZipData*> written_;
    std::vector<Named> names_;
};

class ReportHostileTemplateTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en")); }

    void SetUp() override {
        request_.now = LocalTime(2005, 3, 7, 8, 9, 4);
        request_.tables = {TestTable(2, 1)};
        request_.images.push_back(TestImage(20, 10));
    }

    // The main document of a filled copy as it was saved.
    static std::string SavedDocument(const std::string& path) {
        std::optional<OfficePackage> package = OfficePackage::Open(path);
        return package ? package->Read("word/document.xml") : std::string();
    }

    ReportRequest request_;
    TestFolder folder_{"hostile-template"};
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        if (old) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Runs `call` on a thread of its own; when it still waits on the FIFO after the guard, a writer opens
// the FIFO so that it can end, and the test fails.
template <typename Call>
auto WithoutWaitingOn(const std::string& fifo, Call call) {
    auto result = std::async(std::launch::async, call);
    if (result.wait_for(kHangGuard) != std::future_status::ready) {
        ADD_FAILURE() << "waits on the FIFO " << fifo;
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        result.wait();
        if (writer >= 0) close(writer);
    }
    return result.get();
}

}  // namespace

TEST_F(ReportHostileTemplateTest, DeeplyNestedWordTemplateIsFilledWithoutRecursion) {
    // Paragraphs, runs, a table and a picture at the bottom of deep nests, a run's text in one too.
    const std::string path = (folder_ / "deep.docx").string();
    WriteDocx(path, Nested("w:sdt", kDeepNesting,
                           "<w:p><w:r>" + Nested("w:ins", kDeepNesting, "<w:t>{{YYYY}}</w:t>") +
                               "</w:r></w:p>" + Table({{"{{MT}}"}}) + Picture("{{IP}}", "", 40, 20)));
    ASSERT_EQ(FillWordReport(path, request_, QuietHost()), 0);
    const std::string document = SavedDocument(path);
    EXPECT_NE(document.find(">2005</w:t>"), std::string::npos);
    EXPECT_NE(document.find(">r2c1<"), std::string::npos);
    EXPECT_NE(document.find("r:embed=\"rIdReport1\""), std::string::npos);
}

TEST_F(ReportHostileTemplateTest, FifoTemplateIsRefusedAsNoWordFileWithoutWaiting) {
    const ScopedEnv data("XDG_DATA_HOME", (folder_ / "data").string());
    const ScopedEnv tmp("TMPDIR", (folder_ / "tmp").string());
    fs::create_directories(folder_ / "tmp");
    SetReportTemplateOwner("Calvexa", "Vireon");
    const fs::path templates = folder_ / "data" / "Calvexa" / "Vireon";
    fs::create_directories(templates);
    const std::string fifo = (templates / "fifo.docx").string();
    ASSERT_TRUE(MakeHostileFifo(fifo));
    ReportSource source;
    source.programFolder = BuildPath("bin");
    source.office = QuietHost();
    const ReportOutcome outcome =
        WithoutWaitingOn(fifo, [&] { return GenerateReport(request_, std::string("fifo.docx"), source); });
    EXPECT_EQ(outcome.kind, ReportOutcome::kDamaged);
    EXPECT_EQ(outcome.path, fifo);
    EXPECT_TRUE(fs::is_empty(folder_ / "tmp"));
    // Opened for editing, the template is no Word file either.
    EXPECT_EQ(WithoutWaitingOn(fifo, [&] { return OpenReportTemplate(fifo, QuietHost()); }),
              STG_E_DOCFILECORRUPT);
}

TEST_F(ReportHostileTemplateTest, PackagesPastTheTotalSizeOrRatioAreRefusedBeforeUnpacking) {
    // Parts as large as one part may be, packed about as tightly as one may be.
    const ZipData largest =
        Deflated(Packable(kMaxOfficePartBytes, 2 * kMaxOfficePartBytes / kMaxOfficePackRatio));
    ASSERT_LE(largest.size, largest.packed.size() * kMaxOfficePackRatio);
    const ZipData one = Deflated("1");
    for (const bool extra : {false, true}) {
        HostileZip zip;
        zip.Name("a.xml", zip.Add("a.xml", largest));
        zip.Name("b.xml", zip.Add("b.xml", largest));
        if (extra) zip.Name("c.xml", zip.Add("c.xml", one));
        const std::string bytes = zip.Finish();
        EXPECT_EQ(OfficePackage::FromBytes(bytes.data(), bytes.size()).has_value(), !extra) << extra;
    }
    // One part's data named three times: each entry keeps to the limits, the package does not.
    HostileZip bomb;
    const uint32_t at = bomb.Add("word/document.xml", largest);
    for (const char* name : {"word/document.xml", "word/a.xml", "word/b.xml"})
        bomb.Name(name, at);
    const std::string path = (folder_ / "bomb.docx").string();
    WriteAll(path, bomb.Finish());
    EXPECT_EQ(FillWordReport(path, request_, QuietHost()), STG_E_DOCFILECORRUPT);
    // Entries sharing their data: the file must be at least the ratio's share of all they unpack to.
    const ZipData shared = Deflated(Packable(1000000, 20000));
    ASSERT_LE(shared.size, shared.packed.size() * kMaxOfficePackRatio);
    const size_t smallest = 2 * shared.size / kMaxOfficePackRatio;
    for (const size_t fileBytes : {smallest, smallest - 1}) {
        HostileZip zip;
        const uint32_t start = zip.Add("a.xml", shared);
        zip.Name("a.xml", start);
        zip.Name("b.xml", start);
        ASSERT_LT(zip.SizeWithoutComment(), fileBytes);
        const std::string bytes = zip.Finish(fileBytes - zip.SizeWithoutComment());
        ASSERT_EQ(bytes.size(), fileBytes);
        EXPECT_EQ(OfficePackage::FromBytes(bytes.data(), bytes.size()).has_value(), fileBytes == smallest)
            << fileBytes;
    }
}

TEST_F(ReportHostileTemplateTest, LargeWordTableIsWalkedAndGrownInLinearTime) {
    constexpr int kRows = 50000;
    std::string table = "<w:tbl><w:tblGrid><w:gridCol w:w=\"900\"/></w:tblGrid>";
    for (int row = 1; row <= kRows; ++row)
        table += "<w:tr><w:tc><w:p><w:r><w:t>" + std::to_string(row) + "</w:t></w:r></w:p></w:tc></w:tr>";
    const std::string path = (folder_ / "rows.docx").string();
    WriteDocx(path, table + "</w:tbl>");
    OfficePackage package = OfficePackage::Open(path).value();
    WordDocument document = WordDocument::Load(package).value();
    const auto start = std::chrono::steady_clock::now();
    WordTable found = document.Tables().front();
    ASSERT_EQ(found.RowCount(), kRows);
    // As the fill goes: every row read from the last up, rows added at the last and written.
    for (int row = kRows; row >= 1; --row)
        ASSERT_EQ(found.CellText(row, 1), std::to_string(row));
    ASSERT_TRUE(found.AddRowsBefore(kRows, kRows));
    for (int row = kRows; row < 2 * kRows; ++row)
        ASSERT_TRUE(found.SetCellText(row, 1, "added"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kHangGuard);
    EXPECT_EQ(found.RowCount(), 2 * kRows);
    EXPECT_EQ(found.CellText(kRows - 1, 1), std::to_string(kRows - 1));
    EXPECT_EQ(found.CellText(2 * kRows - 1, 1), "added");
    EXPECT_EQ(found.CellText(2 * kRows, 1), std::to_string(kRows));
}

TEST_F(ReportHostileTemplateTest, TextsHoldingAPlaceholderVeryOftenAreReplacedInOnePass) {
    constexpr int kTimes = 20000;
    // In Word each time in a run of its own, in Excel all in one cell; numbered, so that they pack no
    // tighter than allowed.
    std::string runs, cell, years;
    for (int i = 0; i < kTimes; ++i) {
        const std::string number = std::to_string(i);
        runs += "<w:r w:id=\"" + number + "\"><w:t>{{YYYY}}</w:t></w:r>";
        cell += "{{YYYY}}" + number;
        years += "2005" + number;
    }
    const std::string docx = (folder_ / "often.docx").string();
    WriteDocx(docx, "<w:p>" + runs + "</w:p>");
    OfficePackage wordPackage = OfficePackage::Open(docx).value();
    WordDocument document = WordDocument::Load(wordPackage).value();
    const std::string xlsx = (folder_ / "often.xlsx").string();
    WriteXlsx(xlsx, {{"A1", cell}});
    OfficePackage excelPackage = OfficePackage::Open(xlsx).value();
    ExcelWorkbook book = ExcelWorkbook::Load(excelPackage).value();
    const auto start = std::chrono::steady_clock::now();
    document.ReplaceAll("{{YYYY}}", "2005");
    book.FirstSheet().ReplaceAll("{{YYYY}}", "2005");
    EXPECT_LT(std::chrono::steady_clock::now() - start, kHangGuard);
    document.Store();
    const std::string& xml = wordPackage.Read("word/document.xml");
    size_t replaced = 0;
    for (size_t at = xml.find(">2005<"); at != std::string::npos; at = xml.find(">2005<", at + 1))
        ++replaced;
    EXPECT_EQ(replaced, size_t(kTimes));
    EXPECT_EQ(xml.find("{{"), std::string::npos);
    EXPECT_EQ(book.FirstSheet().CellText(1, 1), years);
}

TEST_F(ReportHostileTemplateTest, LargeSheetIsSearchedAndGrownInLinearTime) {
    constexpr int kRows = 50000;
    std::vector<std::pair<std::string, std::string>> cells;
    for (int row = 1; row <= kRows; ++row)
        cells.emplace_back("A" + std::to_string(row), "{{YYYY}} " + std::to_string(row));
    const std::string path = (folder_ / "rows.xlsx").string();
    WriteXlsx(path, cells);
    OfficePackage package = OfficePackage::Open(path).value();
    ExcelWorkbook book = ExcelWorkbook::Load(package).value();
    ExcelSheet& sheet = book.FirstSheet();
    const auto start = std::chrono::steady_clock::now();
    sheet.ReplaceAll("{{YYYY}}", "2005");
    // As the fill goes: the first rows and columns read from the bottom up, rows inserted and written.
    for (int row = 128; row >= 1; --row)
        for (int column = 1; column <= 26; ++column)
            ASSERT_EQ(sheet.CellText(row, column).has_value(), column == 1);
    sheet.InsertRows(2, 2);
    sheet.SetCellText(3, 2, "added");
    EXPECT_LT(std::chrono::steady_clock::now() - start, kHangGuard);
    EXPECT_EQ(sheet.CellText(1, 1), "2005 1");
    EXPECT_FALSE(sheet.CellText(2, 1));
    EXPECT_EQ(sheet.CellText(3, 2), "added");
    EXPECT_EQ(sheet.CellText(4, 1), "2005 2");
    EXPECT_EQ(sheet.CellText(kRows + 2, 1), "2005 " + std::to_string(kRows));
}

TEST_F(ReportHostileTemplateTest, PictureReplacedAmongVeryManyPartsAndRelationships) {
    constexpr int kTaken = 20000;
    const std::string path = (folder_ / "parts.docx").string();
    WriteDocx(path, Picture("{{IP}}", "", 40, 20));
    OfficePackage package = OfficePackage::Open(path).value();
    const auto start = std::chrono::steady_clock::now();
    const std::string relsPart = "word/_rels/document.xml.rels";
    std::string rels = package.Read(relsPart);
    std::string added;
    for (int n = 1; n <= kTaken; ++n) {
        const std::string number = std::to_string(n);
        package.Write("word/media/image" + number + ".png", "png");
        added += "<Relationship Id=\"rIdReport" + number + "\" Type=\"" + kImageRelationship +
                 "\" Target=\"media/image" + number + ".png\"/>";
    }
    rels.insert(rels.rfind("</Relationships>"), added);
    package.Write(relsPart, rels);
    WordDocument document = WordDocument::Load(package).value();
    const WordPicture placeholder = document.Pictures(true).front();
    const WordPlace place = document.PlaceOf(placeholder);
    ASSERT_TRUE(document.DeletePicture(placeholder));
    ASSERT_TRUE(document.AddPicture(place, "png", 10, 10, std::nullopt));
    document.Store();
    EXPECT_LT(std::chrono::steady_clock::now() - start, kHangGuard);
    const std::string next = std::to_string(kTaken + 1);
    EXPECT_TRUE(package.Has("word/media/image" + next + ".png"));
    EXPECT_NE(package.Read("word/document.xml").find("r:embed=\"rIdReport" + next + "\""), std::string::npos);
}

TEST_F(ReportHostileTemplateTest, PackagesPastTheXmlMarksAreRefusedBeforeParsing) {
    // No pattern in the letters keeps the part within the packing ratio.
    constexpr size_t kLetters = 100000;
    for (const bool extra : {false, true}) {
        const ZipData marks =
            Deflated(Packable(kLetters + kMaxOfficeXmlMarks, kLetters, '<') + (extra ? "=" : ""));
        HostileZip zip;
        zip.Name("xl/sharedStrings.xml", zip.Add("xl/sharedStrings.xml", marks));
        const std::string bytes = zip.Finish();
        EXPECT_EQ(OfficePackage::FromBytes(bytes.data(), bytes.size()).has_value(), !extra) << extra;
    }
}

TEST_F(ReportHostileTemplateTest, PackagesPastThePartCountAreRefusedAtOnce) {
    const ZipData one = Stored("1");
    for (const bool extra : {false, true}) {
        HostileZip zip;
        for (uint64_t n = 0; n < kMaxOfficeParts + (extra ? 1 : 0); ++n) {
            const std::string name = "word/media/report" + std::to_string(n) + ".png";
            zip.Name(name, zip.Add(name, one));
        }
        const std::string bytes = zip.Finish();
        EXPECT_EQ(OfficePackage::FromBytes(bytes.data(), bytes.size()).has_value(), !extra) << extra;
    }
}

// A floating placeholder's frame is written into its replacement only when it is one Word knows; a
// picture id at the top of its range leaves the new picture a free one.
TEST_F(ReportHostileTemplateTest, AFloatingPlaceholdersStrangeFrameAndIdStayOutOfItsReplacement) {
    const std::string path = (folder_ / "frame.docx").string();
    std::string body = Picture("{{IP}}", "", 40, 20, false);
    body.replace(body.find("relativeFrom=\"page\""), 19, "relativeFrom=\"page&quot;/&gt;&lt;x\"");
    body.replace(body.find("id=\"1\""), 6, "id=\"4294967295\"");
    WriteDocx(path, body);
    OfficePackage package = OfficePackage::Open(path).value();
    WordDocument document = WordDocument::Load(package).value();
    const WordPicture placeholder = document.Pictures(false).front();
    const WordPlace place = document.PlaceOf(placeholder);
    ASSERT_TRUE(document.DeletePicture(placeholder));
    EXPECT_FALSE(document.DeletePicture(placeholder));
    ASSERT_TRUE(document.AddPicture(place, "png", 10, 10, WordDocument::Floating{1, 2}));
    document.Store();
    ASSERT_TRUE(package.Save(path));
    EXPECT_EQ(Python("import sys,zipfile\n"
                     "import xml.etree.ElementTree as E\n"
                     "P=\"{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}\"\n"
                     "r=E.fromstring(zipfile.ZipFile(sys.argv[1]).read(\"word/document.xml\"))\n"
                     "for a in r.iter(P+\"anchor\"): print(a.find(P+\"positionH\").get(\"relativeFrom\"),"
                     "a.find(P+\"positionV\").get(\"relativeFrom\"),a.find(P+\"docPr\").get(\"id\"))\n",
                     path),
              "column page 1\n");
}
