#!/usr/bin/python3
"""Makes the workbooks the tests read: real ones written by openpyxl and by
LibreOffice (headless, with a profile of its own in a temporary folder), and
hostile archives for the workbook reader's fuzzer.

  make_workbooks.py depots DIR    the depots' workbook, written by openpyxl
                                  (DIR/openpyxl.xlsx), then by LibreOffice
                                  (DIR/libreoffice.ods, DIR/libreoffice.xlsx)
  make_workbooks.py hostile DIR   the hostile archives and files

Run from the repository's root, it refreshes the kept ones:
  tests/batch/input/workbooks/make_workbooks.py depots tests/batch/input/workbooks
  tests/batch/input/workbooks/make_workbooks.py hostile tests/fuzz/workbook_corpus
(the fuzzer's corpus gets the depots' workbooks too, each after a byte that
chooses the sheet; see tests/fuzz/workbook_check.h).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile


def depots(folder):
    import openpyxl
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Depots"
    sheet.append(["Depot", "Mo", "Di", "Mi", "Do", "Fr", "Sa", "So", "Summe", "Bemerkungen"])
    sheet.append(["Nord", 6, 6.0, 6, 6, 6, 6, 6, "=SUM(B2:H2)", "zwei\nZeilen"])
    sheet.append(["Süd", 4, 5, 6, 7, 8, 9, 10, "=SUM(B3:H3)", None])
    sheet.append([None] * 10)
    sheet.append(["Ost", 1, 1, 1, 1, 1, 1, 1, "=SUM(B5:H5)", "zusammengefasst"])
    sheet.merge_cells("J5:J6")
    sheet.append(["West", 2, 2, 2, 2, 2, 2, 2, "=SUM(B6:H6)", None])
    sheet.append(["Summe"] + ["=SUM(%s2:%s6)" % (c, c) for c in "BCDEFGH"] + ["=SUM(I2:I6)"])
    english = book.create_sheet("English")
    english.append(["Depot", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"])
    english.append(["East", 1, 2, 3, 4, 5, 6, 7])
    english.append(["West", 2, 2, 2, 2, 2, 2, 6.5])
    english.append(["North", 3, 3, 3, 3, 3, 3, 3])
    os.makedirs(folder, exist_ok=True)
    book.save(os.path.join(folder, "openpyxl.xlsx"))
    with tempfile.TemporaryDirectory() as work:
        profile = "-env:UserInstallation=file://" + os.path.join(work, "profile")
        for kind in ["ods", "xlsx"]:
            source = os.path.join(folder, "openpyxl.xlsx" if kind == "ods" else "libreoffice.ods")
            subprocess.run(["soffice", "--headless", profile, "--convert-to", kind, "--outdir",
                            work, source], check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            made = os.path.join(work, os.path.splitext(os.path.basename(source))[0] + "." + kind)
            shutil.move(made, os.path.join(folder, "libreoffice." + kind))


XLSX_TYPES = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.'
              'org/package/2006/content-types"/>')
PACKAGE_RELS = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.'
                'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="'
                'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
                'officeDocument" Target="xl/workbook.xml"/></Relationships>')
WORKBOOK = ('<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.'
            'org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/'
            'officeDocument/2006/relationships"><sheets><sheet name="Sheet1" sheetId="1" '
            'r:id="rId1"/></sheets></workbook>')


def workbook_rels(target):
    return ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.'
            'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="'
            'http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
            'Target="%s"/></Relationships>' % target)


def sheet_xml(rows):
    return ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.'
            'openxmlformats.org/spreadsheetml/2006/main"><sheetData>%s</sheetData></worksheet>'
            % rows)


HEADER_ROW = ('<row r="1">' + "".join('<c r="%s1" t="inlineStr"><is><t>%s</t></is></c>' % (c, d)
              for c, d in zip("ABCDEFGH", ["Depot", "Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"]))
              + '</row>')
WEEK_ROW = '<row r="2"><c r="A2" t="inlineStr"><is><t>North</t></is></c>' + "".join(
    '<c r="%s2"><v>6</v></c>' % c for c in "BCDEFGH") + '</row>'


def xlsx(path, sheet, target="worksheets/sheet1.xml", method=zipfile.ZIP_DEFLATED, extra=None):
    with zipfile.ZipFile(path, "w", method) as z:
        z.writestr("[Content_Types].xml", XLSX_TYPES)
        z.writestr("_rels/.rels", PACKAGE_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", workbook_rels(target))
        z.writestr("xl/worksheets/sheet1.xml", sheet)
        for name, text in (extra or {}).items():
            z.writestr(name, text)


ODS_HEAD = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="urn:'
            'oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:'
            'opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:'
            'text:1.0"><office:body><office:spreadsheet><table:table table:name="Sheet1">')
ODS_TAIL = '</table:table></office:spreadsheet></office:body></office:document-content>'


def ods(path, body, manifest=None):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", ODS_HEAD + body + ODS_TAIL)
        if manifest:
            z.writestr("META-INF/manifest.xml", manifest)


def string_cell(text, repeat=1):
    return ('<table:table-cell table:number-columns-repeated="%d" office:value-type="string">'
            '<text:p>%s</text:p></table:table-cell>' % (repeat, text))


def hostile(folder):
    os.makedirs(folder, exist_ok=True)
    at = lambda name: os.path.join(folder, name)
    # A zip bomb: a sheet of 300 MiB of blanks, bzip2'd to a few kilobytes.
    with zipfile.ZipFile(at("bomb.xlsx"), "w", zipfile.ZIP_BZIP2) as z:
        z.writestr("[Content_Types].xml", XLSX_TYPES)
        z.writestr("_rels/.rels", PACKAGE_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", workbook_rels("worksheets/sheet1.xml"))
        z.writestr("xl/worksheets/sheet1.xml", sheet_xml(HEADER_ROW) + " " * (300 << 20))
    xlsx(at("path_outside.xlsx"), sheet_xml(HEADER_ROW + WEEK_ROW),
         target="../../../../etc/passwd")
    xlsx(at("million_columns.xlsx"), sheet_xml(
        HEADER_ROW + '<row r="2">' + "<c><v>1</v></c>" * 20000 + '<c r="XFD2"><v>1</v></c></row>'))
    ods(at("million_columns.ods"), '<table:table-row>' + string_cell("x", 1000000) +
        '</table:table-row>')
    ods(at("million_rows.ods"), '<table:table-row table:number-rows-repeated="2000000">' +
        string_cell("1", 7) + '</table:table-row>')
    xlsx(at("broken_xml.xlsx"), sheet_xml(HEADER_ROW + WEEK_ROW)[:-40] + "<row><c><v>1</v></x>")
    xlsx(at("entities.xlsx"), '<?xml version="1.0"?><!DOCTYPE w [<!ENTITY a "aaaaaaaaaa">'
         '<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>' + sheet_xml("<row><c t=\"inlineStr\">"
         "<is><t>&b;</t></is></c></row>")[len('<?xml version="1.0" encoding="UTF-8"?>'):])
    ods(at("encrypted.ods"), "", manifest='<manifest:manifest xmlns:manifest="urn:oasis:names:'
        'tc:opendocument:xmlns:manifest:1.0"><manifest:file-entry manifest:full-path="content.xml">'
        '<manifest:encryption-data/></manifest:file-entry></manifest:manifest>')
    with zipfile.ZipFile(at("no_workbook.zip"), "w") as z:
        z.writestr("readme.txt", "1 2 3 4 5 6 7\n")
    with open(at("old.xls"), "wb") as f:
        f.write(b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + b"\0" * 504)
    with open(at("utf16.csv"), "wb") as f:
        f.write("Depot;Mo;Di;Mi;Do;Fr;Sa;So\r\nNord;6;6;6;6;6;6;6\r\n".encode("utf-16"))
    for name in os.listdir(folder):  # each after the byte that chooses the sheet
        with open(at(name), "rb") as f:
            data = f.read()
        if not data.startswith(b"\0PK") and not data.startswith(b"\0\xd0") and not data.startswith(b"\0\xff"):
            with open(at(name), "wb") as f:
                f.write(b"\0" + data)


if __name__ == "__main__":
    {"depots": depots, "hostile": hostile}[sys.argv[1]](sys.argv[2])
