#!/usr/bin/env python3
"""Skip ends with the story run, in the real executable, headless on the
virtual clock, in two runs on one save folder:

first run   F3 on the story's first page: skip waits at the choice and goes
            on after TO THE HILL, through the hill's ending to the staff
            roll (30); after the roll Kana's epilogue is read in normal
            reading (mode 0, no skip): its first page waits on screen for
            the click that turns it, and while its last page shows, her
            ending (system flag 1505) is still unmarked;
second run  CONTINUE brings the epilogue's last page back; F3 there skips
            to the epilogue's end, which marks the ending; the data screen
            after the ending (31), the end screen (32), whose STORY starts
            the new story in normal reading (mode 0): the story's own first
            page (its gold title over the room) typed out and waiting, and
            the pages after it lead on into the story (its scripted
            auto-play, mode 10), not to the staff roll.
    tests/e2e/skip_story_end.py [BUILD_DIR]     (default: build)"""

import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import whole_game  # noqa: E402  (its input script, runner and frame reader)

KEY_F3 = 0x3D
PAGE = (320, 200)
END_STORY = (320, 165)  # the end screen's second choice, STORY
KANA_ENDING = 1505
STORY_TITLE_GOLD = 0xFFE080  # the colour of the title on the story's first page


def fail(message):
    print(f'skip and the story end failed: {message}', file=sys.stderr)
    sys.exit(1)


whole_game.fail = fail


def first_run():
    s = whole_game.Input()
    whole_game.opening(s)
    whole_game.into_the_story(s)
    s.at(480).key(KEY_F3, 220).check('the choice', ('mode', 3), -10)
    s.click(whole_game.CHOICE_HILL, 80)                           # skip goes on after it
    s.hold_button(400)                                            # the roll, held to its end
    s.check('epilogue waiting', ('mode', 0), 100)
    s.wait(160).click(PAGE, 100).check('epilogue, last page', ('mode', 0), -10)
    return s


def second_run():
    s = whole_game.Input()
    whole_game.opening(s, ' (again)')
    s.click(whole_game.TITLE_CONTINUE, 100).check('epilogue continued', ('mode', 0), -10)
    s.key(KEY_F3, 120).check('data after the epilogue', ('scene', 31), -10)
    s.click(whole_game.BACK, 100).check('end scene', ('scene', 32), -10)
    s.click(END_STORY, 120).check('new story', ('mode', 0), 100)
    s.wait(110)
    s.clicks(PAGE, 20, 6).wait(20)
    return s


def text_ink(pixel):
    """The light pixels of the message text in the window."""
    return sum(1 for y in range(367, 457, 2) for x in range(136, 536, 2) if pixel(x, y) >> 16 > 0xC0)


def gold_ink(pixel):
    """The pixels of the story's gold title line in the window."""
    return sum(1 for y in range(373, 413) for x in range(200, 480)
               if whole_game.close(pixel(x, y), STORY_TITLE_GOLD, 40))


START = [('scene', 1), ('scene', 2), ('scene', 3), ('scene', 5)]
# Skip on the first page, through the script's auto-play to the choice, and
# on after it into the hill's ending and the roll; the epilogue comes in
# normal reading.
FIRST_ROAD = START + [('scene', 6), ('scene', 23), ('mode', 8), ('scene', 24), ('scene', 27), ('mode', 0),
                      ('mode', 2), ('mode', 10), ('mode', 2), ('mode', 3), ('mode', 2), ('scene', 30),
                      ('scene', 27), ('mode', 0)]
# The epilogue continued and skipped to its end, the data screen, the end
# screen, and the new story in normal reading.
SECOND_ROAD = START + [('scene', 27), ('mode', 0), ('mode', 2), ('scene', 31), ('scene', 32), ('scene', 27),
                       ('mode', 0), ('mode', 10)]


def ending_flag(game):
    with open(os.path.join(game, 'save', 'morvel.sav'), 'rb') as f:
        return struct.unpack_from('<i', f.read(), 4 * KANA_ENDING)[0]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    with tempfile.TemporaryDirectory(prefix='morvel-skip-end-') as folder:
        game, pictures, _ = whole_game.play_run(build, folder, 'first', first_run(), FIRST_ROAD)
        if text_ink(pictures['epilogue waiting']) < 100:
            fail('the epilogue\'s first page is not on screen 100 frames after the roll')
        if ending_flag(game) != 0:
            fail(f'system flag {KANA_ENDING} is set while the epilogue\'s last page shows')
        game, pictures, _ = whole_game.play_run(build, folder, 'second', second_run(), SECOND_ROAD,
                                                os.path.join(game, 'save'))
        if text_ink(pictures['new story']) < 100:
            fail('the new story\'s first page is not on screen')
        if gold_ink(pictures['new story']) < 100:
            fail('STORY did not begin at the story\'s first page: its gold title is not on screen')
        if ending_flag(game) != 1:
            fail(f'system flag {KANA_ENDING} is not set after the epilogue\'s last page')
    print('skip and the story end: the epilogue read in normal reading and marked after its last page; '
          'the end screen\'s STORY starts the story from its first page in normal reading')


if __name__ == '__main__':
    main()
