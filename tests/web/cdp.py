"""A headless Chromium driven through its DevTools protocol over a pipe (--remote-debugging-pipe):
JSON messages ending in a NUL byte, commands on the browser's fd 3, answers and events on its fd 4."""

import json
import os
import subprocess
import threading
import time


class ProtocolError(RuntimeError):
    pass


class Browser:
    def __init__(self, chromium, profile, extra_flags=()):
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()

        def wire():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        flags = [
            chromium,
            "--headless=new",
            "--remote-debugging-pipe",
            "--user-data-dir=" + profile,
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-extensions",
            "--disable-sync",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-background-timer-throttling",
            "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows",
            "--mute-audio",
            # WebGL 2 without a GPU: ANGLE on SwiftShader, the software Vulkan it ships.
            "--use-gl=angle",
            "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader",
            "--ignore-gpu-blocklist",
            # Root (as CI runs) has no user namespace sandbox to enter.
            "--no-sandbox",
            *extra_flags,
            "about:blank",
        ]
        self._process = subprocess.Popen(
            flags,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            # 3 and 4 too: the child closes what is not kept after wire() has made them.
            pass_fds=(to_browser_read, from_browser_write, 3, 4),
            preexec_fn=wire,
        )
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._lock = threading.Condition()
        self._write_lock = threading.Lock()
        self._next_id = 0
        self._answers = {}
        self._listeners = []  # (session id or None, callback)
        self._closed = False
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._from_browser, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                break
            pending += chunk
            while b"\0" in pending:
                raw, pending = pending.split(b"\0", 1)
                message = json.loads(raw)
                if "id" in message:
                    with self._lock:
                        self._answers[message["id"]] = message
                        self._lock.notify_all()
                else:
                    for session, callback in list(self._listeners):
                        if session == message.get("sessionId"):
                            callback(message["method"], message.get("params", {}))
        with self._lock:
            self._closed = True
            self._lock.notify_all()

    def listen(self, session, callback):
        self._listeners.append((session, callback))

    def send(self, method, params=None, session=None, timeout=60.0):
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        data = json.dumps(message).encode() + b"\0"
        with self._write_lock:  # two threads' messages must not interleave on the pipe
            while data:
                data = data[os.write(self._to_browser, data) :]
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._answers:
                left = deadline - time.monotonic()
                if self._closed or left <= 0:
                    raise ProtocolError(method + (": the browser went away" if self._closed else ": no answer"))
                self._lock.wait(left)
            answer = self._answers.pop(ident)
        if "error" in answer:
            raise ProtocolError(method + ": " + answer["error"].get("message", str(answer["error"])))
        return answer.get("result", {})

    def close(self):
        try:
            self.send("Browser.close", timeout=10)
        except ProtocolError:
            pass
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        os.close(self._to_browser)


class Page:
    """One tab, with its console, exceptions and network traffic recorded as they come."""

    def __init__(self, browser, context=None):
        self.browser = browser
        params = {"url": "about:blank"}
        if context:
            params["browserContextId"] = context
        self.target = browser.send("Target.createTarget", params)["targetId"]
        self.session = browser.send("Target.attachToTarget", {"targetId": self.target, "flatten": True})["sessionId"]
        self._lock = threading.Condition()
        self.console = []  # (level, text), level as the console names it: log, error, warning, ...
        self.encoded_bytes = {}  # request id -> bytes on the wire
        self.urls = {}
        browser.listen(self.session, self._event)
        for domain in ("Runtime", "Log", "Page", "Network"):
            self.send(domain + ".enable")

    def _event(self, method, params):
        with self._lock:
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(arg.get("value", arg.get("description", ""))) for arg in params.get("args", []))
                self.console.append((params.get("type", "log"), text))
            elif method == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                text = details.get("exception", {}).get("description") or details.get("text", "")
                self.console.append(("exception", text))
            elif method == "Log.entryAdded":
                entry = params.get("entry", {})
                self.console.append((entry.get("level", "info") if entry.get("level") != "error" else "error",
                                     entry.get("text", "") + " " + entry.get("url", "")))
            elif method == "Network.requestWillBeSent":
                self.urls[params["requestId"]] = params["request"]["url"]
            elif method == "Network.loadingFinished":
                self.encoded_bytes[params["requestId"]] = params.get("encodedDataLength", 0)
            self._lock.notify_all()

    def send(self, method, params=None, timeout=60.0):
        return self.browser.send(method, params, session=self.session, timeout=timeout)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in result:
            raise ProtocolError("evaluate " + expression + ": " + str(result["exceptionDetails"].get("text")))
        return result.get("result", {}).get("value")

    def navigate(self, url):
        with self._lock:
            self.console.clear()
            self.encoded_bytes.clear()
            self.urls.clear()
        self.send("Page.navigate", {"url": url})

    def console_from(self, start):
        """The console lines from index start on, waiting up to a tenth of a second for new ones."""
        with self._lock:
            if len(self.console) <= start:
                self._lock.wait(0.1)
            return list(self.console[start:])

    def errors(self):
        with self._lock:
            return [text for level, text in self.console if level in ("error", "exception", "assert")]

    def screenshot(self):
        import base64

        return base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"})["data"])

    def touch(self, x, y):
        point = [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}]
        self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        time.sleep(0.05)
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def close(self):
        try:
            self.browser.send("Target.closeTarget", {"targetId": self.target})
        except ProtocolError:
            pass
