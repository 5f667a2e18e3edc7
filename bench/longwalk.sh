#!/usr/bin/env bash
# The long walk of real pages: Project1, the floor and the limit over the given number of
# distinct pages of Python's documentation at once (500 unless told: about 45 minutes):
# bash bench/longwalk.sh [visits]. Writes its section of bench/results.md, its data in
# bench/results/longwalk* and bench/longwalk-memory.png.
exec bash "$(dirname "$0")/alone.sh" longwalk "${1:-500}"
