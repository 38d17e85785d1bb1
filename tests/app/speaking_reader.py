"""Starts the installed Orca as a player's desktop would, with its debug log
written line by line, so that a test can read what it says while it runs.

Usage: speaking_reader.py LOG [ORCA OPTION...]

Orca opens its --debug-file with Python's default buffering and writes it in
blocks; everything else is Orca's own, started from its own launcher."""

import builtins
import runpy
import sys

log = sys.argv[1]
real_open = builtins.open


def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return real_open(file, mode, buffering=1, encoding="utf-8")
    return real_open(file, mode, *args, **kwargs)


builtins.open = open_line_buffered
sys.argv = ["orca", "--debug-file", log] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
