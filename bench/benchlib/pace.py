"""The pace of a walk at the fast pace: how far each visit step is from 5 s after the one
before it, and how far step k is from k × 5 s after the first timed step.

Link 0 comes at start and link 1 right after the speed-up click; from link 1 on every
step is due 5 s after the one before, so link 1 is where the timing starts."""

from harness.walk_timing import FAST_WAIT  # noqa: F401  (benchlib puts tests/e2e on the path)

FIRST_TIMED = 1


def first_requests(page_requests):
    """{n: time of the first request for page n}; a page sent again keeps its first time."""
    times = {}
    for time, n, _ in page_requests:
        times.setdefault(n, time)
    return times


def server_errors(times_by_n):
    """[(n, error in ms)] for each page whose request followed the previous page that reached
    the server; a page with no request (a refused address) spans two steps."""
    known = sorted(n for n in times_by_n if n >= FIRST_TIMED)
    return [
        (n, ((times_by_n[n] - times_by_n[m]) - FAST_WAIT * (n - m)) * 1000)
        for m, n in zip(known, known[1:])
    ]


def drift(times_by_n):
    """[(n, ms)]: time of page n less (n − 1) × 5 s after page 1."""
    if FIRST_TIMED not in times_by_n:
        return []
    start = times_by_n[FIRST_TIMED]
    return [
        (n, (times_by_n[n] - start - FAST_WAIT * (n - FIRST_TIMED)) * 1000)
        for n in sorted(times_by_n)
        if n >= FIRST_TIMED
    ]


def program_errors(step_times):
    """[(k, error in ms)] between the program's own successive visit steps k − 1 and k."""
    return [
        (k, ((step_times[k] - step_times[k - 1]) - FAST_WAIT) * 1000)
        for k in range(FIRST_TIMED + 1, len(step_times))
    ]


def program_drift(step_times):
    if len(step_times) <= FIRST_TIMED:
        return []
    start = step_times[FIRST_TIMED]
    return [
        (k, (step_times[k] - start - FAST_WAIT * (k - FIRST_TIMED)) * 1000)
        for k in range(FIRST_TIMED, len(step_times))
    ]
