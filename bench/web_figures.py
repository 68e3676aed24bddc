#!/usr/bin/python3
"""The web edition's figures in headless Chromium (software WebGL), held like a
phone on its side: time to the first frame, frame times and the wasm heap
after a flight, and the download of a first visit, gzip-compressed.

    bench/web_figures.py SITE_FOLDER
"""
import gzip
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
SITE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/web/site")
sys.argv[1:] = [SITE]
import test_web  # noqa: E402  the page helpers and the phone


def download():
    total = 0
    for name in sorted(os.listdir(SITE)):
        with open(os.path.join(SITE, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        total += packed
        print("  %-22s %10d bytes, %10d gzip" % (name, len(data), packed))
    print("first visit: %.2f MB gzip-compressed" % (total / 1e6))


class Figures(test_web.WebEdition):
    def runTest(self):
        self.driver.get(self.site.url + "?trace&launch=60:40")
        s = self.wait_for(lambda s: s["state"] == "running" and s["frame"] >= 1, "the first frame", 20)
        print("first frame: %.0f ms after the page began to load" % s["firstFrameMs"])
        self.wait_event("gameOver", 300)
        time.sleep(3)
        stats = self.state()["stats"]
        heap = self.driver.execute_script("return window.skyhop.heapBytes()")
        density = self.driver.execute_script("return window.skyhop.density")
        print("frames (the last 60): step %.2f ms mean, %.2f ms max; %.1f ms between frames; canvas %dx%d at %g"
              % (stats["stepMs"], stats["stepMaxMs"], stats["frameGapMs"], *stats["screen"], density))
        print("wasm heap after a flight: %.1f MiB" % (heap / 2**20))


if __name__ == "__main__":
    download()
    Figures.setUpClass()
    try:
        figures = Figures()
        figures.setUp()
        figures.runTest()
    finally:
        Figures.tearDownClass()
