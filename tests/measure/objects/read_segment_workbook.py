"""Prints the cells of column A of a workbook's first sheet as "ref:type:value" words ("s" a shared
or in-line string), then "f" when any cell holds a formula."""
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
with zipfile.ZipFile(sys.argv[1]) as book:
    shared = []
    if "xl/sharedStrings.xml" in book.namelist():
        for si in ET.fromstring(book.read("xl/sharedStrings.xml")).findall("m:si", NS):
            shared.append("".join(t.text or "" for t in si.iter("{%s}t" % NS["m"])))
    sheet = ET.fromstring(book.read("xl/worksheets/sheet1.xml"))
words, formula = [], False
for c in sheet.iter("{%s}c" % NS["m"]):
    formula |= c.find("m:f", NS) is not None
    kind = c.get("t", "n")
    if kind == "inlineStr":
        # An in-line string is a string cell as a shared one is.
        kind, value = "s", "".join(t.text or "" for t in c.iter("{%s}t" % NS["m"]))
    else:
        value = c.find("m:v", NS).text
        value = shared[int(value)] if kind == "s" else value
    words.append("%s:%s:%s" % (c.get("r"), kind, value))
print(" ".join(words) + (" f" if formula else ""))
