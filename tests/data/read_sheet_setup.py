"""Prints how each sheet of a workbook is set up, read with openpyxl, one line each:
sheet TAB orientation TAB fitToWidth TAB fitToHeight TAB fitToPage TAB paper size TAB
frozen cell ("-" for none) TAB autofilter range ("-" for none), then "width" TAB sheet
TAB column letter TAB width for each column given a width."""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    setup = sheet.page_setup
    print("\t".join([
        sheet.title,
        str(setup.orientation),
        # An attribute left out has the format's default, 1.
        str(1 if setup.fitToWidth is None else setup.fitToWidth),
        str(1 if setup.fitToHeight is None else setup.fitToHeight),
        str(sheet.sheet_properties.pageSetUpPr.fitToPage if sheet.sheet_properties.pageSetUpPr else None),
        str(setup.paperSize),
        sheet.freeze_panes or "-",
        sheet.auto_filter.ref or "-",
    ]))
    for letter, dimension in sorted(sheet.column_dimensions.items()):
        if dimension.customWidth:
            # A run of columns with one width is stored once, under its first.
            first, last = dimension.min or 0, dimension.max or 0
            for index in range(first, last + 1):
                print("\t".join(["width", sheet.title, openpyxl.utils.get_column_letter(index), str(dimension.width)]))
