#!/usr/bin/env python3
"""An author's mistakes told by the real executable, each once, with the file
and the line: a copy of the demo content gets one mistake at a time in its
start scenario (or its layout and lists), and the main scene (MORVEL_SCENE=27)
reads it headless with Ctrl held to read on. Checked on standard error and
in the trace of scenes:
- a misspelled FONT attribute: the file, the line, the tag as written, what
  is wrong, and that the story ends there (it then ends in the staff roll);
- a <head> without </head>: said the same way, the story ending there;
- tags that are no command: each once per scenario, as "not a command of the
  game", however often the scenario has it;
- a scenario, a list and the layout saved as UTF-8: said as such with the
  conversion, and not blamed on a message's length;
- a picture a list names that is not there: with the list's line;
- a choice, and a goscene, to a scenario that is missing, and a goscene to a
  name longer than a save keeps: with the scenario and line of the tag that
  asked, and the same road back to the title (not the staff roll);
- numbers that name nothing (a background, a character, a sound effect and
  music past their lists, a negative music number, a transition effect the
  game does not have, an effect slot, game option, heroine and game
  variable past their tables, a popup closed that is not open), read twice
  through a jump back: each said once with
  the file, the line and the number; and a tag left open at the end of a
  file, said as such, the story ending in the staff roll.
    tests/e2e/author_mistakes.py [BUILD_DIR]     (default: build)"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_game import GameCopy, faults  # noqa: E402

START = 'scenario/demo_start.html'
READ_ON = '0 mouse 4 4\n1 key 0x1D down\n'
TITLE, STAFF_ROLL = 5, 30


def fail(message):
    print(f'author mistakes failed: {message}', file=sys.stderr)
    sys.exit(1)


def write(copy, name, data):
    with open(os.path.join(copy.game, *name.split('/')), 'wb') as f:
        f.write(data)


def read(copy, name):
    with open(os.path.join(copy.game, *name.split('/')), 'rb') as f:
        return f.read()


def sjis(text):
    return text.replace('\n', '\r\n').encode('cp932')


def play(copy, what, script=READ_ON, frames=150):
    """Runs the main scene; returns its standard error and the scenes it
    went through."""
    copy.forget_saves()
    run, trace = copy.run(script, frames=frames, scene=27)
    problems = faults(run)
    if problems:
        fail(f'{what}: ' + '; '.join(problems) + '\n' + run.stderr)
    return run.stderr, [n for _, kind, n in trace if kind == 'scene']


def said_once(stderr, line, what):
    count = stderr.count(line)
    if count != 1:
        fail(f'{what}: "{line}" said {count} times, not once:\n{stderr}')


def story_ends_at_the_tag(copy, what, text, line, said):
    """The scenario text is played; the tag on line `line` is said once
    (`said` after the place) and the story ends there, in the staff roll."""
    write(copy, START, sjis(text))
    stderr, scenes = play(copy, what)
    said_once(stderr, f'morvel: {START}:{line}: {said}; the text ends at this tag, so the story ends here\n', what)
    if STAFF_ROLL not in scenes:
        fail(f'{what}: the story did not end in the staff roll: {scenes}')


def misspelled_attribute(copy):
    story_ends_at_the_tag(copy, 'misspelled attribute',
                          '<BGCG 1>ページ一。<HR>\n<FONT colour="#FF6060">ページ二。</FONT><HR>\n', 2,
                          '<FONT colour="#FF6060">: unknown attribute colour')


def head_without_its_end(copy):
    story_ends_at_the_tag(copy, 'a head without its end', '<html><head><title>一</title>\n<body><BGCG 1>ページ一。<HR>\n',
                          1, '<head>: it has no </head> before the end of the file')


def unknown_commands(copy):
    write(copy, START, sjis('<BGCG 1><wait 60>ページ一。<HR>\n<NameStrng 3>ページ二。<HR>\n'
                            '<wait 60>ページ三。<HR>\n<wait 60>ページ四。<HR>\n'))
    stderr, _ = play(copy, 'unknown commands')
    for line in (2, 3):
        tag = '<wait 60>' if line == 2 else '<NameStrng 3>'
        at = 1 if line == 2 else 2
        said_once(stderr, f'morvel: {START}:{at}: {tag}: not a command of the game; it does nothing '
                  '(docs/content.md lists the commands)\n', 'unknown commands')
    if stderr.count('not a command') != 2:
        fail(f'unknown commands: said other than once per tag and scenario:\n{stderr}')


def utf8_texts(copy):
    """The start scenario, the background list and the layout saved as UTF-8;
    each is told as such."""
    story = '<BGCG 1>' + 'あいうえお、かきくけこ。' * 20 + '<HR>\n<select><case 0,demo_river,0,0></select><HR>\n'
    write(copy, START, story.replace('\n', '\r\n').encode('utf-8'))
    for name in ('cfg/bg_list.txt', 'cfg/layout_define.txt'):
        write(copy, name, b'\xef\xbb\xbf' + read(copy, name).decode('cp932').encode('utf-8'))
    stderr, _ = play(copy, 'UTF-8 texts', frames=60)
    for name, rule in ((START, 'scenarios are Shift-JIS'), ('cfg/bg_list.txt', 'lists are Shift-JIS'),
                       ('cfg/layout_define.txt', 'the layout is Shift-JIS')):
        said_once(stderr, f'morvel: {name}: saved as UTF-8; {rule}: convert it with iconv -f UTF-8 -t CP932 '
                  '(lines end in CR LF)\n', 'UTF-8 texts')
    if 'longer than the message window' in stderr:
        fail(f'UTF-8 texts: the scenario was blamed on its length:\n{stderr}')


def missing_picture(copy):
    lines = read(copy, 'cfg/bg_list.txt').decode('cp932').split('\r\n')
    entries = [i for i, line in enumerate(lines) if line and not line.startswith('//')]
    lines[entries[2]] = 'bg\\nothere.bmp\tmisspelled'
    write(copy, 'cfg/bg_list.txt', '\r\n'.join(lines).encode('cp932'))
    write(copy, START, sjis('<BGCG 2>ページ一。<HR>\n'))
    stderr, _ = play(copy, 'missing picture', frames=60)
    said_once(stderr, 'morvel: picture "bg\\nothere.bmp" not loaded: not found, neither as a file nor in an archive; '
              f'named by cfg/bg_list.txt line {entries[2] + 1}\n', 'missing picture')


def jumps_that_cannot_be_taken(copy):
    cases = (
        ('a goscene to a missing scenario', '<goscene nothere><HR>', READ_ON,
         'scenario "scenario/nothere.html" not loaded: not found, neither as a file nor in an archive; asked by '
         f'{START}:2 (<goscene nothere>); the story stops'),
        ('a goscene to a name longer than a save keeps', '<goscene abcdefghijklmnopqr><HR>', READ_ON,
         'scenario "scenario/abcdefghijklmnopqr.html" not started: its path is longer than the 31 bytes a saved '
         f'game keeps; asked by {START}:2 (<goscene abcdefghijklmnopqr>); the story stops'),
        # One choice stands at height 151, centred; Ctrl is let go before it.
        ('a choice to a missing scenario', '<select><case 0,nothere,0,0></select><HR>',
         READ_ON + '20 key 0x1D up\n60 mouse 320 165\n70 button left down\n71 button left up\n',
         'scenario "scenario/nothere.html" not loaded: not found, neither as a file nor in an archive; asked by '
         f'{START}:2 (<case 0,nothere,0,0>); the story stops'),
    )
    for what, jump, script, line in cases:
        write(copy, START, sjis('<BGCG 1>ページ一。<HR>\n' + jump + '\n'))
        stderr, scenes = play(copy, what, script=script)
        said_once(stderr, f'morvel: {line}\n', what)
        if TITLE not in scenes or STAFF_ROLL in scenes:
            fail(f'{what}: not the road back to the title: {scenes}')


def numbers_that_name_nothing(copy):
    # The second reading of the start scenario jumps to one that ends in a
    # tag left open.
    write(copy, START, sjis('<BGCG 1>ページ一。<HR>\n<BGCG 5000, 44>ページ二。<HR>\n'
                            '<StandCharaIn 99, 1>ページ三。<HR>\n<BGCG 1, 83>ページ四。<HR>\n'
                            '<SEPLAY 9999><BGMPLAY 9999><BGMPLAY -2>ページ五。<HR>\n'
                            '<EFFECTCHANGE 16, 0, 255><GAMEOPTION -1, 1><love2up 6, 1><flagset 4096, 1>'
                            '<TextOut 0, 0>ページ六。<HR>\n'
                            '<selectflag 9,1,open_end,0><flagset 9,1><goscene demo_start><HR>\n'))
    write(copy, 'scenario/open_end.html', sjis('<BGCG 1>ページ。<HR>\n<BGCG 1, 4'))
    stderr, scenes = play(copy, 'numbers that name nothing')
    for line, said in ((2, '<BGCG>: background 5000 is not in the background list ('),
                       (3, '<StandCharaIn>: character 99 is not in the character list ('),
                       (4, "<BGCG>: transition effect 83 is none of the game's (0 to 82); with transitions on, the "
                           'new background is never drawn\n'),
                       (5, '<SEPLAY>: sound effect 9999 is not in the sound-effect list ('),
                       (5, '<BGMPLAY>: music 9999 is not in the music list ('),
                       (5, '<BGMPLAY>: music -2 is not in the music list ('),
                       (6, '<EFFECTCHANGE>: effect slot 16 is not in the effect-slot table (16 entries: 0 to 15); '
                           'the command is ignored\n'),
                       (6, '<GAMEOPTION>: game option -1 is not in the game-option table (16 entries: 0 to 15); '
                           'the command is ignored\n'),
                       (6, "<love2up>: heroine 6 is none of the game's (0 to 5); the command is ignored\n"),
                       (6, '<flagset>: game variable 4096 is not in the variable table (4096 entries: 0 to 4095); '
                           'the command is ignored\n'),
                       (6, '<TextOut>: popup text 0 is not open; the command is ignored\n')):
        said_once(stderr, f'morvel: {START}:{line}: {said}', 'numbers that name nothing')
    said_once(stderr, 'morvel: scenario/open_end.html:2: <BGCG 1, 4: it has no closing >; the text ends at '
              'this tag, so the story ends here\n', 'a tag left open at the end')
    if STAFF_ROLL not in scenes:
        fail(f'a tag left open at the end: the story did not end in the staff roll: {scenes}')


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    checks = (misspelled_attribute, head_without_its_end, unknown_commands, utf8_texts, missing_picture,
              jumps_that_cannot_be_taken, numbers_that_name_nothing)
    for check in checks:
        # A fresh copy for each: a mistake of one does not reach the next.
        with GameCopy(build, prefix='morvel-mistakes-') as copy:
            check(copy)
    print('author mistakes: a misspelled attribute, a head without its end, tags that are no command, UTF-8 texts, '
          'a missing picture, three jumps that cannot be taken, numbers that name nothing and a tag left open at the '
          'end, each said once with its file and line')


if __name__ == '__main__':
    main()
