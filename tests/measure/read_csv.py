#!/usr/bin/env python3
"""Reads a CSV file with Python's csv module, strictly, and prints its rows
as a JSON list of lists of strings: an independent reader of the files the
measurement exports."""
import csv
import json
import sys

with open(sys.argv[1], newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f, strict=True))
json.dump(rows, sys.stdout, ensure_ascii=False)
