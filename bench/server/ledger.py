#!/usr/bin/env python3
"""Helpers of bench/server/run for the ledger runs.

seed DB USER COUNT   writes COUNT transactions of USER spread over the twelve months before now (ten
                     categories, one in ten an income, one in twenty unforeseen) and one journal entry
                     each, straight into the SQLite file, then rebuilds USER's checkpoints with the same
                     statements as the server's migration: 500,000 rows through the API would take an
                     hour of synced commits.
windows DB USER N    prints N window paths (50 rows) starting at evenly spaced depths of USER's ledger.
walk URL TOKEN MODE  reads the whole ledger, MODE "skip" (pages of 20, as the app does today) or
                     "cursor" (windows of 500); prints requests, bytes on the wire and seconds.
"""
import base64
import gzip
import http.client
import json
import sqlite3
import sys
import time
import urllib.parse

HOUR = 3_600_000
DAY = 24 * HOUR


def seed(path, user, count):
    db = sqlite3.connect(path, timeout=60)
    now = int(time.time() * 1000)
    start = now - 365 * DAY
    rows, journal = [], []
    for i in range(count):
        ms = start + (now - start) * i // count
        date = time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(ms / 1000)) + ".%03dZ" % (ms % 1000)
        kind = "entree" if i % 10 == 0 else "sortie"
        rows.append((user, "Poste %d" % (i % 10), "", date, ms, float(i % 900 + 100), kind, int(i % 20 == 7)))
        journal.append((user, "CREATE_TRANSACTION", "Transaction « Poste %d » ajoutée : %d Ar" % (i % 10, i % 900 + 100), ms))
    with db:
        db.executemany("INSERT INTO transactions (user_id, designation, observation, date_text, occurred_ms, "
                       "amount, transaction_type, is_imprevu) VALUES (?, ?, ?, ?, ?, ?, ?, ?)", rows)
        db.executemany("INSERT INTO history (user_id, action_type, description, created_ms) VALUES (?, ?, ?, ?)",
                       journal)
        db.execute("DELETE FROM ledger_totals WHERE user_id = ?", (user,))
        for span, unit in ((0, DAY), (2, HOUR)):
            start_of = "occurred_ms - ((occurred_ms %% %d) + %d) %% %d" % (unit, unit, unit)
            db.execute("INSERT INTO ledger_totals SELECT user_id, %d, %s, designation, transaction_type, "
                       "is_imprevu, COUNT(*), SUM(amount) FROM transactions WHERE user_id = ? GROUP BY "
                       "user_id, %s, designation, transaction_type, is_imprevu" % (span, start_of, start_of),
                       (user,))
        month = "CAST(strftime('%s', start_ms / 1000, 'unixepoch', 'start of month') AS INTEGER) * 1000"
        db.execute("INSERT INTO ledger_totals SELECT user_id, 3, %s, designation, transaction_type, is_imprevu, "
                   "SUM(records), SUM(amount) FROM ledger_totals WHERE user_id = ? AND span = 0 GROUP BY "
                   "user_id, %s, designation, transaction_type, is_imprevu" % (month, month), (user,))
    db.close()


def cursor(ms, record):
    return base64.urlsafe_b64encode(b"%d.%d" % (ms, record)).decode().rstrip("=")


def windows(path, user, count):
    db = sqlite3.connect(path)
    keys = db.execute("SELECT occurred_ms, id FROM transactions WHERE user_id = ? ORDER BY occurred_ms, id",
                      (user,)).fetchall()
    for n in range(count):
        ms, record = keys[len(keys) * n // count]
        print("/transactions/?order=date&limit=50&after=" + cursor(ms, record))


def walk(url, token, mode):
    parts = urllib.parse.urlsplit(url)
    connection = http.client.HTTPConnection(parts.hostname, parts.port)
    headers = {"Authorization": "Bearer " + token, "Accept-Encoding": "gzip"}
    requests = received = skip = 0
    after = None
    began = time.monotonic()
    while True:
        if mode == "skip":
            path = "/transactions/?skip=%d&limit=20" % skip
        else:
            path = "/transactions/?order=date&limit=500" + ("&after=" + after if after else "")
        connection.request("GET", path, headers=headers)
        reply = connection.getresponse()
        body = reply.read()
        requests += 1
        received += len(body) + sum(len(k) + len(v) + 4 for k, v in reply.getheaders())
        if reply.getheader("Content-Encoding") == "gzip":
            body = gzip.decompress(body)
        page = json.loads(body)
        if mode == "skip":
            skip += len(page)
            if len(page) < 20:
                break
        else:
            after = page["next"]
            if after is None:
                break
    print(requests, received, "%.2f" % (time.monotonic() - began))


if __name__ == "__main__":
    command, arguments = sys.argv[1], sys.argv[2:]
    if command == "seed":
        seed(arguments[0], int(arguments[1]), int(arguments[2]))
    elif command == "windows":
        windows(arguments[0], int(arguments[1]), int(arguments[2]))
    elif command == "walk":
        walk(arguments[0], arguments[1], arguments[2])
