#!/usr/bin/python3
"""The web edition's figures in headless Chromium (software WebGL), held like a
phone on its side: the download of a first visit (what the page and its
offline cache fetched, gzip-compressed), and at one and three canvas pixels per CSS pixel the time
to the first frame, the game's step and its drawing apart, the frame rate
and the wasm heap after a flight; then once more at the density the page
settles on by itself (the phone's three, coarser while frames come slowly).

    bench/web_figures.py SITE_FOLDER
"""
import gzip
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
SITE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/web/site")
sys.argv[1:] = [SITE]
import test_web  # noqa: E402  the page helpers and the phone


def gzipped(name):
    with open(os.path.join(SITE, name), "rb") as f:
        data = f.read()
    return len(data), len(gzip.compress(data, 9))


class Figures(test_web.WebEdition):
    def flight(self, density):
        """A flight at `density` canvas pixels a CSS pixel; 0 leaves the
        choice to the page, which goes coarser while frames come slowly."""
        self.setUp()
        held = "&density=%d" % density if density else ""
        self.driver.get(self.site.url + "?trace&launch=60:40" + held)
        s = self.wait_for(lambda s: s["state"] == "running" and s["frame"] >= 1, "the first frame", 20)
        first = s["firstFrameMs"]
        self.wait_for(lambda s: not s["stats"]["loading"], "the pictures in", 20)
        title = self.driver.execute_script("return performance.now()")
        if density:
            self.wait_event("gameOver", 300)
        else:
            # What the page chooses as the flight goes on: its density and
            # the frames a second, every two seconds.
            timeline = []
            while not any(e["type"] == "gameOver" for e in self.state()["events"]):
                time.sleep(2)
                s = self.state()
                timeline.append("%gx %.0f" % (self.driver.execute_script("return skyhop.density"),
                                              1000 / s["stats"]["frameGapMs"]))
            print("  the flight, every 2 s (density, frames a second): " + ", ".join(timeline))
        time.sleep(3)
        stats = self.state()["stats"]
        heap = self.driver.execute_script("return window.skyhop.heapBytes()")
        label = "%dx" % density if density else \
            "the page's choice (%gx at the end)" % self.driver.execute_script("return skyhop.density")
        print("at %s: canvas %dx%d, first frame %.0f ms after the page began to load, the title's pictures in by %.0f ms"
              % (label, *stats["screen"], first, title))
        print("  step %.3f ms mean, %.2f ms max; drawing %.2f ms mean, %.2f ms max (the last 60 frames)"
              % (stats["stepMs"], stats["stepMaxMs"], stats["drawMs"], stats["drawMaxMs"]))
        print("  %.1f frames a second (%.1f ms between frames)" % (1000 / stats["frameGapMs"], stats["frameGapMs"]))
        print("  wasm heap after a flight: %.1f MiB (%.1f MiB of it in use)" % (heap / 2**20, stats["heapInUse"] / 2**20))
        # The offline cache's first fill fetches its files too.
        with open(os.path.join(SITE, "sw.js")) as f:
            cached = re.findall(r"'([^']+)'", re.search(r"const FILES = \[(.*?)\];", f.read(), re.S).group(1))
        return sorted(set(self.fetched()) | {n for n in cached if n != "./"} | {"sw.js"})

    def runTest(self):
        for density in (3, 1, 0):
            names = self.flight(density)
            total = 0
            for name in names:
                size, packed = gzipped(name)
                total += packed
                print("    %-22s %10d bytes, %10d gzip" % (name, size, packed))
            print("  first visit at %s: %.2f MB gzip-compressed, %d files"
                  % ("%dx" % density if density else "the page's choice", total / 1e6, len(names)))


if __name__ == "__main__":
    Figures.setUpClass()
    try:
        Figures().runTest()
    finally:
        Figures.tearDownClass()
