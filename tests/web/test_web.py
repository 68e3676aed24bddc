#!/usr/bin/python3
"""The web edition in headless Chromium, held like a phone on its side:
844 x 390 CSS pixels at 3 device pixels each, with touch.

    tests/web/test_web.py SITE_FOLDER [unittest options]

The page runs with ?trace, so the game's own trace events (gauge, launch,
gameOver, results...) are read from window.skyhop rather than guessed from
pixels. Screenshots of a round go to SITE_FOLDER/../shots.
"""
import functools
import http.server
import json
import os
import struct
import sys
import threading
import time
import unittest
import urllib.parse
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

SITE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "build/web/site")
SHOTS = os.path.join(os.path.dirname(SITE), "shots")
WIDTH, HEIGHT, RATIO = 844, 390, 3
PLAY_BUTTON = (350, 372)  # stage units of the 700 x 400 stage
OPEN_STAGE = (350, 200)
RECORDS = "/libsdl"


class GameFailed(AssertionError):
    pass


def png_pixels(data):
    """(width, height, rows of RGB triples) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "only 8-bit RGB(A)"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels : x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


class Site:
    """The built folder on a local server of its own, as a static host would serve it."""

    def __init__(self):
        handler = functools.partial(Quiet, directory=SITE)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def close(self):
        self.server.shutdown()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def phone():
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--mute-audio"):
        options.add_argument(arg)
    options.add_experimental_option(
        "mobileEmulation",
        {"deviceMetrics": {"width": WIDTH, "height": HEIGHT, "pixelRatio": RATIO, "touch": True},
         "userAgent": "Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) "
                      "Chrome/120.0 Mobile Safari/537.36"})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class WebEdition(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = Site()
        cls.driver = phone()
        os.makedirs(SHOTS, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.site.close()

    def setUp(self):
        # Each test starts as a first visit: no records, no offline cache.
        self.driver.get(self.site.url + "manifest.webmanifest")
        self.driver.execute_cdp_cmd("Storage.clearDataForOrigin",
                                    {"origin": self.site.url.rstrip("/"), "storageTypes": "all"})
        self.driver.get_log("browser")  # drop what came before

    # --- the page -------------------------------------------------------

    def open(self, query="trace"):
        """The page once its pictures are in, as a player sees it before the first tap."""
        self.driver.get(self.site.url + "?" + query)
        self.wait_for(lambda s: s["state"] == "running" and s["frame"] >= 1 and not s["stats"]["loading"],
                      "the first frame with the pictures in", 20)

    def state(self):
        return self.driver.execute_script(
            "const s = window.skyhop; return s && {state: s.state, error: s.error, frame: s.frame,"
            " events: s.events, saves: s.saves, firstFrameMs: s.firstFrameMs, stats: s.stats()}")

    def wait_for(self, done, what, timeout):
        """Polls the page until done(state); a game that failed to start fails at once."""
        end = time.monotonic() + timeout
        while True:
            s = self.state()
            if s and s["state"] == "failed":
                raise GameFailed("the game failed: " + s["error"])
            if s and done(s):
                return s
            if time.monotonic() > end:
                self.fail("no %s within %d s (page: %s)" % (what, timeout, s and {k: s[k] for k in ("state", "frame")}))
            time.sleep(0.05)

    def wait_event(self, kind, timeout, after=-1):
        s = self.wait_for(lambda s: any(e["type"] == kind and e["f"] > after for e in s["events"]), kind, timeout)
        return next(e for e in s["events"] if e["type"] == kind and e["f"] > after)

    def to_page(self, stage_point):
        """CSS pixels of a stage point, through the viewport the game fitted."""
        s = self.state()["stats"]
        x, y, w, h = s["viewport"]
        ratio = s["screen"][0] / WIDTH
        return (x + stage_point[0] * w / 700) / ratio, (y + stage_point[1] * h / 400) / ratio

    def touch(self, kind, point=None):
        points = [] if kind == "touchEnd" else [{"x": point[0], "y": point[1], "id": 0}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, stage_point, hold=0.1):
        self.touch("touchStart", self.to_page(stage_point))
        time.sleep(hold)
        self.touch("touchEnd")

    def shot(self, name):
        data = self.driver.get_screenshot_as_png()
        with open(os.path.join(SHOTS, name + ".png"), "wb") as f:
            f.write(data)
        return png_pixels(data)

    def fetched(self):
        """The site's files the page has fetched so far, the page itself included."""
        urls = self.driver.execute_script(
            "return [location.href].concat(performance.getEntriesByType('resource').map((e) => e.name))")
        names = set()
        for url in urls:
            path = urllib.parse.urlparse(url).path.lstrip("/") or "index.html"
            if url.startswith(self.site.url) and os.path.isfile(os.path.join(SITE, path)):
                names.add(path)
        return sorted(names)

    def console_errors(self):
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    # --- the tests ------------------------------------------------------

    def test_frames_are_drawn(self):
        self.open()
        first = self.state()["frame"]
        self.wait_for(lambda s: s["frame"] >= first + 30, "30 more frames", 20)
        width, height, rows = self.shot("title")
        self.assertGreater(len({p for row in rows[:: height // 20] for p in row[:: width // 40]}), 8,
                           "the title screen is drawn, not a blank canvas")

    def test_the_stage_is_letterboxed_at_7_to_4(self):
        self.open()
        s = self.state()["stats"]
        x, y, w, h = s["viewport"]
        screen_w, screen_h = s["screen"]
        self.assertAlmostEqual(screen_w / screen_h, WIDTH / HEIGHT, delta=0.01, msg="the canvas fills the window")
        self.assertAlmostEqual(w / h, 7 / 4, delta=2 / h)
        self.assertAlmostEqual(x, (screen_w - w) / 2, delta=1, msg="centred across")
        self.assertLessEqual(y + h, screen_h)
        width, height, rows = self.shot("letterbox")
        to_shot = width / screen_w
        bar = {rows[r][int(x * to_shot / 2)] for r in range(0, height, 10)}
        self.assertEqual(bar, {(0, 0, 0)}, "the bars beside the stage are the game's black")
        inside = {rows[r][int((x + w / 2) * to_shot)] for r in range(int(y * to_shot), int((y + h) * to_shot), 10)}
        self.assertGreater(len(inside), 3)

    def test_a_tap_on_play_starts_a_round_and_a_held_touch_launches(self):
        self.open()
        self.tap(PLAY_BUTTON)
        gauge = self.wait_event("gauge", 5)
        self.assertEqual(self.driver.execute_script("return Module.SDL2.audioContext.state"), "running",
                         "the first touch unlocked the sound")
        time.sleep(0.5)
        self.shot("gauge")
        # A second finger while the first holds is not the player's.
        self.touch("touchStart", self.to_page(OPEN_STAGE))
        time.sleep(0.6)
        self.touch("touchEnd")
        launch = self.wait_event("launch", 5, gauge["f"])
        # The fill rises and falls every 667 ms: a release just as it empties
        # launches at 0, as a player's would.
        self.assertTrue(0 <= launch["power"] <= 100, launch)
        # A weak launch may stop short of the first character.
        s = self.wait_for(lambda s: any(e["type"] in ("hit", "gameOver") and e["f"] > launch["f"] for e in s["events"]),
                          "a hit or the end of the flight", 120)
        hits = [e for e in s["events"] if e["type"] == "hit" and e["f"] > launch["f"]]
        if hits:
            time.sleep(0.4)
            self.shot("cut-in-" + hits[0]["name"])
        self.wait_event("gameOver", 240, launch["f"])
        self.wait_event("results", 5, launch["f"])
        time.sleep(0.8)
        self.shot("results")
        self.assertEqual(self.console_errors(), [])

    def test_the_best_distance_survives_a_reload(self):
        self.open("trace&launch=5:10")
        first = self.wait_event("results", 30)
        self.assertGreater(first["score"], 0)
        self.wait_for(lambda s: s["saves"] >= 1, "the record stored in the browser", 10)
        self.open("trace&launch=0:0")
        again = self.wait_event("results", 30)
        self.assertEqual(again["score"], 0)
        self.assertEqual(again["record"], first["score"], "the best distance came back from IndexedDB")

    def test_a_damaged_record_reads_0_and_the_game_starts(self):
        self.open()
        self.driver.execute_script(
            "FS.mkdirTree(arguments[0]); FS.writeFile(arguments[0] + '/skhp.rec', 'not a record \\u0000');"
            " Module.enginePersist();", RECORDS + "/skyhop/skyhop")
        self.wait_for(lambda s: s["saves"] >= 1, "the damaged file stored", 10)
        self.open("trace&launch=5:10")
        self.wait_event("recordDamaged", 10)
        results = self.wait_event("results", 30)
        self.assertEqual(results["record"], results["score"], "the damaged best read as 0")

    def test_the_second_visit_starts_without_a_network(self):
        self.open()
        self.driver.set_script_timeout(30)
        cached = self.driver.execute_async_script(
            "const done = arguments[0]; navigator.serviceWorker.ready"
            ".then(() => caches.keys()).then((k) => caches.open(k[0])).then((c) => c.keys())"
            ".then((r) => done(r.length), () => done(0))")
        self.assertGreaterEqual(cached, 10, "every file of the page in the offline cache")
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions",
                                    {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        try:
            self.open()
        finally:
            self.driver.execute_cdp_cmd("Network.emulateNetworkConditions",
                                        {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def test_the_sharper_pictures_come_only_for_a_canvas_that_shows_them(self):
        self.open("trace&density=1")
        self.wait_for(lambda s: s["frame"] >= 60, "two seconds of frames", 20)
        self.assertNotIn("skyhop-dense.data", self.fetched())
        self.assertEqual(self.driver.execute_script("return skyhop.denseArt()"), "absent")
        self.open()  # the phone's own three pixels a point
        self.wait_for(lambda s: self.driver.execute_script("return skyhop.denseArt()") == "here",
                      "the sharper pictures", 20)
        swapped = lambda: any("loaded lib/textures/all/100/page0.page" in e["message"]
                              for e in self.driver.get_log("browser"))
        end = time.monotonic() + 20
        while not swapped():
            self.assertLess(time.monotonic(), end, "the game swapped in the full set")
            time.sleep(0.2)
        self.assertEqual(self.state()["state"], "running")

    def test_no_console_errors(self):
        self.open()
        time.sleep(1)
        self.tap(PLAY_BUTTON)
        self.wait_event("gauge", 5)
        self.assertEqual(self.console_errors(), [])

    def test_a_game_that_cannot_start_fails_at_once(self):
        start = time.monotonic()
        self.driver.get(self.site.url + "?trace&launch=not-a-launch")
        with self.assertRaises(GameFailed) as failure:
            self.wait_for(lambda s: False, "failure", 20)
        self.assertIn("--launch", str(failure.exception))
        self.assertLess(time.monotonic() - start, 10)
        self.assertTrue(self.driver.find_element("id", "failure").is_displayed(), "the page says so")


if __name__ == "__main__":
    unittest.main(verbosity=2)
