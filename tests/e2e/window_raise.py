#!/usr/bin/env python3
"""A second start of the game from the same executable ends at once with
status 0 and brings the running copy's window to the front: on a virtual X
server the running window is covered by another window, a second copy is
started, and the running copy's picture (the logo, the warning after it, or
the title's placeholder after that) must come back on top.
    tests/e2e/window_raise.py [BUILD_DIR]     (default: build)
Leaves what it saw as BUILD_DIR/e2e/window_raise/{covered,raised}.png.
Status 77 (skipped) where Xvfb is not installed."""

import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no cache beside the sources
from xvfb_game import CheckFailed, Game, Screen, finish, game_problem, log_of, require_xvfb, run_check, wait_for

# The first copy runs until the check ends it; the second would end by
# itself after these frames, had it run.
FIRST_FRAMES = 100000
SECOND_FRAMES = 30


def main():
    require_xvfb()
    if shutil.which('xmessage') is None:
        raise CheckFailed('xmessage is missing (x11-utils; scripts/deps installs it)')
    build = sys.argv[1] if len(sys.argv) > 1 else 'build'
    with Game(build, 'window_raise') as game, Screen(game.folder) as screen:
        first_folder = game.content_folder('first')
        first = game.start(screen, first_folder, FIRST_FRAMES)
        wait_for(screen, lambda f: game_problem(f) is None, [first], 60, 'the first window')

        # A window over the whole screen, mapped last, so on top of the game.
        cover = subprocess.Popen(['xmessage', '-display', screen.display, '-geometry', '640x480+0+0', '-bg', 'white',
                                  'a window over the game'], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        game.children.append(cover)
        covered = wait_for(screen, lambda f: game_problem(f) is not None, [first, cover], 30,
                           'the covering window')
        covered.save_png(os.path.join(game.folder, 'covered.png'))

        # The second copy runs in a folder of its own: had it run, it would
        # have written its system data there.
        second_folder = game.content_folder('second')
        second = game.start(screen, second_folder, SECOND_FRAMES)
        status = finish(second, 60)
        if status != 0:
            raise CheckFailed(f'the second copy ended with status {status}; it said: {log_of(second_folder)}')
        if os.path.exists(os.path.join(second_folder, 'save')):
            raise CheckFailed('the second copy ran')
        if first.poll() is not None:
            raise CheckFailed(f'the first copy ended (status {first.returncode}) with the second')

        raised = wait_for(screen, lambda f: game_problem(f) is None, [first, cover], 30,
                          'the first window brought to the front')
        raised.save_png(os.path.join(game.folder, 'raised.png'))

        # A termination request is a close request: the first copy ends cleanly.
        first.terminate()
        status = finish(first, 60)
        if status != 0:
            raise CheckFailed(f'the first copy ended with status {status}; it said: {log_of(first_folder)}')
    print('window raise: the second start ended and brought the first window to the front')


if __name__ == '__main__':
    run_check(main)
