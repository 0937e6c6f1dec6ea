"""Prints the pictures of an .xlsx workbook's first drawing as JSON, read with zipfile.

Per picture: the anchor's first row, its extent in EMU, whether its aspect is locked, and the
embedded PNG's width, height, bit depth and colour type from its header.
"""
import json
import struct
import sys
import zipfile
import xml.etree.ElementTree as ET

XDR = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def main(path):
    pictures = []
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        if "xl/drawings/drawing1.xml" not in names:
            return pictures
        drawing = ET.fromstring(z.read("xl/drawings/drawing1.xml"))
        rels = ET.fromstring(z.read("xl/drawings/_rels/drawing1.xml.rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels.iter(REL + "Relationship")}
        for anchor in drawing:
            pic = anchor.find(XDR + "pic")
            if pic is None:
                continue
            ext = pic.find(XDR + "spPr/" + A + "xfrm/" + A + "ext")
            locks = pic.find(XDR + "nvPicPr/" + XDR + "cNvPicPr/" + A + "picLocks")
            blip = pic.find(XDR + "blipFill/" + A + "blip")
            media = "xl/drawings/" + targets[blip.get(R + "embed")]
            media = media.replace("xl/drawings/../", "xl/")
            png = z.read(media)
            width, height, depth, colour = struct.unpack(">IIBB", png[16:26])
            pictures.append({
                "row": int(anchor.find(XDR + "from/" + XDR + "row").text),
                "cx": int(ext.get("cx")), "cy": int(ext.get("cy")),
                "locked": locks is not None and locks.get("noChangeAspect") == "1",
                "png": [png[1:4].decode(), width, height, depth, colour],
            })
    return pictures


print(json.dumps(main(sys.argv[1])))
