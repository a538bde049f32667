#!/usr/bin/env python3
"""A display change in a real window on a virtual X server keeps the two
planes that have no file of their own: the settings' darkened background and
the kept capture of the story that the in-game menu shows. In a window a
display change makes every surface again and loses what was drawn into them;
those two are saved to temporary files before it and read back after it.

The game goes straight to the main scene; the X pointer opens the in-game
menu, then the settings on their display page, and chooses FULL 16 (a pixel
format of its own: every surface is made again) and then WINDOW again. The screen with the pointer on the backdrop is read before the
change and after each change (once the system data holds the new mode):
outside the row of display buttons it must be the same, and after coming
back to WINDOW the same everywhere, but for the rounding of colours on the
16-bit screen (the host's cursor stays hidden, the
game draws its own); back in the menu, its picture must be the one it
showed before the settings, but for the help line it shows as it opens. The game says nothing on standard
error and ends with status 0.
    tests/e2e/window_display_change.py [BUILD_DIR]     (default: build)
Leaves what it saw as BUILD_DIR/e2e/window_display_change/*.png.
Status 77 (skipped) where Xvfb is not installed."""

import os
import struct
import sys
import time

sys.dont_write_bytecode = True  # no cache beside the sources
from window_text import page_problem
from xvfb_game import CheckFailed, Game, Pointer, Screen, end_quietly, require_xvfb, run_check, wait_for
import limits

MAIN_SCENE = 27
FRAMES = 100000  # the check ends the run
MENU_MODE, SETTINGS_MODE = 5, 11
OFF_BUTTONS = (630, 2)  # where a right click meets no button
MENU_SETTINGS = (584, 220)
SETTINGS_DISPLAY_PAGE = (584, 100)
SETTINGS_OK = (584, 420)
WINDOW, FULL_16 = (210, 176), (282, 176)
REST = (100, 300)  # the pointer's place while the screen is read: no button there
DISPLAY_BUTTONS = (170, 150, 480, 205)  # left, top, right, bottom: the row whose held button changes
MENU_HELP = (100, 366, 530, 400)  # the menu's help line: shown as it opens, not on coming back to it
SCREEN_MODE_FLAG = 101
COLOUR_ROUNDING = 8  # a channel of 5 bits on a 16-bit screen


# A click not taken once the game ran this many frames since it got it fell
# in a screen's guard after it opened (10 frames), or came before: it is made
# again. Counted in the game's frames, not in seconds: on a busy machine a
# frame (a display change most of all) takes what it takes.
CLICK_FRAMES = 60
# The screen holds still while the game runs this many frames: longer than
# the game goes without drawing when it is behind (it skips drawing a late
# frame for up to a quarter of a second).
STEADY_FRAMES = 30
# A game that runs no frame for this long has hung.
HANG_SECONDS = 90


class Trace:
    """The game's trace (MORVEL_TRACE, with a line at the end of every
    frame) as it grows: the modes entered, and the frames ended."""

    def __init__(self, path):
        self.path, self.offset, self.rest = path, 0, b''
        self.modes, self.frames = [], 0

    def update(self):
        try:
            with open(self.path, 'rb') as f:
                f.seek(self.offset)
                data = f.read()
        except OSError:
            return self
        self.offset += len(data)
        lines = (self.rest + data).split(b'\n')
        self.rest = lines.pop()
        for line in lines:
            parts = line.split()
            if len(parts) != 3:
                continue
            if parts[1] == b'mode':
                self.modes.append(int(parts[2]))
            elif parts[1] == b'cpu':  # the first of a frame's lines at its end
                self.frames = max(self.frames, int(parts[0]) + 1)
        return self


class Progress:
    """Fails a wait once the game ended, or ran no frame for HANG_SECONDS."""

    def __init__(self, process, trace, what):
        self.process, self.trace, self.what = process, trace, what
        self.frames, self.since = trace.update().frames, time.monotonic()

    def check(self):
        if self.process.poll() is not None:
            raise CheckFailed(f'{self.what}: the game ended (status {self.process.returncode}) first')
        if self.trace.update().frames != self.frames:
            self.frames, self.since = self.trace.frames, time.monotonic()
        elif time.monotonic() - self.since > limits.seconds(HANG_SECONDS):
            raise CheckFailed(f'{self.what}: the game ran no frame in {HANG_SECONDS} s')
        return self.frames


def press(pointer, at, done, process, trace, what, button=1):
    """Clicks at `at` until `done()` holds: a screen takes no click in the
    frames after it opened (its guard against the click that opened it), so
    a click that the game had for CLICK_FRAMES frames without taking it is
    made again."""
    progress = Progress(process, trace, what)
    for _ in range(30):
        pointer.click(*at, button=button)
        clicked = progress.check()
        while not done():
            if progress.check() >= clicked + CLICK_FRAMES:
                break
            time.sleep(0.05)
        else:
            return
    raise CheckFailed(f'{what}: the click was not taken')


def screen_mode(folder):
    """The screen mode the system data holds, or None."""
    try:
        with open(os.path.join(folder, 'save', 'morvel.sav'), 'rb') as f:
            data = f.read()
    except OSError:
        return None
    if len(data) < 4 * (SCREEN_MODE_FLAG + 1):
        return None
    return struct.unpack_from('<i', data, 4 * SCREEN_MODE_FLAG)[0]


def steady(screen, process, trace, what):
    """The screen once it held still while the game ran STEADY_FRAMES
    frames."""
    progress = Progress(process, trace, what)
    held, since = None, 0
    while True:
        frames = progress.check()
        frame = screen.frame()
        if held is None or frame.pixels != held.pixels:
            held, since = frame, frames
        elif frames >= since + STEADY_FRAMES:
            return frame
        time.sleep(0.02)


def differences(a, b, outside=None):
    """The pixels where two screens differ by more than a 16-bit screen's
    rounding of a colour, leaving out a box."""
    found = 0
    for y in range(a.height):
        for x in range(a.width):
            if outside and outside[0] <= x < outside[2] and outside[1] <= y < outside[3]:
                continue
            p, q = a.at(x, y), b.at(x, y)
            if any(abs((p >> shift & 0xFF) - (q >> shift & 0xFF)) > COLOUR_ROUNDING for shift in (0, 8, 16)):
                found += 1
    return found


def compare(game, before, after, name, outside=None):
    wrong = differences(before, after, outside)
    if wrong:
        before.save_png(os.path.join(game.folder, f'{name}-before.png'))
        after.save_png(os.path.join(game.folder, f'{name}-after.png'))
        raise CheckFailed(f'{name}: {wrong} pixels differ from the picture before the display change '
                          f'(see {name}-before.png and {name}-after.png)')


def main():
    require_xvfb()
    build = sys.argv[1] if len(sys.argv) > 1 else 'build'
    with Game(build, 'window_display_change') as game, Screen(game.folder) as screen:
        folder = game.content_folder('run')
        trace_file = os.path.join(game.folder, 'trace.txt')
        process = game.start(screen, folder, FRAMES, scene=MAIN_SCENE, trace=trace_file, frame_lines=True)
        trace = Trace(trace_file)
        pointer = Pointer(screen)
        try:
            wait_for(screen, lambda f: page_problem(f) is None, [process], HANG_SECONDS, 'a page of text in the main scene')
            press(pointer, OFF_BUTTONS, lambda: MENU_MODE in trace.update().modes, process, trace, 'the in-game menu',
                  button=3)
            pointer.move(*REST)
            menu_before = steady(screen, process, trace, 'the in-game menu')
            press(pointer, MENU_SETTINGS, lambda: SETTINGS_MODE in trace.update().modes, process, trace, 'the settings')
            opened = steady(screen, process, trace, 'the settings')
            press(pointer, SETTINGS_DISPLAY_PAGE, lambda: screen.frame().at(*WINDOW) != opened.at(*WINDOW), process,
                  trace, 'the display page')
            pointer.move(*REST)
            before = steady(screen, process, trace, 'the display page')
            before.save_png(os.path.join(game.folder, 'display-page.png'))

            press(pointer, FULL_16, lambda: screen_mode(folder) == 1, process, trace, 'FULL 16')
            pointer.move(*REST)
            full = steady(screen, process, trace, 'the display page in full screen')
            compare(game, before, full, 'full-screen', outside=DISPLAY_BUTTONS)

            press(pointer, WINDOW, lambda: screen_mode(folder) == 0, process, trace, 'WINDOW')
            pointer.move(*REST)
            window = steady(screen, process, trace, 'the display page back in the window')
            compare(game, before, window, 'window')

            press(pointer, SETTINGS_OK, lambda: trace.update().modes.count(MENU_MODE) >= 2, process, trace,
                  'the menu again')
            pointer.move(*REST)
            menu_after = steady(screen, process, trace, 'the in-game menu after the settings')
            compare(game, menu_before, menu_after, 'menu', outside=MENU_HELP)
        finally:
            pointer.close()

        end_quietly(process, folder)
    print('window display change: the settings backdrop and the menu\'s capture came back after FULL 16 and WINDOW')


if __name__ == '__main__':
    run_check(main)
