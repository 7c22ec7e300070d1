#!/usr/bin/python3
"""Plays the web build of the game in headless Chromium: serves the site on 127.0.0.1, plays a new
player's first session by touch, reloads and finds the progress kept, opens a second tab, takes
screenshots in portrait and landscape against the references here, runs a script in the browser and
in the desktop build and compares what they print, and measures first frame, frame time and the
bytes the site costs. Prints one line per check and the figures; exits 1 when a check fails.

    drive.py --site build-web/site --brindle build/bin/brindle [--update-references]
"""

import argparse
import gzip
import http.server
import json
import os
import posixpath
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

import cdp
import png

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))

Portrait = (390, 844)
Landscape = (844, 390)
# Headless Chromium of a loaded machine still has to show the first frame within this.
FirstFrameLimitMs = 3000
TransferLimitBytes = 8 * 1024 * 1024
# Screenshots against the references, taken while the tutorial holds the game: SwiftShader draws the
# same frame alike to the bit, but the turn sign and the hand still move while the game is held, and
# the picture comes a few of the script's frames after its line (more on a loaded machine): seen up
# to 1.19 of 255 on average and 1.0 % of the pixels off on two cores. A screen that did not follow
# the turn, a lost HUD or a wrong world is 3 % to 25 %.
MeanDifferenceLimit = 2.5
OffPixelsLimit = 0.025
ExitLine = re.compile(r"^brindle: exit (-?\d+)$")
AlreadyOpen = 'the game (or one of its tools) is already running with the data directory "'


class Site(http.server.ThreadingHTTPServer):
    """The built site at /, the test scripts at /tests/...; gzip to whoever accepts it, as a real
    host would, so the browser's count of bytes is the transfer size."""

    Types = {
        ".html": "text/html; charset=utf-8",
        ".js": "text/javascript; charset=utf-8",
        ".css": "text/css; charset=utf-8",
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".png": "image/png",
        ".webmanifest": "application/manifest+json",
        ".script": "text/plain; charset=utf-8",
        ".json": "application/json",
    }

    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.packed = {}
        self.packed_lock = threading.Lock()
        super().__init__(("127.0.0.1", 0), Handler)
        # Packed ahead, as a static host keeps its .gz files: packing on the first request would
        # count against the page's first frame.
        for folder, _, names in os.walk(self.root):
            for name in names:
                if not name.endswith(".png"):
                    self.gzipped(os.path.join(folder, name))

    def handle_error(self, request, client_address):
        pass  # a tab closed mid-answer is no fault of the site

    def file_for(self, path):
        path = posixpath.normpath(urllib.parse.unquote(path))
        if path.startswith("/tests/") and path.endswith(".script"):
            base, rest = REPO, path[1:]
        else:
            base, rest = self.root, path.lstrip("/") or "index.html"
            if path == "/":
                rest = "index.html"
        full = os.path.realpath(os.path.join(base, rest))
        if not full.startswith(os.path.realpath(base) + os.sep) or not os.path.isfile(full):
            return None
        return full

    def gzipped(self, full):
        with self.packed_lock:
            stamp = os.path.getmtime(full)
            cached = self.packed.get(full)
            if cached and cached[0] == stamp:
                return cached[1]
        with open(full, "rb") as f:
            packed = gzip.compress(f.read(), 6)
        with self.packed_lock:
            self.packed[full] = (stamp, packed)
        return packed


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, with_body):
        full = self.server.file_for(self.path.split("?", 1)[0])
        if not full:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        kind = Site.Types.get(os.path.splitext(full)[1], "application/octet-stream")
        if "gzip" in self.headers.get("Accept-Encoding", "") and kind != "image/png":
            body = self.server.gzipped(full)
            encoded = True
        else:
            with open(full, "rb") as f:
                body = f.read()
            encoded = False
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        if encoded:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)


class Report:
    def __init__(self):
        self.failed = []
        self.figures = {}

    def check(self, name, ok, detail=""):
        print(("ok   " if ok else "FAIL ") + name + (": " + detail if detail else ""), flush=True)
        if not ok:
            self.failed.append(name)
        return ok

    def figure(self, name, value, text):
        self.figures[name] = value
        print("     " + text, flush=True)


def set_screen(page, size, mobile=True):
    width, height = size
    page.send(
        "Emulation.setDeviceMetricsOverride",
        {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile,
         "screenOrientation": {"type": "portraitPrimary" if height >= width else "landscapePrimary",
                               "angle": 0 if height >= width else 90}},
    )
    page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


def play(page, url, timeout, on_pictures=None):
    """Loads the page with a script and plays it: touches where the script asks (see
    first_session.script), until the game says it is done. (exit code or None, printed JSON lines,
    the game's error lines, seconds taken)."""
    started = time.monotonic()
    page.navigate(url)
    seen = 0
    printed = []
    errors = []
    while time.monotonic() - started < timeout:
        for level, text in page.console_from(seen):
            seen += 1
            if level in ("error", "exception"):
                errors.append(text)
            if level == "exception":  # the page or the game broke: nothing more will come
                return None, printed, errors, time.monotonic() - started
            done = ExitLine.match(text)
            if done:
                # What the page says while the game winds down is still this run's.
                time.sleep(1.0)
                errors += [t for level, t in page.console_from(seen) if level in ("error", "exception")]
                return int(done.group(1)), printed, errors, time.monotonic() - started
            if not text.startswith("{"):
                continue
            try:
                line = json.loads(text)
            except ValueError:
                continue
            printed.append(line)
            keys = list(line)
            if len(keys) == 1 and keys[0].startswith("rect:"):
                x, y, w, h = (float(v) for v in line[keys[0]].split(","))
                # The game's screen units are the page's CSS pixels.
                page.touch(x + w / 2, y + h / 2)
            elif keys == ["tutorial_message"]:
                page.touch(*page.evaluate("[innerWidth / 2, innerHeight / 2]"))
            elif keys == ["time_scale"] and on_pictures:
                on_pictures()
    return None, printed, errors, time.monotonic() - started


def desktop(brindle, script):
    """The same script through the desktop build, headless, on a fresh data directory."""
    with tempfile.TemporaryDirectory(prefix="brindle-web-desktop-") as data:
        run = subprocess.run([brindle, "--headless", "--script", script, "--data-dir", data, "--no-ads"],
                             capture_output=True, text=True, timeout=600)
    printed = [json.loads(l) for l in run.stdout.splitlines() if l.startswith("{")]
    failures = [l for l in run.stderr.splitlines() if l.startswith("script line")]
    return run.returncode, printed, failures


def wait_for(page, expression, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            value = page.evaluate(expression)
        except cdp.ProtocolError:  # between two documents
            value = None
        if value:
            return value
        time.sleep(0.05)
    return None


def frame_times(page, seconds):
    """Intervals in ms of the game's frames over the next seconds."""
    before = page.evaluate("brindleFrames.count")
    time.sleep(seconds)
    stamps = page.evaluate(
        "(() => { const f = brindleFrames, n = Math.min(f.count, f.times.length);"
        " const out = []; for (let i = f.count - n; i < f.count; ++i) out.push(f.times[i % f.times.length]);"
        " return out; })()")
    count = page.evaluate("brindleFrames.count") - before
    stamps = stamps[-count:] if count > 1 else stamps
    return [b - a for a, b in zip(stamps, stamps[1:])]


def take_pictures(page, out, taken):
    """The held tutorial screen as it is now, then the screen turned for the next picture: counted
    in the game's frames from the script's line, so what the game animates while held is alike."""
    size = Landscape if len(taken) % 2 else Portrait
    with open(os.path.join(out, "tutorial-%dx%d.png" % size), "wb") as f:
        f.write(page.screenshot())
    taken.append(size)
    set_screen(page, Portrait if size == Landscape else Landscape)


def compare_screenshot(report, name, references, update, out):
    if not os.path.exists(os.path.join(out, name)):
        report.check("screenshot " + name, False, "not taken")
        return
    with open(os.path.join(out, name), "rb") as f:
        shot = f.read()
    reference = os.path.join(references, name)
    if update:
        shutil.copyfile(os.path.join(out, name), reference)
        report.check("screenshot " + name, True, "reference written")
        return
    if not os.path.exists(reference):
        report.check("screenshot " + name, False, "no reference " + reference)
        return
    with open(reference, "rb") as f:
        apart = png.difference(shot, f.read())
    if apart is None:
        report.check("screenshot " + name, False, "not the size of the reference")
        return
    mean, off = apart
    report.check("screenshot " + name, mean <= MeanDifferenceLimit and off <= OffPixelsLimit,
                 "mean difference %.2f of 255 (limit %.1f), %.2f%% of pixels off (limit %.1f%%)"
                 % (mean, MeanDifferenceLimit, 100 * off, 100 * OffPixelsLimit))


def page_manifest(browser, base):
    page = cdp.Page(browser)
    try:
        page.navigate(base)
        wait_for(page, "document.readyState === 'complete'", 15)
        answer = page.send("Page.getAppManifest")
        problems = [e.get("message") for e in answer.get("errors", [])]
        data = json.loads(answer.get("data") or "{}")
        sizes = []
        for icon in data.get("icons", []):
            with urllib.request.urlopen(urllib.parse.urljoin(base, icon["src"])) as got:
                head = got.read(24)
            width, height = struct.unpack(">II", head[16:24])
            sizes.append("%dx%d" % (width, height))
            if icon.get("sizes") != "%dx%d" % (width, height):
                problems.append("%s says %s, is %dx%d" % (icon["src"], icon.get("sizes"), width, height))
        ok = not problems and sorted(sizes) == ["192x192", "512x512"] and data.get("display") == "fullscreen"
        return ok, "icons %s%s" % (", ".join(sizes), "; " + "; ".join(problems) if problems else "")
    finally:
        page.close()


def transfer_size(page):
    return sum(page.encoded_bytes.values())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--brindle", required=True, help="the desktop build, for the same script there")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--out", default=None, help="where screenshots go (a temporary folder unless given)")
    parser.add_argument("--update-references", action="store_true")
    parser.add_argument("--session-timeout", type=float, default=300)
    args = parser.parse_args()

    report = Report()
    out = args.out or tempfile.mkdtemp(prefix="brindle-web-out-")
    os.makedirs(out, exist_ok=True)
    profile = tempfile.mkdtemp(prefix="brindle-web-profile-")
    site = Site(args.site)
    threading.Thread(target=site.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/" % site.server_address[1]
    browser = cdp.Browser(args.chromium, profile)
    try:
        run_checks(report, browser, base, args, out)
    finally:
        browser.close()
        site.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("screenshots in " + out)
    print("web: %d checks failed" % len(report.failed) if report.failed else "web: every check passed")
    return 1 if report.failed else 0


def run_checks(report, browser, base, args, out):
    # The same script in the browser, on a storage of its own, while the first session plays:
    # the desktop's script of a new player's first session, through its `tap`s.
    parity_context = browser.send("Target.createBrowserContext")["browserContextId"]
    parity = cdp.Page(browser, parity_context)
    set_screen(parity, Portrait)
    parity_script = "tests/e2e/scripts/new_player.script"
    parity_result = {}

    def run_parity():
        parity_result["web"] = play(parity, base + "?script=/" + parity_script, args.session_timeout)

    parity_thread = threading.Thread(target=run_parity)

    page = cdp.Page(browser)
    set_screen(page, Portrait)
    # The other game starts once this one shows its first frame, which it then has the machine for.
    starter = threading.Thread(target=lambda: (wait_for(page, "window.brindleFrames && brindleFrames.first >= 0", 60),
                                               parity_thread.start()))
    starter.start()

    # A new player's first session, by touch.
    pictures = []
    code, printed, errors, seconds = play(page, base + "?script=/tests/web/first_session.script", args.session_timeout,
                                          lambda: take_pictures(page, out, pictures))
    report.check("first session by touch, through the tutorial to a fall", code == 0,
                 "exit %s after %.0f s%s" % (code, seconds, "; " + "; ".join(errors[-3:]) if errors else ""))
    report.check("first session ends on the fall", bool(printed) and printed[-1].get("state") == "GameOver",
                 json.dumps(printed[-1]) if printed else "nothing printed")
    loaded, started, first_frame = page.evaluate("[brindleFrames.loaded, brindleFrames.started, brindleFrames.first]")
    report.check("first frame within %d ms of navigation" % FirstFrameLimitMs,
                 first_frame is not None and 0 <= first_frame <= FirstFrameLimitMs, "%.0f ms" % (first_frame or -1))
    report.figure("first_frame_ms", first_frame, "files in hand at %.0f ms, runtime ready at %.0f ms, first frame at %.0f ms"
                  % (loaded, started, first_frame))
    size = transfer_size(page)
    report.check("site transfer (gzip) at most 8 MB", 0 < size <= TransferLimitBytes, "%.2f MB" % (size / 1e6))
    report.figure("transfer_bytes", size, "transfer %d bytes" % size)
    report.check("no console error in the first session", not errors, "; ".join(errors[:3]))

    for size in (Portrait, Landscape):
        compare_screenshot(report, "tutorial-%dx%d.png" % size, HERE, args.update_references, out)

    # Reload: the progress is still there.
    code, printed, errors, _ = play(page, base + "?script=/tests/web/progress_kept.script", 60)
    report.check("reload keeps the progress", code == 0 and not errors,
                 "exit %s; %s" % (code, json.dumps(printed[-1]) if printed else "nothing printed"))

    # The title page as a player sees it, in portrait and landscape, at the game's frame rate.
    page.navigate(base)
    booted = wait_for(page, "window.brindleFrames && brindleFrames.count > 240", 30)
    report.check("boots to the title page without a script", bool(booted))
    bar = page.evaluate("[document.getElementById('loading').getAttribute('aria-valuenow'),"
                        " document.getElementById('loading').classList.contains('done')]")
    report.check("the loading bar filled and went", bar == ["100", True], str(bar))
    times = frame_times(page, 3.0)
    if times:
        median = statistics.median(times)
        slow = sorted(times)[int(len(times) * 0.95) - 1] if len(times) >= 20 else max(times)
        report.check("steady frame rate about 60 a second", 15.0 <= median <= 18.5,
                     "median frame %.2f ms (%.1f fps), 95th percentile %.2f ms over %d frames"
                     % (median, 1000 / median, slow, len(times)))
        report.figure("frame_ms", median, "frame time median %.2f ms, p95 %.2f ms" % (median, slow))
    else:
        report.check("steady frame rate about 60 a second", False, "no frames counted")
    set_screen(page, Landscape)
    time.sleep(1.0)
    fitted = page.evaluate("[canvas.width, canvas.height, innerWidth, innerHeight, document.scrollingElement.scrollHeight]")
    report.check("canvas fills the window, nothing scrolls",
                 fitted[0] == fitted[2] and fitted[1] == fitted[3] and fitted[4] <= fitted[3], str(fitted))
    report.check("no console error on the title page", not page.errors(), "; ".join(page.errors()[:3]))

    # A second tab of the same game while the first runs.
    second = cdp.Page(browser)
    set_screen(second, Portrait)
    second.navigate(base)
    told = wait_for(second, "document.getElementById('notice') && !document.getElementById('notice').hidden", 15)
    said = [text for text in second.errors() if AlreadyOpen in text]
    started = second.evaluate("typeof Module !== 'undefined'")
    report.check("a second tab says the game is already open and does not start it",
                 bool(told) and bool(said) and not started, said[0] if said else "no message")
    # Neither a double tap nor a swipe moves or zooms the page (here over the notice, where no game
    # listens).
    for _ in range(2):
        second.touch(195, 600)
        time.sleep(0.08)
    second.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": 195, "y": 700, "id": 1}]})
    for y in range(680, 300, -40):
        second.send("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [{"x": 195, "y": y, "id": 1}]})
    second.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    time.sleep(0.5)
    view = second.evaluate("[visualViewport.scale, scrollX, scrollY, visualViewport.offsetTop]")
    report.check("a double tap and a swipe neither zoom nor scroll", view == [1, 0, 0, 0], str(view))
    second.close()
    page.close()

    # The home-screen manifest as the browser reads it, and its icons at their sizes.
    manifest = page_manifest(browser, base)
    report.check("the manifest reads without errors, with 192 and 512 pixel icons", manifest[0], manifest[1])

    # The same script on the desktop and in the browser.
    starter.join()
    parity_thread.join()
    code, printed, errors, seconds = parity_result["web"]
    desk_code, desk_printed, desk_failures = desktop(args.brindle, os.path.join(REPO, parity_script))
    web_failures = [e for e in errors if e.startswith("script line")]
    report.check("%s: same results on the desktop and in the browser" % parity_script,
                 code == desk_code and printed == desk_printed and web_failures == desk_failures,
                 "exit %s / %s, %d / %d printed lines, failures %s / %s (browser %.0f s)"
                 % (code, desk_code, len(printed), len(desk_printed), web_failures, desk_failures, seconds))
    if printed != desk_printed:
        for a, b in zip(printed, desk_printed):
            if a != b:
                print("     browser: " + json.dumps(a) + "\n     desktop: " + json.dumps(b))
                break
    parity.close()


if __name__ == "__main__":
    sys.exit(main())
