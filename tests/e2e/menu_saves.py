#!/usr/bin/env python3
"""Saving, loading and a setting through the menus of the real executable,
headless on the virtual clock, from the main scene (MORVEL_SCENE=27 starts
the demo story): pages are read with clicks; a right click opens the in-game
menu (mode 5); its save button opens the save screen (14), where slot 0 is
saved; the screen and the menu are closed (back to reading, 0); a page more
is read; the menu's load button opens the load screen (15), where slot 0 is
loaded (straight back to reading); the save screen again saves slot 1, which
must then hold the page of slot 0; the settings (11) set the message
window's transparency to 100 and are left with OK. Afterwards the trace must
show those modes in that order, the two slot files and the resume slot are
read here, independently of the game's own reader (layout, checksum,
scrambled name, serial numbers), and the system data must hold the
transparency.
    tests/e2e/menu_saves.py [BUILD_DIR]     (default: build)"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from story_playthrough import read_state  # noqa: E402  (the slot file's state, checksum checked)
import limits

# Places on the 640 x 480 picture (the middle of each button). The six-button
# row of the menu-type screens is a column at the right edge: the in-game
# menu's save, load and settings, and the back button that the menu, the data
# screens and the settings (as "OK") share at the column's foot.
MENU_SAVE = (584, 100)
MENU_LOAD = (584, 140)
MENU_SETTINGS = (584, 220)
BACK = (584, 420)
SETTINGS_FIRST_PAGE = (584, 100)
SLOT = [(78, 126), (238, 126)]  # the data screen's items 0 and 1
TRANSPARENCY_100 = (498, 256)  # on the settings' first page
OFF_BUTTONS = (630, 2)  # where a right click meets no button


class Clicks:
    """Input lines on a time line of frames, written as the player goes."""

    def __init__(self, frame=40):
        self.events = []
        self.frame = frame

    def at(self, step, *lines):
        self.frame += step
        self.events.extend(f'{self.frame} {line}' for line in lines)

    def click(self, x, y, wait=20):
        self.at(wait, f'mouse {x} {y}')
        self.at(2, 'button left down')
        self.at(1, 'button left up')

    def right_click(self):
        self.at(20, f'mouse {OFF_BUTTONS[0]} {OFF_BUTTONS[1]}')
        self.at(2, 'button right down')
        self.at(1, 'button right up')

    def read_page(self):
        # The first click shows the whole page, the second goes on.
        self.click(320, 200, 30)
        self.click(320, 200, 10)

    def text(self):
        return '\n'.join(self.events) + '\n'


def script():
    """The input: (frame, line) pairs, and the frames the run needs."""
    s = Clicks()
    read_page, right_click, click = s.read_page, s.right_click, s.click
    read_page()
    read_page()
    right_click()                 # menu (5)
    click(*MENU_SAVE)             # save screen (14)
    click(*SLOT[0])               # slot 0, empty: saved at once
    click(*BACK)                  # menu (5)
    click(*BACK)                  # reading (0)
    read_page()
    right_click()                 # menu (5)
    click(*MENU_LOAD)             # load screen (15)
    click(*SLOT[0])               # slot 0: reading (0) at its page
    right_click()                 # menu (5)
    click(*MENU_SAVE)             # save screen (14)
    click(*SLOT[1])               # slot 1, empty
    click(*BACK)                  # menu (5)
    click(*MENU_SETTINGS)         # settings (11)
    click(*SETTINGS_FIRST_PAGE)
    click(*TRANSPARENCY_100)
    click(*BACK)                  # OK: menu (5)
    click(*BACK)                  # reading (0)
    return s.text(), s.frame + 40


EXPECTED_MODES = [0, 5, 14, 5, 0, 5, 15, 0, 5, 14, 5, 11, 5, 0]


def fail(message):
    print(f'menu saves failed: {message}', file=sys.stderr)
    sys.exit(1)


def run_game(build, folder):
    text, frames = script()
    trace = os.path.join(folder, 'trace.txt')
    script_file = os.path.join(folder, 'input.txt')
    with open(script_file, 'w') as f:
        f.write(text)
    env = {k: v for k, v in os.environ.items() if not k.startswith('MORVEL_')}
    env.update(MORVEL_PLATFORM='headless', MORVEL_CLOCK='virtual', MORVEL_FRAMES=str(frames),
               MORVEL_INPUT=script_file, MORVEL_TRACE=trace, MORVEL_SCENE='27')
    # A private copy of the program (with the Ogg plug-in beside it): one
    # copy of the game runs per executable, and other tests start the
    # build's own at the same time.
    os.makedirs(os.path.join(folder, 'bin'))
    for name in ('morvel', 'teskogg.so'):
        shutil.copy2(os.path.join(build, 'bin', name), os.path.join(folder, 'bin', name))
    run = subprocess.run([os.path.join(folder, 'bin', 'morvel')], cwd=os.path.join(folder, 'game'), env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=limits.seconds(300))
    if run.returncode != 0:
        fail(f'the game ended with {run.returncode}: {run.stderr}')
    with open(trace) as f:
        return [tuple(line.split()[1:]) for line in f if line.strip()]


def read_slot(path):
    """A slot of the data screen: its serial, clear mark, and state."""
    with open(path, 'rb') as f:
        data = f.read()
    (serial,) = struct.unpack_from('<I', data, 0)
    (day_of_week,) = struct.unpack_from('<H', data, 6)
    state, end = read_state(data, 23)
    if end != len(data):
        fail(f'{os.path.basename(path)} has {len(data) - end} bytes after its state (a data-screen slot has no lists)')
    if day_of_week == 0xFFFF or data[22] != 0:
        fail(f'{os.path.basename(path)} is marked as clear data')
    return serial, state


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    with tempfile.TemporaryDirectory(prefix='morvel-menus-') as folder:
        game = os.path.join(folder, 'game')
        shutil.copytree(os.path.join(build, 'demo'), game, ignore=shutil.ignore_patterns('save'))
        events = run_game(build, folder)
        modes = [int(n) for kind, n in events if kind == 'mode']
        scenes = [int(n) for kind, n in events if kind == 'scene']
        if 27 not in scenes or scenes[-1] != 27:
            fail(f'the run left the main scene: scenes {scenes}')
        if modes != EXPECTED_MODES:
            fail(f'the modes went {modes}, not {EXPECTED_MODES}')

        save = os.path.join(game, 'save')
        first_serial, first = read_slot(os.path.join(save, 'save00.sav'))
        second_serial, second = read_slot(os.path.join(save, 'save01.sav'))
        if first_serial != 1 or second_serial != 2:
            fail(f'serial numbers {first_serial} and {second_serial}, not 1 and 2')
        if first['position'] <= 0:
            fail('slot 0 keeps no reading position')
        if (second['name'], second['position']) != (first['name'], first['position']):
            fail(f'after loading slot 0 the story stood at {second}, not at {first}')
        # The resume slot keeps the last page read before the load: the story
        # had gone on past slot 0's page, so the load did take it back.
        with open(os.path.join(save, 'save-1.sav'), 'rb') as f:
            resume, _ = read_state(f.read(), 23)
        if resume['name'] == first['name'] and resume['position'] <= first['position']:
            fail(f'the story did not go on after the first save (resume slot at {resume})')
        with open(os.path.join(save, 'morvel.sav'), 'rb') as f:
            flags = f.read()
        (transparency,) = struct.unpack_from('<i', flags, 4 * 102)
        if transparency != 100:
            fail(f'system flag 102 (window transparency) is {transparency}, not 100')
    print('menu saves: save from the menu, read on, load back, save again, a setting kept')


if __name__ == '__main__':
    main()
