#!/usr/bin/env python3
"""Ruby in the real executable as an author meets it: a page holds one
orange full-width square with a ruby square over it (white, the ruby's own
colour). With "ruby shown" (system flag 116) stored as 1 in the system data,
the ruby stands above its base: at most 12 pixels high, just above the base's
ink, starting at its left edge and inside the message band below the
picture; stored as 0, nothing is drawn above the
base. The base is drawn the same either way.
A reading left empty (for later) or open (its </rb> forgotten) loses no
text: each page of the story, and the page after it, is drawn as the same
story written without the mistake, and a reading left open is said once (the
guide's example in the guide's words).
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


GUIDE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'docs', 'content.md')
# A page, then a click to the next; the frames just before and after it.
PAGES = (60, 120)
NEXT_PAGE = '0 mouse 320 240\n70 button left down\n71 button left up\n'
OPEN = 'the reading is left open: no </rb> ends it before '


def guide():
    """The guide's ruby example, and its line for a reading left open."""
    with open(GUIDE, encoding='utf-8') as f:
        text = f.read()
    block = text.split('```text scenario/story_ruby.html\n', 1)[1].split('```', 1)[0]
    lines = [line.strip() for line in text.splitlines() if line.startswith('    morvel: ') and OPEN in line]
    if len(lines) != 1:
        fail(f'the guide shows {len(lines)} lines for a reading left open')
    return block, lines[0]


def pages(build, name, text):
    """The two pages of the story (scenario NAME, started first) with ruby
    shown, and what it said."""
    with tempfile.TemporaryDirectory(prefix='morvel-reading-') as folder:
        story = Story(build, folder)
        layout = os.path.join(story.game, 'cfg', 'layout_define.txt')
        with open(layout, 'rb') as f:
            lines = f.read().decode('cp932').split('\r\n')
        lines = [f'#start_scene "{name}"' if line.startswith('#start_scene') else line for line in lines]
        with open(layout, 'wb') as f:
            f.write('\r\n'.join(lines).encode('cp932'))
        story.write_scenario(name, text)
        story.set_system_flags({116: 1})
        story.run(PAGES[1], script=NEXT_PAGE, dump=list(PAGES))
        return [story.frame(n) for n in PAGES], story.stderr


def readings(build):
    """Each story with a reading's mistake draws the pages of the story
    written without it and says what the guide says."""
    block, guide_line = guide()
    ruby = 'scenario/story_ruby.html'
    cases = (
        ('a reading left for later', 'story_later', '<BGCG 3>硝<ruby><rb 0></rb></ruby>子の日。<HR>\n次の頁。<HR>\n',
         '<BGCG 3>硝子の日。<HR>\n次の頁。<HR>\n', ''),
        ('a forgotten </rb>', 'story_snow', '<BGCG 3>吹<ruby><rb 5>ふ</ruby>雪<ruby><rb 0>ぶ</rb></ruby>。<HR>\n'
         '次の頁。<HR>\n', '<BGCG 3>吹<ruby><rb 5>ふ</rb></ruby>雪<ruby><rb 0>ぶ</rb></ruby>。<HR>\n次の頁。<HR>\n',
         f'morvel: scenario/story_snow.html:1: <rb 5>ふ: {OPEN}</ruby>, so "ふ" is its ruby, and the text goes on '
         'after it (end each reading with </rb>)\n'),
        ('an empty reading left open', 'story_open', '<BGCG 3>硝<ruby><rb 0></ruby>子の日。<HR>\n次の頁。<HR>\n',
         '<BGCG 3>硝子の日。<HR>\n次の頁。<HR>\n',
         f'morvel: scenario/story_open.html:1: <rb 0>: {OPEN}</ruby>, so it is empty: no ruby is drawn (end each '
         'reading with </rb>)\n'),
        ('the guide\'s example with a forgotten </rb>', 'story_ruby',
         block.replace('<rb 4>じ</rb>', '<rb 4>じ', 1) + '次の頁。<HR>\n', block + '次の頁。<HR>\n', guide_line + '\n'),
    )
    if not guide_line.startswith(f'morvel: {ruby}:'):
        fail(f'the guide\'s line does not name {ruby}: {guide_line}')
    for what, name, mistaken, meant, said in cases:
        shown, stderr = pages(build, name, mistaken)
        expected, quiet = pages(build, name, meant)
        if quiet:
            fail(f'{what}: the story as meant said:\n{quiet}')
        if stderr != said:
            fail(f'{what}: said\n{stderr}\nnot\n{said}')
        for n, (page, meant_page) in enumerate(zip(shown, expected), 1):
            differ = sum(a != b for row, meant_row in zip(page, meant_page) for a, b in zip(row, meant_row))
            if differ:
                fail(f'{what}: page {n} differs from the story written without the mistake in {differ} pixels')
        if not any(a != b for row, other in zip(*expected) for a, b in zip(row, other)):
            fail(f'{what}: the click showed no next page')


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
    readings(build)
    print(f'ruby: base {base}, ruby {ruby} with flag 116 = 1; none with 0; readings left empty or open draw '
          'every character')


if __name__ == '__main__':
    main()
