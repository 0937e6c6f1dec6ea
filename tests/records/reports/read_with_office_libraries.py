"""Reads a report or workbook with python-docx or openpyxl and prints what they see as JSON.

docx: {"text": paragraphs joined by newlines, "text_width": the section's page width less its margins
in points, "tables": [{"widths": column widths in points, "rows": [[cell text, ...], ...]}]}.
xlsx: rows of the first sheet, each a list of [value, data type, number format] per cell.
An error of the library is printed as {"error": its text}.
"""
import json
import sys


def read_docx(path):
    import docx

    document = docx.Document(path)
    section = document.sections[-1]
    width = (section.page_width - section.left_margin - section.right_margin) / 12700
    tables = []
    for table in document.tables:
        tables.append({
            "widths": [column.width / 12700 if column.width is not None else None for column in table.columns],
            "rows": [[cell.text for cell in row.cells] for row in table.rows],
        })
    return {"text": "\n".join(p.text for p in document.paragraphs), "text_width": width, "tables": tables}


def read_xlsx(path):
    import openpyxl

    sheet = openpyxl.load_workbook(path).worksheets[0]
    return [[[cell.value, cell.data_type, cell.number_format] for cell in row] for row in sheet.iter_rows()]


try:
    result = {"docx": read_docx, "xlsx": read_xlsx}[sys.argv[1]](sys.argv[2])
except Exception as error:  # the library's own complaint is what the test shows
    result = {"error": "%s: %s" % (type(error).__name__, error)}
print(json.dumps(result, default=str))
