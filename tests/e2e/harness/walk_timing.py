"""The walk's pace, read from the program's own constants in visit/WalkTiming.h, so that the
tests and the benchmarks change with it."""

import re
from pathlib import Path

HEADER = Path(__file__).resolve().parents[3] / "visit" / "WalkTiming.h"


def _constants():
    text = HEADER.read_text(encoding="utf-8")
    found = {name: int(value) for name, value in re.findall(r"constexpr\s+[\w:]+\s+(k\w+)\s*=\s*(\d+)\s*;", text)}
    wanted = ["kFirstTickMs", "kSpeedUpTickMs", "kShortestWaitSeconds", "kNormalWaitSpread", "kFastWaitSpread"]
    missing = [name for name in wanted if name not in found]
    if missing:
        raise RuntimeError(f"{HEADER} does not define {', '.join(missing)}")
    return found


_C = _constants()
FIRST_TICK = _C["kFirstTickMs"] / 1000  # seconds from the start to the first visit step
SPEED_UP_TICK = _C["kSpeedUpTickMs"] / 1000  # from the speed-up click to the next step
SHORTEST_WAIT = float(_C["kShortestWaitSeconds"])
LONGEST_WAIT = float(_C["kShortestWaitSeconds"] + _C["kNormalWaitSpread"] - 1)  # at the normal pace
FAST_WAIT = float(_C["kShortestWaitSeconds"] + _C["kFastWaitSpread"] - 1)  # every wait once sped up
