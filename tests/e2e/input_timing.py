#!/usr/bin/env python3
"""When input and scene changes take effect, in short headless runs of the
real executable on the virtual clock (each checked by its trace):

- a scene that asks to leave in its move is still the one shown in that
  frame: the logo and the warning each run 215 frames, the title comes at
  frame 430;
- Esc leaving an extras screen is read by that screen alone: the screen it
  goes back to comes in the next frame and stays (CG view, album select,
  music room);
- a key tapped between two frames (down and up before the same frame) counts
  once: Esc out of the CG view, F2 (auto-play) and Esc (the menu) on a story
  page;
- a right click in the in-game menu leaves it for the window-hidden view and
  acts nowhere else;
- a right click on a choice button opens the in-game menu, as one beside the
  buttons does;
- in the memory select each click on the page button turns the previewed
  heroine's page, also one that comes as the button's lit time after the
  click before ends (the choice then stored in system flag 131 names the
  page's picture).

The runs come in groups, one group to a check so that each stays short in
the sanitizer build:
    tests/e2e/input_timing.py [BUILD_DIR] [GROUP]
        BUILD_DIR   default: build
        GROUP       logo, extras, taps, menu or memory; default: every run"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_layout import button  # noqa: E402
import limits

CG_SEEN, MUSIC_1, MUSIC_5, HEROINE_2_ENDING, MEMORY_CHOICE = 1100, 1003, 1007, 1505, 131
ESC, F2, F3 = 0x01, 0x3C, 0x3D
HEROINE_2, PAGE = button(296), button(308)


def press(frame, code, up_at=None):
    up_at = frame + 1 if up_at is None else up_at
    return f'{frame} key {code:#x} down\n{up_at} key {code:#x} up\n'



def pointer(place, frame):
    x, y = place
    return f'{frame} mouse {x} {y}\n'


def clicks(place, frames):
    """The pointer onto the place 5 frames before the first click, then a
    click (down, up in the next frame) in each frame listed."""
    return pointer(place, frames[0] - 5) + ''.join(f'{f} button left down\n{f + 1} button left up\n' for f in frames)


# group, name, first scene ('-': the logo), frames, system flags set, input,
# trace, system flags the run leaves
RUNS = [
    ('logo', 'logo and warning', '-', 440, {}, '', [(0, 'scene', 1), (0, 'scene', 2), (215, 'scene', 3), (430, 'scene', 5)]),
    ('extras', 'Esc out of the CG view', '19', 40, {CG_SEEN: 1}, press(20, ESC),
     [(0, 'scene', 1), (0, 'scene', 19), (21, 'scene', 14)]),
    ('extras', 'Esc out of the album select', '16', 40, {CG_SEEN: 1}, press(20, ESC),
     [(0, 'scene', 1), (0, 'scene', 16), (21, 'scene', 8)]),
    ('extras', 'Esc out of the music room', '22', 40, {MUSIC_1: 1, MUSIC_5: 1}, press(20, ESC),
     [(0, 'scene', 1), (0, 'scene', 22), (21, 'scene', 8)]),
    ('taps', 'Esc tapped in the CG view', '19', 40, {CG_SEEN: 1}, press(20, ESC, 20),
     [(0, 'scene', 1), (0, 'scene', 19), (21, 'scene', 14)]),
    ('taps', 'F2 tapped on a page', '27', 40, {}, press(20, F2, 20),
     [(0, 'scene', 1), (0, 'scene', 27), (0, 'mode', 0), (21, 'mode', 1)]),
    ('taps', 'Esc tapped on a page', '27', 40, {}, press(20, ESC, 20),
     [(0, 'scene', 1), (0, 'scene', 27), (0, 'mode', 0), (21, 'mode', 5)]),
    # A right click on a page opens the menu (mode 5); one in the menu leaves
    # it for the window-hidden view (mode 4), and nothing else: the click
    # does not act again there. The next click goes back to the reading.
    ('menu', 'right click into the menu and out', '27', 180, {},
     '60 button right down\n61 button right up\n100 button right down\n101 button right up\n'
     '150 button left down\n151 button left up\n',
     [(0, 'scene', 1), (0, 'scene', 27), (0, 'mode', 0), (61, 'mode', 5), (101, 'mode', 4), (151, 'mode', 0)]),
    # Skip (F3) runs to the choice (mode 3), which takes input once it has
    # darkened; its first button is at (320, 100).
    ('menu', 'right click on a choice button', '27', 230, {},
     press(30, F3) + '200 mouse 320 100\n210 button right down\n211 button right up\n',
     [(0, 'scene', 1), (0, 'scene', 27), (0, 'mode', 0), (31, 'mode', 2), (41, 'mode', 10), (161, 'mode', 2),
      (163, 'mode', 3), (211, 'mode', 5)]),
    # Heroine 2 previewed, three clicks on the page button 20 frames apart
    # (the button is lit for 20 frames after each), then heroine 2 chosen:
    # background 19, her page 3 (picture 72 + 8 * 3), heroine index 1.
    ('memory', 'page clicks in the memory select', '7', 100, {HEROINE_2_ENDING: 1},
     pointer(HEROINE_2, 1) + clicks(PAGE, [20, 40, 60]) + clicks(HEROINE_2, [90]),
     [(0, 'scene', 1), (0, 'scene', 7), (91, 'scene', 13)], {MEMORY_CHOICE: 19 * 65536 + 96 * 256 + 1}),
]


def fail(message):
    print(f'input timing: {message}', file=sys.stderr)
    sys.exit(1)


def run(build, folder, name, scene, frames, flags, script):
    game = os.path.join(folder, 'game')
    shutil.rmtree(game, ignore_errors=True)
    shutil.copytree(os.path.join(build, 'demo'), game, ignore=shutil.ignore_patterns('save'))
    if flags:
        data = bytearray(16384)
        for flag, value in ((102, 50), (103, 75), (104, 100), *flags.items()):
            struct.pack_into('<i', data, 4 * flag, value)
        os.makedirs(os.path.join(game, 'save'))
        with open(os.path.join(game, 'save', 'morvel.sav'), 'wb') as f:
            f.write(data)
    inputs = os.path.join(folder, 'input.txt')
    trace = os.path.join(folder, 'trace.txt')
    with open(inputs, 'w') as f:
        f.write('0 mouse 320 240\n' + script)
    env = {k: v for k, v in os.environ.items() if not k.startswith('MORVEL_')}
    env.update(MORVEL_PLATFORM='headless', MORVEL_CLOCK='virtual', MORVEL_FRAMES=str(frames),
               MORVEL_INPUT=inputs, MORVEL_TRACE=trace)
    if scene != '-':
        env['MORVEL_SCENE'] = scene
    result = subprocess.run([os.path.join(folder, 'bin', 'morvel')], cwd=game, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=limits.seconds(100))
    if result.returncode != 0:
        fail(f'{name}: the game ended with {result.returncode}: {result.stderr}')
    with open(trace) as f:
        events = [(int(frame), kind, int(n)) for frame, kind, n in (line.split() for line in f)]
    with open(os.path.join(game, 'save', 'morvel.sav'), 'rb') as f:
        data = f.read()
    return events, data


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    group = sys.argv[2] if len(sys.argv) > 2 else None
    runs = [run[1:] for run in RUNS if group in (None, run[0])]
    if not runs:
        fail(f'no runs in group {group}')
    failures = []
    with tempfile.TemporaryDirectory(prefix='morvel-input-') as folder:
        # A private copy of the program (one copy of the game runs per
        # executable, and other tests start the build's own).
        os.makedirs(os.path.join(folder, 'bin'))
        for name in ('morvel', 'teskogg.so'):
            shutil.copy2(os.path.join(build, 'bin', name), os.path.join(folder, 'bin', name))
        for name, scene, frames, flags, script, expected, *left in runs:
            events, data = run(build, folder, name, scene, frames, flags, script)
            if events != expected:
                failures.append(f'{name}: the run went {events}, not {expected}')
            for flag, value in (left[0] if left else {}).items():
                (stored,) = struct.unpack_from('<i', data, 4 * flag)
                if stored != value:
                    failures.append(f'{name}: system flag {flag} is {stored}, not {value}')
    if failures:
        fail('\n  '.join([''] + failures))
    print(f'input timing: {len(runs)} runs as expected')


if __name__ == '__main__':
    main()
