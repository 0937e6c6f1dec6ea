"""Prints the pictures of an .xlsx workbook's first drawing as JSON, read with zipfile.

Per picture: the anchor's first row, its extent in EMU, whether its aspect is locked, and the
embedded PNG's width, height, bit depth and colour type from its header.
With "office" before the path: the pixel sizes of the images in the PDF the office suite's headless
converter makes of the workbook, as poppler's pdfimages lists them.
"""
import json
import os
import posixpath
import struct
import subprocess
import sys
import tempfile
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
            target = targets[blip.get(R + "embed")]
            # A target from the package's root, or relative to the drawing's folder.
            media = target[1:] if target.startswith("/") else posixpath.normpath("xl/drawings/" + target)
            png = z.read(media)
            width, height, depth, colour = struct.unpack(">IIBB", png[16:26])
            pictures.append({
                "row": int(anchor.find(XDR + "from/" + XDR + "row").text),
                "cx": int(ext.get("cx")), "cy": int(ext.get("cy")),
                "locked": locks is not None and locks.get("noChangeAspect") == "1",
                "png": [png[1:4].decode(), width, height, depth, colour],
            })
    return pictures


def office_images(path):
    with tempfile.TemporaryDirectory() as work:
        profile = "file://" + os.path.join(work, "profile")
        subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf",
                        "--outdir", work, path],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        pdf = os.path.join(work, os.path.splitext(os.path.basename(path))[0] + ".pdf")
        listing = subprocess.run(["pdfimages", "-list", pdf], check=True, capture_output=True, text=True).stdout
    # The rows below the header and its rule of dashes: page, number, type, width, height, ...
    rows = listing.split("\n")[2:]
    return [[int(row.split()[3]), int(row.split()[4])] for row in rows if row.strip()]


if sys.argv[1] == "office":
    print(json.dumps(office_images(sys.argv[2])))
else:
    print(json.dumps(main(sys.argv[1])))
