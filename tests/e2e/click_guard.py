#!/usr/bin/env python3
"""The screens that a click opens under the pointer, in the real executable,
headless on the virtual clock: a click meant for the screen before never
acts on them, and the screens show only the buttons that act.

- the data screen after an ending (scene 31): a click on slot 7 a few frames
  after the screen came up (the next click of a player turning the story's
  pages) writes no slot file; the same click once the screen has faded in
  saves; its load button is not shown;
- the title (scene 5): a press during its fade-in that is let go over START
  once the menu takes clicks starts nothing (its buttons act on the press,
  which it takes only once faded in);
- the extras menu (scene 8): a click on its back button right after it came
  up (the second click of the skit screen's back) stays in the extras;
- the end screen (scene 32): none of the message window's buttons is shown.
Each run reads the trace (the scenes entered) and the save folder.
    tests/e2e/click_guard.py [BUILD_DIR]     (default: build)"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_layout import button, fill_point  # noqa: E402
from headless_game import GameCopy, faults  # noqa: E402
from scratch_game import pixel  # noqa: E402

SLOT_7 = (400, 270)              # the data screen's seventh slot (slot file save06.sav)
TITLE_START = (84, 368)
# The fills of the row's buttons in all their looks.
BUTTON_FILLS = [0x304870, 0x5078B0, 0xB07830, 0x284878, 0x3C68A8, 0xB07828, 0x585858]


def fail(message):
    print(f'click guard failed: {message}', file=sys.stderr)
    sys.exit(1)


def click(at, place, hold=1):
    x, y = place
    return f'{at - 1} mouse {x} {y}\n{at} button left down\n{at + hold} button left up\n'


def entered(trace, scene):
    frames = [frame for frame, kind, n in trace if (kind, n) == ('scene', scene)]
    return frames[0] if frames else None


def run(copy, script, frames, scene, dump=None):
    result, trace = copy.run(script, frames=frames, scene=scene, dump=dump)
    problems = faults(result)
    if problems:
        fail('; '.join(problems) + '\n' + result.stderr)
    return trace


def is_button(colour):
    return any(all(abs((colour >> s & 255) - (c >> s & 255)) <= 8 for s in (0, 8, 16)) for c in BUTTON_FILLS)


def data_screen_after_the_ending(copy):
    # When the screen comes up (the start-up scene first).
    copy.forget_saves()
    trace = run(copy, '', 10, 31)
    start = entered(trace, 31)
    if start is None:
        fail(f'the data screen did not come up: {trace}')
    slot = copy.save_path('save06.sav')
    copy.forget_saves()
    dump = os.path.join(copy.folder, 'dump')
    run(copy, click(start + 8, SLOT_7), start + 80, 31, (dump, (start + 60,)))
    if os.path.exists(slot):
        fail('a click 8 frames after the data screen came up saved into slot 7')
    frame = os.path.join(dump, f'frame-{start + 60:06d}.bmp')
    if is_button(pixel(frame, *fill_point(272))):
        fail(f'the data screen after the ending shows the load button ({pixel(frame, *fill_point(272)):06X})')
    if not is_button(pixel(frame, *fill_point(4))):
        fail('the data screen after the ending shows no back button')
    copy.forget_saves()
    run(copy, click(start + 40, SLOT_7), start + 80, 31)
    if not os.path.exists(slot):
        fail('a click on slot 7 once the data screen had faded in did not save')


def title(copy):
    copy.forget_saves()
    # Pressed over START during the fade-in (the menu takes clicks from its
    # 62nd frame), let go once the menu is there.
    trace = run(copy, click(30, TITLE_START, hold=50), 200, 5)
    if entered(trace, 6) is not None:
        fail(f'a press from the title\'s fade-in started the game: {trace}')
    trace = run(copy, click(100, TITLE_START), 200, 5)
    if entered(trace, 6) is None:
        fail(f'a click on START once the title was there started nothing: {trace}')


def extras(copy):
    copy.forget_saves()
    trace = run(copy, '', 10, 8)
    start = entered(trace, 8)
    if start is None:
        fail(f'the extras menu did not come up: {trace}')
    trace = run(copy, click(start + 3, button(4)), start + 60, 8)
    if entered(trace, 5) is not None:
        fail(f'a click right after the extras came up went back to the title: {trace}')
    trace = run(copy, click(start + 30, button(4)), start + 90, 8)
    if entered(trace, 5) is None:
        fail(f'the extras\' back button did nothing once the screen was there: {trace}')


def end_screen(copy):
    # Reached as a player reaches it: back from the data screen after the
    # ending, whose row the end screen finds.
    copy.forget_saves()
    trace = run(copy, '', 10, 31)
    start = entered(trace, 31)
    dump = os.path.join(copy.folder, 'dump')
    trace = run(copy, click(start + 40, button(4)), start + 120, 31, (dump, (start + 110,)))
    if entered(trace, 32) is None:
        fail(f'back on the data screen after the ending did not lead to the end screen: {trace}')
    frame = os.path.join(dump, f'frame-{start + 110:06d}.bmp')
    shown = [base for base in (272, 276, 12, 8, 4) if is_button(pixel(frame, *fill_point(base)))]
    if shown:
        fail(f'the end screen shows the message window\'s buttons of pictures {shown}, which do nothing there')


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    with GameCopy(build, prefix='morvel-click-') as copy:
        data_screen_after_the_ending(copy)
        title(copy)
        extras(copy)
        end_screen(copy)
    print('click guard: no early click saves, starts or leaves; the after-ending screens show what acts')


if __name__ == '__main__':
    main()
