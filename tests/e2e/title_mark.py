#!/usr/bin/env python3
"""The title (scene 5) in the real executable, headless on the virtual
clock: once any ending was seen, its memories and extras rows carry the mark
(the demo draws a gold diamond at the right end of the marked looks, and
moves the label clear of it), away from the pointer and under it, each only
while it opens something; before any ending no row is marked.
    tests/e2e/title_mark.py [BUILD_DIR]     (default: build)"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scratch_game import Game, pixel  # noqa: E402

# The rows' places (left, top) on the title, and where the diamond sits in
# a row's picture.
ROWS = [(64, 352), (240, 352), (416, 352), (64, 392), (240, 392), (416, 392)]
MARK, MARK_COLOUR = (120, 16), 0xFFD040
# The diamond is 11 pixels across; a marked label keeps this gap clear of
# it (no ink of the label's looks between them).
MARK_GAP = range(MARK[0] - 5 - 8, MARK[0] - 5)
LABEL_INKS = (0xF0F0F0, 0xFFFFFF, 0xFFFF80)
MARKED_ROWS = (3, 4)
# The menu takes input from frame 62; the pointer rests away, then on row 4.
AWAY_FRAME, OVER_FRAME = 80, 95
OVER_ROW = 4


def fail(message):
    print(f'title mark run failed: {message}', file=sys.stderr)
    sys.exit(1)


def marked_rows(game, frame):
    return [i for i, (x, y) in enumerate(ROWS) if pixel(game.frame(frame), x + MARK[0], y + MARK[1]) == MARK_COLOUR]


def crowded_rows(game, frame, rows):
    """The rows among `rows` whose label comes within the gap before the
    diamond."""
    return [i for i in rows if any(pixel(game.frame(frame), ROWS[i][0] + x, ROWS[i][1] + y) in LABEL_INKS
                                   for x in MARK_GAP for y in range(6, 26))]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    with tempfile.TemporaryDirectory(prefix='morvel-title-') as folder:
        game = Game(build, folder, fail)
        base = game.own_system_data()
        x, y = ROWS[OVER_ROW]
        script = f'0 mouse 320 200\n{OVER_FRAME - 5} mouse {x + 30} {y + 16}\n'
        # Ending 3 is no heroine's: the memories row stays disabled and so
        # unmarked; the extras row is open and marked.
        for what, flags, expected in (('no ending', {}, []), ("Kana's ending", {1505: 1}, [3, 4]),
                                      ('the river ending', {1502: 1}, [4])):
            game.system_data(flags, base)
            game.run(OVER_FRAME + 1, script, 5, (AWAY_FRAME, OVER_FRAME))
            for frame, where in ((AWAY_FRAME, 'away from the pointer'), (OVER_FRAME, 'with the pointer on row 4')):
                seen = marked_rows(game, frame)
                if seen != expected:
                    fail(f'{what}, {where}: the rows marked are {seen}, not {expected}')
                crowded = crowded_rows(game, frame, seen)
                if crowded:
                    fail(f'{what}, {where}: the labels of rows {crowded} run up to the diamond')
    print('title mark: memories and extras are marked once an ending was seen, and only while they open')


if __name__ == '__main__':
    main()
