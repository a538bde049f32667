#!/usr/bin/env python3
"""The clear data loaded from the title and from the in-game menu, in the
real executable, headless on the virtual clock, in two runs on one save
folder:

first run   the story read with Ctrl to the choice, the river, its ending
            read past its last page; the staff roll (30) held to its end,
            and on the data screen after the ending (31) the clear data
            saved into the first slot; the end screen (32);
second run  the title's START, the game start's LOAD (11) and the clear
            data: a new game (27) on the story's first page, narration;
            two pages on, Haruka speaks under her name plate; the in-game
            menu's LOAD (15) and the clear data again: the same first page,
            and the name plate gone with the story that was on screen, as
            after the load from the title.

The plate's place on the three frames: the first page loaded from the
title and from the in-game menu alike, and Haruka's page other there (the
plate is drawn where it is looked for).
    tests/e2e/clear_data_load.py [BUILD_DIR]     (default: build)"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import whole_game  # noqa: E402  (its input script, runner and frame reader)
from demo_layout import button  # noqa: E402

PAGE = (320, 200)
GAME_START_LOAD = button(272)
MENU_LOAD = button(84)
# Where the demo's layout draws the name plate (#NamePlate 52, 370), and
# the size its longest name takes with room to spare.
PLATE = (52, 370, 200, 30)
# Frames from the click on the clear data to its first page read whole.
FIRST_PAGE_SHOWN = 200


def fail(message):
    print(f'the clear data loaded in the story failed: {message}', file=sys.stderr)
    sys.exit(1)


whole_game.fail = fail


def first_run():
    s = whole_game.Input()
    whole_game.to_the_river_ending(s)
    s.click(whole_game.SLOT_1).click(whole_game.BACK, 100).check('end scene', ('scene', 32), -10)
    return s


def second_run():
    s = whole_game.Input()
    whole_game.opening(s, ' (again)')
    s.click(whole_game.TITLE_START, 100).check('game start', ('scene', 6), -10)
    s.click(GAME_START_LOAD, 100).check('load screen', ('scene', 11), -10)
    s.click(whole_game.SLOT_1, FIRST_PAGE_SHOWN).check('first page, from the title', ('mode', 0), -5)
    s.click(PAGE, 30).click(PAGE, 100).check('Haruka speaks', ('mode', 0), -5)
    s.key(whole_game.KEY_ESC, 60).check('menu', ('mode', 5), -10)
    s.click(MENU_LOAD, 60).check('in-game load screen', ('mode', 15), -10)
    s.click(whole_game.SLOT_1, FIRST_PAGE_SHOWN).check('first page, from the menu', ('mode', 0), -5)
    return s


START = [('scene', 1), ('scene', 2), ('scene', 3), ('scene', 5)]
FIRST_ROAD = START + [('scene', 6), ('scene', 23), ('mode', 8), ('scene', 24), ('scene', 27), ('mode', 0),
                      ('mode', 10), ('mode', 0), ('mode', 3), ('mode', 0), ('scene', 30), ('scene', 31),
                      ('scene', 32)]
SECOND_ROAD = START + [('scene', 6), ('scene', 11), ('scene', 27), ('mode', 0), ('mode', 5), ('mode', 15),
                       ('mode', 0)]


def plate(picture):
    x, y, width, height = PLATE
    return [picture(x + dx, y + dy) for dy in range(height) for dx in range(width)]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    with tempfile.TemporaryDirectory(prefix='morvel-clear-data-') as folder:
        game, _, _ = whole_game.play_run(build, folder, 'first', first_run(), FIRST_ROAD)
        _, pictures, _ = whole_game.play_run(build, folder, 'second', second_run(), SECOND_ROAD,
                                             os.path.join(game, 'save'))
        from_title = plate(pictures['first page, from the title'])
        speaking = plate(pictures['Haruka speaks'])
        from_menu = plate(pictures['first page, from the menu'])
        if speaking == from_title:
            fail('Haruka\'s page shows nothing of her name plate where it is looked for')
        if from_menu != from_title:
            differing = sum(1 for a, b in zip(from_menu, from_title) if a != b)
            fail(f'the first page loaded from the in-game menu differs from the same page loaded from the '
                 f'title in {differing} pixels of the name plate\'s place (the plate of the story before)')
    print('the clear data loaded from the in-game menu: the first page without the name plate of the story '
          'left, as loaded from the title')


if __name__ == '__main__':
    main()
