// ReportFixture.h - small Word templates made in tests, and the outside readers that read reports back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/lingo/Lingo.h"
#include "platform/office/OfficeApplications.h"
#include "platform/office/OfficePackage.h"
#include "platform/picfile/DibLayout.h"
#include "records/ReportTemplates.h"
#include "records/reports/ReportRequest.h"
#include "tests/TestFiles.h"

namespace report_test {

inline std::string Paragraph(const std::vector<std::string>& runs) {
    std::string out = "<w:p>";
    for (const std::string& run : runs)
        out += "<w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">" + run + "</w:t></w:r>";
    return out + "</w:p>";
}

// A table of rows of cell texts; every column `twips` wide.
inline std::string Table(const std::vector<std::vector<std::string>>& rows, int twips = 9000) {
    std::string out = "<w:tbl><w:tblPr/><w:tblGrid>";
    for (size_t c = 0; c < rows.front().size(); ++c)
        out += "<w:gridCol w:w=\"" + std::to_string(twips) + "\"/>";
    out += "</w:tblGrid>";
    for (const auto& row : rows) {
        out += "<w:tr>";
        for (const std::string& cell : row)
            out += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(twips) + "\" w:type=\"dxa\"/></w:tcPr>" +
                   Paragraph({cell}) + "</w:tc>";
        out += "</w:tr>";
    }
    return out + "</w:tbl>";
}

// A picture of `width` x `height` points, in line or floating at (72, 36) points.
inline std::string Picture(const std::string& title, const std::string& description, int width, int height,
                           bool inlinePicture = true) {
    const std::string cx = std::to_string(width * 12700), cy = std::to_string(height * 12700);
    const std::string graphic =
        "<wp:extent cx=\"" + cx + "\" cy=\"" + cy + "\"/><wp:docPr id=\"1\" name=\"p\" title=\"" + title +
        "\" descr=\"" + description +
        "\"/><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
        "<pic:nvPicPr><pic:cNvPr id=\"1\" name=\"p\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip "
        "r:embed=\"rId1\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off "
        "x=\"0\" "
        "y=\"0\"/><a:ext cx=\"" +
        cx + "\" cy=\"" + cy +
        "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
        "</a:graphic>";
    if (inlinePicture)
        return "<w:p><w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">" + graphic +
               "</wp:inline></w:drawing></w:r></w:p>";
    return "<w:p><w:r><w:drawing><wp:anchor behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" "
           "allowOverlap=\"1\" "
           "relativeHeight=\"1\" simplePos=\"0\" distT=\"0\" distB=\"0\" distL=\"0\" "
           "distR=\"0\"><wp:simplePos x=\"0\" "
           "y=\"0\"/><wp:positionH relativeFrom=\"page\"><wp:posOffset>914400</wp:posOffset></wp:positionH>"
           "<wp:positionV relativeFrom=\"page\"><wp:posOffset>457200</wp:posOffset></wp:positionV>" +
           graphic.substr(0, graphic.find("<wp:docPr")) + "<wp:wrapNone/>" +
           graphic.substr(graphic.find("<wp:docPr")) + "</wp:anchor></w:drawing></w:r></w:p>";
}

// Writes a .docx whose body is `body`, with one placeholder picture file.
inline void WriteDocx(const std::string& path, const std::string& body) {
    OfficePackage package = OfficePackage::Open(BuildPath("mso/Vireon.docx")).value();
    package.Write("word/document.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document "
                  "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                  "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                  "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                  "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                  "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>" +
                      body + "</w:body></w:document>");
    ASSERT_TRUE(package.Save(path));
}

// Runs python3 with the script and one argument; its standard output.
inline std::string Python(const std::string& script, const std::string& argument) {
    // From the root: an earlier test of the process may have removed its working folder.
    const std::string command = "cd / && python3 -c '" + script + "' '" + argument + "' 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), got);
    pclose(pipe);
    return out;
}

// The body read by python's zipfile and XML reader: a paragraph per line; a table as "TABLE" with its
// grid widths, then a line per row with the cells' texts joined by "|".
inline std::string DocxBody(const std::string& path) {
    return Python(
        "import sys,zipfile\n"
        "import xml.etree.ElementTree as E\n"
        "W=\"{http://schemas.openxmlformats.org/wordprocessingml/2006/main}\"\n"
        "r=E.fromstring(zipfile.ZipFile(sys.argv[1]).read(\"word/document.xml\")).find(W+\"body\")\n"
        "t=lambda p:\"\".join(x.text or \"\" for x in p.iter(W+\"t\"))\n"
        "for e in r:\n"
        "  if e.tag==W+\"p\": print(t(e))\n"
        "  if e.tag==W+\"tbl\":\n"
        "    print(\"TABLE\",\",\".join(g.get(W+\"w\") for g in e.find(W+\"tblGrid\")))\n"
        "    for tr in e.findall(W+\"tr\"): print(\"|\".join(t(c) for c in tr.findall(W+\"tc\")))\n",
        path);
}

// The pictures in document order: kind, title, description, the extents in points and the size in
// pixels of the image file each shows.
inline std::string DocxPictures(const std::string& path) {
    return Python(
        "import sys,zipfile,struct\n"
        "import xml.etree.ElementTree as E\n"
        "z=zipfile.ZipFile(sys.argv[1])\n"
        "P=\"{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}\"\n"
        "A=\"{http://schemas.openxmlformats.org/drawingml/2006/main}\"\n"
        "R=\"{http://schemas.openxmlformats.org/officeDocument/2006/relationships}\"\n"
        "rels={x.get(\"Id\"):x.get(\"Target\") for x in "
        "E.fromstring(z.read(\"word/_rels/document.xml.rels\"))}\n"
        "for d in E.fromstring(z.read(\"word/document.xml\")).iter():\n"
        "  if d.tag not in (P+\"inline\",P+\"anchor\"): continue\n"
        "  e=d.find(P+\"extent\"); p=d.find(P+\"docPr\"); b=next(d.iter(A+\"blip\"))\n"
        "  w,h=struct.unpack(\">II\",z.read(\"word/\"+rels[b.get(R+\"embed\")])[16:24])\n"
        "  print(d.tag[len(P):],p.get(\"title\",\"\"),p.get(\"descr\",\"\"),int(e.get(\"cx\"))/12700,"
        "int(e.get(\"cy\"))/12700,w,h)\n",
        path);
}

// Shows the filled documents to nobody: the opener is a program that is there, and nothing starts.
inline OfficeHost QuietHost() {
    return {"true", [](const std::vector<std::string>&) { return true; }};
}

// A 24-bit image of a flat colour.
inline DibBuffer TestImage(int width, int height) {
    DibBuffer image = AllocateDib(width, height, 24);
    std::fill(DibPixels(image.get()), DibPixels(image.get()) + DibStride(*DibHeader(image.get())) * height,
              0x80);
    return image;
}

// The moment of a local date and time.
inline std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    time.tm_isdst = -1;
    return std::mktime(&time);
}

// A report table of `rows` rows of `columns` cells "r<row>c<column>".
inline ReportTable TestTable(int rows, int columns, bool calibrated = false) {
    ReportTable table;
    table.calibrated = calibrated;
    for (int r = 1; r <= rows; ++r) {
        std::vector<std::string> cells;
        for (int c = 1; c <= columns; ++c)
            cells.push_back("r" + std::to_string(r) + "c" + std::to_string(c));
        table.rows.push_back(cells);
    }
    return table;
}

}  // namespace report_test

namespace report_test {

// Writes an .xlsx whose first sheet holds the string cells ("B3" -> text) and the merged ranges,
// and whose drawing holds one picture of `width` x `height` points at row 40 titled `title`.
inline void WriteXlsx(const std::string& path, const std::vector<std::pair<std::string, std::string>>& cells,
                      const std::string& merges = "", const std::string& title = "{{IP}}", int width = 200,
                      int height = 100) {
    OfficePackage package = OfficePackage::Open(BuildPath("mso/Vireon.xlsx")).value();
    std::map<int, std::string> rows;
    for (const auto& [address, text] : cells) {
        const int row = std::stoi(address.substr(address.find_first_of("0123456789")));
        rows[row] += "<c r=\"" + address + "\" s=\"1\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    }
    std::string data;
    for (const auto& [row, xml] : rows)
        data += "<row r=\"" + std::to_string(row) + "\" ht=\"20\" customHeight=\"1\">" + xml + "</row>";
    package.Write(
        "xl/worksheets/sheet1.xml",
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData>" +
            data + "</sheetData>" +
            (merges.empty() ? "" : "<mergeCells><mergeCell ref=\"" + merges + "\"/></mergeCells>") +
            "<drawing r:id=\"rId1\"/></worksheet>");
    const std::string cx = std::to_string(width * 12700), cy = std::to_string(height * 12700);
    package.Write(
        "xl/drawings/drawing1.xml",
        "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><xdr:twoCellAnchor "
        "editAs=\"oneCell\"><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>39</"
        "xdr:row><xdr:rowOff>0</"
        "xdr:rowOff></xdr:from><xdr:to><xdr:col>5</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>45</"
        "xdr:row><xdr:rowOff>0</"
        "xdr:rowOff></xdr:to><xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"2\" name=\"p\" title=\"" +
            title +
            "\"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip "
            "r:embed=\"rId1\"/></xdr:blipFill><xdr:spPr><a:xfrm><a:off "
            "x=\"0\" y=\"0\"/><a:ext cx=\"" +
            cx + "\" cy=\"" + cy +
            "\"/></a:xfrm><a:prstGeom "
            "prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/></"
            "xdr:twoCellAnchor></xdr:wsDr>");
    ASSERT_TRUE(package.Save(path));
}

// The first sheet read by python: a line per row with its string cells "A1=text" and the style of
// each cell; then the merged ranges, and each picture's anchor row, extent in points and title.
inline std::string XlsxSheet(const std::string& path) {
    return Python(
        "import sys,zipfile\n"
        "import xml.etree.ElementTree as E\n"
        "z=zipfile.ZipFile(sys.argv[1])\n"
        "S=\"{http://schemas.openxmlformats.org/spreadsheetml/2006/main}\"\n"
        "X=\"{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}\"\n"
        "r=E.fromstring(z.read(\"xl/worksheets/sheet1.xml\"))\n"
        "for row in r.iter(S+\"row\"):\n"
        "  print(row.get(\"r\")+\":\",\" \".join(c.get(\"r\")+\"=\"+\"\".join(t.text or \"\" for t in "
        "c.iter(S+\"t\"))+\"/\"+"
        "c.get(\"s\",\"\") for c in row.findall(S+\"c\")))\n"
        "for m in r.iter(S+\"mergeCell\"): print(\"merge\",m.get(\"ref\"))\n"
        "d=E.fromstring(z.read(\"xl/drawings/drawing1.xml\"))\n"
        "for a in d:\n"
        "  e=a.find(X+\"ext\"); p=next(a.iter(X+\"cNvPr\"))\n"
        "  print(\"picture\",a.find(X+\"from\").find(X+\"row\").text,int(e.get(\"cx\"))/12700 if e is not "
        "None else \"-\","
        "int(e.get(\"cy\"))/12700 if e is not None else \"-\",p.get(\"title\",\"\"))\n",
        path);
}

}  // namespace report_test

namespace report_test {

// What LibreOffice prints of a report: the document is converted to PDF beside it, then every picture
// on the pages is listed as "picture <page> <left> <top> <width> <height>" in points from the page's
// corner (rounded), followed by the pixel sizes of the images the PDF holds, "pixels <width> <height>",
// and "placeholder text" when a "{{" is left in the printed text.
inline std::string PrintedPictures(const std::string& path) {
    return Python(
        "import sys,os,subprocess\n"
        "import xml.etree.ElementTree as E\n"
        "d=sys.argv[1]; o=os.path.join(os.path.dirname(d),\"printed\"); os.makedirs(o,exist_ok=True)\n"
        "subprocess.run([\"soffice\",\"-env:UserInstallation=file://\"+o+\"/profile\",\"--headless\","
        "\"--convert-to\",\"pdf\",\"--outdir\",o,d],capture_output=True)\n"
        "p=os.path.join(o,os.path.splitext(os.path.basename(d))[0]+\".pdf\")\n"
        "subprocess.run([\"pdftohtml\",\"-xml\",\"-q\",\"-zoom\",\"1\",p,o+\"/page\"],capture_output=True)\n"
        "r=E.parse(o+\"/page.xml\").getroot()\n"
        "for g in r.iter(\"page\"):\n"
        "  for i in g.iter(\"image\"): print(\"picture\",g.get(\"number\"),*(round(float(i.get(k))) for k in "
        "(\"left\",\"top\",\"width\",\"height\")))\n"
        "for l in "
        "subprocess.run([\"pdfimages\",\"-list\",p],capture_output=True,text=True).stdout.splitlines()[2:]:\n"
        "  f=l.split(); print(\"pixels\",f[3],f[4])\n"
        "if \"{{\" in \"\".join(r.itertext()): print(\"placeholder text\")\n",
        path);
}

// The printed pictures' pages and corners, "<page> <left> <top>", in order.
inline std::vector<std::string> PrintedCorners(const std::string& printed) {
    std::vector<std::string> corners;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind, page, left, top;
        fields >> kind >> page >> left >> top;
        if (kind == "picture") corners.push_back(page + " " + left + " " + top);
    }
    std::sort(corners.begin(), corners.end());
    return corners;
}

}  // namespace report_test
