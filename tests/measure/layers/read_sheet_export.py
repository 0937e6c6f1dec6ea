"""Reads an exported sheet back with standard readers and prints its cells as JSON.

csv: rows of texts (python csv); html: rows of cell texts (html.parser);
xlsx: rows of [type, value] per cell from the workbook's XML ("n" number, "s" shared or
inline string, "f" when a cell carries a formula).
office: the workbook converted to CSV by the office suite's headless converter, as rows of
[type, text]: "n" where the converter wrote an unquoted number, "s" otherwise.
"""
import csv
import html.parser
import json
import os
import re
import subprocess
import sys
import tempfile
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


def read_office(path):
    with tempfile.TemporaryDirectory() as work:
        profile = "file://" + os.path.join(work, "profile")
        # Filter options: comma, double quote, UTF-8, from line 1, default columns, ..., quote every text.
        subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to",
                        "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true", "--outdir", work, path],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        name = os.path.splitext(os.path.basename(path))[0] + ".csv"
        with open(os.path.join(work, name), newline="", encoding="utf-8") as f:
            return office_fields(f.read())


def office_fields(text):
    """Rows of [kind, text]: "s" for a quoted field, "n" for a bare one that reads as a number."""
    rows, row, field, quoted, in_quotes, i = [], [], "", False, False, 0

    def close_field():
        row.append(["s" if quoted or not is_number(field) else "n", field])

    while i < len(text):
        c = text[i]
        if in_quotes:
            if c == '"' and text[i + 1:i + 2] == '"':
                field += c
                i += 1
            elif c == '"':
                in_quotes = False
            else:
                field += c
        elif c == '"':
            in_quotes, quoted = True, True
        elif c in ",\n":
            close_field()
            field, quoted = "", False
            if c == "\n":
                rows.append(row)
                row = []
        elif c != "\r":
            field += c
        i += 1
    if field or row:
        close_field()
        rows.append(row)
    return rows


def is_number(text):
    try:
        float(text)
        return True
    except ValueError:
        return False


print(json.dumps({"csv": read_csv, "html": read_html, "xlsx": read_xlsx, "office": read_office}[sys.argv[1]](sys.argv[2])))
