#!/usr/bin/env python3
"""The game starts in game folders a player may really have, in the real
executable: folders whose names end in a double-byte character whose second
byte is the byte of "\\" (表, ソ, 十, 能), a parent folder with a letter that
has no Shift-JIS form (José), a folder named by an emoji, and one whose name
holds a Latin-1 byte that is no UTF-8 at all. In each the main scene reads
two pages and saves into slot 0 from the menu: the run ends with status 0
and says nothing on standard error, and the slot file and the system data
are written into the folder's save/.
    tests/e2e/folder_names.py [BUILD_DIR]     (default: build)"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_game import GameCopy, faults  # noqa: E402

MENU_SAVE = (584, 100)
SLOT_0 = (78, 126)
OFF_BUTTONS = (630, 2)  # where a right click meets no button
SAVE_SCREEN = 14

# (prefix of the scratch folder, name of the game folder in it): the byte
# 0xE9 alone is written as the surrogate that carries it in a file name.
FOLDERS = [
    ('morvel-names-', 'ゲーム表'),
    ('morvel-names-', 'ソ'),
    ('morvel-names-', '赤十'),
    ('morvel-names-', '能'),
    ('morvel-José-', 'game'),
    ('morvel-names-', '\N{VIDEO GAME}'),
    ('morvel-names-', 'caf\udce9'),
]


def fail(message):
    print(f'game folder names: {message}', file=sys.stderr)
    sys.exit(1)


def script():
    """Two pages read, then the menu's save into slot 0; the input and the
    frames it needs."""
    lines = []
    frame = 40

    def click(x, y, wait=20, button='left'):
        nonlocal frame
        frame += wait
        lines.append(f'{frame} mouse {x} {y}')
        lines.append(f'{frame + 2} button {button} down')
        lines.append(f'{frame + 3} button {button} up')
        frame += 3

    for _ in range(2):
        click(320, 200, 30)
        click(320, 200, 10)
    click(*OFF_BUTTONS, button='right')
    click(*MENU_SAVE)
    click(*SLOT_0)
    return '\n'.join(lines) + '\n', frame + 40


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    text, frames = script()
    for prefix, name in FOLDERS:
        shown = ascii(os.path.join(prefix + '*', name))
        with GameCopy(build, prefix=prefix, game_name=name) as copy:
            result, trace = copy.run(text, frames=frames, scene=27)
            problems = faults(result)
            if problems:
                fail(f'{shown}: ' + '; '.join(problems) + '\n' + result.stderr)
            if result.stderr:
                fail(f'{shown}: the game said\n{result.stderr}')
            modes = [n for _, kind, n in trace if kind == 'mode']
            if SAVE_SCREEN not in modes:
                fail(f'{shown}: the save screen never opened (modes {modes})')
            for saved in ('save00.sav', 'morvel.sav'):
                if not os.path.isfile(copy.save_path(saved)):
                    fail(f'{shown}: save/{saved} was not written')
    print('game folder names: the game played and saved in folders ending in 表 ソ 十 能, below José, '
          'named by an emoji and holding a Latin-1 byte')


if __name__ == '__main__':
    main()
