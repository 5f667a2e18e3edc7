"""Pieces the benchmarks are built from. They reuse the end-to-end tests' harness
(tests/e2e/harness): its virtual display, page server, program folder and X11 actions."""

import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
