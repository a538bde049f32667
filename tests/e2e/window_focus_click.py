#!/usr/bin/env python3
"""The click that brings the game's window back is a click the game reads.

On a virtual X server with a window manager that gives the focus to the
window clicked (blackbox), the game goes straight to the main scene; a
second window takes the focus from it; then one click on the game's AUTO
button, the click that makes the game's window the active one again, must
start auto-play. A game that drops the click it was activated by needs a
second click: the check then says so.
    tests/e2e/window_focus_click.py [BUILD_DIR]     (default: build)
Leaves what it saw as BUILD_DIR/e2e/window_focus_click/*.png.
Status 77 (skipped) where Xvfb or the window manager is not installed."""

import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no cache beside the sources
from window_display_change import Trace
from window_text import page_problem
from xvfb_game import (SKIP, WIDTH, HEIGHT, CheckFailed, Game, Pointer, Screen, end_quietly, require_xvfb, run_check,
                       wait_for)
import limits


def modes(trace):
    """The modes the game entered so far, as its trace file says."""
    return Trace(trace).update().modes


MAIN_SCENE = 27
FRAMES = 100000  # the check ends the run
CAPTION = 'Morvel ver1.03'
# Larger than the game's window, so that the frame the window manager puts
# around it and the other window fit beside it.
SCREEN = (1024, 768)
AUTO_PLAY_MODE = 1
AUTO_BUTTON = (88, 416)  # in the game's picture
OTHER_WINDOW = '+10+10'  # top left of the screen, clear of the centred game


def x_tool(screen, *arguments):
    """Output of an X client tool of x11-utils run against the screen, or
    None when it fails (a window not there yet)."""
    run = subprocess.run([arguments[0], '-display', screen.display, *arguments[1:]], stdin=subprocess.DEVNULL,
                         capture_output=True, text=True)
    return run.stdout if run.returncode == 0 else None


def window_of(screen, name):
    """(id, left, top) of the top-level window of that name once it is
    shown, or None."""
    said = x_tool(screen, 'xwininfo', '-name', name)
    if said is None or 'IsViewable' not in said:
        return None
    found = re.search(r'Window id: (0x[0-9a-f]+)', said)
    left = re.search(r'Absolute upper-left X:\s+(-?\d+)', said)
    top = re.search(r'Absolute upper-left Y:\s+(-?\d+)', said)
    if not (found and left and top):
        return None
    return int(found.group(1), 16), int(left.group(1)), int(top.group(1))


def active_window(screen):
    """The window the window manager says is active, or None."""
    said = x_tool(screen, 'xprop', '-root', '_NET_ACTIVE_WINDOW')
    found = re.search(r'# (0x[0-9a-f]+)', said or '')
    return int(found.group(1), 16) if found else None


def wait_until(condition, process, seconds, what):
    deadline = time.monotonic() + limits.seconds(seconds)
    while True:
        value = condition()
        if value:
            return value
        if process.poll() is not None:
            raise CheckFailed(f'{what}: the game ended (status {process.returncode}) first')
        if time.monotonic() > deadline:
            raise CheckFailed(f'{what}: not seen within {seconds} s')
        time.sleep(0.05)


class WindowManager:
    """blackbox on the screen: it frames each window and gives the focus to
    the window clicked, passing the click on to it."""

    def __init__(self, screen, folder):
        self.log = open(os.path.join(folder, 'blackbox.log'), 'wb')
        self.process = subprocess.Popen(['blackbox', '-display', screen.display], stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=self.log)
        deadline = time.monotonic() + limits.seconds(30)
        while 'window id' not in (x_tool(screen, 'xprop', '-root', '_NET_SUPPORTING_WM_CHECK') or ''):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise CheckFailed(f'the window manager did not start (see {self.log.name})')
            time.sleep(0.05)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
        self.log.close()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


def main():
    require_xvfb()
    if shutil.which('blackbox') is None:
        print('skipped: the window manager blackbox is not installed (scripts/deps installs it)')
        sys.exit(SKIP)
    if shutil.which('xmessage') is None or shutil.which('xwininfo') is None:
        raise CheckFailed('xmessage or xwininfo is missing (x11-utils; scripts/deps installs it)')
    build = sys.argv[1] if len(sys.argv) > 1 else 'build'
    with Game(build, 'window_focus_click') as game, Screen(game.folder, SCREEN) as screen, \
            WindowManager(screen, game.folder):
        folder = game.content_folder('run')
        trace = os.path.join(game.folder, 'trace.txt')
        process = game.start(screen, folder, FRAMES, scene=MAIN_SCENE, trace=trace)
        pointer = Pointer(screen)
        try:
            game_window, left, top = wait_until(lambda: window_of(screen, CAPTION), process, 60, 'the game window')
            wait_for(screen, lambda f: page_problem(f.crop(left, top, WIDTH, HEIGHT)) is None, [process], 60,
                     'a page of text in the main scene')

            other = subprocess.Popen(['xmessage', '-display', screen.display, '-geometry', OTHER_WINDOW,
                                      'another window'], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            game.children.append(other)
            other_window, other_left, other_top = wait_until(lambda: window_of(screen, 'xmessage'), process, 30,
                                                             'the other window')
            # A click on it makes it the active window, as a player's would.
            # On a loaded machine the window manager may still be taking the
            # new window in when the first click comes: it is clicked again
            # until it is active (what is checked is the click on the game).
            def other_active():
                pointer.click(other_left + 5, other_top + 5)
                deadline = time.monotonic() + limits.seconds(2)
                while time.monotonic() < deadline:
                    if active_window(screen) == other_window:
                        return True
                    time.sleep(0.05)
                return False

            wait_until(other_active, process, 20, 'the other window active')
            screen.frame().save_png(os.path.join(game.folder, 'other-active.png'))
            if AUTO_PLAY_MODE in modes(trace):
                raise CheckFailed('auto-play began before the AUTO button was clicked')

            # One click on AUTO: the window manager makes the game's window
            # active again and passes the click on to it.
            pointer.click(left + AUTO_BUTTON[0], top + AUTO_BUTTON[1])
            wait_until(lambda: active_window(screen) == game_window, process, 10, 'the game window active again')
            deadline = time.monotonic() + limits.seconds(5)
            while AUTO_PLAY_MODE not in modes(trace) and time.monotonic() < deadline:
                time.sleep(0.05)
            screen.frame().save_png(os.path.join(game.folder, 'after-click.png'))
            if AUTO_PLAY_MODE not in modes(trace):
                pointer.click(left + AUTO_BUTTON[0], top + AUTO_BUTTON[1])
                deadline = time.monotonic() + limits.seconds(5)
                while AUTO_PLAY_MODE not in modes(trace) and time.monotonic() < deadline:
                    time.sleep(0.05)
                second = 'a second click did' if AUTO_PLAY_MODE in modes(trace) else 'nor did a second click'
                raise CheckFailed(f'the click on AUTO that made the game window active again started no '
                                  f'auto-play; {second}')
        finally:
            pointer.close()

        end_quietly(process, folder)
    print('window focus click: the click that made the game window active again started auto-play')


if __name__ == '__main__':
    run_check(main)
