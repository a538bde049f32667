#!/usr/bin/env python3
"""CONTINUE after a finished story, in the real executable, headless on the
virtual clock, in two runs on one save folder:

first run   the story read with Ctrl to the choice, the river, its ending
            read to its last page and past it; the staff roll (30) held to
            its end, the data screen after the ending (31), the end
            screen (32); its CINEMA starts the story again, read in skip
            (F3) over the same choice to the same ending: a new reading,
            so the roll plays again, and is held to its end (31, 32);
second run  the title's CONTINUE brings back the river's last page (the
            resume point, its picture on screen), and the click that ends
            the story again leads on to the data screen after the ending
            (31) within a few frames: the roll (30) seen to its end after
            that page is passed through, not played again.
    tests/e2e/story_end_continue.py [BUILD_DIR]     (default: build)"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import whole_game  # noqa: E402  (its input script, runner and frame reader)

PAGE = (320, 200)
END_CINEMA = (320, 93)  # the end screen's first choice, CINEMA
KEY_F3 = 0x3D


def fail(message):
    print(f'CONTINUE after the story\'s end failed: {message}', file=sys.stderr)
    sys.exit(1)


whole_game.fail = fail


def first_run():
    s = whole_game.Input()
    whole_game.to_the_river_ending(s)
    s.click(whole_game.BACK, 100).check('end scene', ('scene', 32), -10)
    # The story again from the end screen's CINEMA, in skip.
    s.click(END_CINEMA, 40).check('cinema again', ('mode', 8), -5).hold_key(whole_game.KEY_CTRL, 230)
    s.wait(60).check('story again', ('mode', 0), -10)
    s.key(KEY_F3, 220).check('the choice in the new reading', ('mode', 3), -10)
    s.click(whole_game.CHOICE_RIVER, 100)
    s.check('staff roll again', ('scene', 30)).hold_button(1550)
    s.wait(60).check('after-ending data again', ('scene', 31), -10)
    s.click(whole_game.BACK, 100).check('end scene again', ('scene', 32), -10)
    return s


def second_run():
    s = whole_game.Input()
    whole_game.opening(s, ' (again)')
    s.click(whole_game.TITLE_CONTINUE, 100).check('continued', ('mode', 0), -10)
    s.click(PAGE, 60).check('after-ending data', ('scene', 31), -10)
    return s


START = [('scene', 1), ('scene', 2), ('scene', 3), ('scene', 5)]
FIRST_ROAD = START + [('scene', 6), ('scene', 23), ('mode', 8), ('scene', 24), ('scene', 27), ('mode', 0),
                      ('mode', 10), ('mode', 0), ('mode', 3), ('mode', 0), ('scene', 30), ('scene', 31),
                      ('scene', 32),
                      ('scene', 23), ('mode', 8), ('scene', 24), ('scene', 27), ('mode', 0), ('mode', 2),
                      ('mode', 10), ('mode', 2), ('mode', 3), ('mode', 2), ('scene', 30), ('scene', 31),
                      ('scene', 32)]
SECOND_ROAD = START + [('scene', 27), ('mode', 0), ('scene', 30), ('scene', 31)]
# Frames from the roll's scene to the data screen at most, when it is not
# played again.
PASSED_THROUGH = 3


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    with tempfile.TemporaryDirectory(prefix='morvel-end-continue-') as folder:
        game, _, events = whole_game.play_run(build, folder, 'first', first_run(), FIRST_ROAD)
        rolls = [frame for frame, kind, n in events if kind == 'scene' and n in (30, 31)][2:]
        # Held through, the plain roll takes a fifth of its 7140 frames.
        if rolls[1] - rolls[0] < 7140 // 5 - 20:
            fail(f'the story read again from CINEMA ended without its staff roll: '
                 f'{rolls[1] - rolls[0]} frames from the roll\'s start to the data screen')
        _, _, events = whole_game.play_run(build, folder, 'second', second_run(), SECOND_ROAD,
                                           os.path.join(game, 'save'))
        roll, data = [frame for frame, kind, n in events if kind == 'scene' and n in (30, 31)]
        if data - roll > PASSED_THROUGH:
            fail(f'the staff roll was played again: {data - roll} frames from its start to the data screen')
    print('CONTINUE after the story\'s end: the last page again, and its click on to the data screen '
          'without the staff roll')


if __name__ == '__main__':
    main()
