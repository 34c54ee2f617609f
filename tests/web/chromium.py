"""chromium.py -- headless Chromium driven over its DevTools pipe, for the browser build's tests.

No package beyond Python's own: Chromium is started with --remote-debugging-pipe and talks JSON
messages ended by a NUL byte on file descriptors 3 (to the browser) and 4 (from it).
"""
import base64
import fcntl
import json
import os
import subprocess
import threading
import time

CHROMIUM = "/usr/bin/chromium"


class Chromium:
    """One browser on one profile folder, with one page attached."""

    def __init__(self, profile, log_path, size=(800, 600), autoplay=False):
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def hand_over_pipes():
            # Out of the way first: either pipe may already sit on 3 or 4.
            reads = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
            writes = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)
            os.dup2(reads, 3)
            os.dup2(writes, 4)

        self._log = open(log_path, "ab")
        self.process = subprocess.Popen(
            [CHROMIUM, "--headless=new", "--no-sandbox", "--remote-debugging-pipe",
             "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             # As for players: a page's sound waits for their first key or click.
             "--autoplay-policy=" + ("no-user-gesture-required" if autoplay else "user-gesture-required"),
             "--enable-logging=stderr", "--v=0", "--user-data-dir=" + profile,
             "--window-size=%d,%d" % size, "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--disable-quic",
             "--disable-features=Translate,MediaRouter", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log,
            preexec_fn=hand_over_pipes, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._replies = {}
        self._cond = threading.Condition()
        self.console = []          # every console line of the page, in order
        self._console_cond = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"],
                                 flatten=True, session=False)["sessionId"]
        self.call("Runtime.enable")
        self.call("Page.enable")

    # --- the pipe --------------------------------------------------------------------------
    def _read(self):
        buffer = b""
        while True:
            try:
                chunk = os.read(self._from_browser, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                with self._cond:
                    self._replies[None] = "closed"
                    self._cond.notify_all()
                return
            buffer += chunk
            while b"\0" in buffer:
                raw, buffer = buffer.split(b"\0", 1)
                message = json.loads(raw)
                if "id" in message:
                    with self._cond:
                        self._replies[message["id"]] = message
                        self._cond.notify_all()
                elif message.get("method") == "Runtime.consoleAPICalled":
                    args = message["params"].get("args", [])
                    text = " ".join(str(a.get("value", a.get("description", ""))) for a in args)
                    with self._console_cond:
                        self.console.append(text)
                        self._console_cond.notify_all()

    def call(self, method, timeout=60, session=True, **params):
        with self._cond:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params}
        if session and self.session is not None:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.time() + timeout
        with self._cond:
            while ident not in self._replies:
                if None in self._replies:
                    raise RuntimeError("Chromium closed its pipe during " + method)
                left = deadline - time.time()
                if left <= 0:
                    raise TimeoutError(method)
                self._cond.wait(left)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise RuntimeError("%s: %s" % (method, reply["error"]))
        return reply.get("result", {})

    # --- the page ----------------------------------------------------------------------------
    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        return result.get("result", {}).get("value")

    def wait_console(self, pattern, timeout):
        """The first console line (from the start) that contains `pattern`, or None."""
        deadline = time.time() + timeout
        with self._console_cond:
            while True:
                for line in self.console:
                    if pattern in line:
                        return line
                left = deadline - time.time()
                if left <= 0:
                    return None
                self._console_cond.wait(min(left, 1.0))

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    # Windows virtual-key codes and DOM names of the keys the tests press.
    KEYS = {
        "Up": ("ArrowUp", "ArrowUp", 38), "Down": ("ArrowDown", "ArrowDown", 40),
        "Left": ("ArrowLeft", "ArrowLeft", 37), "Right": ("ArrowRight", "ArrowRight", 39),
        "Return": ("Enter", "Enter", 13), "Escape": ("Escape", "Escape", 27),
        "z": ("z", "KeyZ", 90), "x": ("x", "KeyX", 88),
    }

    def key(self, name, down, alt=False):
        key, code, vk = self.KEYS[name]
        params = dict(type="keyDown" if down else "keyUp", key=key, code=code,
                      windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk, modifiers=1 if alt else 0)
        if down and name == "Return":
            params["text"] = "\r"
        self.call("Input.dispatchKeyEvent", **params)

    def press(self, name, hold=0.15, after=0.35, alt=False):
        if alt:
            self.call("Input.dispatchKeyEvent", type="rawKeyDown", key="Alt", code="AltLeft",
                      windowsVirtualKeyCode=18, nativeVirtualKeyCode=18, modifiers=1)
        self.key(name, True, alt)
        time.sleep(hold)
        self.key(name, False, alt)
        if alt:
            self.call("Input.dispatchKeyEvent", type="keyUp", key="Alt", code="AltLeft",
                      windowsVirtualKeyCode=18, nativeVirtualKeyCode=18)
        time.sleep(after)

    def tap(self, name, after=0.4):
        """A key pressed and released at once, quicker than a frame."""
        self.key(name, True)
        self.key(name, False)
        time.sleep(after)

    def before_page(self, script):
        """JavaScript run in every new page before its own scripts."""
        self.call("Page.addScriptToEvaluateOnNewDocument", source=script)

    def type_text(self, text, delay=0.25):
        """Characters as a keyboard or an input method hands them to the page, one at a time."""
        for ch in text:
            self.call("Input.dispatchKeyEvent", type="char", text=ch, unmodifiedText=ch)
            time.sleep(delay)

    def click(self, x, y):
        # A real mouse moves there first; the page learns where it is from the moves.
        self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        time.sleep(0.1)
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)
            time.sleep(0.1)

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=10)
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        self._log.close()
