#!/usr/bin/env python3
"""The six-button row of a menu-type screen in the real executable, headless
on the virtual clock: the settings screen (scene 25) shows its six buttons in
the column at the right edge; the pointer over each button lights that button
alone, a click on each reaches that button (a tab takes its pressed look and
no other does; cancel and back leave for the title), and the pointer or a
click beside and between them reaches none.
    tests/e2e/row_places.py [BUILD_DIR]     (default: build)"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import limits

SCENE = 25
# The buttons' rectangles (left, top, right, bottom): DISPLAY, EFFECTS, TEXT,
# SOUND, CANCEL, BACK.
BUTTONS = [(536, 84, 632, 116), (536, 124, 632, 156), (536, 164, 632, 196), (536, 204, 632, 236),
           (536, 244, 632, 276), (536, 404, 632, 436)]
# The fills of the looks: normal, under the pointer, pressed.
NORMAL, LIT, PRESSED = 0x304870, 0x5078B0, 0xB07830
# Places beside and between the buttons that belong to none: the slots'
# gaps, left of the column, the empty slots 5 and 6, the frame's own place.
OUTSIDE = [(584, 120), (584, 240), (584, 280), (530, 100), (584, 300), (584, 340), (5, 5)]
# The buttons that leave the screen at once (to the title, scene 5): CANCEL
# and BACK; the others are tabs.
LEAVING = {4, 5}


def fail(message):
    print(f'row places failed: {message}', file=sys.stderr)
    sys.exit(1)


def pixel(path, x, y):
    with open(path, 'rb') as f:
        data = f.read()
    offset = struct.unpack_from('<I', data, 10)[0]
    width, height = struct.unpack_from('<ii', data, 18)
    at = offset + ((width * 3 + 3) & ~3) * (height - 1 - y) + 3 * x
    return data[at + 2] << 16 | data[at + 1] << 8 | data[at]


def looks(folder, frame):
    """The fill of each button in a dumped frame, read inside its border."""
    path = os.path.join(folder, 'dump', f'frame-{frame:06d}.bmp')
    return [pixel(path, left + 3, top + 3) for left, top, _, _ in BUTTONS]


def run(build, folder, script, frames, dumped):
    """Runs the script, dumping the frames `dumped`; the scenes entered
    after the start, as (frame, scene)."""
    game_folder = os.path.join(folder, 'game')
    if not os.path.exists(game_folder):
        shutil.copytree(os.path.join(build, 'demo'), game_folder, ignore=shutil.ignore_patterns('save'))
    shutil.rmtree(os.path.join(folder, 'dump'), ignore_errors=True)
    with open(os.path.join(folder, 'input.txt'), 'w') as f:
        f.write(script)
    env = {k: v for k, v in os.environ.items() if not k.startswith('MORVEL_')}
    env.update(MORVEL_PLATFORM='headless', MORVEL_CLOCK='virtual', MORVEL_FRAMES=str(frames),
               MORVEL_SCENE=str(SCENE), MORVEL_INPUT=os.path.join(folder, 'input.txt'),
               MORVEL_TRACE=os.path.join(folder, 'trace.txt'))
    if dumped:
        env.update(MORVEL_DUMP=os.path.join(folder, 'dump'), MORVEL_DUMP_FRAMES=','.join(str(n) for n in dumped))
    # A private copy of the program: one copy of the game runs per executable.
    game = os.path.join(folder, 'bin', 'morvel')
    if not os.path.exists(game):
        os.makedirs(os.path.dirname(game))
        for name in ('morvel', 'teskogg.so'):
            shutil.copy2(os.path.join(build, 'bin', name), os.path.join(folder, 'bin', name))
    result = subprocess.run([game], cwd=game_folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, timeout=limits.seconds(120))
    if result.returncode != 0:
        fail(f'the game ended with {result.returncode}: {result.stderr}')
    with open(os.path.join(folder, 'trace.txt')) as f:
        events = [line.split() for line in f]
    return [(int(frame), int(number)) for frame, kind, number in events[2:] if kind == 'scene']


def centre(rect):
    return (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2


def check_pointer_and_clicks(build, folder):
    """One run: the pointer rests 10 frames on each place in turn (the frame
    before it moves on is read); then a click on each place beside the
    buttons, which presses none; then a click on each tab, at its middle and
    then at its bottom right corner, each pressing that tab alone. The tabs
    are clicked in turn so that every click moves the pressed look to
    another tab: a click that reached nothing would leave it where it was."""
    places = [centre(b) for b in BUTTONS] + OUTSIDE
    script = ''.join(f'{20 + 10 * i} mouse {x} {y}\n' for i, (x, y) in enumerate(places))
    clicks = [(place, None) for place in OUTSIDE]
    tabs = [i for i in range(len(BUTTONS)) if i not in LEAVING]
    clicks += [(centre(BUTTONS[i]), i) for i in tabs]
    clicks += [((BUTTONS[i][2] - 2, BUTTONS[i][3] - 2), i) for i in tabs]
    # Each click as the runs of one click had it: the pointer comes 10
    # frames before the press, the look is read 2 frames after the release.
    start = 20 + 10 * len(places)
    for k, ((x, y), _) in enumerate(clicks):
        t = start + 20 * k
        script += f'{t} mouse {x} {y}\n{t + 10} button left down\n{t + 11} button left up\n'
    scenes = run(build, folder, script, start + 20 * len(clicks) + 1,
                 [29 + 10 * i for i in range(len(places))] + [start + 20 * k + 13 for k in range(len(clicks))])
    if scenes:
        fail(f'moving the pointer and clicking beside the buttons and on the tabs went to {scenes}')
    for i, place in enumerate(places):
        seen = looks(folder, 29 + 10 * i)
        expected = [LIT if j == i else NORMAL for j in range(len(BUTTONS))]
        if seen != expected:
            fail(f'with the pointer at {place} the buttons look {[hex(v) for v in seen]}')
    for k, (place, index) in enumerate(clicks):
        pressed = [j for j, fill in enumerate(looks(folder, start + 20 * k + 13)) if fill == PRESSED]
        if pressed != ([] if index is None else [index]):
            fail(f'a click at {place} pressed the buttons {pressed}')


def check_leaving_click(build, folder, place):
    """A click on a button that leaves, in a run of its own (the screen is
    gone after it)."""
    x, y = place
    scenes = run(build, folder, f'10 mouse {x} {y}\n20 button left down\n21 button left up\n', 24, [])
    # The settings ask to leave in the frame of the press; the title comes
    # in the next.
    if scenes != [(21, 5)]:
        fail(f'a click at {place} went to {scenes}, not to the title')


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    with tempfile.TemporaryDirectory(prefix='morvel-row-') as folder:
        check_pointer_and_clicks(build, folder)
        for i in sorted(LEAVING):
            check_leaving_click(build, folder, centre(BUTTONS[i]))
            check_leaving_click(build, folder, (BUTTONS[i][2] - 2, BUTTONS[i][3] - 2))
    print('row places: each of the settings screen\'s six buttons is lit and pressed at its own place only')


if __name__ == '__main__':
    main()
