#!/usr/bin/env python3
"""homebank_file.py COUNT FILE: writes a HomeBank file holding COUNT operations spread over the twelve
months before today, as bench/screens/run seeds Mivora (ten categories, one in ten an income)."""
import datetime
import sys


def main(count, path):
    today = datetime.date.today()
    start = today - datetime.timedelta(days=365)
    lines = ['<?xml version="1.0"?>', '<homebank v="1.4" d="050600">',
             '<properties title="Banc" curr="1" auto_smode="1" auto_weekday="1"/>',
             '<cur key="1" flags="0" iso="MGA" name="Ariary" symb="Ar" syprf="0" dchar="," gchar=" " frac="0" '
             'rate="0" mdate="0"/>',
             '<account key="1" pos="1" type="1" curr="1" name="Compte" initial="0" minimum="0"/>']
    for c in range(10):
        lines.append('<cat key="%d" name="Poste %d"/>' % (c + 1, c))
    for i in range(count):
        day = start + datetime.timedelta(days=365 * i // count)
        amount = i % 900 + 100
        sign = "" if i % 10 == 0 else "-"
        lines.append('<ope date="%d" amount="%s%d" account="1" paymode="0" st="1" category="%d" '
                     'wording="Poste %d"/>' % (day.toordinal(), sign, amount, i % 10 + 1, i % 10))
    lines.append('</homebank>')
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(int(sys.argv[1]), sys.argv[2])
