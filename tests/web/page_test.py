#!/usr/bin/env python3
"""page_test.py -- the browser build played in headless Chromium, as a player would.

Serves the built page on 127.0.0.1 and, in a real headless Chromium drawing WebGL 2 with
SwiftShader: reaches the title (a screenshot that is not blank) and reports its frame rate;
starts a game with the keys and plays it, keys untouched, to its result panel (the score file
written), reporting the frame rate in play; saves the replay into slot 1; restarts the browser
on the same profile and finds the replay still there, in the browser's storage and in the
replay list, and watches it. With --timedemo REPLAY it then plays that replay flat out through
the page's ?timedemo= and prints the game's "timedemo:" line.

Usage: page_test.py BUILD_WEB_DIR WORK_DIR [--timedemo REPLAY [--immortal]]
Screenshots and Chromium's log go into WORK_DIR.
"""
import functools
import http.server
import os
import shutil
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium  # noqa: E402

SLOT_FILE = "qz507_01.rpy"

# A standard-mapping game controller for the page, in place of the browser's Gamepad API:
# window.testPad.press(button, down) moves its buttons.
FAKE_PAD = """
(function () {
  var pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
              timestamp: 1, axes: [0, 0, 0, 0], buttons: [] };
  for (var i = 0; i < 17; ++i) pad.buttons.push({ pressed: false, touched: false, value: 0 });
  navigator.getGamepads = function () { return [pad, null, null, null]; };
  window.testPad = {
    press: function (button, down) {
      pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp += 1;
    },
    connect: function () {
      var event = new Event('gamepadconnected');
      event.gamepad = pad;
      window.dispatchEvent(event);
    }
  };
})();
"""

NO_STORAGE = "Object.defineProperty(window, 'indexedDB', { get: function () { return undefined; } });"
WHITE = (255, 255, 255)
MAGENTA = (255, 0, 255)


def fail(why):
    print("web page test: FAIL: " + why)
    sys.exit(1)


class Server:
    """The page's folder on 127.0.0.1; /work/ is the test's own folder (the timedemo's replay)."""

    def __init__(self, root, work):
        class Handler(http.server.SimpleHTTPRequestHandler):
            def translate_path(self, path):
                if path.startswith("/work/"):
                    return os.path.join(work, os.path.basename(path.split("?")[0]))
                return super().translate_path(path)

            def log_message(self, *args):
                pass

        handler = functools.partial(Handler, directory=root)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, query=""):
        return "http://127.0.0.1:%d/index.html%s" % (self.port, query)


def describe(rates):
    """Per-second samples of (game frames, pictures) in words."""
    frames = [r[0] for r in rates]
    pictures = [r[1] for r in rates]
    return ("%.1f game frames a second (%d to %d), %.1f pictures a second (%d to %d), over %d seconds"
            % (sum(frames) / len(frames), min(frames), max(frames),
               sum(pictures) / len(pictures), min(pictures), max(pictures), len(rates)))


def bgm_volume(page):
    """The music volume in the page's Keyconfig.ini, None when there is none."""
    data = bytes(page.browser.evaluate("Module.savedBytes('Keyconfig.ini')") or [])
    for line in data.decode("latin-1").splitlines():
        if line.strip().upper().startswith("BGM="):
            return int(line.split("=", 1)[1])
    return None


def image_stats(path):
    """Mean and standard deviation of a screenshot's brightness, 0..1."""
    out = subprocess.run(["convert", path, "-colorspace", "Gray", "-format", "%[fx:mean] %[fx:standard_deviation]",
                          "info:"], capture_output=True, text=True).stdout.split()
    return float(out[0]), float(out[1])


class Page:
    def __init__(self, work, server, profile, name, before=None):
        self.work = work
        self.browser = chromium.Chromium(profile, os.path.join(work, "chromium.log"))
        self.server = server
        self.name = name
        if before:
            self.browser.before_page(before)

    def open(self, query=""):
        # A viewport of the game's own size: the page shows the canvas pixel for pixel.
        self.browser.call("Emulation.setDeviceMetricsOverride", width=640, height=480,
                          deviceScaleFactor=1, mobile=False)
        self.browser.navigate(self.server.url(query))
        if self.browser.wait_console("OpenGL", 90) is None:
            fail("the game did not start its renderer:\n" + "\n".join(self.browser.console[-20:]))

    def scene_shot(self, name):
        """A screenshot of the canvas alone at the game's 640 x 480."""
        rect = self.browser.evaluate(
            "(function(){var r=Module.canvas.getBoundingClientRect();return [r.x,r.y,r.width,r.height];})()")
        path = os.path.join(self.work, name + ".png")
        import base64
        data = self.browser.call("Page.captureScreenshot", format="png",
                                 clip=dict(x=rect[0], y=rect[1], width=rect[2], height=rect[3],
                                           scale=640.0 / rect[2]))["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def click(self, x, y):
        """A click on the scene's point (x, y)."""
        rect = self.browser.evaluate(
            "(function(){var r=Module.canvas.getBoundingClientRect();return [r.x,r.y,r.width,r.height];})()")
        self.browser.click(rect[0] + (x + 0.5) * rect[2] / 640, rect[1] + (y + 0.5) * rect[3] / 480)

    def wait_pixel(self, x, y, colour, tries=30):
        for _ in range(tries):
            if self.pixel(x, y) == colour:
                return True
            time.sleep(0.5)
        return False

    def pixel(self, x, y):
        path = self.scene_shot("probe")
        out = subprocess.run(["convert", path, "-crop", "1x1+%d+%d" % (x, y), "-format",
                              "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:"],
                             capture_output=True, text=True).stdout.split()
        return tuple(int(v) for v in out) if len(out) == 3 else (0, 0, 0)

    def wait_title(self):
        seen_dark = False
        for _ in range(120):
            time.sleep(0.5)
            mean, _ = image_stats(self.scene_shot("probe"))
            if mean < 0.08:
                seen_dark = True
            elif seen_dark and mean >= 0.13:
                time.sleep(1)
                return
        fail("the title did not show within a minute")

    def fps(self):
        """The game's frames and the browser's pictures in the last whole second."""
        return (self.browser.evaluate("Module.framesPerSecond") or 0,
                self.browser.evaluate("Module.picturesPerSecond") or 0)

    def sample_rates(self, seconds):
        rates = []
        for _ in range(seconds):
            time.sleep(1)
            rates.append(self.fps())
        return rates

    def saved(self, folder):
        return self.browser.evaluate("Module.savedFiles(%r)" % folder) or []

    def close(self):
        self.browser.close()


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        print(__doc__)
        return 2
    root, work = os.path.abspath(args[0]), os.path.abspath(args[1])
    timedemo = args[args.index("--timedemo") + 1] if "--timedemo" in args else None
    immortal = "--immortal" in args
    os.makedirs(work, exist_ok=True)
    profile = os.path.join(work, "profile")
    shutil.rmtree(profile, ignore_errors=True)
    server = Server(root, work)

    # --- 1. the title -----------------------------------------------------------------------
    page = Page(work, server, profile, "first")
    page.open()
    page.wait_title()
    title = page.scene_shot("web_title")
    mean, spread = image_stats(title)
    if spread < 0.05:
        fail("the title screenshot is blank (brightness %.3f, spread %.3f)" % (mean, spread))
    print("web page test: title reached, screenshot %s (brightness %.2f); %s"
          % (title, mean, describe(page.sample_rates(10))))

    # Alt+Enter: the browser's full screen, and back.
    page.browser.press("Return", alt=True, after=1.0)
    full = page.browser.evaluate("document.fullscreenElement !== null")
    page.browser.press("Return", alt=True, after=1.0)
    back = page.browser.evaluate("document.fullscreenElement === null")
    if not (full and back):
        fail("Alt+Enter did not take the page into full screen and back (%s, %s)" % (full, back))
    print("web page test: Alt+Enter takes the game into the browser's full screen and back")
    # The game's sound plays once a key was pressed (SDL's audio context resumes on it).
    sound = page.browser.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")
    if sound != "running":
        fail("the game's sound is %s after a key" % sound)

    # Taps quicker than a frame: Options, music volume up, back to the title; the settings
    # file is written through with the new volume.
    before = bgm_volume(page)
    for key in ("Down", "Down", "Return"):
        page.browser.tap(key)
    time.sleep(0.6)  # the panel slides in
    for key in ("Down", "Right", "Escape"):
        page.browser.tap(key)
    time.sleep(0.6)
    after = bgm_volume(page)
    if before is None or after != before + 5:
        fail("key taps did not raise the music volume in Keyconfig.ini (%s -> %s)" % (before, after))
    page.browser.tap("Up")
    page.browser.tap("Up")  # back on GAME START
    print("web page test: key taps reach the options; Keyconfig.ini BGM %d -> %d" % (before, after))

    # --- 2. a game to its result panel -------------------------------------------------------
    page.browser.press("Return")  # GAME START
    rates = []
    for _ in range(360):
        time.sleep(1)
        rates.append(page.fps())
        if "score.rpy" in page.saved("Replay"):
            break
    else:
        fail("the game did not reach its result panel within 6 minutes")
    time.sleep(1)
    page.scene_shot("web_result")
    # The first seconds are the game's loading and the boss's entrance.
    print("web page test: a game played to its result panel; in play %s" % describe(rates[3:-1] or rates))

    # --- 3. the replay saved into slot 1 --------------------------------------------------------
    # The save screen's fields show on slot 1's row (y 36); the panel takes keys only after a while.
    for _ in range(40):
        if page.pixel(100, 41) == WHITE:
            break
        page.browser.press("Escape", hold=0.3, after=1.0)
    else:
        fail("the save screen did not show")
    time.sleep(2)  # the shutter opens; the screen takes keys after it
    # The replay name typed as an input method hands it over, Chinese as well: the field at
    # x 40 on slot 1's row has the keys when its caret (magenta) shows.
    for _ in range(5):
        page.click(60, 41)
        if page.wait_pixel(40, 41, MAGENTA, tries=6):
            break
    else:
        fail("the replay name field did not take the keys")
    page.browser.type_text("Ab中文")
    time.sleep(1)
    page.click(320, 440)  # outside the fields: the keys are the screen's again
    # The caret blinks: the field has let go of the keys when it stays away for a while.
    steady = 0
    for _ in range(40):
        steady = steady + 1 if page.pixel(40, 41) == WHITE else 0
        if steady == 5:
            break
        time.sleep(0.3)
    else:
        fail("the replay name kept the keys")
    page.browser.press("Return")
    for _ in range(40):
        if SLOT_FILE in page.saved("Replay"):
            break
        time.sleep(0.25)
    else:
        fail("the replay was not saved into slot 1")
    first_line = bytes(page.browser.evaluate("Module.savedBytes('Replay/%s')" % SLOT_FILE) or []).split(b"\n")[0]
    # "Ab中文 " in GBK (D6D0 CEC4).
    if first_line.rstrip(b"\r") != b"Ab\xd6\xd0\xce\xc4 ":
        fail("slot 1's name is %r, not GBK \"Ab中文 \"" % first_line)
    page.scene_shot("web_saved")
    time.sleep(0.5)  # a player closing the tab right after the save
    page.close()
    print("web page test: the replay saved into slot 1, named \"Ab中文\" in GBK")

    # --- 4. a new browser on the same profile ---------------------------------------------------
    page = Page(work, server, profile, "again")
    page.open()
    if SLOT_FILE not in page.saved("Replay"):
        fail("the saved replay is gone after the browser restarted: %s" % page.saved("Replay"))
    page.wait_title()
    page.browser.press("Down")    # REPLAY
    page.browser.press("Return")
    time.sleep(2)
    listed = page.scene_shot("web_replays")
    fonts = [line for line in page.browser.console if line.startswith("Glyph font")]
    if not fonts or any("not drawn" in line for line in fonts):
        fail("the replay list found no CJK font: %s" % fonts)
    page.browser.press("Return")  # watch slot 1
    time.sleep(4)
    first = page.scene_shot("web_watching1")
    time.sleep(1)
    second = page.scene_shot("web_watching2")
    same = subprocess.run(["compare", "-metric", "AE", first, second, "null:"], capture_output=True, text=True)
    moved = same.stderr.strip().split()[0] if same.stderr.strip() else "0"
    if moved == "0":
        fail("the saved replay does not play (two pictures a second apart are the same)")
    page.close()
    print("web page test: after a restart of the browser the replay is listed (%s) and plays "
          "(%s pixels changed in a second)" % (listed, moved))

    # --- 5. a game controller, in a browser that keeps nothing ----------------------------------
    page = Page(work, server, os.path.join(work, "profile-nostorage"), "pad", before=FAKE_PAD + NO_STORAGE)
    page.open()
    page.wait_title()
    note = page.browser.evaluate("document.getElementById('status').textContent") or ""
    if "Saves cannot be kept" not in note:
        fail("a browser without storage gets no line saying so: %r" % note)
    page.browser.evaluate("testPad.connect()")
    if page.browser.wait_console("Game controller connected", 10) is None:
        fail("the game did not see the pad")
    page.browser.evaluate("testPad.press(0, true)")  # south: the confirm key, GAME START
    time.sleep(0.3)
    page.browser.evaluate("testPad.press(0, false)")
    for _ in range(120):
        time.sleep(1)
        if "score.rpy" in page.saved("Replay"):
            break
    else:
        fail("the pad's south button did not start a game that ran to its result panel")
    page.close()
    print("web page test: without storage the page says \"%s\" and the game plays; the pad's south "
          "button started it" % note)

    # --- 6. Quit --------------------------------------------------------------------------------
    page = Page(work, server, os.path.join(work, "profile-quit"), "quit")
    page.open()
    page.wait_title()
    playing = "Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode ? 'on' : 'off'"
    sound_before = page.browser.evaluate(playing)
    for key in ("Down", "Down", "Down", "Return"):  # QUIT
        page.browser.press(key)
    time.sleep(2)
    note = page.browser.evaluate("document.getElementById('status').textContent") or ""
    sound_after = page.browser.evaluate(playing)
    page.close()
    if "The game has ended" not in note or sound_before != "on" or sound_after != "off":
        fail("QUIT left the page with %r, the sound %s before and %s after" % (note, sound_before, sound_after))
    print("web page test: QUIT ends the game, stops its sound and says \"%s\"" % note)

    # --- 7. the timedemo ------------------------------------------------------------------------
    if timedemo:
        shutil.copy(timedemo, os.path.join(work, "timedemo.rpy"))
        page = Page(work, server, os.path.join(work, "profile-timedemo"), "timedemo")
        query = "?timedemo=/work/timedemo.rpy" + ("&immortal=1" if immortal else "")
        page.browser.navigate(server.url(query))
        line = page.browser.wait_console("timedemo:", 1200)
        page.close()
        if line is None or "frames=" not in line:
            fail("the timedemo printed no result: %s" % line)
        print("web page test: " + line)
    print("web page test: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
