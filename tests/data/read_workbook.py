"""Prints every cell of a workbook, one line each, read with openpyxl:
sheet TAB cell TAB kind (n number, s text) TAB value TAB number format.
The first line lists the sheets in order; a line "size" TAB sheet TAB rows TAB
columns comes before the cells of each sheet."""
import sys

import openpyxl


def escaped(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


book = openpyxl.load_workbook(sys.argv[1])
print("\t".join(["sheets"] + [escaped(name) for name in book.sheetnames]))
for sheet in book.worksheets:
    print("\t".join(["size", escaped(sheet.title), str(sheet.max_row), str(sheet.max_column)]))
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            if isinstance(cell.value, (int, float)):
                kind, value = "n", repr(cell.value)
            else:
                kind, value = "s", escaped(str(cell.value))
            print("\t".join([escaped(sheet.title), cell.coordinate, kind, value, cell.number_format]))
