#!/usr/bin/env python3
"""The menus over the story read the same whichever way the story shows its
picture, in the real executable, headless on the virtual clock.

Two runs from the main scene with the same input, one left in WINDOW (the
picture above the message window) and one switched to FULL with F5 (the
picture behind the window too), each opening the in-game menu, its save
screen, its settings and its quit question. Under their help and
completion lines the menus show the message window's area as WINDOW draws
it, cleared: in FULL it would otherwise hold the story's sentence, and
neither could be read. So the message area of each of those screens must be
the same in both runs, pixel for pixel, while that of the page read before
them differs (F5 took effect).
    tests/e2e/full_mode_menus.py [BUILD_DIR]     (default: build)"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scratch_game import Game, region  # noqa: E402

MAIN_SCENE = 27
KEY_F5, KEY_ESC = 0x3F, 0x01
NOWHERE, REST = (630, 2), (300, 300)
MENU_SAVE, MENU_SETTINGS, MENU_QUIT, BACK = (584, 100), (584, 220), (584, 260), (584, 420)
MESSAGE_AREA = (0, 367, 640, 480)  # left, top, right, bottom
FRAMES = 400
# The frames looked at: the page, then each screen with the pointer at rest.
SCREENS = {'the page': 80, 'the in-game menu': 130, 'the save screen': 190, 'the settings': 290,
           'the quit question': 380}


def fail(message):
    print(f'menus in FULL failed: {message}', file=sys.stderr)
    sys.exit(1)


def script(full):
    lines = [f'0 mouse {NOWHERE[0]} {NOWHERE[1]}']

    def click(at, frame):
        lines.extend([f'{frame} mouse {at[0]} {at[1]}', f'{frame + 2} button left down', f'{frame + 3} button left up',
                      f'{frame + 10} mouse {REST[0]} {REST[1]}'])

    def key(code, frame):
        lines.extend([f'{frame} key {code:#x} down', f'{frame + 1} key {code:#x} up'])

    click(NOWHERE, 30)  # the page turned: a sentence in the window
    if full:
        key(KEY_F5, 60)
    key(KEY_ESC, 90)
    lines.append(f'95 mouse {REST[0]} {REST[1]}')
    click(MENU_SAVE, 140)
    click(BACK, 200)
    click(MENU_SETTINGS, 240)
    click(BACK, 300)
    click(MENU_QUIT, 340)
    return ''.join(line + '\n' for line in sorted(lines, key=lambda l: int(l.split()[0])))


def message_areas(build, folder, full):
    game = Game(build, os.path.join(folder, 'full' if full else 'window'), fail)
    game.run(FRAMES, script(full), scene=MAIN_SCENE, dump=[frame + 1 for frame in SCREENS.values()])
    return {name: region(game.frame(frame + 1), MESSAGE_AREA) for name, frame in SCREENS.items()}


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    with tempfile.TemporaryDirectory(prefix='morvel-full-menus-') as folder:
        window = message_areas(build, folder, False)
        full = message_areas(build, folder, True)
    if window['the page'] == full['the page']:
        fail('F5 changed nothing in the message window of the page: the runs do not compare the two ways')
    differ = [name for name in SCREENS if name != 'the page' and window[name] != full[name]]
    if differ:
        fail(f'in FULL the message area differs from WINDOW\'s on {", ".join(differ)}: '
             'the story\'s sentence shows under the menu\'s words')
    print('menus in FULL: the menu, save screen, settings and quit question show the message area as WINDOW does')


if __name__ == '__main__':
    main()
