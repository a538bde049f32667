#!/usr/bin/env python3
"""The game ending while the story shows the window-hidden view (mode 4), in
the real executable, headless on the virtual clock, from the main scene
(MORVEL_SCENE=27): a right click opens the in-game menu (mode 5), a right
click there hides the window (mode 4), then the window is closed, or the
frame limit ends the run. The game must end cleanly (status 0, no sanitizer
report), and the system data it writes at the end must keep the player's own
picture-area setting (system flag 115, 0 by default): the view sets it only
while it lasts.
    tests/e2e/hidden_view_exit.py [BUILD_DIR]     (default: build)"""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_game import GameCopy, faults  # noqa: E402

VIEW = """0 mouse 320 240
200 button right down    # the in-game menu
201 button right up
240 button right down    # the window-hidden view
241 button right up
"""
ENDS = {'window close': (VIEW + '270 window close\n', None), 'frame limit': (VIEW, 270)}


def fail(message):
    print(f'window-hidden exit failed: {message}', file=sys.stderr)
    sys.exit(1)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else 'build'
    with GameCopy(build, 'morvel-hidden-') as game:
        for end, (script, frames) in ENDS.items():
            game.forget_saves()
            run, events = game.run(script, frames=frames, scene=27)
            problems = faults(run)
            if problems:
                fail(f'{end}: ' + '; '.join(problems) + '\n' + run.stderr[-4000:])
            modes = [n for _, kind, n in events if kind == 'mode']
            if modes[-2:] != [5, 4]:
                fail(f'{end}: the story went through modes {modes}, not the menu and then the hidden view')
            with open(game.save_path('morvel.sav'), 'rb') as f:
                flags = f.read()
            (area,) = struct.unpack_from('<i', flags, 4 * 115)
            if area != 0:
                fail(f'{end}: system flag 115 was saved as {area}: the hidden view kept its whole-screen setting')
    print('window-hidden exit: closed and frame-limited runs end cleanly, flag 115 saved as the player had it')


if __name__ == '__main__':
    main()
