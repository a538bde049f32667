#!/usr/bin/env python3
"""Back to the last choice (F6) in the real executable as an author meets
it: the first page shows background 0, the second holds a choice of two
scenarios; the second choice changes to background 2; one page later F6
puts the story back to the choice's page, and the picture changes back to
background 0 with its transition: never black on the way, and background
0's picture once the transition is over (compared with the first page's,
above the message window). F6 lands on the page after the choice's page,
which holds the choice with text. The author's guide's choice example, with
the choice in a message of its own after the question, is offered again.
    tests/e2e/story_back_to_choice.py [BUILD_DIR]     (default: build)"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from authored_story import Story  # noqa: E402

START = ('<BGCG 0><flagset 90,1>f01<HR>\n'
         '<select><case 0,a,0,0><case 1,b,0,0></select>f02<HR>\n'
         'never<HR>\n')
CHOSEN = '<flagset 92,1><BGCG 2>M1<HR>\nM2<HR>\nM3<HR>\n'
OTHER = 'A1<HR>\n'
# A click turns to the choice's page; the second of two choice buttons
# stands at y 223 (centred); a click reads one page of the chosen scenario;
# F6 (0x40) goes back.
F6_FRAME = 140
INPUT = f"""0 mouse 320 100
30 button left down
31 button left up
70 mouse 320 235
75 button left down    # the second choice
76 button left up
110 mouse 320 100
111 button left down   # one page read
112 button left up
{F6_FRAME} key 0x40 down
{F6_FRAME + 1} key 0x40 up
"""
FRAMES = 190
FIRST_PAGE, CHOSEN_PAGE, SETTLED = 20, 130, 185
AFTER_F6 = range(F6_FRAME + 1, F6_FRAME + 25)
EXPECTED = [(0, 'scene', 1), (0, 'scene', 27), (0, 'mode', 0), (31, 'mode', 3), (92, 'mode', 0)]
# The guide's placement: its choice example, the question, then the choice
# alone in its message; the input as above.
GUIDE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'docs', 'content.md')
ASKING_EXPECTED = EXPECTED + [(F6_FRAME + 1, 'mode', 3)]
# Points of the picture above the message window.
POINTS = [(x, y) for y in range(20, 340, 40) for x in range(20, 640, 60)]


def guide_example(name):
    """The block of the author's guide opened by "```text NAME"."""
    with open(GUIDE, encoding='utf-8') as f:
        text = f.read()
    start = text.find(f'```text {name}\n')
    if start < 0:
        fail(f'the author\'s guide has no example {name}')
    start = text.index('\n', start) + 1
    return text[start:text.index('```', start)]


def fail(message):
    print(f'back to the last choice failed: {message}', file=sys.stderr)
    sys.exit(1)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    with tempfile.TemporaryDirectory(prefix='morvel-choice-') as folder:
        story = Story(build, folder)
        story.write_scenario('demo_start', START)
        story.write_scenario('b', CHOSEN)
        story.write_scenario('a', OTHER)
        dumped = [FIRST_PAGE, CHOSEN_PAGE, SETTLED, *AFTER_F6]
        events = story.run(FRAMES, INPUT, dump=dumped)
        if events != EXPECTED:
            fail(f'the run went {events}')

        def picture(n):
            rows = story.frame(n)
            return [rows[y][x] for x, y in POINTS]

        background0 = picture(FIRST_PAGE)
        if not any(background0):
            fail('the first page shows no background 0')
        if picture(CHOSEN_PAGE) == background0:
            fail('the chosen scenario did not change the background')
        for n in AFTER_F6:
            black = sum(1 for p in picture(n) if p == 0)
            if black > len(POINTS) // 2:
                fail(f'frame {n}, {n - F6_FRAME} after F6: the picture is black ({black} of {len(POINTS)} points)')
        if picture(SETTLED) != background0:
            fail(f'frame {SETTLED}: the picture is not background 0 once the transition is over')

    with tempfile.TemporaryDirectory(prefix='morvel-choice-') as folder:
        story = Story(build, folder)
        story.write_scenario('demo_start', guide_example('scenario/story_choice.html'))
        story.write_scenario('story_home', CHOSEN)
        story.write_scenario('story_park', OTHER)
        events = story.run(FRAMES, INPUT)
        if events != ASKING_EXPECTED:
            fail(f'with the author\'s guide\'s choice example the run went {events}')
    print('back to the last choice: background 0 comes back with its transition; a choice alone in its '
          'message is offered again')


if __name__ == '__main__':
    main()
