"""What the screen shows: a screenshot of an X display, and the pixels of one colour in a
screenshot (read with ImageMagick)."""

import os
import subprocess


def x11_screenshot(display_name, path):
    """Writes the whole screen of the X display `display_name` to the PNG file `path`."""
    subprocess.run(["import", "-window", "root", path], env={**os.environ, "DISPLAY": display_name},
                   check=True, timeout=30, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def pixels_of_colour(path, colour, region=None):
    """How many pixels of the image `path` are exactly `colour` ("#rrggbb"); only within
    `region` (x, y, width, height) when one is given."""
    crop = ["-crop", "{2}x{3}+{0}+{1}".format(*region), "+repage"] if region else []
    histogram = subprocess.run(["convert", path, *crop, "-alpha", "off", "-format", "%c", "histogram:info:-"],
                               check=True, timeout=30, capture_output=True, text=True).stdout
    for line in histogram.splitlines():  # "  314496: (51,102,153) #336699 srgb(51,102,153)"
        count, _, rest = line.partition(":")
        if colour.upper() in rest.upper().split():
            return int(count)
    return 0
