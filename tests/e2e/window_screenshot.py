#!/usr/bin/env python3
"""The game in a real window on a virtual X server: the window shows the
logo scene, the first scene after the startup scene, and the software cursor
at the mouse position, and MORVEL_FRAMES ends the run by itself with status 0.
    tests/e2e/window_screenshot.py [BUILD_DIR]     (default: build)
Leaves what it saw as BUILD_DIR/e2e/window_screenshot/screenshot.png.
Status 77 (skipped) where Xvfb is not installed."""

import os
import sys

sys.dont_write_bytecode = True  # no cache beside the sources
from xvfb_game import (CheckFailed, Game, Screen, cursor_problem, finish, log_of, logo_problem,
                       require_xvfb, run_check, wait_for)

# Five seconds of frames: the screen is read while they run. The logo is at
# full level from frame 62 to the end of the run (its hold lasts to frame
# 152). A slow start (a sanitizer build, a busy machine) makes the first
# frames late, and late frames are not drawn, so the run leaves room for those.
FRAMES = 150


def main():
    require_xvfb()
    build = sys.argv[1] if len(sys.argv) > 1 else 'build'
    with Game(build, 'window_screenshot') as game, Screen(game.folder) as screen:
        folder = game.content_folder('run')
        process = game.start(screen, folder, FRAMES)
        closest = []  # the screen with the fewest problems, for the message

        def problems(frame):
            return [p for p in (logo_problem(frame), cursor_problem(frame)) if p]

        def shown(frame):
            found = problems(frame)
            if not closest or len(found) <= closest[1]:
                closest[:] = [frame, len(found)]
            return not found

        try:
            frame = wait_for(screen, shown, [process], 60, 'the logo and the cursor')
        except CheckFailed as failure:
            if closest:
                closest[0].save_png(os.path.join(game.folder, 'screenshot.png'))
                raise CheckFailed(f'{failure}; closest screen: {"; ".join(problems(closest[0]))}; '
                                  f'game said: {log_of(folder)}')
            raise
        frame.save_png(os.path.join(game.folder, 'screenshot.png'))

        status = finish(process, 60)
        if status != 0:
            raise CheckFailed(f'the game ended with status {status}; it said: {log_of(folder)}')
        save = os.path.join(folder, 'save', 'morvel.sav')
        if not os.path.isfile(save) or os.path.getsize(save) != 16384:
            raise CheckFailed('the game wrote no system data of 16384 bytes')
    print('window screenshot: the logo and the cursor were shown; the run ended after its frames')


if __name__ == '__main__':
    run_check(main)
