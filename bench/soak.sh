#!/usr/bin/env bash
# The long walk at the fast pace over slow, failing and hostile pages, for the given
# minutes (30 unless told): bash bench/soak.sh [minutes]. Writes its section of
# bench/results.md and bench/soak-memory.png.
exec bash "$(dirname "$0")/alone.sh" soak "${1:-30}"
