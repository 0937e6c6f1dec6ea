"""Reads an exported sheet back with standard readers and prints its cells as JSON.

csv: rows of texts (python csv); html: rows of cell texts (html.parser);
xlsx: rows of [type, value] per cell from the workbook's XML ("n" number, "s" shared or
inline string, "f" when a cell carries a formula).
"""
import csv
import html.parser
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET


def read_csv(path):
    with open(path, newline="", encoding="utf-8-sig") as f:
        return [row for row in csv.reader(f)]


class TableText(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell = [], None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def read_html(path):
    parser = TableText()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    return parser.rows


def read_xlsx(path):
    ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
    with zipfile.ZipFile(path) as z:
        shared = []
        if "xl/sharedStrings.xml" in z.namelist():
            for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall("m:si", ns):
                shared.append("".join(t.text or "" for t in si.iter("{%s}t" % ns["m"])))
        sheet = ET.fromstring(z.read("xl/worksheets/sheet1.xml"))
    rows = []
    for row in sheet.iter("{%s}row" % ns["m"]):
        cells = {}
        for c in row.findall("m:c", ns):
            column = re.match(r"[A-Z]+", c.get("r")).group(0)
            if c.find("m:f", ns) is not None:
                cells[column] = ["f", ""]
            elif c.get("t") == "s":
                cells[column] = ["s", shared[int(c.find("m:v", ns).text)]]
            elif c.get("t") == "inlineStr":
                cells[column] = ["s", "".join(t.text or "" for t in c.iter("{%s}t" % ns["m"]))]
            else:
                cells[column] = ["n", float(c.find("m:v", ns).text)]
        rows.append(cells)
    return rows


print(json.dumps({"csv": read_csv, "html": read_html, "xlsx": read_xlsx}[sys.argv[1]](sys.argv[2])))
