#!/usr/bin/env python3
"""Ruby in the real executable as an author meets it: a page holds one
orange full-width square with a ruby square over it (white, the ruby's own
colour). With "ruby shown" (system flag 116) stored as 1 in the system data,
the ruby stands above its base: at most 12 pixels high, just above the base's
ink, starting at its left edge and inside the message band below the
picture; stored as 0, nothing is drawn above the
base. The base is drawn the same either way.
    tests/e2e/story_ruby.py [BUILD_DIR]     (default: build)"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from authored_story import Story, bounds  # noqa: E402

SCENARIO = '<BGCG 3><FONT color="#FF8000">■</FONT><ruby><rb 0>■</rb></ruby><HR>\n'
FRAME = 40
# The message window's first line, with room above it for the ruby.
AREA = (120, 330, 240, 410)
# The background is seen down to row 366 while the window shows; the
# window's band below it is where the ruby can be read over any picture.
BAND_TOP = 367


def orange(p):
    return p >> 16 > 0xC0 and 0x40 < (p >> 8 & 0xFF) < 0xC0 and p & 0xFF < 0x40


def white(p):
    return p & 0xC0C0C0 == 0xC0C0C0


def fail(message):
    print(f'ruby run failed: {message}', file=sys.stderr)
    sys.exit(1)


def page(build, ruby_shown):
    """(base, ruby) ink bounds of the page with the ruby setting."""
    with tempfile.TemporaryDirectory(prefix='morvel-ruby-') as folder:
        story = Story(build, folder)
        story.write_scenario('demo_start', SCENARIO)
        story.set_system_flags({116: ruby_shown})
        story.run(FRAME, dump=[FRAME])
        rows = story.frame(FRAME)
        base = bounds(rows, orange, AREA)
        if base is None:
            fail(f'no base glyph (ruby setting {ruby_shown})')
        ruby = bounds(rows, white, (AREA[0], AREA[1], AREA[2], base[1]))
        return base, ruby


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    base, ruby = page(build, 1)
    if ruby is None:
        fail(f'ruby shown (flag 116 = 1): nothing drawn above the base {base}')
    left, top, right, bottom = ruby
    if bottom - top > 12 or right - left > 12:
        fail(f'the ruby {ruby} is larger than its 12-pixel size')
    if bottom > base[1] or top < base[1] - 16:
        fail(f'the ruby {ruby} does not stand just above its base {base}')
    if top < BAND_TOP:
        fail(f'the ruby {ruby} reaches above the message band (from row {BAND_TOP}), over the picture')
    if abs(left - base[0]) > 3:
        fail(f'the ruby {ruby} does not start at its base\'s left edge {base}')

    hidden_base, hidden_ruby = page(build, 0)
    if hidden_ruby is not None:
        fail(f'ruby hidden (flag 116 = 0): {hidden_ruby} drawn above the base')
    if hidden_base != base:
        fail(f'the base moved with the ruby setting: {hidden_base}, {base}')
    print(f'ruby: base {base}, ruby {ruby} with flag 116 = 1; none with 0')


if __name__ == '__main__':
    main()
