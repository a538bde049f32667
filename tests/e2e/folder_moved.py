#!/usr/bin/env python3
"""The game folder moved while the real executable runs, headless on the
virtual clock, from the main scene (MORVEL_SCENE=27 starts the demo story).
The game is held still at an early frame: that frame's dump is a named pipe,
whose writer waits while nothing reads it. The folder is renamed then, and
the game goes on: pages are read, the in-game menu is opened (its frame
dumped), slot 0 is saved from it, a page more is read, slot 0 is loaded
from the menu, and the page it took the story to is saved in slot 1. Nothing may be said not loaded or not found, the menu must be
drawn as in a run whose folder stays where it is, the slot must be written in
the moved folder (and nothing made at the old name), and the load must take
the story back to it.
    tests/e2e/folder_moved.py [BUILD_DIR]     (default: build)"""

import os
import select
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_game import GameCopy, faults  # noqa: E402
from menu_saves import BACK, MENU_LOAD, MENU_SAVE, SLOT, Clicks, read_slot  # noqa: E402
import limits  # noqa: E402

MOVE_FRAME = 30  # before the first click, and before the menu's pictures are read


def fail(message):
    print(f'game folder moved: {message}', file=sys.stderr)
    sys.exit(1)


def script():
    """The input, the frame dumped with the menu open, and the frames run."""
    s = Clicks()
    read_page, right_click, click = s.read_page, s.right_click, s.click

    read_page()
    read_page()
    right_click()                 # menu (5)
    menu_frame = s.frame + 18     # just before the next click moves the cursor
    click(*MENU_SAVE)             # save screen (14)
    click(*SLOT[0])               # slot 0, empty: saved at once
    click(*BACK)                  # menu (5)
    click(*BACK)                  # reading (0)
    read_page()
    right_click()                 # menu (5)
    click(*MENU_LOAD)             # load screen (15)
    click(*SLOT[0])               # slot 0: reading (0) at its page
    right_click()                 # menu (5)
    click(*MENU_SAVE)             # save screen (14)
    click(*SLOT[1])               # slot 1, empty: the page the load went to
    click(*BACK)                  # menu (5)
    click(*BACK)                  # reading (0)
    return s.text(), menu_frame, s.frame + 40


EXPECTED_MODES = [0, 5, 14, 5, 0, 5, 15, 0, 5, 14, 5, 0]


def drain_after_move(pipe, game, moved, said):
    """Waits for the game to write the dump of MOVE_FRAME into the pipe (it
    then waits on the pipe, which is far smaller than a frame), moves the
    game folder, and reads the pipe to its end so that the game goes on."""
    fd = os.open(pipe, os.O_RDONLY | os.O_NONBLOCK)
    try:
        ready, _, _ = select.select([fd], [], [], limits.seconds(120))
        if not ready:
            said.append(f'the game never reached frame {MOVE_FRAME}')
            return
        os.rename(game, moved)
        said.append('moved')
        os.set_blocking(fd, True)
        while os.read(fd, 1 << 16):
            pass
    finally:
        os.close(fd)


def run(copy, text, frames, dump, menu_frame, move):
    """Runs the game on the script; with `move`, the folder is moved at
    MOVE_FRAME. Returns the finished run and its modes."""
    said = []
    mover = None
    if move:
        pipe = os.path.join(dump, f'frame-{MOVE_FRAME:06d}.bmp')
        os.mkfifo(pipe)
        mover = threading.Thread(target=drain_after_move,
                                 args=(pipe, copy.game, os.path.join(copy.folder, 'moved'), said))
        mover.start()
    try:
        result, trace = copy.run(text, frames=frames, scene=27, timeout=300,
                                 dump=(dump, (MOVE_FRAME, menu_frame) if move else (menu_frame,)))
    finally:
        if mover:
            mover.join(limits.seconds(130))
    if move and said != ['moved']:
        fail(f'the folder was not moved while the game ran: {said}\n{result.stderr}')
    problems = faults(result)
    if problems:
        fail('; '.join(problems) + '\n' + result.stderr)
    return result.stderr, [n for _, kind, n in trace if kind == 'mode']


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    text, menu_frame, frames = script()
    shot = f'frame-{menu_frame:06d}.bmp'
    with GameCopy(build, prefix='morvel-moved-') as copy:
        # The menu as it is drawn where the folder stays in its place.
        still = os.path.join(copy.folder, 'still')
        os.makedirs(still)
        stderr, modes = run(copy, text, frames, still, menu_frame, move=False)
        if modes != EXPECTED_MODES:
            fail(f'with the folder in its place the modes went {modes}, not {EXPECTED_MODES}\n{stderr}')
        with open(os.path.join(still, shot), 'rb') as f:
            menu_in_place = f.read()
        copy.forget_saves()

        dump = os.path.join(copy.folder, 'dump')
        os.makedirs(dump)
        stderr, modes = run(copy, text, frames, dump, menu_frame, move=True)
        moved = os.path.join(copy.folder, 'moved')
        for phrase in ('not loaded', 'not found', 'cannot be opened'):
            if phrase in stderr:
                fail(f'after the move the game said "{phrase}":\n{stderr}')
        if modes != EXPECTED_MODES:
            fail(f'the modes went {modes}, not {EXPECTED_MODES}\n{stderr}')
        with open(os.path.join(dump, shot), 'rb') as f:
            if f.read() != menu_in_place:
                fail(f'the in-game menu (frame {menu_frame}) is not drawn as with the folder in its place')
        if os.path.exists(copy.game):
            fail('something was made at the old place of the game folder')
        serial, state = read_slot(os.path.join(moved, 'save', 'save00.sav'))
        if serial != 1 or state['position'] <= 0:
            fail(f'slot 0 in the moved folder has serial {serial} and state {state}')
        # The load took the story back to slot 0's page, saved again in slot 1.
        second_serial, second = read_slot(os.path.join(moved, 'save', 'save01.sav'))
        if second_serial != 2 or (second['name'], second['position']) != (state['name'], state['position']):
            fail(f'after loading slot 0 the story stood at {second} (serial {second_serial}), not at {state}')
    print('game folder moved: the menu drawn, slot 0 saved in the moved folder and loaded back, nothing missing')


if __name__ == '__main__':
    main()
