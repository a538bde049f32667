#!/usr/bin/env python3
"""A heroine's memory read in the real executable, headless on the virtual
clock, starting at the bookmark scene (MORVEL_SCENE=13): a click on its first
button starts her first memory and opens the memory scene (18), which reads
it in the replay mode (9); a click on the story turns each of its five pages,
a click on the first bookmark button on page 2 saves bookmark slot 50 (its
state checked byte by byte), and past the last page the scene goes back to
the bookmarks (13), no later memory being unlocked. The system data written at the end must mark that memory
seen (flag 1800) and the run ended (flag 127), not broken off (flag 122).
    tests/e2e/memory_scene.py [BUILD_DIR]     (default: build)"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_layout import button  # noqa: E402
import limits

FRAMES = 300
# The bookmark scene's "from the start" button (picture 268) and, in the
# memory scene, bookmark 1 (picture 368) at their places (demo_layout). A
# click anywhere else on the story turns the page.
INPUT = """0 mouse 320 240
30 mouse {start}
40 button left down    # from the start: heroine 1's first memory
41 button left up
60 mouse 320 200
80 button left down    # page 2
81 button left up
100 mouse {bookmark}
110 button left down   # bookmark 1 on page 2 (slot 50, empty: saved at once)
111 button left up
120 mouse 320 200
""".format(start="%d %d" % button(268), bookmark="%d %d" % button(368)) + "".join(
    f"{f} button left down\n{f + 1} button left up\n" for f in range(130, 240, 20))
# Pages 3, 4 and 5 at frames 130, 150 and 170; the click at 190 is past the
# last page. A scene asks to leave in the frame of the click, and the next
# one comes in the frame after.
EXPECTED = [(0, 'scene', 1), (0, 'scene', 13), (41, 'scene', 18), (41, 'mode', 9), (191, 'scene', 13)]


def fail(message):
    print(f'memory scene run failed: {message}', file=sys.stderr)
    sys.exit(1)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    with tempfile.TemporaryDirectory(prefix='morvel-memory-') as folder:
        game = os.path.join(folder, 'game')
        shutil.copytree(os.path.join(build, 'demo'), game, ignore=shutil.ignore_patterns('save'))
        # A private copy of the program (one copy of the game runs per
        # executable, and other tests start the build's own).
        os.makedirs(os.path.join(folder, 'bin'))
        for name in ('morvel', 'teskogg.so'):
            shutil.copy2(os.path.join(build, 'bin', name), os.path.join(folder, 'bin', name))
        script = os.path.join(folder, 'input.txt')
        trace = os.path.join(folder, 'trace.txt')
        with open(script, 'w') as f:
            f.write(INPUT)
        env = {k: v for k, v in os.environ.items() if not k.startswith('MORVEL_')}
        env.update(MORVEL_PLATFORM='headless', MORVEL_CLOCK='virtual', MORVEL_FRAMES=str(FRAMES),
                   MORVEL_SCENE='13', MORVEL_INPUT=script, MORVEL_TRACE=trace)
        run = subprocess.run([os.path.join(folder, 'bin', 'morvel')], cwd=game, env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=limits.seconds(120))
        if run.returncode != 0:
            fail(f'the game ended with {run.returncode}: {run.stderr}')
        with open(trace) as f:
            events = [(int(frame), kind, int(n)) for frame, kind, n in (line.split() for line in f)]
        if events != EXPECTED:
            fail(f'the run went {events}')
        with open(os.path.join(game, 'save', 'morvel.sav'), 'rb') as f:
            flags = f.read()
        for flag, expected, what in ((1800, 1, "heroine 1's first memory seen"),
                                     (1801, 0, 'her second memory not seen'),
                                     (127, 1, 'the memory run ended'), (122, 0, 'not broken off')):
            (value,) = struct.unpack_from('<i', flags, 4 * flag)
            if value != expected:
                fail(f'system flag {flag} is {value}, not {expected} ({what})')
        # The bookmark, read here independently of the game's own reader.
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        from story_playthrough import read_state
        with open(os.path.join(game, 'save', 'save50.sav'), 'rb') as f:
            state, _ = read_state(f.read(), 23)
        if state['name'] != './scenario/al_suz_01.html' or state['position'] <= 0:
            fail(f'bookmark 1 holds {state}')
        for other in (51, 52, 60):
            if os.path.exists(os.path.join(game, 'save', f'save{other}.sav')):
                fail(f'slot {other} was written')
    print('memory scene: bookmark scene, the memory read page by page in scene 18, back to the bookmarks')


if __name__ == '__main__':
    main()
