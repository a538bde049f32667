#!/usr/bin/env python3
"""The main scene in a real window on a virtual X server: the game goes
straight to the main scene (MORVEL_SCENE=27; scripted input drives only the
headless backend), whose first page of the demo story must be drawn in the
window: the scene's picture above, and in the message window below it white
text on black. While it runs, the game must not have loaded a GL driver: its
frames go through SDL's software renderer; nor the MIDI synthesiser's
library, which is opened with the first MIDI music (the demo plays none).
    tests/e2e/window_text.py [BUILD_DIR]     (default: build)
Leaves what it saw as BUILD_DIR/e2e/window_text/screenshot.png.
Status 77 (skipped) where Xvfb is not installed."""

import os
import sys

sys.dont_write_bytecode = True  # no cache beside the sources
from xvfb_game import CheckFailed, Game, Screen, finish, log_of, require_xvfb, run_check, wait_for

MAIN_SCENE = 27
# A minute of frames at most: a loaded machine draws few of the first ones
# and types the page slowly; the check ends the run once it has seen the page.
FRAMES = 3600

# The demo's message window: black, across the bottom of the picture, the
# page's title in gold on its first rows and the text in white below it,
# between the two columns of the reading row's buttons (whose labels are
# white too, so they lie outside the text box).
MESSAGE_AREA = (30, 380, 620, 480)  # left, top, right, bottom (exclusive)
TEXT_BOX = (130, 405, 560, 480)
TEXT_COLOUR = 0xFFFFFF
MESSAGE_BACKGROUND = 0x000000
PICTURE_ROWS = (0, 360)
# A page of text covers some 850 white pixels; a single glyph some 60.
MIN_TEXT_PIXELS = 400

# Shared objects of a GL driver: none of them may be mapped by the game.
GL_LIBRARIES = ('libGL.so', 'libGLX', 'libEGL', 'swrast_dri', 'libLLVM', '_dri.so')
# The MIDI synthesiser's library, with the dozen it brings.
MIDI_LIBRARIES = ('libfluidsynth',)


def count(frame, box, colour):
    left, top, right, bottom = box
    return sum(1 for y in range(top, bottom) for x in range(left, right) if frame.at(x, y) == colour)


def page_problem(frame):
    """None when the main scene shows a page of text, else what is wrong."""
    left, top, right, bottom = MESSAGE_AREA
    area = (right - left) * (bottom - top)
    background = count(frame, MESSAGE_AREA, MESSAGE_BACKGROUND)
    if background < area // 2:
        return f'no message window: {background} of {area} pixels of its area are black'
    text = count(frame, TEXT_BOX, TEXT_COLOUR)
    if text < MIN_TEXT_PIXELS:
        return f'no page of text in the message window ({text} white pixels)'
    picture = [frame.at(x, y) for y in range(*PICTURE_ROWS) for x in range(0, frame.width, 4)]
    lit = sum(1 for p in picture if p != 0)
    if lit < len(picture) // 2 or len(set(picture)) < 8:
        return f'no scene picture above the message window ({lit} of {len(picture)} pixels lit)'
    return None


def mapped(pid, libraries):
    with open(f'/proc/{pid}/maps') as maps:
        found = {line.split()[-1] for line in maps if any(name in line for name in libraries)}
    return sorted(found)


def main():
    require_xvfb()
    build = sys.argv[1] if len(sys.argv) > 1 else 'build'
    with Game(build, 'window_text') as game, Screen(game.folder) as screen:
        folder = game.content_folder('run')
        process = game.start(screen, folder, FRAMES, scene=MAIN_SCENE)
        closest = []

        def shown(frame):
            problem = page_problem(frame)
            closest[:] = [frame, problem]
            return problem is None

        try:
            frame = wait_for(screen, shown, [process], 60, 'a page of text in the main scene')
        except CheckFailed as failure:
            if closest:
                closest[0].save_png(os.path.join(game.folder, 'screenshot.png'))
                raise CheckFailed(f'{failure}; last screen: {closest[1]}; game said: {log_of(folder)}')
            raise
        frame.save_png(os.path.join(game.folder, 'screenshot.png'))

        gl = mapped(process.pid, GL_LIBRARIES)
        if gl:
            raise CheckFailed(f'the windowed game loaded a GL driver: {", ".join(gl)}')
        midi = mapped(process.pid, MIDI_LIBRARIES)
        if midi:
            raise CheckFailed(f'the game loaded the MIDI synthesiser without playing MIDI: {", ".join(midi)}')

        # A termination request is a close request: the game ends cleanly.
        process.terminate()
        status = finish(process, 60)
        if status != 0:
            raise CheckFailed(f'the game ended with status {status}; it said: {log_of(folder)}')
    print('window text: the main scene showed a page of text in the window, without a GL driver or the MIDI synthesiser')


if __name__ == '__main__':
    run_check(main)
