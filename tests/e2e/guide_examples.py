#!/usr/bin/env python3
"""The examples of the author's guide (docs/content.md) played in the real
game, headless on the virtual clock, as an author would use them: the blocks
marked with a file name are written into a copy of the demo content as
Shift-JIS with CR LF (the layout example's keys replace the demo's lines of
the same keys), with pictures for the lists they name, and the main scene
(MORVEL_SCENE=27) starts the layout's first scenario, named as the guide
names it. Ctrl is held to read on. The runs check:
- the start scenario leads through its jump to the choice (the choice mode);
- the choice buttons show the pictures the guide says: picture N, N + 1
  under the pointer, N + 2 just after the click (dumped frames);
- each choice goes on with the scenario its case names, and the selectflag
  example jumps from the first message of a jumped-to scenario when its
  variable is set and stays when it is not: the resume slot of the last page
  names the scenario, the background and game variable 70, and the story
  then ends in the staff roll;
- a jump to a scenario that is not there says so on standard error, naming
  the file, why and the tag that asked, and the title comes back;
- the messages the guide shows for an author's mistakes (a misspelled FONT
  attribute, a ">" inside a comment, a tag that is no command, a missing scenario, a picture missing
  from its list line, a scenario saved as UTF-8, a last message without its
  <HR>, a command with too few numbers or whose word goes on, a ruby of two
  characters, a variable a save does not keep, a choice with every case
  hidden, a damaged scenario entry, a list line of blanks, a list saved with
  the byte-order mark, a WAVE file named .ogg, a list with LF line ends, a
  missing first scenario, a choice whose pictures are all missing, an empty
  scenario beside an archive, an emoji pasted as UTF-8, numbers in
  full-width digits or past 32 bits, a value a save cannot keep, an <else>
  written twice, a nested <if> without its <endif>, rubies off their
  character or cut at the text's edge, a third line under a heading, a line
  higher than the window) come out of the game word for word when the
  guide's examples carry that mistake, and the game takes the road the
  guide says;
- the guide's table of the lines a page holds: at each FONT size, that many
  lines show on one page and one more goes on on the next (said), also
  under a heading of size 2;
- the ruby example says nothing and shows its rubies;
- the sizes: a background shows rows 8 to 366 under the window, standing
  characters stand centred on x 160, 320 and 480 from the top, a VOZ one
  with its alpha and a BMP one with its green; Latin text breaks inside a
  word where the line is full;
- ruby shows above its character only with the player's ruby setting on
  (system flag 116), the rest of the page alike either way;
- during a choice the message window's frame stays as it is while the text
  of the message that holds the block goes;
- morvel-pack packs a file that packs and stores one that does not, as the
  guide's section on archives says;
- `<B>` is seen: in the guide's message window a bold run has clearly more
  ink than a plain run of the same characters (a dumped frame).
- a damaged entry of an archive of the guide's scenarios: morvel-pack list
  marks it alone, extract writes every other entry byte for byte with the
  guide's lines, both with status 1; and two entries of one name: list
  marks both, extract writes the first with the guide's lines;
- NameString n shows entry n of the #POPUPNAME_DEFINE list at #NamePlate;
- a voice name ends at "/" and one with a backslash is refused;
- the fade to black: <BGCG 0, 54> darkens to black whatever entry 0 holds,
  and entry 0 shows with TRANSITIONS off and on a page continued after it;
- the move example: character 0 in slot 0, then in slot 2 alone, and an Out
  of an empty slot changes nothing;
- the out-and-back example reads to its end in story_walk2, and without the
  bakery's <NameString -1> the walk's name plate stays over the bakery;
- text between <Select n> marks shows as the same text unmarked, and a
  blank just before a tag goes with it;
- the conversion commands as written: pipefail shows the stop at a
  character Shift-JIS lacks, the position finds its line, and a file with
  the byte-order mark converts once the mark is removed;
- the files the guide names for the demo's own words and totals hold them.
- the short rows an author looks for: a replaced scenario/in_cinema.html
  is the one the opening cinema plays; blanks at a line's start show as
  blanks; <B>, <FONT> and <P align> left open run on into the next
  message; text after </html> shows; script auto play turns its pages
  alike whatever is clicked or pressed; a WAVE at 8000, 22050 and 44100 Hz
  plays for its own length; a background named in Japanese shows; a keyed
  picture's smoothed edge shows where it is blended with the green; and
  teskogg.so plays Ogg music from the game folder and beside the program,
  said silent without it, where the guide and the README say in the same
  words.
The checks come in three parts, run one after the other or by name: traps
(the five from the fade to black to the conversion commands), rows (the
short rows just above) and examples (all the others).
    tests/e2e/guide_examples.py [BUILD_DIR] [examples|traps|rows]     (default: build, all)"""

import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_game import GameCopy, faults  # noqa: E402
import limits

GUIDE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'docs', 'content.md')

# Colours a 16-bit screen keeps exactly, none of them the key colour.
PICTURES = {
    'bg/black.bmp': 0x000000,
    'bg/room.bmp': 0x8040C0,
    'interface/window.bmp': 0x101018,
    'interface/choice_park.bmp': 0xF80000,
    'interface/choice_park_on.bmp': 0xF8F800,
    'interface/choice_park_down.bmp': 0x00F800 ^ 0x0000F8,
    'interface/choice_home.bmp': 0x0000F8,
    'interface/choice_home_on.bmp': 0x00FCF8,
    'interface/choice_home_down.bmp': 0xF800F8,
}
# The tunes of the guide's music list, copied from the demo's.
MUSIC = {'morning.ogg': 'bgm_title.ogg', 'park.ogg': 'bgm_park.ogg'}
BUTTON_SIZE = (240, 40)
# Two choices stand at heights 79 and 223, centred.
BUTTON_POINT = {0: (320, 79 + 20), 1: (320, 223 + 20)}
NOT_LOADED = 'not loaded'
# An emoji as its four UTF-8 bytes: Shift-JIS has no form for it.
EMOJI = '\U0001F600'.encode('utf-8')
TITLE, STAFF_ROLL = 5, 30


def fail(message):
    print(f'guide examples failed: {message}', file=sys.stderr)
    sys.exit(1)


def guide_blocks():
    """The blocks opened by "```text NAME": name -> text with LF ends."""
    blocks, name, body = {}, None, []
    with open(GUIDE, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if name is None and line.startswith('```text '):
                name, body = line[8:], []
            elif name is not None and line == '```':
                blocks[name] = '\n'.join(body) + '\n'
                name = None
            elif name is not None:
                body.append(line)
    return blocks


def as_saved(text):
    return text.replace('\n', '\r\n').encode('cp932')


def bmp(width, height, rgb):
    stride = (width * 3 + 3) & ~3
    row = bytes([rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16 & 0xFF]) * width
    row += b'\0' * (stride - 3 * width)
    pixels = row * height
    return (b'BM' + struct.pack('<IHHI', 54 + len(pixels), 0, 0, 54) +
            struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0) + pixels)


def key_of(line):
    word = line.strip().split(' ', 1)[0].split('\t', 1)[0]
    return word.lower() if word.startswith('#') else None


def write_examples(game, blocks):
    for name, text in blocks.items():
        path = os.path.join(game, *name.split('/'))
        if name == 'cfg/layout_define.txt':
            # The demo's layout with the example's lines in place of its own
            # lines of the same keys, as the guide tells an author to do.
            with open(path, 'rb') as f:
                demo = f.read().decode('cp932').split('\r\n')
            ours = [line for line in text.split('\n') if key_of(line)]
            keys = {key_of(line) for line in ours}
            text = '\n'.join([line for line in demo if line and key_of(line) not in keys] + ours) + '\n'
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(as_saved(text))
    for name, rgb in PICTURES.items():
        size = BUTTON_SIZE if 'choice_' in name else (640, 480) if name.startswith('bg/') else (600, 120)
        path = os.path.join(game, *name.split('/'))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(bmp(*size, rgb))
    # The list's JPEG entry and the music list's tunes: the demo has them.
    shutil.copy(os.path.join(game, 'data', 'Talk.jpg'), os.path.join(game, 'bg', 'park.jpg'))
    for ours, demo in MUSIC.items():
        shutil.copy(os.path.join(game, 'snd', 'bgm', demo), os.path.join(game, 'snd', 'bgm', ours))


def pixel(path, x, y):
    with open(path, 'rb') as f:
        data = f.read()
    offset = struct.unpack_from('<I', data, 10)[0]
    width, height = struct.unpack_from('<ii', data, 18)
    stride = (width * 3 + 3) & ~3
    at = offset + stride * (height - 1 - y) + 3 * x
    b, g, r = data[at:at + 3]
    return r << 16 | g << 8 | b


def near(a, b):
    return all(abs((a >> s & 0xFF) - (b >> s & 0xFF)) <= 8 for s in (0, 8, 16))


def resume_slot(path):
    """The scenario, the background and the game variables of the resume
    slot's state (the last page read)."""
    with open(path, 'rb') as f:
        data = f.read()
    at = 23
    values = struct.unpack_from('<10i', data, at)
    variables = data[at + 41:at + 41 + 250]
    at += 41 + 250
    (popups,) = struct.unpack_from('<i', data, at)
    at += 4 + 16 * popups
    name = bytearray()
    for i in range(32):
        b = data[at + i] ^ (((i + 0x3B) * 0xA5) & 0xFF)
        if b == 0:
            break
        name.append(b)
    return name.decode('cp932'), values[1], variables


def choice_frame(copy, script):
    """The frame the choice mode starts in, from a run that only reads on."""
    copy.forget_saves()
    run, trace = copy.run(script, frames=80, scene=27)
    problems = faults(run)
    if problems:
        fail('; '.join(problems) + '\n' + run.stderr)
    entered = [frame for frame, kind, n in trace if (kind, n) == ('mode', 3)]
    if not entered:
        fail(f'the start scenario never reached the choice: {trace}\n{run.stderr}')
    if NOT_LOADED in run.stderr:
        fail(f'an example names a file that is not there:\n{run.stderr}')
    return entered[0]


def play_branch(copy, read_on, choice, button):
    """Picks a choice; returns the resume slot of the last page."""
    x, y = BUTTON_POINT[button]
    at = choice + 30
    script = read_on + (f'{at - 10} mouse {x} {y}\n'
                        f'{at} button left down\n{at + 1} button left up\n')
    copy.forget_saves()
    dump = os.path.join(copy.folder, 'dump')
    shutil.rmtree(dump, ignore_errors=True)
    run, trace = copy.run(script, frames=at + 80, scene=27, dump=(dump, (at - 12, at - 2, at + 3)))
    problems = faults(run)
    if problems:
        fail('; '.join(problems) + '\n' + run.stderr)
    if NOT_LOADED in run.stderr:
        fail(f'something did not load:\n{run.stderr}')
    name = 'park' if button == 0 else 'home'
    for frame, picture in ((at - 12, name), (at - 2, name + '_on'), (at + 3, name + '_down')):
        seen = pixel(os.path.join(dump, f'frame-{frame:06d}.bmp'), x, y)
        wanted = PICTURES[f'interface/choice_{picture}.bmp']
        if not near(seen, wanted):
            fail(f'choice {button} at frame {frame} shows {seen:06X}, not choice_{picture} ({wanted:06X})')
    road = [(kind, n) for _, kind, n in trace]
    if ('scene', 30) not in road:
        fail(f'the story did not end in the staff roll: {road}')
    return resume_slot(copy.save_path('save-1.sav'))


def guide_samples():
    """The lines of standard error the guide shows, without their indent."""
    with open(GUIDE, encoding='utf-8') as f:
        return [line.strip() for line in f if line.startswith('    morvel: ')]


def sample(samples, start):
    found = [line for line in samples if line.startswith(start)]
    if len(found) != 1:
        fail(f'the guide shows {len(found)} lines starting "{start}"')
    return found[0]


def replaced(blocks, name, old, new):
    if old not in blocks[name]:
        fail(f'the guide\'s {name} has no "{old}"')
    return blocks[name].replace(old, new, 1)


def damaged_scenarios(copy, build):
    """The scenarios packed into scenario.dat (stored as they are), the first
    byte of story_choice's entry made a NUL byte."""
    tool = os.path.join(build, 'bin', 'morvel-pack')
    folder = os.path.join(copy.game, 'scenario')
    archive = os.path.join(copy.game, 'scenario.dat')
    subprocess.run([tool, 'create', '--layout', '1', archive, folder], check=True, stdout=subprocess.DEVNULL,
                   timeout=limits.seconds(60))
    # The loose folder goes aside, to come back after the run.
    os.rename(folder, os.path.join(copy.folder, 'scenario-aside'))
    with open(archive, 'rb') as f:
        data = bytearray(f.read())
    (count,) = struct.unpack_from('<i', data, 8)
    for i in range(count):
        at = 12 + 40 * i
        if data[at:at + 32].split(b'\0')[0] == b'story_choice.html':
            (offset,) = struct.unpack_from('<I', data, at + 32)
            data[offset] = 0
    with open(archive, 'wb') as f:
        f.write(data)


def empty_beside_archive(copy, build):
    """The guide's scenarios packed into scenario.dat and left loose beside
    it, story_choice's loose file emptied."""
    tool = os.path.join(build, 'bin', 'morvel-pack')
    subprocess.run([tool, 'create', '--layout', '1', os.path.join(copy.game, 'scenario.dat'),
                    os.path.join(copy.game, 'scenario')], check=True, stdout=subprocess.DEVNULL,
                   timeout=limits.seconds(60))
    with open(os.path.join(copy.game, 'scenario', 'story_choice.html'), 'wb'):
        pass


def layout_line(copy, key):
    with open(os.path.join(copy.game, 'cfg', 'layout_define.txt'), 'rb') as f:
        lines = f.read().decode('cp932').split('\r\n')
    return 1 + next(i for i, line in enumerate(lines) if line.startswith(key))


def told_mistakes(copy, blocks, read_on, build):
    """Each of the guide's messages for an author's mistake, from the game,
    with the guide's examples carrying the mistake; said once, and the road
    taken (the title, the staff roll, the game's stop at start) as the guide
    says."""
    samples = guide_samples()
    start = 'scenario/story_start.html'
    goscene_line = blocks[start].split('\n').index('<goscene story_choice><HR>') + 1
    hidden = replaced(blocks, 'scenario/story_choice.html', ',story_park,0,0>', ',story_park,70,1>')
    with open(os.path.join(copy.game, 'snd', 'se', 'se_click.wav'), 'rb') as f:
        demo_wave = f.read()
    layout = replaced(blocks, 'cfg/layout_define.txt', '#start_scene "story_start"', '#start_scene "story_x"')
    cases = (
        ('a misspelled FONT attribute', 'morvel: scenario/story_start.html:4: <FONT size="2" colour',
         {start: as_saved(replaced(blocks, start, ' color="#FFE080"', ' colour="#FFE080"'))}, []),
        ('a ">" inside a comment', 'morvel: scenario/story_start.html:2: <!-- a comment ->',
         {start: as_saved(replaced(blocks, start, '<!-- a comment -->', '<!-- a comment -> here -->'))}, []),
        ('a tag that is no command', 'morvel: scenario/story_start.html:7: <wait 60>: not a command',
         {start: as_saved(replaced(blocks, start, '"Good morning!', '<wait 60>"Good morning!'))}, []),
        ('a jump to a missing scenario', 'morvel: scenario "scenario/story_x.html" not loaded: not found, neither as '
         'a file nor in an archive; asked by scenario',
         {start: as_saved(replaced(blocks, start, '<goscene story_choice>', '<goscene story_x>'))}, []),
        ('a picture missing from its list line', 'morvel: picture "bg\\park.jpg" not loaded',
         {start: as_saved(replaced(blocks, start, '<BGCG 1>', '<BGCG 2>'))}, ['bg/park.jpg']),
        ('a scenario saved as UTF-8', 'morvel: scenario/story_start.html: saved as UTF-8',
         {start: b'\xef\xbb\xbf' + blocks[start].replace('\n', '\r\n').encode('utf-8')}, []),
        ('a last message without its <HR>', f'morvel: {start}:{goscene_line}: the file ends without the <HR>',
         {start: as_saved(replaced(blocks, start, '<goscene story_choice><HR>', '<goscene story_choice>'))}, [],
         STAFF_ROLL),
        ('too few numbers', f'morvel: {start}:6: <StandCharaIn 0>: too few numbers',
         {start: as_saved(replaced(blocks, start, '<StandCharaIn 0, 1>', '<StandCharaIn 0>'))}, []),
        ('a word going on', f'morvel: {start}:6: <SEPLAYS 2>: the word goes on',
         {start: as_saved(replaced(blocks, start, '<SEPLAY 2>', '<SEPLAYS 2>'))}, []),
        ('a ruby of two characters', 'morvel: scenario/story_ruby.html:2: <rb 0>あさ</rb>: a ruby is one character',
         {start: as_saved('<goscene story_ruby><HR>\n'),
          'scenario/story_ruby.html': as_saved(replaced(blocks, 'scenario/story_ruby.html', '<rb 0>あ</rb><rb 12>さ</rb>',
                                                        '<rb 0>あさ</rb>'))}, []),
        ('a variable a save does not keep', 'morvel: scenario/story_park.html:2: <flagset>: game variable 300',
         {start: as_saved('<goscene story_park><HR>\n'),
          'scenario/story_park.html': as_saved(replaced(blocks, 'scenario/story_park.html', '<flagset 70, 1>',
                                                        '<flagset 300, 1>'))}, []),
        ('a choice with every case hidden', 'morvel: scenario/story_choice.html:3: <select>: every <case>',
         {'scenario/story_choice.html': as_saved(replaced({'x': hidden}, 'x', ',story_home,0,0>',
                                                          ',story_home,71,1>'))}, [], TITLE),
        ('a damaged scenario entry', 'morvel: scenario "scenario/story_choice.html" not loaded: its entry in the '
         'archive scenario.dat is damaged', {}, [], TITLE, lambda: damaged_scenarios(copy, build)),
        ('a list line of blanks', 'morvel: cfg/bg_list.txt:4: the line names nothing',
         {'cfg/bg_list.txt': as_saved(replaced(blocks, 'cfg/bg_list.txt', "room\n\n", "room\n\t\n"))}, []),
        ('a list saved with the byte-order mark', 'morvel: cfg/bg_list.txt:1: the file begins with the UTF-8 '
         'byte-order mark', {'cfg/bg_list.txt': b'\xef\xbb\xbf' + blocks['cfg/bg_list.txt'].replace('\n', '\r\n').encode()},
         []),
        ('a WAVE file named .ogg', 'morvel: sound "snd\\bgm\\morning.ogg" not loaded: it holds WAVE data',
         {'snd/bgm/morning.ogg': demo_wave}, []),
        ('a list with LF line ends', 'morvel: the game stops: cfg/bg_list.txt: its lines end in LF alone',
         {'cfg/bg_list.txt': blocks['cfg/bg_list.txt'].encode('cp932')}, [], None),
        ('a missing first scenario', 'morvel: scenario "scenario/story_x.html" not loaded: not found, neither as a '
         'file nor in an archive; asked by cfg/layout_define.txt',
         {'cfg/layout_define.txt': None}, [], TITLE, lambda: write_examples(copy.game, {**blocks,
                                                                                     'cfg/layout_define.txt': layout})),
        ('a choice whose pictures are all missing', 'morvel: scenario/story_choice.html:3: <select>: no picture of',
         {}, ['interface/choice_park.bmp', 'interface/choice_home.bmp'], TITLE),
        ('an empty scenario beside an archive', 'morvel: scenario "scenario/story_choice.html" is empty (0 bytes)',
         {}, [], STAFF_ROLL, lambda: empty_beside_archive(copy, build)),
        ('an emoji pasted as UTF-8', 'morvel: scenario/story_ruby.html:2: bytes F0 9F 98 80',
         {start: as_saved('<goscene story_ruby><HR>\n'),
          'scenario/story_ruby.html': as_saved(replaced(blocks, 'scenario/story_ruby.html', '。<HR>',
                                                        '@@。<HR>')).replace(b'@@', EMOJI)}, []),
        ('a number in full-width digits', 'morvel: scenario/story_start.html:3: <BGCG ２>',
         {start: as_saved(replaced(blocks, start, '<BGCG 1>', '<BGCG ２>'))}, []),
        ('a number past 32 bits', 'morvel: scenario/story_start.html:3: <BGCG 4294967297>',
         {start: as_saved(replaced(blocks, start, '<BGCG 1>', '<BGCG 4294967297>'))}, []),
        ('a value a save cannot keep', 'morvel: scenario/story_park.html:2: <flagset>: game variable 70 becomes -1',
         {start: as_saved('<goscene story_park><HR>\n'),
          'scenario/story_park.html': as_saved(replaced(blocks, 'scenario/story_park.html', '<flagset 70, 1>',
                                                        '<flagset 70, -1>'))}, []),
        ('an <else> written twice', 'morvel: scenario/story_start.html:8: <else>: a second <else>',
         {start: as_saved(replaced(blocks, start, '<else>Flag 5 is not set.<endif>',
                                   '<else>Flag 5 is not set.<else>Never.<endif>'))}, []),
        ('a nested <if> without its <endif>', 'morvel: scenario/story_start.html:8: <if 6>: it takes the <endif>',
         {start: as_saved(replaced(blocks, start, '<if 5>Flag 5 is set.<else>', '<if 5>Flag 5 is set.<if 6>And 6.<else>'))},
         []),
        ('a ruby off its character', 'morvel: scenario/story_ruby.html:2: <rb 99999>',
         {start: as_saved('<goscene story_ruby><HR>\n'),
          'scenario/story_ruby.html': as_saved(replaced(blocks, 'scenario/story_ruby.html', '<rb 0>か</rb>',
                                                        '<rb 99999>か</rb>'))}, []),
        ('a ruby cut at the text\'s edge', 'morvel: scenario/story_ruby.html:2: <rb -7>',
         {start: as_saved('<goscene story_ruby><HR>\n'),
          'scenario/story_ruby.html': as_saved(replaced(blocks, 'scenario/story_ruby.html', '<rb 0>あ</rb>',
                                                        '<rb -7>あ</rb>'))}, []),
        ('a third line under a heading', 'morvel: scenario/story_start.html:1: the message is longer',
         {start: as_saved(replaced(blocks, start, 'the curtains.<HR>',
                                   'the curtains.<BR>A second line.<BR>A third line.<HR>'))}, []),
        ('a line higher than the window', 'morvel: scenario/story_start.html:1: a line of the message is higher',
         {start: as_saved(replaced(blocks, start, '<FONT size="2"', '<FONT size="5"'))}, []),
    )
    for what, start_of_line, files, removed, *road in cases:
        line = sample(samples, start_of_line)
        if what == 'a jump to a missing scenario' and f'{start}:{goscene_line} ' not in line:
            fail(f'the guide\'s line for {what} does not name line {goscene_line} of {start}: {line}')
        for name, data in files.items():
            if data is not None:
                with open(os.path.join(copy.game, *name.split('/')), 'wb') as f:
                    f.write(data)
        kept = {}
        for name in removed:
            path = os.path.join(copy.game, *name.split('/'))
            with open(path, 'rb') as f:
                kept[path] = f.read()
            os.remove(path)
        if len(road) > 1:
            road[1]()
        copy.forget_saves()
        run, trace = copy.run(read_on, frames=80, scene=27)
        if what == 'a list with LF line ends':
            # The game stops at start: its one message is its last line.
            # (The guide's layout example is written as the demo's layout with
            # its keys last, as write_examples writes it.)
            if f'layout_define.txt:{layout_line(copy, "#BG_DEFINE")})' not in line:
                fail(f'{what}: the guide\'s line does not name the #BG_DEFINE line: {line}')
            if run.returncode != 1 or run.stderr != line + '\n':
                fail(f'{what}: status {run.returncode}, said:\n{run.stderr}\nnot the guide\'s line\n  {line}')
        else:
            problems = faults(run)
            if problems:
                fail(f'{what}: ' + '; '.join(problems) + '\n' + run.stderr)
            if what == 'a missing first scenario' and f':{layout_line(copy, "#start_scene")} ' not in line:
                fail(f'{what}: the guide\'s line does not name the #start_scene line: {line}')
            if run.stderr.count(line + '\n') != 1:
                fail(f'{what}: the guide\'s line\n  {line}\nwas not said once:\n{run.stderr}')
        scenes = [n for _, kind, n in trace if kind == 'scene']
        if road and road[0] is not None and road[0] not in scenes:
            fail(f'{what}: the game did not take the road to scene {road[0]}: {scenes}')
        if road and road[0] == TITLE and STAFF_ROLL in scenes:
            fail(f'{what}: the story ended in the staff roll, not back at the title: {scenes}')
        aside = os.path.join(copy.folder, 'scenario-aside')
        if os.path.exists(aside):
            os.rename(aside, os.path.join(copy.game, 'scenario'))
        if os.path.exists(os.path.join(copy.game, 'scenario.dat')):
            os.remove(os.path.join(copy.game, 'scenario.dat'))
        write_examples(copy.game, blocks)
        for path, data in kept.items():
            with open(path, 'wb') as f:
                f.write(data)


def set_system_flag(copy, flag, value):
    """A system flag stored in the system data the next start reads."""
    path = copy.save_path('morvel.sav')
    if not os.path.exists(path):
        copy.run('', frames=1, scene=27)
    with open(path, 'rb') as f:
        data = bytearray(f.read())
    struct.pack_into('<i', data, 4 * flag, value)
    with open(path, 'wb') as f:
        f.write(data)


def frame_rows(path):
    with open(path, 'rb') as f:
        data = f.read()
    offset = struct.unpack_from('<I', data, 10)[0]
    width, height = struct.unpack_from('<ii', data, 18)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height):
        at = offset + stride * (height - 1 - y)
        rows.append([data[at + 3 * x + 2] << 16 | data[at + 3 * x + 1] << 8 | data[at + 3 * x] for x in range(width)])
    return rows


# The page of the guide's start scenario that holds the ruby, shown whole:
# one click turns the first page.
RUBY_SCRIPT = '0 mouse 320 200\n40 button left down\n41 button left up\n70 button left down\n71 button left up\n'
RUBY_FRAME = 140
# The message window's text, from #mes_xy 40, 367: its first line and the
# ruby band above it, clear of the window's buttons (the right column's from
# x 564, the left column's from row 404).
TEXT_AREA = (40, 347, 560, 404)
# While the window shows, the background is seen down to row 366 and the
# message band below it is the window's (the guide's sizes on the story
# screen): the ruby must stand in the band to be read over any picture.
BAND_TOP = 367


def page_with_ruby(copy, shown):
    copy.forget_saves()
    set_system_flag(copy, 116, shown)
    dump = os.path.join(copy.folder, 'dump')
    shutil.rmtree(dump, ignore_errors=True)
    run, _ = copy.run(RUBY_SCRIPT, frames=RUBY_FRAME + 1, scene=27, dump=(dump, (RUBY_FRAME,)))
    problems = faults(run)
    if problems:
        fail('ruby: ' + '; '.join(problems) + '\n' + run.stderr)
    return frame_rows(os.path.join(dump, f'frame-{RUBY_FRAME:06d}.bmp'))


def ruby_by_setting(copy):
    """The guide: ruby is drawn only while the ruby setting is on; the text is
    laid out the same without it."""
    on, off = page_with_ruby(copy, 1), page_with_ruby(copy, 0)
    left, top, right, bottom = TEXT_AREA
    # The text is drawn light on the dark window.
    ink = [(x, y) for y in range(top, bottom) for x in range(left, right) if off[y][x] & 0xC0C0C0 == 0xC0C0C0]
    if not ink:
        fail('ruby: the page with the ruby shows no text')
    text_top = min(y for _, y in ink)
    differ = [(x, y) for y in range(top, bottom) for x in range(left, right) if on[y][x] != off[y][x]]
    if not differ:
        fail('ruby: the page looks the same with the ruby setting on and off')
    ruby_box = (min(x for x, _ in differ), min(y for _, y in differ),
                max(x for x, _ in differ) + 1, max(y for _, y in differ) + 1)
    if ruby_box[3] > text_top + 2 or ruby_box[3] - ruby_box[1] > 14 or ruby_box[2] - ruby_box[0] > 14:
        fail(f'ruby: what the setting adds {ruby_box} is not one small character above the text (its top {text_top})')


def choice_window(copy, read_on, choice):
    """The guide: during a choice the message window's frame stays as it is
    and the text of the message that holds the block goes."""
    name = 'scenario/story_choice.html'
    path = os.path.join(copy.game, 'scenario', 'story_choice.html')
    with open(path, 'rb') as f:
        kept = f.read()
    # The question shares the block's message, so that its text is there to go.
    with open(path, 'wb') as f:
        f.write(as_saved('<html><body>\nWhere to? <select><case 0,story_park,0,0><case 3,story_home,0,0></select>'
                         '<HR>\n</body></html>\n'))
    copy.forget_saves()
    dump = os.path.join(copy.folder, 'dump')
    shutil.rmtree(dump, ignore_errors=True)
    at = choice + 20
    run, trace = copy.run(read_on, frames=at + 1, scene=27, dump=(dump, (at,)))
    with open(path, 'wb') as f:
        f.write(kept)
    if ('mode', 3) not in [(kind, n) for _, kind, n in trace]:
        fail(f'choice window: {name} with its question did not reach the choice: {trace}\n{run.stderr}')
    rows = frame_rows(os.path.join(dump, f'frame-{at:06d}.bmp'))
    light = (lambda p: p & 0xC0C0C0 == 0xC0C0C0)
    left, top, right, bottom = TEXT_AREA
    text = [(x, y) for y in range(top, bottom) for x in range(left, 540) if light(rows[y][x])]
    if text:
        fail(f'choice window: the question\'s text stays on the window during the choice, at {text[:3]}')
    # The window's buttons (REVIEW, WINDOW, CHOICE) stand in its right column.
    buttons = [(x, y) for y in range(370, 465) for x in range(560, 640) if light(rows[y][x])]
    if not buttons:
        fail('choice window: the message window\'s buttons are gone during the choice')
    # The scene above the window stands darkened.
    room = PICTURES['bg/room.bmp']
    seen = rows[200][40]
    if not all((seen >> s & 0xFF) < (room >> s & 0xFF) * 3 // 4 for s in (0, 8, 16) if room >> s & 0xFF):
        fail(f'choice window: the scene is not darkened during the choice ({seen:06X}, the room is {room:06X})')


def pack_choice(build):
    """The guide: layouts 2 and 3 pack a file that packs and store one that
    does not, whatever its kind; layout 1 packs none."""
    tool = os.path.join(build, 'bin', 'morvel-pack')
    with tempfile.TemporaryDirectory(prefix='morvel-guide-pack-') as folder:
        source = os.path.join(folder, 'snd')
        os.makedirs(source)
        files = {'packs.ogg': b'OggS' + b'\0' * 4000, 'stays.txt': random.Random(53).randbytes(4000)}
        for name, data in files.items():
            with open(os.path.join(source, name), 'wb') as f:
                f.write(data)
        for layout, packed in ((3, {'packs.ogg'}), (2, {'packs.ogg'}), (1, set())):
            archive = os.path.join(folder, f'snd{layout}.dat')
            subprocess.run([tool, 'create', '--layout', str(layout), archive, source], check=True,
                           stdout=subprocess.DEVNULL, timeout=limits.seconds(60))
            listed = subprocess.run([tool, 'list', archive], check=True, capture_output=True, text=True,
                                    timeout=limits.seconds(60)).stdout
            seen = set()
            for line in listed.splitlines():
                fields = line.split()
                if len(fields) == 3 and fields[2] in files:
                    size, stored = int(fields[0]), int(fields[1])
                    if size != len(files[fields[2]]):
                        fail(f'pack: {fields[2]} listed with size {size}')
                    if stored < size:
                        seen.add(fields[2])
            if seen != packed:
                fail(f'pack layout {layout}: packed {sorted(seen)}, not {sorted(packed)}:\n{listed}')


# A page with a bold and a plain run of the same characters, one a line,
# centred in the message window of the guide's layout (text from y 367, 22
# pixels), clear of the reading row's buttons at the window's sides; the
# next-page mark follows the plain run.
BOLD_RUN = '誰も朝の光'
BOLD_PAGE = ('<html><head><title>bold</title></head><body>\n'
             f'<P align="center"><B>{BOLD_RUN}</B><BR>{BOLD_RUN}</P><HR>\n</body></html>\n')
TEXT_TOP, FONT_SIZE = 367, 22
RUN_BOX = (320 - 3 * FONT_SIZE, 320 + 3 * FONT_SIZE)
WINDOW_RED = 0x10
BOLD_FRAME = 90
# The strokes of a bold run hold this many times the ink of the plain run
# at least (a one-pixel widening gives about 1.5).
BOLD_INK = 1.8


def check_bold(build, blocks):
    """The bold run's ink against the plain run's, read from a frame: the
    sum of the red level above the window's own over each line."""
    with GameCopy(build, prefix='morvel-guide-bold-') as copy:
        write_examples(copy.game, blocks)
        with open(os.path.join(copy.game, 'scenario', 'story_start.html'), 'wb') as f:
            f.write(as_saved(BOLD_PAGE))
        dump = os.path.join(copy.folder, 'dump')
        run, _ = copy.run('0 mouse 4 4\n', frames=BOLD_FRAME + 5, scene=27, dump=(dump, (BOLD_FRAME,)))
        problems = faults(run)
        if problems:
            fail('; '.join(problems) + '\n' + run.stderr)
        path = os.path.join(dump, f'frame-{BOLD_FRAME:06d}.bmp')
        rows = {}
        for y in range(TEXT_TOP - 4, TEXT_TOP + 3 * FONT_SIZE):
            rows[y] = sum(max(0, (pixel(path, x, y) >> 16) - WINDOW_RED) for x in range(*RUN_BOX))
        inked = [y for y, ink in rows.items() if ink > 0]
        gaps = [y for y in range(inked[0], inked[-1]) if rows[y] == 0] if inked else []
        if not inked or not gaps:
            fail(f'the page of a bold and a plain line shows no two lines of text ({len(inked)} rows inked)')
        bold = sum(ink for y, ink in rows.items() if y < gaps[0])
        plain = sum(ink for y, ink in rows.items() if y > gaps[-1])
        if bold < plain * BOLD_INK:
            fail(f'the bold run has {bold} of ink, the plain run of the same characters {plain}: '
                 'bold does not stand out')


def ruby_example(copy):
    """The guide's ruby example: nothing said, and with the ruby setting on
    its rubies stand above its first line, three runs of them."""
    path = os.path.join(copy.game, 'scenario', 'story_start.html')
    with open(path, 'rb') as f:
        kept = f.read()
    shutil.copy(os.path.join(copy.game, 'scenario', 'story_ruby.html'), path)
    frames = []
    for shown in (1, 0):
        copy.forget_saves()
        set_system_flag(copy, 116, shown)
        dump = os.path.join(copy.folder, 'dump')
        shutil.rmtree(dump, ignore_errors=True)
        run, _ = copy.run('0 mouse 4 4\n', frames=RUBY_FRAME + 1, scene=27, dump=(dump, (RUBY_FRAME,)))
        problems = faults(run)
        if problems or run.stderr:
            fail('the ruby example: ' + '; '.join(problems) + '\n' + run.stderr)
        frames.append(frame_rows(os.path.join(dump, f'frame-{RUBY_FRAME:06d}.bmp')))
    on, off = frames
    left, top, right, bottom = TEXT_AREA
    columns = sorted({x for y in range(top, bottom) for x in range(left, right) if on[y][x] != off[y][x]})
    runs = [x for i, x in enumerate(columns) if i == 0 or x - columns[i - 1] > 4]
    if len(runs) != 3:
        fail(f'the ruby example: its rubies stand in {len(runs)} runs, not 3 (over 朝, 漢 and 字): {runs}')
    above = sorted({y for y in range(top, BAND_TOP) for x in range(left, right) if on[y][x] != off[y][x]})
    if above:
        fail(f'the ruby example: its rubies reach rows {above[0]} to {above[-1]}, over the picture above the '
             f'message band (from row {BAND_TOP})')
    with open(path, 'wb') as f:
        f.write(kept)


# A page of a BMP and two VOZ characters over the guide's room background,
# with a first line of Latin text in capitals, words of nine letters.
SIZES_PAGE = ('<html><body>\n<BGCG 1><StandCharaIn 0, 0><StandCharaIn 1, 1><StandCharaIn 3, 2>'
              + 'ABCDEFGHI ' * 8 + '<HR>\n</body></html>\n')
SIZES_FRAME = 60


def sizes_and_breaks(build, blocks):
    """The guide's sizes: a background shows rows 8 to 366 beside the window;
    characters stand centred on x 160, 320 and 480 from the screen's top, a
    VOZ one through its alpha, a BMP one with its green; and a line of Latin
    text is full to its width, broken inside a word."""
    with GameCopy(build, prefix='morvel-guide-sizes-') as copy:
        write_examples(copy.game, blocks)
        with open(os.path.join(copy.game, 'chara', 'green.bmp'), 'wb') as f:
            f.write(bmp(200, 360, 0x00FF00))
        lists = os.path.join(copy.game, 'cfg', 'chara_list.txt')
        with open(lists, 'rb') as f:
            characters = [line for line in f.read().split(b'\r\n') if line and not line.startswith(b'//')]
        if len(characters) != 3:
            fail(f'the demo has {len(characters)} characters, not 3')
        with open(lists, 'wb') as f:
            f.write(b'\r\n'.join(characters + [b'chara\\green.bmp']) + b'\r\n')
        with open(os.path.join(copy.game, 'scenario', 'story_start.html'), 'wb') as f:
            f.write(as_saved(SIZES_PAGE))
        dump = os.path.join(copy.folder, 'dump')
        run, _ = copy.run('0 mouse 4 4\n', frames=SIZES_FRAME + 1, scene=27, dump=(dump, (SIZES_FRAME,)))
        problems = faults(run)
        if problems or NOT_LOADED in run.stderr:
            fail('sizes: ' + '; '.join(problems) + '\n' + run.stderr)
        rows = frame_rows(os.path.join(dump, f'frame-{SIZES_FRAME:06d}.bmp'))
    room = PICTURES['bg/room.bmp']
    # The background from row 8 (at x 600, right of the characters) down to
    # row 366 (at x 8, left of the window's picture and its buttons).
    top = [y for y in range(0, 40) if near(rows[y][600], room)]
    bottom = [y for y in range(300, 480) if near(rows[y][8], room)]
    if top[:1] != [8] or bottom[-1:] != [366] or len(bottom) != 67:
        fail(f'sizes: the background shows rows {top[:1]} to {bottom[-1:]}, not 8 to 366')
    for slot, centre in ((0, 160), (1, 320)):
        # Their heads, round and in the middle of their pictures (the green
        # of slot 2 reaches into slot 1's picture).
        figure = [x for x in range(centre - 100, centre + 100)
                  if rows[70][x] != 0x00FF00 and not near(rows[70][x], room)]
        middle = (figure[0] + figure[-1] + 1) / 2 if figure else None
        if not figure or abs(middle - centre) > 2 or len(figure) > 200:
            fail(f'sizes: the character in slot {slot} stands over x {figure[:1]} to {figure[-1:]}, not centred on '
                 f'{centre}')
        if not near(rows[30][centre - 95], room):
            fail(f'sizes: the VOZ character in slot {slot} hides the background at its corner (no alpha)')
    green = [x for x in range(0, 640) if rows[8][x] == 0x00FF00]
    if (green[:1], green[-1:]) != ([380], [579]) or rows[7][480] == 0x00FF00:
        fail(f'sizes: the BMP character in slot 2 shows its green over x {green[:1]} to {green[-1:]} from row 8, '
             'not 380 to 579')
    # The first line (glyphs from y 367 + 12, the ruby's room) holds five
    # words and a blank up to x 540; broken at a blank it would end there,
    # broken where it is full it goes on towards x 600, under the window's
    # REVIEW button from x 564.
    ink = [x for y in range(379, 399) for x in range(40, 564) if rows[y][x] & 0xC0C0C0 == 0xC0C0C0]
    if not ink or max(ink) < 552:
        fail(f'sizes: the first line of Latin text ends at x {max(ink) if ink else None}, broken at a blank')


def pack_damaged(build, blocks):
    """The guide's damaged entry: the guide's scenarios packed with layout 3,
    story_start.html's data overwritten; list marks it alone, extract writes
    every other entry byte for byte and says the guide's two lines, and both
    end with status 1."""
    tool = os.path.join(build, 'bin', 'morvel-pack')
    lines = []
    with open(GUIDE, encoding='utf-8') as f:
        lines = [line.strip() for line in f if line.startswith('    morvel-pack: ')]
    if len(lines) != 4:
        fail(f'the guide shows {len(lines)} lines of morvel-pack, not 4')
    lines, doubled = lines[:2], lines[2:]
    files = {name.split('/', 1)[1]: as_saved(text) for name, text in blocks.items() if name.startswith('scenario/')}
    with tempfile.TemporaryDirectory(prefix='morvel-guide-damaged-') as folder:
        os.makedirs(os.path.join(folder, 'scenario'))
        for name, data in files.items():
            with open(os.path.join(folder, 'scenario', name), 'wb') as f:
                f.write(data)
        subprocess.run([tool, 'create', '--layout', '3', 'scenario.dat', 'scenario'], cwd=folder, check=True,
                       stdout=subprocess.DEVNULL, timeout=limits.seconds(60))
        with open(os.path.join(folder, 'scenario.dat'), 'rb') as f:
            data = bytearray(f.read())
        (count,) = struct.unpack_from('<i', data, 8)
        for i in range(count):
            at = 12 + 268 * i
            if data[at:at + 256].split(b'\0')[0] == b'story_start.html':
                offset, _, stored = struct.unpack_from('<III', data, at + 256)
                data[offset:offset + stored] = random.Random(67).randbytes(stored)
        with open(os.path.join(folder, 'scenario.dat'), 'wb') as f:
            f.write(data)
        listed = subprocess.run([tool, 'list', 'scenario.dat'], cwd=folder, capture_output=True, text=True, timeout=limits.seconds(60))
        marked = [line.split()[-2] for line in listed.stdout.splitlines() if line.endswith('(damaged)')]
        if listed.returncode != 1 or marked != ['story_start.html']:
            fail(f'pack: list marks {marked} with status {listed.returncode}, not story_start.html with 1')
        out = os.path.join(folder, 'out')
        extracted = subprocess.run([tool, 'extract', 'scenario.dat', out], cwd=folder, capture_output=True,
                                   text=True, timeout=limits.seconds(60))
        said = extracted.stderr.splitlines()
        # The guide's numbers are its own archive's.
        if (extracted.returncode != 1 or len(said) != 2 or re.sub(r'\d+', 'N', said[0]) != re.sub(r'\d+', 'N', lines[0])
                or said[1] != lines[1]):
            fail(f'pack: extract ended with status {extracted.returncode}, said:\n{extracted.stderr}\nnot the '
                 'guide\'s lines:\n' + '\n'.join(lines))
        written = sorted(os.listdir(out))
        if written != sorted(set(files) - {'story_start.html'}):
            fail(f'pack: extract wrote {written}')
        for name in written:
            with open(os.path.join(out, name), 'rb') as f:
                if f.read() != files[name]:
                    fail(f'pack: {name} was not written byte for byte')
        pack_doubled(tool, folder, files, doubled)


def pack_doubled(tool, folder, files, lines):
    """Two entries of one name, as the guide says it: story_walk2.html's
    entry renamed Story_Start.html (as long); list marks both, extract writes
    the first and every other entry, says the guide's two lines, and both end
    with status 1."""
    subprocess.run([tool, 'create', '--layout', '3', 'doubled.dat', 'scenario'], cwd=folder, check=True,
                   stdout=subprocess.DEVNULL, timeout=limits.seconds(60))
    with open(os.path.join(folder, 'doubled.dat'), 'rb') as f:
        data = bytearray(f.read())
    (count,) = struct.unpack_from('<i', data, 8)
    for i in range(count):
        at = 12 + 268 * i
        if data[at:at + 256].split(b'\0')[0] == b'story_walk2.html':
            data[at:at + 16] = b'Story_Start.html'
    with open(os.path.join(folder, 'doubled.dat'), 'wb') as f:
        f.write(data)
    listed = subprocess.run([tool, 'list', 'doubled.dat'], cwd=folder, capture_output=True, text=True,
                            timeout=limits.seconds(60))
    marked = [line.split()[2] for line in listed.stdout.splitlines() if '(same name as entry ' in line]
    if listed.returncode != 1 or marked != ['story_start.html', 'Story_Start.html']:
        fail(f'pack: list marks {marked} with status {listed.returncode}, not both names with 1')
    out = os.path.join(folder, 'out-doubled')
    extracted = subprocess.run([tool, 'extract', 'doubled.dat', out], cwd=folder, capture_output=True, text=True,
                               timeout=limits.seconds(60))
    said = extracted.stderr.replace('doubled.dat', 'scenario.dat').splitlines()
    if (extracted.returncode != 1 or [re.sub(r'\d+', 'N', line) for line in said] !=
            [re.sub(r'\d+', 'N', line) for line in lines]):
        fail(f'pack: extract ended with status {extracted.returncode}, said:\n{extracted.stderr}\nnot the '
             'guide\'s lines:\n' + '\n'.join(lines))
    written = sorted(os.listdir(out))
    if written != sorted(set(files) - {'story_walk2.html'}):
        fail(f'pack: extract wrote {written}')
    with open(os.path.join(out, 'story_start.html'), 'rb') as f:
        if f.read() != files['story_start.html']:
            fail('pack: the first entry of the name was not the one written')


def frame_of(copy, page, frame, what):
    """The frame of a run of the story whose start scenario is `page`."""
    with open(os.path.join(copy.game, 'scenario', 'story_start.html'), 'wb') as f:
        f.write(as_saved(page))
    copy.forget_saves()
    dump = os.path.join(copy.folder, 'dump')
    shutil.rmtree(dump, ignore_errors=True)
    run, _ = copy.run('0 mouse 4 4\n', frames=frame + 1, scene=27, dump=(dump, (frame,)))
    problems = faults(run)
    if problems or run.stderr:
        fail(f'{what}: ' + '; '.join(problems) + '\n' + run.stderr)
    return frame_rows(os.path.join(dump, f'frame-{frame:06d}.bmp'))


def differing(a, b):
    return [(x, y) for y in range(len(a)) for x in range(len(a[y])) if a[y][x] != b[y][x]]


NAME_PAGE = '<html><body>\n<BGCG 1><NameString {}>朝。<HR>\n</body></html>\n'
NAME_FRAME = 40


def name_plate(build, blocks):
    """NameString n shows entry n of the #POPUPNAME_DEFINE list (comments
    not counted) at #NamePlate: -1 shows none; a changed entry 1 changes
    what NameString 1 shows, and only there."""
    x, y = (int(v) for v in blocks['cfg/layout_define.txt'].split('#NamePlate ')[1].split('\n')[0].split(','))
    with GameCopy(build, prefix='morvel-guide-name-') as copy:
        write_examples(copy.game, blocks)
        layout = os.path.join(copy.game, 'cfg', 'layout_define.txt')
        with open(layout, 'rb') as f:
            listed = [line for line in f.read().decode('cp932').split('\r\n') if line.startswith('#POPUPNAME_DEFINE')]
        path = os.path.join(copy.game, *listed[0].split()[1].split('\\'))
        none = frame_of(copy, NAME_PAGE.format(-1), NAME_FRAME, 'NameString -1')
        named = frame_of(copy, NAME_PAGE.format(1), NAME_FRAME, 'NameString 1')
        with open(path, 'rb') as f:
            lines = f.read().split(b'\r\n')
        entries = [i for i, line in enumerate(lines) if line and not line.startswith(b'//')]
        if entries[0] == 0:
            fail(f'{listed[0]}: its list has no comment before its entries, so the entries are not seen counted')
        lines[entries[1]] = 'ミオミオミオ'.encode('cp932')
        with open(path, 'wb') as f:
            f.write(b'\r\n'.join(lines))
        renamed = frame_of(copy, NAME_PAGE.format(1), NAME_FRAME, 'NameString 1, its entry changed')
    for what, a, b in (('NameString 1 beside -1', none, named), ('a changed entry 1', named, renamed)):
        changed = differing(a, b)
        if not changed or min(p[0] for p in changed) < x or min(p[1] for p in changed) < y:
            fail(f'{what}: the frame changes at {changed[:1]}..., not from #NamePlate {x}, {y} on')


def lines_table():
    """The guide's table of how many lines a page holds: (FONT sizes, lines)."""
    with open(GUIDE, encoding='utf-8') as f:
        text = f.read()
    section = text[text.index('### How many lines a page holds'):]
    rows = []
    for line in section.split('\n'):
        cells = [c.strip() for c in line.strip().strip('|').split('|')] if line.startswith('| ') else []
        if len(cells) != 3 or not cells[2].isdigit():
            if rows:
                break
            continue
        if ' to ' in cells[0]:
            low, high = (int(v) for v in cells[0].split(' to '))
            sizes = list(range(low, high + 1))
        else:
            sizes = [int(v) for v in cells[0].split(' and ')]
        rows.append((sizes, int(cells[2])))
    if not rows:
        fail('the guide has no table of the lines a page holds')
    return rows


def window_lines(build, blocks):
    """The guide's lines a page holds, in the layout of its example: for each
    FONT size of its table, a message of that many lines of the size shows on
    one page, one of a line more goes on on the next page (and says so); a
    heading of size 2 leaves room for two lines of the base size."""
    line = '一二三四五'
    pages = []
    for sizes, count in lines_table():
        for size in sizes:
            for lines, carried in ((count, False), (count + 1, True)):
                body = '<BR>'.join([line] * lines)
                pages.append((f'{"over" if carried else "fit"}{size + 4}', carried,
                              f'<BGCG 1><FONT size="{size}">{body}</FONT><HR>'))
    heading = '<P align="center"><FONT size="2">見出し</FONT></P>'
    pages.append(('head2', False, f'<BGCG 1>{heading}{line}<BR>{line}<HR>'))
    pages.append(('head3', True, f'<BGCG 1>{heading}{line}<BR>{line}<BR>{line}<HR>'))
    with GameCopy(build, prefix='morvel-guide-lines-') as copy:
        write_examples(copy.game, blocks)
        folder = os.path.join(copy.game, 'scenario')
        names = [name for name, _, _ in pages]
        with open(os.path.join(folder, 'story_start.html'), 'wb') as f:
            f.write(as_saved(f'<goscene {names[0]}><HR>\n'))
        for i, (name, _, page) in enumerate(pages):
            jump = f'<goscene {names[i + 1]}><HR>\n' if i + 1 < len(pages) else ''
            with open(os.path.join(folder, f'{name}.html'), 'wb') as f:
                f.write(as_saved(f'<html><body>\n{page}\n{jump}</body></html>\n'))
        copy.forget_saves()
        run, trace = copy.run('0 mouse 4 4\n1 key 0x1D down\n', frames=40 + 8 * len(pages), scene=27)
    problems = faults(run)
    if problems:
        fail('lines a page holds: ' + '; '.join(problems) + '\n' + run.stderr)
    if ('scene', STAFF_ROLL) not in [(kind, n) for _, kind, n in trace]:
        fail(f'lines a page holds: the chain of pages did not reach the story\'s end:\n{run.stderr}')
    said = {m.group(1) for m in re.finditer(r'morvel: scenario/(\w+)\.html:\d+: the message is longer than the message '
                                            r'window shows; it goes on on the next page', run.stderr)}
    wanted = {name for name, carried, _ in pages if carried}
    if said != wanted:
        fail(f'lines a page holds: the pages carried on are {sorted(said)}, not the guide\'s {sorted(wanted)}:\n'
             f'{run.stderr}')
    if 'higher than the message window' in run.stderr:
        fail(f'lines a page holds: a line of the guide\'s sizes is said higher than the window:\n{run.stderr}')


def voice_names(build, blocks):
    """A voice name is a file name alone: a name with a folder in it, by "/"
    or by a backslash, is refused and said with its line, while a "/" after
    a blank closes the tag."""
    with GameCopy(build, prefix='morvel-guide-voice-') as copy:
        write_examples(copy.game, blocks)
        with open(os.path.join(copy.game, 'scenario', 'story_start.html'), 'wb') as f:
            f.write(as_saved('<BGCG 1><VOICE zz/0001>一。<HR>\n<VOICE zz\\0002>二。<HR>\n<VOICE zz_0003 />三。<HR>\n'))
        copy.forget_saves()
        run, _ = copy.run('0 mouse 4 4\n1 key 0x1D down\n', frames=60, scene=27)
    problems = faults(run)
    said = run.stderr.splitlines()
    asked = [line for line in said if 'snd/voice/' in line and 'not loaded' in line]
    refused = [line for line in said if 'holds a folder' in line]
    if (problems or len(asked) != 1 or 'snd/voice/zz_0003.ogg"' not in asked[0] or len(refused) != 2
            or 'story_start.html:1:' not in refused[0] or '"zz/0001"' not in refused[0]
            or 'story_start.html:2:' not in refused[1] or 'zz\\0002' not in refused[1]):
        fail('voice names: ' + '; '.join(problems) + ' not zz/0001 and zz\\0002 refused at their lines and only '
             f'snd/voice/zz_0003.ogg asked for:\n{run.stderr}')


# One click turns the first page once it is whole; the next page shows whole
# by frame PAGE_TWO.
TURN_ONCE = '0 mouse 320 200\n40 button left down\n41 button left up\n'
PAGE_ONE, PAGE_TWO = 38, 80
# Where the background shows, right of the characters and above the window.
BACKGROUND_POINT = (600, 100)


def turned_frames(copy, files, frames, script=TURN_ONCE):
    """The dumped frames of a run of the story from story_start with the given
    scenarios written; the run must say nothing."""
    for name, text in files.items():
        with open(os.path.join(copy.game, *name.split('/')), 'wb') as f:
            f.write(as_saved(text))
    dump = os.path.join(copy.folder, 'dump')
    shutil.rmtree(dump, ignore_errors=True)
    run, _ = copy.run(script, frames=max(frames) + 1, scene=27, dump=(dump, frames))
    problems = faults(run)
    if problems or run.stderr:
        fail(f'{list(files)}: ' + '; '.join(problems) + '\n' + run.stderr)
    return [frame_rows(os.path.join(dump, f'frame-{n:06d}.bmp')) for n in frames]


def fade_to_black(build, blocks):
    """<BGCG 0, 54> darkens the screen to black whatever entry 0 holds; entry
    0 shows with the player's TRANSITIONS off, and on a page continued after
    the fade."""
    bright = 0xF8F800
    page = '<html><body>\n<BGCG 1>The room.<HR>\n<BGCG 0, 54>The light goes.<HR>\n</body></html>\n'
    x, y = BACKGROUND_POINT
    with GameCopy(build, prefix='morvel-guide-fade-') as copy:
        write_examples(copy.game, blocks)
        with open(os.path.join(copy.game, 'bg', 'black.bmp'), 'wb') as f:
            f.write(bmp(640, 480, bright))
        seen = {}
        # Transitions on last: the page continued below is that run's.
        for transitions in (0, 1):
            copy.forget_saves()
            set_system_flag(copy, 106, transitions)
            rows = turned_frames(copy, {'scenario/story_start.html': page}, (PAGE_ONE, PAGE_TWO))
            seen[transitions] = [rows[0][y][x], rows[1][y][x]]
        room = PICTURES['bg/room.bmp']
        if not all(near(a, b) for a, b in zip(seen[1] + seen[0], (room, 0, room, bright))):
            fail(f'fade to black: the background shows {seen[1]} with transitions and {seen[0]} without, not room '
                 f'then black, and room then entry 0')
        # The resume point is the faded page: the title's CONTINUE brings it back.
        dump = os.path.join(copy.folder, 'dump')
        shutil.rmtree(dump, ignore_errors=True)
        run, trace = copy.run('0 mouse 260 368\n100 button left down\n101 button left up\n', frames=260, scene=5,
                              dump=(dump, (259,)))
        continued = frame_rows(os.path.join(dump, 'frame-000259.bmp'))[y][x]
        if faults(run) or ('scene', 27) not in [(kind, n) for _, kind, n in trace] or not near(continued, bright):
            fail(f'fade to black: the continued page shows {continued:06X}, not entry 0 {bright:06X}: {trace}\n'
                 + run.stderr)


def character_moves(build, blocks):
    """The guide's move example: character 0 stands in slot 0, then in slot 2
    alone; an Out of an empty slot changes nothing and says nothing."""
    example = blocks['scenario/story_move.html']
    start = {'scenario/story_start.html': '<goscene story_move><HR>\n'}
    with GameCopy(build, prefix='morvel-guide-move-') as copy:
        write_examples(copy.game, blocks)
        rows = turned_frames(copy, start, (PAGE_ONE, PAGE_TWO))
        extra = turned_frames(copy, {**start, 'scenario/story_move.html': replaced(
            blocks, 'scenario/story_move.html', '<StandCharaOut 0>', '<StandCharaOut 0><StandCharaOut 1>')},
            (PAGE_ONE, PAGE_TWO))
    room = PICTURES['bg/room.bmp']
    # Row 70 crosses the heads of the demo's characters.
    standing = [[slot for slot, x in enumerate((160, 320, 480)) if not near(page[70][x], room)] for page in rows]
    if standing != [[0], [2]]:
        fail(f'moving a character: it stands in slots {standing}, not [0] then [2]\n{example}')
    if differing(rows[1], extra[1]):
        fail('moving a character: an Out of the empty slot 1 changed the picture')


def out_and_back(build, blocks):
    """The out-and-back example reads through to its end in story_walk2; the
    bakery's <NameString -1> is what takes the walk's name plate away."""
    x, y = (int(v) for v in blocks['cfg/layout_define.txt'].split('#NamePlate ')[1].split('\n')[0].split(','))
    start = {'scenario/story_start.html': '<goscene story_walk><HR>\n'}
    with GameCopy(build, prefix='morvel-guide-walk-') as copy:
        write_examples(copy.game, blocks)
        copy.forget_saves()
        with open(os.path.join(copy.game, 'scenario', 'story_start.html'), 'wb') as f:
            f.write(as_saved(start['scenario/story_start.html']))
        run, trace = copy.run('0 mouse 4 4\n1 key 0x1D down\n', frames=80, scene=27)
        name, bg, _ = resume_slot(copy.save_path('save-1.sav'))
        if faults(run) or run.stderr or (name, bg) != ('scenario/story_walk2.html', 1) or \
                ('scene', STAFF_ROLL) not in [(kind, n) for _, kind, n in trace]:
            fail(f'out and back: the story ended on {name} with background {bg}, not story_walk2 with 1: {trace}\n'
                 + run.stderr)
        bakery = turned_frames(copy, start, (PAGE_TWO,))
        kept = turned_frames(copy, {**start, 'scenario/story_bakery.html': replaced(
            blocks, 'scenario/story_bakery.html', '<NameString -1>', '')}, (PAGE_TWO,))
    changed = differing(bakery[0], kept[0])
    if not changed or min(p[0] for p in changed) < x or min(p[1] for p in changed) < y:
        fail(f'out and back: without <NameString -1> the bakery page changes at {changed[:1]}..., not in the name '
             f'plate from {x}, {y}')


def select_marks(build, blocks):
    """Text between <Select n> marks shows as the same text unmarked, once
    whole; a blank just before a tag goes with the tag."""
    page = '<html><body>\n<BGCG 1>The road forks:{}<HR>\n</body></html>\n'
    shown = {}
    with GameCopy(build, prefix='morvel-guide-select-') as copy:
        write_examples(copy.game, blocks)
        for text in ('<Select 0> right</Select 0> or left.', ' right or left.', ' <Select 0>right</Select 0> or left.',
                     'right or left.'):
            shown[text] = turned_frames(copy, {'scenario/story_start.html': page.format(text)}, (PAGE_TWO,),
                                        script='0 mouse 4 4\n')[0]
    frames = list(shown.values())
    if differing(frames[0], frames[1]) or differing(frames[2], frames[3]) or not differing(frames[1], frames[3]):
        fail('<Select n>: the marked text does not show as the same text unmarked, or the blank before a mark stays')


def conversion_commands():
    """The guide's conversion, run as written: with pipefail a character that
    Shift-JIS lacks fails the line (without it the line passes, the file cut
    short), the position iconv gives finds the character's line, and a file
    that begins with the byte-order mark converts once the mark is removed."""
    with open(GUIDE, encoding='utf-8') as f:
        commands = [line[4:].split('  #')[0].rstrip() for line in f if line.startswith('    ')]
    convert = [c for c in commands if c.startswith('iconv -f UTF-8 -t CP932 story.txt')]
    lines_before = [c for c in commands if c.startswith('head -c 1234 story.txt')]
    from_it = [c for c in commands if c.startswith('tail -c +1235 story.txt')]
    unmark = [c for c in commands if c.startswith("sed -i '1s/^") and c.endswith(' story.txt')]
    if 'set -o pipefail' not in commands or not (len(convert) == len(lines_before) == len(from_it) == len(unmark) == 1):
        fail(f'the guide\'s conversion commands are not there as expected: {convert} {lines_before} {from_it} {unmark}')

    def bash(command, folder):
        return subprocess.run(['bash', '-c', command], cwd=folder, capture_output=True, timeout=limits.seconds(30))

    text = 'The first line.\n朝の光。\nShe smiles 😀 at the door.\nThe last line.\n'
    at = len(text[:text.index('😀')].encode())
    with tempfile.TemporaryDirectory(prefix='morvel-guide-iconv-') as folder:
        os.makedirs(os.path.join(folder, 'scenario'))
        with open(os.path.join(folder, 'story.txt'), 'w', encoding='utf-8') as f:
            f.write(text)
        loose, strict = bash(convert[0], folder), bash('set -o pipefail\n' + convert[0], folder)
        said = strict.stderr.decode()
        if loose.returncode != 0 or strict.returncode == 0 or f'position {at}' not in said:
            fail(f'conversion: status {loose.returncode} without pipefail and {strict.returncode} with it, said '
                 f'"{said.strip()}", not 0, not 0, position {at}')
        with open(os.path.join(folder, 'scenario', 'story.html'), 'rb') as f:
            if f.read() != as_saved(text[:text.index('😀')]) + b'\r':
                fail('conversion: the cut file is not the text up to the character')
        count = bash(lines_before[0].replace('1234', str(at)), folder).stdout.decode().strip()
        line = bash(from_it[0].replace('1235', str(at + 1)), folder).stdout.decode()
        if count != '2' or line != '😀 at the door.\n':
            fail(f'conversion: the guide\'s commands find {count} lines before it and "{line}", not 2 and the third '
                 'line from the emoji')
        with open(os.path.join(folder, 'story.txt'), 'wb') as f:
            f.write(b'\xef\xbb\xbf' + text.replace('😀', ':)').encode())
        marked = bash('set -o pipefail\n' + convert[0], folder)
        removed = bash(unmark[0] + '\nset -o pipefail\n' + convert[0], folder)
        with open(os.path.join(folder, 'scenario', 'story.html'), 'rb') as f:
            converted = f.read()
        if (marked.returncode == 0 or 'position 0' not in marked.stderr.decode() or removed.returncode != 0
                or converted != as_saved(text.replace('😀', ':)'))):
            fail(f'conversion: with the byte-order mark said "{marked.stderr.decode().strip()}"; once removed, '
                 f'status {removed.returncode} and {converted!r}')


def demo_words(build):
    """The places the guide gives for the demo's own words and totals hold
    them: the totals' line, the window title, the music room's titles, the
    staff roll's pictures and the epilogue."""
    root = os.path.join(os.path.dirname(GUIDE), '..')
    for name, words in (('game/menus/data_dialog.cpp', ('CDataDialog::CompletionLine', '／１５', '／２７１', '／４１')),
                        ('game/shell/game_app.cpp', ('CGameApp::GetWindowOption', '"Morvel ver1.03"')),
                        ('game/scenes/music_room_tables.cpp', ('MusicTitleTable', '"01・朝の光"', '"15・また明日"')),
                        ('tools/demo/content_extras.cpp', ('AddStaffRoll', 'kaitui'))):
        with open(os.path.join(root, name), encoding='utf-8') as f:
            text = f.read()
        missing = [w for w in words if w not in text]
        if missing:
            fail(f'the guide\'s demo words: {name} holds no {missing}')
    listed = subprocess.run([os.path.join(build, 'bin', 'morvel-pack'), 'list',
                             os.path.join(build, 'demo', 'interface.dat')], check=True, capture_output=True,
                            text=True, timeout=limits.seconds(60)).stdout.lower()
    # Two of them end in "_kari", as the guide's table of fixed names says.
    rolls = [f'stuffrol\\s_roll{n:03d}{"_kari" if n in (10, 12) else ""}.bmp' for n in range(17)]
    found = sorted(line.split()[-1] for line in listed.splitlines() if 'stuffrol\\s_roll' in line)
    if found != rolls:
        fail(f'the staff roll is {found} in interface.dat, not s_roll000.bmp to s_roll016.bmp')
    epilogue = [os.path.join(build, 'demo', 'scenario', f'kaitui{h}.html') for h in range(1, 5)]
    if not all(os.path.exists(p) for p in epilogue):
        fail('the demo has no epilogue kaitui1.html to kaitui4.html')


def examples(build, blocks):
    """The guide's story, its choices and branches, the lines for an
    author's mistakes, ruby, the window during a choice, the packer, bold,
    sizes, the name plate, voices and the demo's own words."""
    # Ctrl held from the start reads on, a page every other frame.
    read_on = '0 mouse 4 4\n1 key 0x1D down\n'
    with GameCopy(build, prefix='morvel-guide-') as copy:
        write_examples(copy.game, blocks)
        choice = choice_frame(copy, read_on)

        # (picked button, scenario of the last page, its background, variable 70)
        for button, scenario, background, flag in ((0, 'scenario/story_late.html', 1, 1),
                                                   (1, 'scenario/story_home.html', 1, 0)):
            name, bg, variables = play_branch(copy, read_on, choice, button)
            if (name, bg, variables[70]) != (scenario, background, flag):
                fail(f'choice {button} ended on {name} with background {bg} and variable 70 = {variables[70]}, '
                     f'not {scenario}, {background}, {flag}')

        told_mistakes(copy, blocks, read_on, build)
        ruby_by_setting(copy)
        ruby_example(copy)
        choice_window(copy, read_on, choice)

        # A jump to a scenario that is not there: said, then the title.
        os.remove(os.path.join(copy.game, 'scenario', 'story_choice.html'))
        copy.forget_saves()
        run, trace = copy.run(read_on, frames=80, scene=27)
        goscene_line = blocks['scenario/story_start.html'].split('\n').index('<goscene story_choice><HR>') + 1
        said = ('morvel: scenario "scenario/story_choice.html" not loaded: not found, neither as a file nor in '
                f'an archive; asked by scenario/story_start.html:{goscene_line} (<goscene story_choice>); '
                'the story stops')
        if said not in run.stderr:
            fail(f'the missing scenario was not said as "{said}":\n{run.stderr}')
        if ('scene', 5) not in [(kind, n) for _, kind, n in trace]:
            fail(f'the title did not come back: {trace}')
    pack_choice(build)
    check_bold(build, blocks)
    sizes_and_breaks(build, blocks)
    pack_damaged(build, blocks)
    name_plate(build, blocks)
    window_lines(build, blocks)
    voice_names(build, blocks)
    demo_words(build)
    print('guide examples: the start scenario by name, the choice buttons\' pictures, both branches with '
          'selectflag, the story\'s end, a missing scenario said, the guide\'s lines for an author\'s mistakes, '
          'ruby by its setting, the ruby example, the window during a choice, the pack\'s choice of packing, bold '
          'that stands out, the sizes and line breaks of the story screen, a damaged archive entry, the name plate, '
          'voice names, the lines a page holds at each size and the places of the demo\'s own words')


def traps(build, blocks):
    """The traps an author found by hand, as the guide tells them."""
    fade_to_black(build, blocks)
    character_moves(build, blocks)
    out_and_back(build, blocks)
    select_marks(build, blocks)
    conversion_commands()
    print('guide examples: the fade to black, a character moved, out and back, <Select n> and the conversion '
          'commands')


# The guide's rows an author looks for, each played in the game.
ROW_PAGE = '<html><body>\n<BGCG 1>{}\n</body></html>\n'
INK = 0xC0C0C0  # the window's light text, on its dark picture


def text_ink(rows, test=lambda c: c & INK == INK):
    """The inked points of the message window's text lines."""
    return [(x, y) for y in range(TEXT_TOP, 480) for x in range(40, 560) if test(rows[y][x])]


def open_tags(copy):
    """<B>, <FONT> and <P align> left open run on into the next message:
    its text is red, right of the middle, and bolder than without <B>."""
    red = lambda c: c >> 16 >= 0xC0 and c >> 8 & 0xFF < 0x40
    seen = {}
    for name, tags in (('plain', ''), ('open', '<P align="right"><FONT color="#F80000">'),
                       ('open bold', '<P align="right"><FONT color="#F80000"><B>')):
        page = ROW_PAGE.format(f'{tags}One.<HR>\nTwo more words.<HR>')
        seen[name] = turned_frames(copy, {'scenario/story_start.html': page}, (PAGE_TWO,))[0]
    plain = text_ink(seen['plain'])
    red_open, red_bold = text_ink(seen['open'], red), text_ink(seen['open bold'], red)
    if not plain or text_ink(seen['plain'], red):
        fail('open tags: the plain second message shows no light text, or red text')
    if not red_open or min(x for x, _ in red_open) < 320 or len(red_bold) < len(red_open) * 1.3:
        fail(f'open tags: the second message after an open <P align>, <FONT color> and <B> shows {len(red_open)} '
             f'red points from x {min((x for x, _ in red_open), default=None)} and {len(red_bold)} bold, not red '
             'right of the middle, and bolder with <B>')


def after_html(copy):
    """Text after </html> shows as it does before it."""
    before = ROW_PAGE.format('One.<HR>\nAfter.<HR>')
    after = '<html><body>\n<BGCG 1>One.<HR>\n</body></html>\nAfter.<HR>\n'
    frames = [turned_frames(copy, {'scenario/story_start.html': page}, (PAGE_TWO,))[0] for page in (before, after)]
    if not text_ink(frames[1]) or frames[0][TEXT_TOP:] != frames[1][TEXT_TOP:]:
        fail('after </html>: the text after it does not show as the same text before it')


def leading_blanks(copy):
    """Blanks at the start of a line show as blanks, those written after a
    tag and those that indent the file's line alike."""
    starts = []
    for text in ('AAA<HR>', '\n  AAA<HR>', '  AAA<HR>'):
        rows = turned_frames(copy, {'scenario/story_start.html': ROW_PAGE.format(text)}, (PAGE_ONE,))[0]
        # The first line only: the reading row's buttons stand beside the next.
        starts.append(min((x for x, y in text_ink(rows) if y < TEXT_TOP + 12 + FONT_SIZE), default=None))
    if None in starts or starts[1] != starts[2] or starts[1] - starts[0] < FONT_SIZE // 2:
        fail(f'leading blanks: the lines begin at x {starts}, not the second and third two blanks further in')


def script_auto_play(copy):
    """<autoplay n>: clicks, a right click and Esc change nothing; the pages
    turn by themselves all the same."""
    page = ROW_PAGE.format('<autoplay 30>' + ''.join(f'Page {n}.<HR>\n' for n in range(8)))
    frames = (30, 60, 90, 120)
    quiet = '0 mouse 320 200\n'
    presses = [f'{n} button left down\n{n + 1} button left up\n' for n in range(20, 120, 9)]
    presses += ['50 button right down\n51 button right up\n', '70 key 0x01 down\n71 key 0x01 up\n']
    busy = quiet + ''.join(sorted(presses, key=lambda line: int(line.split()[0])))
    runs = []
    for script in (quiet, busy):
        with open(os.path.join(copy.game, 'scenario', 'story_start.html'), 'wb') as f:
            f.write(as_saved(page))
        copy.forget_saves()
        dump = os.path.join(copy.folder, 'dump')
        shutil.rmtree(dump, ignore_errors=True)
        run, trace = copy.run(script, frames=max(frames) + 1, scene=27, dump=(dump, frames))
        if faults(run) or run.stderr:
            fail('script auto play: ' + '; '.join(faults(run)) + '\n' + run.stderr)
        runs.append(([frame_rows(os.path.join(dump, f'frame-{n:06d}.bmp'))[TEXT_TOP:] for n in frames],
                     [(kind, n) for _, kind, n in trace]))
    (still, road), (clicked, clicked_road) = runs
    if still[0] == still[-1]:
        fail('script auto play: the pages did not turn by themselves')
    if still != clicked or road != clicked_road:
        fail(f'script auto play: clicks, a right click and Esc changed the pages (frames '
             f'{[n for n, a, b in zip(frames, still, clicked) if a != b]}) or the modes: {road} / {clicked_road}')


def keyed_fringe(copy, blocks, read_on):
    """A choice button of the guide's story drawn with a smoothed edge: its
    pure green is not drawn, the pixel blended with the green is."""
    write_examples(copy.game, blocks)
    blend, width, height = 0x7C7C00, *BUTTON_SIZE
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            edge = min(x, y, width - 1 - x, height - 1 - y)
            rgb = 0x00FF00 if edge < 2 else blend if edge == 2 else PICTURES['interface/choice_park.bmp']
            row += bytes([rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16])
        pixels += row + b'\0' * (stride - 3 * width)
    picture = bmp(width, height, 0)[:54] + bytes(pixels)
    with open(os.path.join(copy.game, 'interface', 'choice_park.bmp'), 'wb') as f:
        f.write(picture)
    copy.forget_saves()
    choice = choice_frame(copy, read_on)
    dump = os.path.join(copy.folder, 'dump')
    shutil.rmtree(dump, ignore_errors=True)
    run, _ = copy.run(read_on, frames=choice + 12, scene=27, dump=(dump, (choice + 10,)))
    rows = frame_rows(os.path.join(dump, f'frame-{choice + 10:06d}.bmp'))
    left, middle = 320 - width // 2, BUTTON_POINT[0][1]
    key, rim, inside = rows[middle][left], rows[middle][left + 2], rows[middle][left + 10]
    if near(key, 0x00FF00) or not near(rim, blend) or not near(inside, PICTURES['interface/choice_park.bmp']):
        fail(f'keyed edges: the button shows {key:06X} where it is green, {rim:06X} where green is blended, '
             f'{inside:06X} inside')


def tone(rate, seconds=1.0):
    """A WAVE file of a loud tone, 16-bit mono at the rate."""
    count = int(rate * seconds)
    samples = b''.join(struct.pack('<h', 20000 if (i * 440 * 2 // rate) % 2 else -20000) for i in range(count))
    return (b'RIFF' + struct.pack('<I', 36 + len(samples)) + b'WAVEfmt ' +
            struct.pack('<IHHIIHH', 16, 1, 1, rate, 2 * rate, 2, 16) + b'data' + struct.pack('<I', len(samples)) +
            samples)


def sample_rates(copy):
    """A WAVE at 8000, 22050 and 44100 Hz plays for its own length."""
    levels = os.path.join(copy.folder, 'levels.txt')
    for rate in (8000, 22050, 44100):
        with open(os.path.join(copy.game, 'snd', 'se', 'se_click.wav'), 'wb') as f:
            f.write(tone(rate))
        with open(os.path.join(copy.game, 'scenario', 'story_start.html'), 'wb') as f:
            f.write(as_saved(ROW_PAGE.format('<SEPLAY 0>One.<HR>')))
        copy.forget_saves()
        run, _ = copy.run('0 mouse 4 4\n', frames=90, scene=27, env_extra={'MORVEL_SOUND_LEVELS': levels})
        if faults(run) or run.stderr:
            fail(f'{rate} Hz: ' + '; '.join(faults(run)) + '\n' + run.stderr)
        with open(levels) as f:
            loud = [int(ms) for ms, peak in (line.split() for line in f) if int(peak) > 8000]
        if not loud or not 800 <= loud[-1] - loud[0] + 100 <= 1200:
            fail(f'{rate} Hz: the one-second tone sounded from {loud[:1]} to {loud[-1:]} ms')


def japanese_name(copy):
    """A background named in Japanese: the list writes it in Shift-JIS, the
    disk's file is named in UTF-8."""
    colour = 0x40C080
    with open(os.path.join(copy.game, 'bg', '公園.bmp'), 'wb') as f:
        f.write(bmp(640, 480, colour))
    path = os.path.join(copy.game, 'cfg', 'bg_list.txt')
    with open(path, 'rb') as f:
        kept = f.read()
    with open(path, 'wb') as f:
        f.write(kept.replace(b'bg\\room.bmp', 'bg\\公園.bmp'.encode('cp932')))
    rows = turned_frames(copy, {'scenario/story_start.html': ROW_PAGE.format('One.<HR>')}, (PAGE_ONE,))[0]
    x, y = BACKGROUND_POINT
    if not near(rows[y][x], colour):
        fail(f'a Japanese name: bg\\公園.bmp shows {rows[y][x]:06X}, not its {colour:06X}')
    with open(path, 'wb') as f:
        f.write(kept)


def own_cinema(copy):
    """The opening cinema plays scenario/in_cinema.html: the demo's, and an
    author's in its place."""
    path = os.path.join(copy.game, 'scenario', 'in_cinema.html')
    for text, said in ((None, ''), ('<html><body>\n<BGCG 1><wait 60>Our opening.<HR>\n</body></html>\n',
                                    'morvel: scenario/in_cinema.html:2: <wait 60>: not a command')):
        if text:
            with open(path, 'wb') as f:
                f.write(as_saved(text))
        copy.forget_saves()
        run, trace = copy.run('0 mouse 4 4\n', frames=60, scene=23)
        if faults(run) or (said not in run.stderr if said else run.stderr):
            fail(f'the opening cinema: said "{run.stderr.strip()}", not "{said}"')


def ogg_plugin(build):
    """The guide and the README give one sentence for where teskogg.so goes;
    the game plays Ogg music with it in the game folder or beside the
    program, and silence without it."""
    readme = os.path.join(os.path.dirname(GUIDE), '..', 'README.md')
    with open(readme, encoding='utf-8') as f:
        said = re.sub(r'\s+', ' ', f.read())
    with open(GUIDE, encoding='utf-8') as f:
        guide = re.sub(r'\s+', ' ', f.read())
    sentence = re.search(r'The plug-in `teskogg\.so` goes [^.]*\.', guide)
    if not sentence or sentence.group(0) not in said:
        fail(f'teskogg.so: the guide\'s sentence {sentence and sentence.group(0)} is not the README\'s')
    page = ROW_PAGE.format('<BGMPLAY 0>One.<HR>')
    loudest = {}
    for place in ('beside the program', 'the game folder', 'nowhere'):
        with GameCopy(build, prefix='morvel-guide-ogg-') as copy:
            with open(os.path.join(copy.game, 'scenario', 'story_start.html'), 'wb') as f:
                f.write(as_saved(page))
            if place != 'beside the program':
                plugin = os.path.join(copy.folder, 'bin', 'teskogg.so')
                if place == 'the game folder':
                    shutil.copy(plugin, copy.game)
                os.remove(plugin)
            levels = os.path.join(copy.folder, 'levels.txt')
            run, _ = copy.run('0 mouse 4 4\n', frames=60, scene=27, env_extra={'MORVEL_SOUND_LEVELS': levels})
            with open(levels) as f:
                loudest[place] = max(int(line.split()[1]) for line in f)
            silent = 'bgm_title.ogg" not loaded' in run.stderr and 'plays as silence' in run.stderr
            if faults(run) or silent != (place == 'nowhere') or (run.stderr != '') != (place == 'nowhere'):
                fail(f'teskogg.so {place}: the music was{"" if silent else " not"} said silent:\n{run.stderr}')
    if not loudest['beside the program'] == loudest['the game folder'] > loudest['nowhere']:
        fail(f'teskogg.so: the music peaks at {loudest}')


def rows(build, blocks):
    """The guide's short rows where an author looks for them."""
    read_on = '0 mouse 4 4\n1 key 0x1D down\n'
    with GameCopy(build, prefix='morvel-guide-rows-') as copy:
        write_examples(copy.game, blocks)
        own_cinema(copy)
        leading_blanks(copy)
        open_tags(copy)
        after_html(copy)
        script_auto_play(copy)
        sample_rates(copy)
        japanese_name(copy)
        keyed_fringe(copy, blocks, read_on)
    ogg_plugin(build)
    print('guide examples: the opening cinema replaced, leading blanks, tags left open, text after </html>, '
          'script auto play, sample rates, a Japanese name, keyed edges and where teskogg.so goes')


PARTS = {'examples': examples, 'traps': traps, 'rows': rows}


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    parts = sys.argv[2:] or list(PARTS)
    unknown = [part for part in parts if part not in PARTS]
    if unknown:
        fail(f'no part {", ".join(unknown)} (the parts: {", ".join(PARTS)})')
    blocks = guide_blocks()
    for name in ('cfg/layout_define.txt', 'cfg/bg_list.txt', 'cfg/bgm_list.txt', 'cfg/selectbutton_list.txt',
                 'scenario/story_start.html', 'scenario/story_choice.html', 'scenario/story_park.html',
                 'scenario/story_home.html', 'scenario/story_late.html', 'scenario/story_move.html',
                 'scenario/story_walk.html', 'scenario/story_bakery.html', 'scenario/story_walk2.html'):
        if name not in blocks:
            fail(f'the guide has no example {name}')
    for part in parts:
        PARTS[part](build, blocks)

if __name__ == '__main__':
    main()
