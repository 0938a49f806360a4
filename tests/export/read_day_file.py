"""Reads the day's export file as the office reads it and prints, as JSON, the rows
each reader saw: Python's csv module on the file itself, and LibreOffice Calc
(headless, with a profile of its own under the work folder) importing the file with
formulas evaluated and saving the sheet again as CSV, read back with the csv module.

    python3 read_day_file.py <day's file> <work folder>
"""
import csv
import json
import os
import subprocess
import sys

# Comma as separator, '"' as text delimiter, UTF-8, from line 1, standard columns,
# default language, quoted fields not forced to text, no special numbers, spaces kept,
# and formulas evaluated: a formula that got through would show its result.
CALC_IMPORT = "Text - txt - csv (StarCalc):44,34,76,1,,0,false,false,false,false,false,0,true"
# Saved as shown, the text delimiter only where needed.
CALC_EXPORT = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false"


def read_rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f))


def calc_rows(day_file, work):
    out = os.path.join(work, "calc")
    profile = "file://" + os.path.abspath(os.path.join(work, "profile"))
    subprocess.run(
        ["soffice", "-env:UserInstallation=" + profile, "--headless", "--infilter=" + CALC_IMPORT,
         "--convert-to", CALC_EXPORT, "--outdir", out, day_file],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    return read_rows(os.path.join(out, os.path.basename(day_file)))


def main():
    day_file, work = sys.argv[1], sys.argv[2]
    json.dump({"python": read_rows(day_file), "calc": calc_rows(day_file, work)}, sys.stdout)


if __name__ == "__main__":
    main()
