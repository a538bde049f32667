#!/usr/bin/env python3
"""The whole demo game played by the real executable, headless on the
virtual clock, from the first frame:

first pass  logo (2), warning (3), title (5), game start (6), cinema (23,
            read in mode 8), film enter (24), main scene (27): auto-play
            (mode 1), a save into slot 1 through the in-game menu (5) and
            the data screen (14), settings changes (11: the window 75 %
            opaque, RUBY ON), three pages on, a load from slot 1 (15) that
            brings the saved page back, skip (2) through the script's
            auto-play (10) to the choice (3), the river; the river's ending
            (3), the staff roll (30, held to its end), the after-ending data
            screen (31) with a save into slot 2, the end scene (32), the film
            escape (34) and the film end (33), back to the title; the roll's
            sound (the levels the headless output writes) is music all
            through;
second pass the title's continue (the resume slot), back to the last choice
            (F6), the hill; its ending (6) with the staff roll (stopped at
            its end, then held), Kana's epilogue in the main scene, 31, 32, 34, 33, the title;
extras      extras menu (8), CG gallery (14) and viewer (19), recollections
            (15) and one replayed (20, mode 9; the ruby over its 川 read
            whole), skits (17), music room (22), memories (7), their
            bookmarks (13) and Kana's memories read (18, mode 9), her album
            (16) and an episode of it (21).

It is played in five parts, each a run of its own that starts the game
again on the save folder the part before left (first: to the save and the
setting; reading: on from the resume slot to the title; second; extras;
memories). Each part checks the scenes and modes its trace names, in order,
and on its frames (MORVEL_DUMP) pixels that only the scene on screen draws
and those compared with frames of the parts before; the last checks the
system data file (endings, CGs, music and recollections marked, the setting
kept) and the slot files byte by byte (checksums, the scenario and page each
holds).
    tests/e2e/whole_game.py [BUILD_DIR] [PART]
                                            (default: build, every part in
                                            turn; a part needs the one
                                            before it to have run)
    tests/e2e/whole_game.py --input FILE    writes the run's input script to
                                            FILE and prints its frame count
                                            (bench_frame_times runs the same)"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import story_playthrough  # noqa: E402  (its reader of the slots' states)
from demo_layout import PLACES, button, fill_point  # noqa: E402
import limits

# Places on the 640 x 480 screen; the row's buttons by their picture bases
# (demo_layout).
TITLE_START, TITLE_CONTINUE, TITLE_MEMORIES, TITLE_EXTRAS = (84, 368), (260, 368), (84, 408), (260, 408)
TITLE_QUIT, QUIT_NO = (480, 408), (367, 225)
BACK = button(4)
SLOT_1, SLOT_2 = (80, 120), (240, 120)          # the data screens' first two slots
CHOICE_RIVER, CHOICE_HILL = (320, 100), (320, 245)
RUBY_ON = (262, 256)                            # the settings' text page
LEAVE_THE_FILM = (320, 247)
KEY_ESC, KEY_CTRL, KEY_F2, KEY_F3, KEY_F6 = 0x01, 0x1D, 0x3C, 0x3D, 0x40


class Input:
    """The input script, written along a time line."""

    def __init__(self):
        self.lines = []
        self.t = 0
        self.checks = []

    def at(self, frame):
        assert frame >= self.t, f'the script goes back from {self.t} to {frame}'
        self.t = frame
        return self

    def wait(self, frames):
        self.t += frames
        return self

    def event(self, text, later=0):
        self.lines.append(f'{self.t + later} {text}')
        return self

    def click(self, place, after=60):
        x, y = place
        self.event(f'mouse {x} {y}').event('button left down', 1).event('button left up', 2)
        return self.wait(after)

    def clicks(self, place, count, every=10):
        for _ in range(count):
            self.click(place, every)
        return self

    def key(self, code, after=40):
        self.event(f'key {code:#x} down').event(f'key {code:#x} up', 1)
        return self.wait(after)

    def hold_key(self, code, frames):
        self.event(f'key {code:#x} down').event(f'key {code:#x} up', frames)
        return self.wait(frames)

    def hold_button(self, frames, place=(320, 240)):
        x, y = place
        self.event(f'mouse {x} {y}').event('button left down').event('button left up', frames)
        return self.wait(frames)

    def check(self, name, where, later=0):
        """A frame to look at `later` frames from now, where the trace must
        show `where` (('scene', n) or ('mode', n)) on screen."""
        self.checks.append((name, self.t + later, where))
        return self

    def text(self):
        return ''.join(line + '\n' for line in self.lines)


def opening(s, part=''):
    """The game's start, through the logo and the warning to the title."""
    s.event('mouse 320 240').at(3).check(f'logo{part}', ('scene', 2)).at(5).click((320, 240), 0)
    s.at(19).check(f'warning{part}', ('scene', 3)).at(20).click((320, 240), 0)
    s.at(90).check(f'title{part}', ('scene', 5))


def first_pass(s):
    s.click(TITLE_START, 0)
    s.at(165).check('game start', ('scene', 6)).at(170).click(button(268), 0)
    s.at(180).check('cinema', ('mode', 8)).at(190).check('film enter', ('scene', 24), 110)
    s.hold_key(KEY_CTRL, 230)                                      # read the cinema
    s.at(480).check('first page', ('mode', 0))
    s.event('mouse 88 416').wait(4).check('auto pointed at', ('mode', 0), -1)
    s.click((320, 200), 30).click((320, 200), 30)
    s.check('page to save', ('mode', 0), -5)
    s.key(KEY_ESC).check('menu', ('mode', 5), -5)
    s.click(button(80)).check('save screen', ('mode', 14), -5)
    s.click(SLOT_1).check('saved', ('mode', 14), -5)
    s.click(BACK)
    s.click(button(92)).check('settings', ('mode', 11), -5)
    s.click(button(20), 40)                                        # the display page
    s.click((406, 252), 40).check('window 75 %', ('mode', 11), -5)
    s.click(button(28), 40).check('text page', ('mode', 11), -5)
    s.click(RUBY_ON, 40).check('ruby on', ('mode', 11), -5)
    s.click(button(32), 40).check('sound page', ('mode', 11), -5)
    s.click(BACK)                                                  # keep it: back to the menu
    s.click(BACK).check('saved page', ('mode', 0), -5)


def reading_on(s):
    """Read on from the saved page, load it back, auto-play, skip to the
    choice, the river, its ending and the way back to the title."""
    s.click((320, 200), 30).click((320, 200), 30).click((320, 200), 30)
    s.check('three pages on', ('mode', 0), -5)
    s.key(KEY_ESC).click(button(84)).check('load screen', ('mode', 15), -5)
    s.click(SLOT_1).check('loaded page', ('mode', 0), -5)
    s.wait(20).key(KEY_F2, 200).check('auto-play', ('mode', 1), -20)
    s.click((320, 200), 30)                                        # stops it
    s.key(KEY_F3, 190)                                             # skip to the choice
    s.check('the choice', ('mode', 3), -10)
    s.event('mouse 200 100').wait(6).check('the river pointed at', ('mode', 3), -1)
    s.clicks(CHOICE_RIVER, 6)
    s.hold_key(KEY_CTRL, 150)                                      # read to the end
    s.wait(20).check('staff roll, plain', ('scene', 30)).hold_button(1550)
    s.wait(60).check('after-ending data', ('scene', 31), -10)
    s.click(SLOT_2).click(BACK)
    s.check('end scene', ('scene', 32), -20)
    s.click(LEAVE_THE_FILM, 110).check('film escape', ('scene', 34))
    s.wait(140)
    s.check('film end', ('mode', 8), 50).wait(60).clicks((320, 240), 12, 20)
    s.wait(60).check('title again', ('scene', 5))


def second_pass(s):
    """From the resume slot back to the choice, over the hill."""
    s.click(TITLE_CONTINUE, 100).check('continued', ('mode', 0), -10)
    s.key(KEY_F6).check('the choice again', ('mode', 3), -10)
    s.clicks(CHOICE_HILL, 6)
    s.hold_key(KEY_CTRL, 150)
    s.check('staff roll, Kana', ('scene', 30), -40)
    s.wait(260).check('staff roll, the end', ('scene', 30), -5)  # stopped, waiting
    s.hold_button(400)
    s.check('epilogue', ('mode', 0), -10)
    s.hold_key(KEY_CTRL, 100)
    s.wait(60).check('after-ending data again', ('scene', 31), -10)
    s.click(BACK)
    s.click(LEAVE_THE_FILM, 60)
    s.wait(250)
    s.clicks((320, 240), 12, 20)
    s.wait(60).check('title with extras', ('scene', 5))


def extras(s):
    s.click(TITLE_EXTRAS, 80).check('extras menu', ('scene', 8), -10)
    s.click(button(312), 80).check('CG gallery', ('scene', 14), -10)
    s.click((76, 120), 80).check('CG viewer', ('scene', 19), -10)
    s.click((320, 240), 60).check('the next CG', ('scene', 19), -10)
    s.click(BACK, 80)
    s.click(button(316), 80).check('recollections', ('scene', 15), -10)
    s.click((500, 300), 80).check('recollection replayed', ('mode', 9), -10)
    # Its pages after the first: the evening bell, and the day's end with
    # its ruby over 川.
    s.click((320, 240), 20).check('recollection, the bell', ('mode', 9), -2)
    s.click((320, 240), 20).check('recollection, the river', ('mode', 9), -2)
    s.clicks((320, 240), 6, 20)
    s.click(button(328), 80).check('skits', ('scene', 17), -10)
    s.click(button(296), 150).check("Kana's skit", ('scene', 17), -10)
    s.click(button(348), 40)                                       # stop
    s.click(BACK, 80)
    s.click(button(320), 80).check('music room', ('scene', 22), -10)
    s.click(button(336), 120).check('music playing', ('scene', 22), -10)
    s.click(button(332), 100)                                      # out to the title


def memories(s):
    s.click(TITLE_MEMORIES, 80).check('memories', ('scene', 7), -10)
    s.click(button(296), 80).check('bookmarks', ('scene', 13), -10)
    # Kana's first memory from its start; the hill unlocked her sixth, which
    # follows it.
    s.click(button(268), 40).check('memory', ('scene', 18), 30)
    s.clicks((320, 200), 14, 20).wait(60)
    s.click(BACK, 80)
    s.click(BACK, 100)
    # The album holds the memories seen.
    s.click(TITLE_EXTRAS, 80)
    s.click(button(324), 80).check('album', ('scene', 16), -10)
    s.click(button(296), 60).check("Kana's album", ('scene', 16), -10)
    s.click((76, 120), 80).check('album episode', ('mode', 9), -10)
    s.clicks((320, 200), 8, 20)
    s.click(BACK, 80)
    s.click(BACK, 100)
    # The title's quit question, and no.
    s.wait(40).click(TITLE_QUIT, 60).check('quit question', ('scene', 26), -10)
    s.click(QUIT_NO, 60)


# The whole game comes in parts, each a run of its own that starts the game
# again and goes from the title on; each part begins with the save folder
# the part before it left, as a player who quits and comes back. Each part
# stays short in the sanitizer build.
# A part that comes back into the story from the title does so with the
# resume slot, which the game wrote where the part before it ended.
def back_into_the_story(s):
    s.click(TITLE_CONTINUE, 100).check('page continued', ('mode', 0), -10)


PARTS = [('first', None, first_pass), ('reading', back_into_the_story, reading_on), ('second', None, second_pass),
         ('extras', None, extras), ('memories', None, memories)]


def play():
    """The whole game in one run (the input bench_frame_times plays)."""
    s = Input()
    opening(s)
    for _, _, part in PARTS:
        part(s)
    return s


def play_part(index):
    name, resume, body = PARTS[index]
    s = Input()
    opening(s, '' if index == 0 else f' ({name})')
    if resume:
        resume(s)
    body(s)
    return s


# The road of each part; the later parts start the game again, through
# the logo and the warning to the title.
START = [('scene', 1), ('scene', 2), ('scene', 3), ('scene', 5)]
EXPECTED_ROADS = [
    # First pass.
    [('scene', 1), ('scene', 2), ('scene', 3), ('scene', 5), ('scene', 6), ('scene', 23), ('mode', 8),
    ('scene', 24), ('scene', 27), ('mode', 0),
    ('mode', 5), ('mode', 14), ('mode', 5), ('mode', 11), ('mode', 5), ('mode', 0)],
    # Reading on, from the resume slot.
    START + [('scene', 27), ('mode', 0),
    ('mode', 5), ('mode', 15), ('mode', 0),
    ('mode', 1), ('mode', 0), ('mode', 2), ('mode', 10), ('mode', 2), ('mode', 3), ('mode', 2), ('mode', 0),
    ('scene', 30), ('scene', 31), ('scene', 32), ('scene', 34), ('scene', 33), ('mode', 8), ('scene', 5)],
    # Second pass.
    START + [('scene', 27), ('mode', 0), ('mode', 3), ('mode', 0), ('scene', 30), ('scene', 27), ('mode', 0),
    ('scene', 31), ('scene', 32), ('scene', 34), ('scene', 33), ('mode', 8), ('scene', 5)],
    # Extras.
    START + [('scene', 8), ('scene', 14), ('scene', 19), ('scene', 14), ('scene', 15), ('scene', 20), ('mode', 9),
    ('scene', 15), ('scene', 17), ('scene', 8), ('scene', 22), ('scene', 5)],
    # Memories.
    START + [('scene', 7), ('scene', 13),
    ('scene', 18), ('mode', 9), ('mode', 9), ('scene', 13), ('scene', 7), ('scene', 5),
    ('scene', 8), ('scene', 16), ('scene', 21), ('mode', 9), ('scene', 16), ('scene', 8), ('scene', 5),
    # The quit question, answered no.
    ('scene', 26), ('scene', 5)],
]


def fail(message):
    print(f'whole game failed: {message}', file=sys.stderr)
    sys.exit(1)


story_playthrough.fail = fail
read_state = story_playthrough.read_state


def run_game(build, folder, script, frames, dump_frames):
    trace = os.path.join(folder, 'trace.txt')
    path = os.path.join(folder, 'input.txt')
    with open(path, 'w') as f:
        f.write(script)
    dump = os.path.join(folder, 'frames')
    levels = os.path.join(folder, 'levels.txt')
    env = {k: v for k, v in os.environ.items() if not k.startswith('MORVEL_')}
    env.update(MORVEL_PLATFORM='headless', MORVEL_CLOCK='virtual', MORVEL_FRAMES=str(frames),
               MORVEL_INPUT=path, MORVEL_TRACE=trace, MORVEL_DUMP=dump, MORVEL_SOUND_LEVELS=levels,
               MORVEL_DUMP_FRAMES=','.join(str(n) for n in sorted(dump_frames)))
    # A private copy of the program (with the Ogg plug-in beside it): one
    # copy of the game runs per executable, and other tests start the
    # build's own at the same time.
    game = os.path.join(folder, 'bin', 'morvel')
    os.makedirs(os.path.dirname(game))
    for name in ('morvel', 'teskogg.so'):
        shutil.copy2(os.path.join(build, 'bin', name), os.path.join(folder, 'bin', name))
    run = subprocess.run([game], cwd=os.path.join(folder, 'game'), env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, timeout=limits.seconds(600))
    if run.returncode != 0:
        fail(f'the game ended with {run.returncode}: {run.stderr}')
    with open(trace) as f:
        events = [(int(frame), kind, int(n)) for frame, kind, n in (line.split() for line in f)]
    return events, dump


# ---- what the trace says ------------------------------------------------------

def on_screen(events, frame):
    """The scene and the mode entered last before `frame`."""
    scene = mode = None
    for at, kind, n in events:
        if at >= frame:
            break
        if kind == 'scene':
            scene = n
        else:
            mode = n
    return {'scene': scene, 'mode': mode}


# ---- frames ---------------------------------------------------------------------

def read_bmp(path):
    with open(path, 'rb') as f:
        data = f.read()
    offset, = struct.unpack_from('<I', data, 10)
    width, height = struct.unpack_from('<ii', data, 18)
    bits, = struct.unpack_from('<H', data, 28)
    if bits != 24:
        fail(f'{path} has {bits}-bit pixels')
    stride = (width * 3 + 3) & ~3

    def pixel(x, y):
        row = height - 1 - y if height > 0 else y
        b, g, r = data[offset + row * stride + 3 * x: offset + row * stride + 3 * x + 3]
        return r << 16 | g << 8 | b
    return pixel


KEY_GREEN = 0x00FF00


def neutral_light(colour):
    """A light pixel of white text: its three channels alike."""
    channels = (colour >> 16, colour >> 8 & 255, colour & 255)
    return min(channels) > 0x90 and max(channels) - min(channels) <= 6


def close(colour, expected, tolerance=24):
    return all(abs((colour >> s & 255) - (expected >> s & 255)) <= tolerance for s in (0, 8, 16))


# What each look at a frame expects: pixels that scene draws and the others
# do not ((x, y), colour), within a small tolerance.
PIXELS = {
    'logo': [((20, 20), 0x202040), ((600, 450), 0x202040)],
    'warning': [((320, 200), 0x302200), ((81, 121), 0x302200), ((20, 20), 0x000000)],
    'title': [((320, 40), 0x302050), ((140, 50), 0x302050)],
    # The hall's curtain and its unlit screen, under the start menu's buttons.
    'game start': [((10, 100), 0x701820), ((200, 100), 0x303038), (fill_point(4), 0x304870)],
    'cinema': [((10, 100), 0x701820), ((320, 150), 0x836343)],
    'film enter': [((200, 100), 0x161617), ((320, 150), 0xD0D0C4)],
    'first page': [((320, 100), 0x775737), ((10, 10), 0x304050)],
    # The panel, and the left borders of the menu's buttons right of it
    # (the panel ends at x 544).
    'menu': [((200, 120), 0x202838), ((320, 200), 0x202838)]
    + [((544, button(base)[1]), 0xF0F0F0) for base in (80, 84, 88, 92, 96)],
    'save screen': [((80, 150), 0x304870), ((20, 60), 0xF0F0F0)],
    'load screen': [((80, 150), 0x304870), ((20, 60), 0xF0F0F0)],
    'settings': [((320, 200), 0x10141C), ((600, 94), 0x304870)],
    'window 75 %': [((426, 252), 0xB07830), ((600, 94), 0xB07830)],
    'auto-play': [((60, 410), 0x6090C0)],
    # The chosen speed (fast) marked as every page marks a choice, orange.
    'text page': [((320, 166), 0xB07830), (fill_point(28), 0xB07830)],
    # RUBY ON chosen, and marked as every page marks a choice.
    'ruby on': [((240, 246), 0xB07830), ((312, 246), 0x304870)],
    'the choice': [((200, 100), 0x305080), ((200, 244), 0x508030)],
    # Under the pointer the river's button lights up in its own colours.
    'the river pointed at': [((170, 85), 0x4878B8), ((200, 244), 0x508030)],
    'staff roll, plain': [((20, 20), 0x080810), ((300, 380), 0x000000)],
    'after-ending data': [((300, 350), 0x6676B1), ((80, 150), 0x304870)],
    'end scene': [((210, 90), 0x304860), ((210, 240), 0x304860), ((20, 300), 0x5C6CA6)],
    'film escape': [((320, 150), 0x6A6A64), ((20, 20), 0x070707)],
    'film end': [((10, 100), 0x701820), ((320, 150), 0x000000)],
    'title again': [((320, 40), 0x302050)],
    # The river's ending over its CG: the far bank under the evening sky.
    'continued': [((320, 208), 0x3A4A2A), ((600, 100), 0xDD9271)],
    'the choice again': [((200, 100), 0x305080), ((200, 244), 0x508030)],
    'staff roll, Kana': [((20, 20), 0x080810), ((320, 200), 0x080810)],
    'epilogue': [((320, 100), 0x775737)],
    'after-ending data again': [((300, 350), 0x6676B1), ((80, 150), 0x304870)],
    'title with extras': [((320, 40), 0x302050)],
    'extras menu': [((20, 300), 0x2C3C4C), ((100, 20), 0x203040)],
    # Group 1 (two CGs seen) and group 2 (one) open, group 3 locked.
    'CG gallery': [((76, 100), 0xC04060), ((236, 100), 0xC04060), ((396, 100), 0x303030)],
    # The first CG is the park's event as the story showed it: its disc.
    'CG viewer': [((320, 240), 0xE0E0C0), ((600, 94), 0x284878)],
    # The next, the river's ending: its far bank.
    'the next CG': [((320, 208), 0x3A4A2A)],
    # The river's recollection open, the first one locked.
    'recollections': [((500, 260), 0xC04060), ((60, 100), 0x303030)],
    # The river's recollection over the river's CG (its far bank and its
    # sky), as the story showed it, not the room.
    'recollection replayed': [((600, 208), 0x3A4A2A), ((60, 100), 0xDD9271), ((600, 414), 0x304870)],
    'skits': [((100, 20), 0x203040), (fill_point(296), 0x284878)],
    'music room': [((320, 40), 0x122232), ((20, 300), 0x243444), ((600, 94), 0x284878)],
    # The pointer on KANA as the screen opens: her background previewed.
    'memories': [((100, 20), 0x203040), ((100, 200), 0xAAA59D)],
    # The hill, Kana's background, behind her memories' bookmarks.
    'bookmarks': [((100, 20), 0x203040), (fill_point(268), 0x304870), ((100, 200), 0xAAA59D)],
    # The bookmarks at the window's foot, under the text (none over the
    # picture: compare_frames).
    'memory': [((320, 300), 0x4080D0), ((100, 50), 0x508DE2), (fill_point(368), 0x304870),
               (fill_point(376), 0x304870)],
    # Heroine 1's album all locked; Kana's first and sixth episodes open.
    'album': [((76, 100), 0x303030), ((236, 260), 0x303030)],
    "Kana's album": [((76, 100), 0x4060C0), ((236, 260), 0x4060C0), ((236, 100), 0x303030)],
    'album episode': [((320, 300), 0x4080D0), ((600, 94), 0x284878)],
}

# Flags of the system data file after both passes: (flag, value, why).
SYSTEM_FLAGS = [
    (128, 1, 'the system data written'), (129, 1, 'the game started'),
    (102, 75, 'the window transparency chosen in the settings'),
    (1000, 1, 'music 0 heard'), (1001, 1, 'music 1 heard (the park)'),
    (1002, 1, "music 2 heard (the river's ending)"), (1003, 1, "music 3 heard (the hill's ending)"),
    (1004, 0, 'music 4 never played'),
    (1100, 1, "CG 0 seen (the park's event)"), (1101, 1, "CG 1 seen (the river's ending)"),
    (1102, 1, "CG 2 seen (the hill's ending)"), (1103, 0, 'CG 3 never shown'),
    (1500, 0, 'ending 1 not reached'), (1502, 1, 'ending 3 (the river)'), (1505, 1, 'ending 6 (the hill)'),
    (1607, 1, "the river's recollection"), (1615, 1, "the hill's recollection"), (1600, 0, 'recollection 0 not read'),
    (1705, 1, "the river's memory"), (1715, 1, "the hill's memory"),
    (1810, 1, "Kana's first memory seen"), (1815, 1, "Kana's sixth memory seen, after the first"),
    (1811, 0, "Kana's second memory, never unlocked"), (1800, 0, 'no memory of heroine 1 seen'),
]


def check_system_data(path):
    with open(path, 'rb') as f:
        data = f.read()
    for flag, expected, why in SYSTEM_FLAGS:
        (value,) = struct.unpack_from('<i', data, 4 * flag)
        if value != expected:
            fail(f'system flag {flag} is {value}, not {expected} ({why})')
    seen = sum(struct.unpack_from('<i', data, 4 * f)[0] != 0 for f in range(1500, 1515))
    if seen != 2:
        fail(f'{seen} endings are marked, not 2')


def message_ends(path):
    """Where each message of a scenario file ends (after its <HR>): the
    text positions a saved state can hold."""
    with open(path, 'rb') as f:
        text = f.read()
    ends, at = [], 0
    while (at := text.find(b'<HR>', at)) >= 0:
        at += 4
        ends.append(at)
    return ends


def read_slot(path, resume=False):
    with open(path, 'rb') as f:
        data = f.read()
    serial, = struct.unpack_from('<I', data, 0)
    day_of_week, = struct.unpack_from('<H', data, 6)
    cleared = data[22]
    state, at = read_state(data, 23)
    lists = []
    if resume:
        for _ in range(2):
            (count,) = struct.unpack_from('<i', data, at)
            at += 4
            states = []
            for _ in range(count):
                entry, at = read_state(data, at)
                states.append(entry)
            lists.append(states)
    if at != len(data):
        fail(f'{os.path.basename(path)} has {len(data) - at} bytes past its record')
    return {'serial': serial, 'day of week': day_of_week, 'cleared': cleared, 'state': state, 'lists': lists}


def check_slots(game):
    save = os.path.join(game, 'save')
    scenario = os.path.join(game, 'scenario')
    names = sorted(os.listdir(save))
    if names != ['.morvel-lock', 'morvel.sav', 'save-1.sav', 'save00.sav', 'save01.sav']:
        fail(f'the save folder holds {names}')
    # Slot 1: the third page of the opening, saved in the story; the first save.
    slot = read_slot(os.path.join(save, 'save00.sav'))
    want = {'position': message_ends(os.path.join(scenario, 'demo_start.html'))[1],
            'name': 'scenario/demo_start.html'}
    if slot['state'] != want or slot['serial'] != 1 or slot['cleared'] != 0:
        fail(f'slot 1 holds {slot}, not the third page of the opening saved first')
    # Slot 2: the clear data after the river's ending, its text read to the end.
    slot = read_slot(os.path.join(save, 'save01.sav'))
    want = {'position': message_ends(os.path.join(scenario, 'HA1-1-01-01.html'))[-1],
            'name': 'scenario/HA1-1-01-01.html'}
    if slot['state'] != want or slot['serial'] != 2 or slot['cleared'] != 1 or slot['day of week'] != 0xFFFF:
        fail(f'slot 2 holds {slot}, not the clear data of the river\'s ending saved second')
    # The resume slot: the epilogue's last page, its history beginning with the
    # epilogue (the ending cleared the choices).
    slot = read_slot(os.path.join(save, 'save-1.sav'), resume=True)
    epilogue = message_ends(os.path.join(scenario, 'kaitui2.html'))
    state, (history, choices) = slot['state'], slot['lists']
    if state['name'] != './scenario/kaitui2.html' or state['position'] not in [0] + epilogue:
        fail(f'the resume slot holds {state}, not a page of the epilogue')
    if not history or history[-1] != state or history[0]['position'] != 0 or choices:
        fail(f'the resume slot\'s histories are {history} and {choices}')


# The screens with a grid of cells across the whole width, the looks of
# their cells' borders (width, height, border thickness, colours) and the
# picture bases of their row's buttons.
DATA_CELL = (156, 140, 5, [0xF0F0F0])
ITEM_CELL = (152, 140, 4, [0x404858, 0x6878A0, 0xC09040, 0x303038])
GRIDS = {
    'save screen': (DATA_CELL, [272, 276, 12, 8, 4]),
    'load screen': (DATA_CELL, [272, 276, 12, 8, 4]),
    # After the ending there is nothing to load: no load button (272).
    'after-ending data': (DATA_CELL, [276, 12, 8, 4]),
    'CG gallery': (ITEM_CELL, [8, 12, 316, 320, 324, 4]),
    'recollections': (ITEM_CELL, [8, 12, 312, 320, 328, 4]),
    'album': (ITEM_CELL, [292, 296, 300, 304, 360, 4]),
    "Kana's album": (ITEM_CELL, [292, 296, 300, 304, 360, 4]),
}
CELL_X, CELL_Y = (0, 160, 320, 480), (56, 200)
# A pixel of the border of each of the window's placed reading buttons.
READING_CORNERS = {'AUTO': (53, 405), 'SKIP': (53, 437), 'REVIEW': (565, 373), 'WINDOW': (565, 405),
                   'CHOICE': (565, 437)}
# The fills of the row's buttons in all their looks (menus, extras).
BUTTON_FILLS = [0x304870, 0x5078B0, 0xB07830, 0x284878, 0x3C68A8, 0xB07828, 0x585858]


def check_grids(pictures, due):
    """On the grid screens every cell's border shows whole (no button of
    the row lies over a cell) and every button of the row is drawn at its
    place beside the grid."""
    for name, ((width, height, border, colours), bases) in GRIDS.items():
        if not due(name):
            continue
        pixel = pictures[name]
        for left in CELL_X:
            for top in CELL_Y:
                ring = [(x, top + border // 2) for x in range(left, left + width, 2)]
                ring += [(x, top + height - 1 - border // 2) for x in range(left, left + width, 2)]
                ring += [(left + border // 2, y) for y in range(top, top + height, 2)]
                ring += [(left + width - 1 - border // 2, y) for y in range(top, top + height, 2)]
                for x, y in ring:
                    # (The pointer's white and black may lie over a border.)
                    if not any(close(pixel(x, y), c, 8) for c in colours + [0xFFFFFF, 0x000000]):
                        fail(f'{name}: the border of the cell at ({left}, {top}) is covered at ({x}, {y}) '
                             f'({pixel(x, y):06X})')
        for base in bases:
            x, y = fill_point(base)
            if not any(close(pixel(x, y), c, 8) for c in BUTTON_FILLS):
                fail(f'{name}: no button of picture {base} at ({x}, {y}) ({pixel(x, y):06X})')


# The music room's picture: the equaliser's bars and the heading's ink.
MUSIC_BAR, MUSIC_HEADING_INK = 0x506070, 0xE0E0F0


def check_music_room(pixel):
    """The room's picture keeps its bars out of the button column and names
    the room only through the screen title: no bar beside or under the
    column, no heading of its own right of the title."""
    for (left, top, right, bottom), colour, what in (((520, 84, 640, 340), MUSIC_BAR, 'a bar'),
                                                     ((324, 0, 640, 84), MUSIC_HEADING_INK, 'a heading')):
        for y in range(top, bottom, 2):
            for x in range(left, right, 2):
                if close(pixel(x, y), colour, 8):
                    fail(f'music room: {what} shows at ({x}, {y})')


def check_label_size(name, pixel, base):
    """The label of the button of picture base is written in the large
    letters (14 pixels high, not 7): the rows inside its border that hold
    the label's ink."""
    right, top = PLACES[base]
    rows = [y for y in range(top + 3, top + 29)
            if any(close(pixel(x, y), 0xF0F0F0, 16) for x in range(right - 90, right - 5))]
    if len(rows) < 12:
        fail(f'{name}: the label of button {base} is {len(rows)} pixels high')


def into_the_story(s):
    """From the title of a first start: START, the game start's start button,
    and the cinema read with Ctrl held, up to frame 420 (the story's first
    page shows by 480)."""
    s.click(TITLE_START, 0)
    s.at(170).click(button(268), 0)
    s.at(190).hold_key(KEY_CTRL, 230)


def to_the_river_ending(s):
    """A first start read to the river's ending with Ctrl held, through its
    staff roll, to the after-ending data screen."""
    opening(s)
    into_the_story(s)
    s.at(480).hold_key(KEY_CTRL, 200).check('the choice', ('mode', 3), -10)
    s.clicks(CHOICE_RIVER, 6)
    s.hold_key(KEY_CTRL, 150)                                      # to the end
    s.wait(20).check('staff roll', ('scene', 30)).hold_button(1550)
    s.wait(60).check('after-ending data', ('scene', 31), -10)


def play_run(build, folder, name, script, road, saves=None):
    """Runs the script in a copy of the demo (with the save folder given) in
    folder/name, checks the road the trace shows and the scene or mode of
    each check; returns the game folder, the checks' frames by name and the
    trace."""
    game = os.path.join(folder, name, 'game')
    shutil.copytree(os.path.join(build, 'demo'), game, ignore=shutil.ignore_patterns('save'))
    if saves:
        shutil.copytree(saves, os.path.join(game, 'save'))
    events, dump = run_game(build, os.path.join(folder, name), script.text(), script.t + 10,
                            {frame + 1 for _, frame, _ in script.checks})
    went = [(kind, n) for _, kind, n in events]
    if went != road:
        fail(f'the {name} run went {went}, not {road}')
    return game, check_frames(script, events, dump), events


def check_frames(script, events, dump):
    """Checks the part's frames against its trace and the pixels each
    shows; returns them as pictures by name."""
    pictures = {}
    for name, frame, (kind, n) in script.checks:
        shown = on_screen(events, frame)
        if shown[kind] != n:
            fail(f'at frame {frame} ({name}) the trace shows {shown}, not {kind} {n}')
        path = os.path.join(dump, f'frame-{frame + 1:06d}.bmp')
        if not os.path.exists(path):
            fail(f'frame {frame} ({name}) was not dumped')
        pictures[name] = pixel = read_bmp(path)
        for (x, y), colour in PIXELS.get(name.split(' (')[0], []):
            if not close(pixel(x, y), colour):
                fail(f'{name}: the pixel at ({x}, {y}) of frame {frame} is {pixel(x, y):06X}, not {colour:06X}')
    return pictures


def earlier_pictures(chain, index):
    """The pictures the parts before part `index` dumped, by name."""
    pictures = {}
    for earlier in range(index):
        dump = os.path.join(chain, PARTS[earlier][0], 'frames')
        for name, frame, _ in play_part(earlier).checks:
            pictures[name] = read_bmp(os.path.join(dump, f'frame-{frame + 1:06d}.bmp'))
    return pictures


def compare_frames(pictures, new):
    """The checks that compare frames or read a frame's whole picture. Each
    is made by the part that dumps the last of the frames it reads (the
    pictures of the parts before it are in `pictures` too), so that every
    check is made once over the parts."""
    def due(*names):
        return all(name in pictures for name in names) and any(name in new for name in names)

    # The screens that copy the cinema hall whole show its screen unlit, and
    # the cinema's reading shows the story through it: the list's key green
    # shows on none of them.
    for name in ('game start', 'cinema', 'film enter', 'film escape', 'film end'):
        if not due(name):
            continue
        pixel = pictures[name]
        green = [(x, y) for y in range(0, 480, 4) for x in range(0, 640, 4) if close(pixel(x, y), KEY_GREEN, 40)]
        if green:
            fail(f'{name}: {len(green)} key-green pixels show, the first at {green[0]}')

    check_grids(pictures, due)
    # While a memory plays, no button lies over its picture: the bookmarks
    # keep to the window band (the picture ends at y 367).
    if due('memory'):
        pixel = pictures['memory']
        covered = [(x, y) for y in range(8, 366, 2) for x in range(0, 640, 2)
                   if any(close(pixel(x, y), c, 6) for c in BUTTON_FILLS)]
        if covered:
            fail(f'memory: a button lies over the picture at {covered[0]}')
    # The game start's heading leaves the cinema's sign whole beside it:
    # its six letters right of the heading's box (which ends at x 320) and
    # left of the page band.
    if due('game start'):
        pixel = pictures['game start']
        ink = [x for y in range(8, 36) for x in range(300, 424) if close(pixel(x, y), 0xE0C080, 24)]
        if not ink or min(ink) <= 320 or max(ink) - min(ink) < 60:
            fail(f'game start: the cinema sign is covered (its letters span {min(ink, default=0)}..'
                 f'{max(ink, default=0)})')
    # The sound page's sub-heading (AUDIO) and first label (MUSIC) below
    # it keep a gap between their letters.
    if due('sound page'):
        pixel = pictures['sound page']
        def rows(ink):
            return [y for y in range(100, 160) if any(close(pixel(x, y), ink, 8) for x in range(96, 200))]
        heading, label = rows(0xA0B8E0), rows(0xF0F0F0)
        if not heading or not label or min(label) - max(heading) < 5:
            fail(f'sound page: AUDIO (rows {heading[:1]}..{heading[-1:]}) runs into MUSIC (rows {label[:1]}..)')
    # The first voice's name on the sound page (between VOICE, which ends
    # before x 172, and its ON button from x 206) stands clear of both, in
    # letters at least 9 pixels tall.
    if due('sound page'):
        pixel = pictures['sound page']
        def ink(left, right):
            return [(x, y) for y in range(200, 232) for x in range(left, right) if close(pixel(x, y), 0xF0F0F0, 16)]
        name, voice = ink(172, 206), ink(100, 172)
        if not name or not voice:
            fail(f'sound page: no first voice name ({len(name)} pixels) or no VOICE ({len(voice)} pixels)')
        top, bottom = min(y for _, y in name), max(y for _, y in name)
        left, right = min(x for x, _ in name), max(x for x, _ in name)
        if bottom - top < 8 or left - max(x for x, _ in voice) < 4 or right > 202:
            fail(f'sound page: the first voice name spans x {left}..{right}, y {top}..{bottom}: too small, or '
                 f'touching VOICE (to x {max(x for x, _ in voice)}) or its ON button (from x 206)')
    # The pointer on the window's AUTO button frames that button alone
    # (the message mode lights the whole row at once).
    if due('auto pointed at'):
        pixel = pictures['auto pointed at']
        framed = [name for name, (x, y) in READING_CORNERS.items() if close(pixel(x, y), 0xFFE060, 16)]
        if framed != ['AUTO']:
            fail(f'with the pointer on AUTO the framed window buttons are {framed}')
    if due('music room'):
        check_music_room(pictures['music room'])
    for name, base in (('skits', 296), ('album', 304), ('bookmarks', 364), ('bookmarks', 268)):
        if due(name):
            check_label_size(name, pictures[name], base)

    def text_area(name):
        # The message text between the reading row's two columns, left of
        # the blinking next-page mark at its end.
        pixel = pictures[name]
        return [pixel(x, y) for y in range(367, 457, 3) for x in range(136, 536, 3)]
    # The load brings back the page that was saved, not the one read last.
    if due('loaded page', 'page to save') and text_area('loaded page') != text_area('page to save'):
        fail('the loaded page is not the page that was saved')
    if due('three pages on', 'page to save') and text_area('three pages on') == text_area('page to save'):
        fail('reading on did not change the page')
    def area(name, left, top, right, bottom):
        pixel = pictures[name]
        return [pixel(x, y) for y in range(top, bottom, 2) for x in range(left, right, 2)]
    # Slot 1 shows the save on the load screen; after the ending, slot 2
    # shows the clear data saved there in the first pass (the pointer is
    # over neither slot on these frames).
    if due('load screen', 'save screen') and \
            area('load screen', 4, 76, 150, 190) == area('save screen', 4, 76, 150, 190):
        fail('slot 1 looks the same before and after the save')
    if due('after-ending data again', 'after-ending data') and \
            area('after-ending data again', 164, 60, 310, 190) == area('after-ending data', 164, 60, 310, 190):
        fail('slot 2 looks empty after the clear data was saved in it')
    # The viewer's click shows the group's next CG, a picture of its own.
    if due('CG viewer', 'the next CG') and area('CG viewer', 0, 40, 520, 360) == area('the next CG', 0, 40, 520, 360):
        fail('the next CG of the group looks the same as the first')
    # The data screens' completion line (endings, CGs, recollections) keeps
    # to its three rows: none wraps into a fourth at the window's foot.
    for name in ('save screen', 'load screen'):
        if not due(name):
            continue
        pixel = pictures[name]
        ink = [(x, y) for y in range(465, 480, 2) for x in range(136, 536, 2) if close(pixel(x, y), 0xFFFFFF, 48)]
        if ink:
            fail(f'{name}: the completion line runs into a fourth row (text at {ink[0]})')
    # The choice under the pointer keeps its own label: the white letters
    # across the river's button are the same as before it was pointed at.
    def label(name):
        pixel = pictures[name]
        return [(x, y) for y in range(84, 116) for x in range(232, 410) if close(pixel(x, y), 0xFFFFFF, 8)]
    if due('the choice', 'the river pointed at') and \
            (not label('the choice') or label('the river pointed at') != label('the choice')):
        fail('the river\'s button shows another label under the pointer')
    # Slot 2 holds clear data: its number and its CLEAR mark (drawn 47
    # pixels into the slot) each show, with a gap between them.
    if due('after-ending data again'):
        pixel = pictures['after-ending data again']
        inked = {x for x in range(165, 300) if any(close(pixel(x, y), 0xE0E0E0, 24) for y in range(63, 80))}
        if not inked & set(range(165, 203)) or not inked & set(range(207, 260)) or inked & set(range(203, 207)):
            fail('slot 2: its number and its CLEAR mark run into each other')
    # With RUBY ON the day's end shows the whole reading over 川 (x 250 to
    # 273 of its line): か over its left half and わ over its right, not か
    # alone. The ruby's ink is white, grey where it is smoothed, which the
    # picture behind it is not.
    if due('recollection, the river'):
        pixel = pictures['recollection, the river']
        ink = {x for y in range(356, 372) for x in range(244, 282) if neutral_light(pixel(x, y))}
        if not {x for x in ink if x < 260} or not {x for x in ink if x > 265}:
            fail(f'the ruby over 川 does not span both its halves (its ink in columns {sorted(ink)})')
    # The stopped roll says how to leave it: the words under THE END.
    if due('staff roll, the end'):
        pixel = pictures['staff roll, the end']
        words = [(x, y) for y in range(195, 225) for x in range(140, 500) if close(pixel(x, y), 0xA0B8E0, 16)]
        if len(words) < 200:
            fail(f'the stopped staff roll shows {len(words)} pixels of its words on leaving')
    # The quit question shows its words in its box.
    if due('quit question'):
        pixel = pictures['quit question']
        words = [(x, y) for y in range(152, 184) for x in range(216, 424) if close(pixel(x, y), 0xE0E0FF, 16)]
        if len(words) < 200:
            fail(f'the quit question shows {len(words)} pixels of words')
    # Kana's skit plays under her button, which stays down.
    if due("Kana's skit", 'skits') and \
            pictures["Kana's skit"](*fill_point(296)) == pictures['skits'](*fill_point(296)):
        fail("the skit button did not change when Kana's skit started")
    # Playing changes the play button to pause.
    if due('music playing', 'music room') and text_area('music playing') == text_area('music room') and \
            pictures['music playing'](600, 94) == pictures['music room'](600, 94):
        fail('the music room shows no change when a track plays')


# The help line lies in the window from x 136; its glyphs advance 24 pixels
# (a half-width one 12). Fifteen full-width characters end left of the
# buttons that the window band holds at its right (from x 520), and a line no
# longer never wraps a word, or a lone full stop, onto a second line.
HELP_LINE_WIDTH = 15 * 24


# The sound of the staff roll after the river's ending, from the levels the
# headless output wrote (MORVEL_SOUND_LEVELS: "MS PEAK" per tenth of a
# second): the roll plays music 1 once, which lasts the roll, so no second of
# it is silent. Frames run at 30 a second from the start of the sound.
FRAME_MS = 1000 / 30
ROLL_QUIET = 500


def check_roll_sound(folder, events):
    entered = [frame for frame, kind, n in events if (kind, n) == ('scene', 30)]
    left = [frame for frame, kind, n in events if (kind, n) == ('scene', 31)]
    if not entered or not left:
        fail('no staff roll followed by the data screen in the trace')
    start, end = entered[0] * FRAME_MS, left[0] * FRAME_MS
    seconds = {}
    with open(os.path.join(folder, 'levels.txt')) as f:
        for line in f:
            ms, peak = (int(word) for word in line.split())
            # The first and the last second may hold the switch of scenes.
            if start + 1000 <= ms and ms + 100 <= end - 1000:
                second = int((ms - start) // 1000)
                seconds[second] = max(seconds.get(second, 0), peak)
    if len(seconds) < (end - start) / 1000 - 3:
        fail(f'the sound levels cover {len(seconds)} seconds of the {(end - start) / 1000:.0f}-second staff roll')
    quiet = sorted(second for second, peak in seconds.items() if peak < ROLL_QUIET)
    if quiet:
        fail(f'the staff roll is silent in {len(quiet)} of its {len(seconds)} seconds, from second {quiet[0]} on '
             f'(peaks {[seconds[q] for q in quiet[:5]]})')


def check_help_lines(game):
    with open(os.path.join(game, 'cfg', 'tutorial_list.txt'), encoding='cp932') as f:
        entries = [line.rstrip('\r\n').split('\t')[0] for line in f if line.strip() and not line.startswith('//')]
    for code, text in enumerate(entries):
        width = sum(12 if ord(c) < 0x80 or 0xFF61 <= ord(c) <= 0xFF9F else 24 for c in text)
        if width > HELP_LINE_WIDTH:
            fail(f'help line {code} ({text}) is {width} pixels wide, more than {HELP_LINE_WIDTH}')


def check_story_text(game):
    """The text of every scenario a player reads (the story, the
    recollections, the memories, the epilogues) is story text: no file or
    scene name in Latin letters stands among its words."""
    folder = os.path.join(game, 'scenario')
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), encoding='cp932') as f:
            text = f.read()
        text = re.sub(r'<head>.*?</head>|<!--.*?-->|<[^>]*>|&[a-z]+;', ' ', text, flags=re.S)
        words = re.findall(r'[A-Za-z0-9_-]{2,}', text)
        if words:
            fail(f'scenario {name} shows {words[:3]} to the player')


def check_story_pages(game):
    """No page a player is shown is an empty window or a name plate alone:
    every message of every scenario has words, unless it jumps on (goscene,
    selectflag, a choice) and is not shown as a page."""
    folder = os.path.join(game, 'scenario')
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), encoding='cp932') as f:
            text = re.sub(r'<head>.*?</head>|<!--.*?-->', '', f.read(), flags=re.S | re.I)
        for message in re.split(r'<HR>', text, flags=re.I)[:-1]:
            words = re.sub(r'<[^>]*>|\s', '', message)
            if not words and not re.search(r'<\s*(goscene|selectflag|select)\b', message, re.I):
                fail(f'scenario {name} has a page without words: {" ".join(message.split())[:80]}')


def run_part(build, chain, index):
    """Plays part `index` in chain/NAME from the save folder the part before
    it left there, and checks it; the last part checks the save files that
    all the parts together left."""
    name = PARTS[index][0]
    folder = os.path.join(chain, name)
    shutil.rmtree(folder, ignore_errors=True)
    game = os.path.join(folder, 'game')
    shutil.copytree(os.path.join(build, 'demo'), game, ignore=shutil.ignore_patterns('save'))
    if index > 0:
        before = os.path.join(chain, PARTS[index - 1][0], 'game', 'save')
        if not os.path.isdir(before):
            fail(f'the {name} part goes on from the save folder of the {PARTS[index - 1][0]} part, '
                 f'which has not run into {chain}')
        shutil.copytree(before, os.path.join(game, 'save'))
    script = play_part(index)
    # Dump file N holds frame N - 1 of the trace's count.
    events, dump = run_game(build, folder, script.text(), script.t + 100, {f + 1 for _, f, _ in script.checks})
    road = [(kind, n) for _, kind, n in events]
    expected = EXPECTED_ROADS[index]
    if road != expected:
        at = next((i for i, (a, b) in enumerate(zip(road, expected)) if a != b), min(len(road), len(expected)))
        frame = events[at][0] if at < len(events) else events[-1][0]
        fail(f'the {name} part left the road at step {at} (frame {frame}): it went '
             f'{road[max(0, at - 3):at + 4]}, expected {expected[max(0, at - 3):at + 4]}')
    new = check_frames(script, events, dump)
    if name == 'reading':
        check_roll_sound(folder, events)
    pictures = earlier_pictures(chain, index)
    pictures.update(new)
    compare_frames(pictures, new)
    if index == len(PARTS) - 1:
        check_help_lines(game)
        check_story_text(game)
        check_story_pages(game)
        check_system_data(os.path.join(game, 'save', 'morvel.sav'))
        check_slots(game)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == '--input':
        script = play()
        with open(sys.argv[2], 'w') as f:
            f.write(script.text())
        print(script.t + 100)
        return
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    names = [name for name, _, _ in PARTS]
    if len(sys.argv) > 2 and sys.argv[2] not in names:
        fail(f'no part {sys.argv[2]}: the parts are {", ".join(names)}')
    indices = [names.index(sys.argv[2])] if len(sys.argv) > 2 else range(len(PARTS))
    # The parts hand on their save folders and frames in the build's scratch
    # folder (or WHOLE_GAME_KEEP, which keeps them); the last part clears it.
    keep = os.environ.get('WHOLE_GAME_KEEP')
    chain = os.path.abspath(keep) if keep else os.path.join(build, 'test-tmp', 'whole-game')
    for index in indices:
        run_part(build, chain, index)
        print(f'whole game, {names[index]} part: {PART_SAYS[index]}')
    if indices[-1] == len(PARTS) - 1 and not keep:
        shutil.rmtree(chain, ignore_errors=True)


PART_SAYS = [
    'logo, title, cinema and film to the story, a save into slot 1 and a setting through the in-game menu',
    'the resume slot, three pages on, slot 1 loaded, auto-play, skip, the river and its staff roll, the title',
    'the resume slot, back to the choice, over the hill to the staff roll and the epilogue, the title',
    'the extras: CG gallery and viewer, a recollection replayed, a skit, the music room',
    'the memories and their bookmarks, the album and an episode, the quit question; the save files',
]


if __name__ == '__main__':
    main()
