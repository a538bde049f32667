#!/usr/bin/env python3
"""The story read through in the real executable, headless on the virtual
clock, from the first frame (twice; both runs must take the same road):
clicks end the logo (2) and the warning (3),
the title's start row (5) opens the game start (6), whose start button
leads into the cinema (scene 23, read in the cinema mode 8), then through
the film enter scene (24) into the main scene (27), where the reading mode (0)
reads the demo story with Ctrl held, the scenario's own auto-play (mode 10)
turns two pages, the choice mode (3) shows the roads and a click takes the
first, and the story's end leads to the staff roll (30). Afterwards the resume slot
save/save-1.sav is read here, independently of the game's own reader: its
checksum and scrambled scenario name must be right and it must name a
scenario of the story; the system data must mark the new story (flag 130).
    tests/e2e/story_playthrough.py [BUILD_DIR]     (default: build)"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_layout import button  # noqa: E402
import limits

# The frames of the run, and its input (story_input.txt, which
# bench_footprint runs too): clicks through the logo, the warning and the
# title, Ctrl held from the game start on, the first choice clicked from the
# frames the choice mode freezes the scene on (a click during its fade-in is
# not read, so a few frames' drift on a loaded machine still takes the same
# road).
FRAMES = 900
INPUT_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'story_input.txt')


def story_input():
    """The shared input, checked to press the start button where the demo now draws it."""
    with open(INPUT_FILE) as f:
        text = f.read()
    wanted = '%d %d' % button(268)
    if not re.search(r'^170 mouse ' + wanted + r'\b', text, re.M):
        fail(f'{INPUT_FILE} does not point at the start button ({wanted}) at frame 170')
    return text


EXPECTED_ROAD = [('scene', 1), ('scene', 2), ('scene', 3), ('scene', 5), ('scene', 6), ('scene', 23),
                 ('mode', 8), ('scene', 24), ('scene', 27), ('mode', 0), ('mode', 10), ('mode', 0), ('mode', 3),
                 ('mode', 0), ('scene', 30)]
STORY_SCENARIOS = {'scenario/demo_start.html', 'scenario/demo_park.html', 'scenario/demo_river.html',
                   'scenario/demo_hill.html', 'scenario/HA1-1-01-01.html', 'scenario/H06-2-01-04.html',
                   './scenario/demo_start.html'}


def fail(message):
    print(f'story playthrough failed: {message}', file=sys.stderr)
    sys.exit(1)


def run_game(build, folder, tag):
    trace = os.path.join(folder, f'trace-{tag}.txt')
    script = os.path.join(folder, 'input.txt')
    with open(script, 'w') as f:
        f.write(story_input())
    env = {k: v for k, v in os.environ.items() if not k.startswith('MORVEL_')}
    env.update(MORVEL_PLATFORM='headless', MORVEL_CLOCK='virtual', MORVEL_FRAMES=str(FRAMES),
               MORVEL_INPUT=script, MORVEL_TRACE=trace)
    # A private copy of the program (with the Ogg plug-in beside it): one
    # copy of the game runs per executable, and other tests start the
    # build's own at the same time.
    game = os.path.join(folder, 'bin', 'morvel')
    if not os.path.exists(game):
        os.makedirs(os.path.dirname(game))
        for name in ('morvel', 'teskogg.so'):
            shutil.copy2(os.path.join(build, 'bin', name), os.path.join(folder, 'bin', name))
    run = subprocess.run([game], cwd=os.path.join(folder, 'game'), env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, timeout=limits.seconds(300))
    if run.returncode != 0:
        fail(f'the game ended with {run.returncode}: {run.stderr}')
    with open(trace) as f:
        events = []
        for line in f:
            frame, kind, number = line.split()
            events.append((int(frame), kind, int(number)))
    return events


def name_key(i):
    return ((i + 0x3B) * 0xA5) & 0xFF


def read_state(data, at):
    """One stored state at offset `at`: its fields, and the offset after it."""
    values = struct.unpack_from('<10i', data, at)
    at += 40
    bgm_loop = data[at]
    at += 1
    variables = data[at:at + 250]
    at += 250
    (popups,) = struct.unpack_from('<i', data, at)
    at += 4
    if not 0 <= popups <= 16:
        fail(f'a state holds {popups} popups')
    popup_values = struct.unpack_from(f'<{4 * popups}i', data, at)
    at += 16 * popups
    name = bytearray()
    i = 0
    while True:
        if at >= len(data) or i >= 32:
            fail('a scenario name runs past its field')
        b = data[at] ^ name_key(i)
        at += 1
        if b == 0:
            break
        name.append(b)
        i += 1
    (stored,) = struct.unpack_from('<I', data, at)
    at += 4
    s = bgm_loop
    for v in values:
        s += v & 0xFFFFFFFF
    s += sum(variables) + popups
    for v in popup_values:
        s += v & 0xFFFFFFFF
    for b in name:
        s += (b - 256 if b >= 128 else b) & 0xFFFFFFFF
    s &= 0xFFFFFFFF
    for _ in range(3):
        s = (s ^ (s << 8)) & 0xFFFFFFFF
    s ^= 0x5A3C1E72
    if s != stored:
        fail(f'a state checksum is {stored:#x}, computed {s:#x}')
    return {'position': values[0], 'name': name.decode('ascii', 'replace')}, at


def check_resume_slot(path):
    with open(path, 'rb') as f:
        data = f.read()
    state, at = read_state(data, 23)
    if state['name'] not in STORY_SCENARIOS:
        fail(f'the resume slot names {state["name"]!r}')
    if state['position'] <= 0:
        fail('the resume slot keeps no reading position')
    for _ in range(2):
        (count,) = struct.unpack_from('<i', data, at)
        at += 4
        for _ in range(count):
            _, at = read_state(data, at)
    if at != len(data):
        fail(f'the resume slot has {len(data) - at} bytes past its lists')


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    with tempfile.TemporaryDirectory(prefix='morvel-story-') as folder:
        traces = []
        for tag in ('first', 'second'):
            game = os.path.join(folder, 'game')
            shutil.rmtree(game, ignore_errors=True)
            shutil.copytree(os.path.join(build, 'demo'), game, ignore=shutil.ignore_patterns('save'))
            traces.append(run_game(build, folder, tag))
        roads = [[(kind, number) for _, kind, number in trace] for trace in traces]
        if roads[0] != roads[1]:
            fail(f'the same input went two roads: {roads[0]} and {roads[1]}')
        road = roads[0]
        if road != EXPECTED_ROAD:
            fail(f'the run went {road}')
        check_resume_slot(os.path.join(folder, 'game', 'save', 'save-1.sav'))
        with open(os.path.join(folder, 'game', 'save', 'morvel.sav'), 'rb') as f:
            flags = f.read()
        for flag, expected, what in ((130, 1, 'a new story after the cinema'), (129, 1, 'the game started once'),
                                     (128, 1, 'the system data written')):
            (value,) = struct.unpack_from('<i', flags, 4 * flag)
            if value != expected:
                fail(f'system flag {flag} is {value}, not {expected} ({what})')
    print('story playthrough: logo, warning, title, game start, cinema, film, main scene with reading, '
          'auto-play and the choice, staff roll')


if __name__ == '__main__':
    main()
