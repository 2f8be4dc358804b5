#!/usr/bin/env bash
# Writes the CSV forms of italian_schedule.fods, and ../../examples/travi.csv from
# ../../examples/travi.xlsx, as LibreOffice Calc saves them under Italian settings (a
# profile whose locale is it-IT). Run from this folder:
#
#     ./make_italian_csv.sh
#
# Each form is Calc's "Text CSV" export with the filter options field separator, text
# delimiter, character set (76 UTF-8, 1 Windows-1252), first line, then the dialog's
# defaults: text quoted only where needed, cells saved as shown. Calc 7.4 writes no
# byte-order mark in any form; the readers' own tests give them one.
set -euo pipefail

profile=$(mktemp -d)
out=$(mktemp -d)
trap 'rm -rf "$profile" "$out"' EXIT
mkdir -p "$profile/user"
cat >"$profile/user/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>it-IT</value></prop></item>
</oor:items>
XCU

export_form() {  # filter options, spreadsheet, output name
  soffice "-env:UserInstallation=file://$profile" --headless \
    --convert-to "csv:Text - txt - csv (StarCalc):$1,1,,0,false,true,true" --outdir "$out" "$2" >/dev/null 2>&1
  mv "$out/$(basename "${2%.*}").csv" "$3"
}

export_form 59,34,76 italian_schedule.fods italian_semicolon.csv   # ";" and decimal commas
export_form 44,34,76 italian_schedule.fods italian_comma.csv       # "," with the decimal commas in quotes
export_form 9,34,76 italian_schedule.fods italian_tab.csv          # tab-separated
export_form 59,34,1 italian_schedule.fods italian_windows1252.csv  # ";" in Windows-1252
export_form 59,34,76 ../../examples/travi.xlsx ../../examples/travi.csv
