#!/usr/bin/env python3
"""An author's mistakes told by the real executable, each once, with the file
and the line: a copy of the demo content gets one mistake at a time in its
start scenario (or its layout and lists), and the main scene (MORVEL_SCENE=27)
reads it headless with Ctrl held to read on. Checked on standard error and
in the trace of scenes:
- a misspelled FONT or P attribute and a P value the tag does not take: the
  file, the line, the tag as written, what is wrong, that the story ends
  there (it then ends in the staff roll) and the commands of the message
  that do not run;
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
  file, said as such, the story ending in the staff roll;
- a malformed <P> in the first message of a scenario reached by a jump: said
  with the commands of its message that do not run, and the story ends at
  once (the page is not shown with the tag's markup as text);
- a file's last message without its <HR> (a goscene, a goscene whose <HR
  lacks its >, a select block, a selectflag): said once at the command that
  does not run, the story ending in the staff roll without the jump;
- commands read short or whose word goes on past the keyword, rubies not
  drawn as written and game variables a save does not keep: each said once
  with its place, the story playing on (the selectflag on variable 300 jumps);
- a choice whose every case is hidden: said at the <select>, no choice
  mode, the title back;
- a scenario entry of scenario.dat with random bytes over it: said with the
  archive and the tag that asked, the title back; a damaged picture entry
  names bg.dat; morvel-pack lists that entry alone as damaged;
- a list saved with LF line ends and a #start_scene naming a missing file:
  said once, with the list or the layout line, in one language;
- an <if> without <endif>, a <select> without </select>, a choice picture
  past its list and a message longer than the window: said with the line;
- words that must not send the author the wrong way: a Shift-JIS scenario
  behind the UTF-8 byte-order mark (remove the mark, convert nothing), a
  case twin saved as UTF-8 (the commands name the file read; both advised
  commands are run as written), FONT size="-6" (no step: it multiplies), a
  missing in_cinema.html (the story starts), a <flagset> after a <goscene>
  in its message (said at start), a #mes_width past the screen's edge (said
  when the layout is read), and a jump to the scenario itself from its
  first message (said once; its text shows, as the guide says).
- an <if> without its <endif>, with an <else> and without, its variable 0
  and not: said once when the scenario starts, whichever road the reading
  takes, and in the guide's words for the guide's example.
    tests/e2e/author_mistakes.py [BUILD_DIR]     (default: build)"""

import os
import random
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_game import GameCopy, faults  # noqa: E402
import limits

START = 'scenario/demo_start.html'
GUIDE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'docs', 'content.md')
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


def story_ends_at_the_tag(copy, what, text, line, said, not_run=''):
    """The scenario text is played; the tag on line `line` is said once
    (`said` after the place, `not_run` the commands of its message) and the
    story ends there, in the staff roll."""
    write(copy, START, sjis(text))
    stderr, scenes = play(copy, what)
    said_once(stderr, f'morvel: {START}:{line}: {said}; the text ends at this tag, so the story ends here{not_run}\n',
              what)
    if STAFF_ROLL not in scenes:
        fail(f'{what}: the story did not end in the staff roll: {scenes}')


def misspelled_attribute(copy):
    """A misspelled attribute or a value the tag does not take, in a FONT or
    a P of the second message: the same road, said with the message's
    commands that do not run."""
    for tag, said in (('<FONT colour="#FF6060">', 'unknown attribute colour'),
                      ('<P allign="center">', 'unknown attribute allign'),
                      ('<P align="middle">', 'the value of align cannot be read (align takes "left", "center" or '
                                             '"right")')):
        story_ends_at_the_tag(copy, tag, f'<BGCG 1>ページ一。<HR>\n<BGCG 2><BGMPLAY 0>\n{tag}ページ二。<HR>\n', 3,
                              f'{tag}: {said}', '; <BGCG 2> and <BGMPLAY 0> of its message do not run')


def head_without_its_end(copy):
    story_ends_at_the_tag(copy, 'a head without its end', '<html><head><title>一</title>\n<body><BGCG 1>ページ一。<HR>\n',
                          1, '<head>: it has no </head> before the end of the file',
                          '; <BGCG 1> of its message does not run')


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
        # The two that begin with the byte-order mark have it removed first.
        mark = ('' if name == START else "remove the byte-order mark it begins with, at which iconv stops "
                f"(sed -i '1s/^\\xEF\\xBB\\xBF//' {name}), then ")
        said_once(stderr, f'morvel: {name}: saved as UTF-8; {rule}: {mark}convert it with iconv -f UTF-8 -t CP932 '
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


def first_message_malformed(copy):
    """The first message of a scenario reached by a jump holds <P allign>:
    with nothing pressed, the story ends at once (it stood on a blank page
    before, and the next click showed the tag's markup as text)."""
    write(copy, START, sjis('<goscene demo_two><HR>\n'))
    write(copy, 'scenario/demo_two.html', sjis('<html><body>\n<BGCG 2><BGMPLAY 0>\n<P allign="center">朝</P>\n'
                                               '光が差す。<HR>\n二ページ。<HR>\n</body></html>\n'))
    stderr, scenes = play(copy, 'a malformed first message', script='0 mouse 4 4\n', frames=60)
    said_once(stderr, 'morvel: scenario/demo_two.html:3: <P allign="center">: unknown attribute allign; the text ends '
              'at this tag, so the story ends here; <BGCG 2> and <BGMPLAY 0> of its message do not run\n',
              'a malformed first message')
    if STAFF_ROLL not in scenes:
        fail(f'a malformed first message: the story did not end: {scenes}')


def last_message_without_its_end(copy):
    write(copy, 'scenario/demo_two.html', sjis('<BGCG 2>二。<HR>\n<wait 1>\n'))
    ends = 'the file ends without the <HR> that ends this message: '
    cases = (
        ('a goscene', '<goscene demo_two>', f'{START}:2: {ends}<goscene demo_two> does not run, '),
        ('a select block', '<select><case 0,demo_two,0,0></select>', f'{START}:2: {ends}<select> does not run, '),
        ('a selectflag', '<selectflag 9,0,demo_two,demo_two>',
         f'{START}:2: {ends}<selectflag 9,0,demo_two,demo_two> does not run, '),
    )
    for what, tag, said in cases:
        write(copy, START, sjis('<BGCG 1>ページ一。<HR>\n' + tag + '\n</body></html>\n'))
        stderr, scenes = play(copy, what, frames=80)
        said_once(stderr, f'morvel: {said}and the story ends here (end the message with <HR>)\n', what)
        if STAFF_ROLL not in scenes or 'demo_two.html' in stderr:
            fail(f'{what} without its <HR>: not the story\'s end without the jump: {scenes}\n{stderr}')
    write(copy, START, sjis('<BGCG 1>ページ一。<HR>\n<goscene demo_two><HR'))
    stderr, scenes = play(copy, 'an <HR without its >', frames=80)
    said_once(stderr, f'morvel: {START}:2: <HR: it has no closing >; the text ends at this tag, so the story ends '
              'here; <goscene demo_two> of its message does not run\n', 'an <HR without its >')
    if STAFF_ROLL not in scenes:
        fail(f'an <HR without its >: the story did not end: {scenes}')


def silent_commands(copy):
    """Commands read short, a word going on past its keyword, rubies not
    drawn as written and variables a save does not keep, read twice through
    a jump back: each said once; the story plays on through the jump that
    the variable past 249 decides."""
    write(copy, START, sjis('<BGCG 1>ページ一。<HR>\n<StandCharaIn 4><SEPLAY><flagset 10>ページ二。<HR>\n'
                            '<SEPLAYS 5><StandCharaInside 4, 2, 28>ページ三。<HR>\n'
                            '漢<ruby><rb 0>かん</rb></ruby>字<ruby><rb 0>じ</rb></ruby><ruby><rb 2>ぃ</rb></ruby>。<HR>\n'
                            '<selectflag 300,1,demo_two,0><flagset 300, 1><goscene demo_start><HR>\n'))
    write(copy, 'scenario/demo_two.html', sjis('<BGCG 2><wait 2>二。<HR>\n'))
    stderr, scenes = play(copy, 'silent commands', frames=150)
    ignored = '; the command is ignored\n'
    goes_on = "the word goes on past the command's keyword: read as "
    kept = 'game variable 300 is past the 250 a saved game keeps (0 to 249); the game plays on'
    for line, said in ((2, '<StandCharaIn 4>: too few numbers for <StandCharaIn c, s [, e]>: only 1 of its 2 numbers '
                           'are given' + ignored),
                       (2, '<SEPLAY>: too few numbers for <SEPLAY n [, a [, b]]>: its number is missing' + ignored),
                       (2, '<flagset 10>: too few numbers for <flagset F, V>: only 1 of its 2 numbers are given' +
                        ignored),
                       (3, '<SEPLAYS 5>: ' + goes_on + '<SEPLAY> with "S 5" after it, from which its numbers cannot '
                           'be read' + ignored),
                       (3, '<StandCharaInside 4, 2, 28>: ' + goes_on + '<StandCharaIn> with "side 4, 2, 28" after it, '
                           'from which its numbers cannot be read' + ignored),
                       (4, '<rb 0>かん</rb>: a ruby is one character: only "か" is drawn (write one <rb x> for each '
                           'character, x pixels from the left of the character below)\n'),
                       (4, '<rb 2>ぃ</rb>: it is drawn over <rb 0>じ</rb> on the same character, which is not seen (a '
                           'ruby character is 12 pixels across: give each its own x, that many apart)\n'),
                       (5, '<selectflag>: ' + kept + ', but a save does not carry it: a loaded game reads what the '
                           'run last set there (0 after a new start)\n'),
                       (5, '<flagset>: ' + kept + ' with it, but a save does not carry it\n')):
        said_once(stderr, f'morvel: {START}:{line}: {said}', 'silent commands')
    # The second reading of the start scenario jumps on variable 300.
    said_once(stderr, 'morvel: scenario/demo_two.html:1: <wait 2>: not a command', 'silent commands')
    if STAFF_ROLL not in scenes:
        fail(f'silent commands: the story did not play on to its end: {scenes}')


def every_case_hidden(copy):
    write(copy, START, sjis('<BGCG 1>どこへ?<HR>\n<select><case 0,demo_river,70,1>\n<case 3,demo_hill,71,1></select>'
                            '<HR>\n'))
    stderr, trace = play_trace(copy, 'every case hidden')
    said_once(stderr, f'morvel: {START}:2: <select>: every <case> of the block is hidden by its condition (its '
              'variable F is not V), so there is no choice to click; the story stops\n', 'every case hidden')
    if ('mode', 3) in trace or ('scene', TITLE) not in trace or ('scene', STAFF_ROLL) in trace:
        fail(f'every case hidden: not the road back to the title without a choice: {trace}')


def play_trace(copy, what, script=READ_ON, frames=150):
    copy.forget_saves()
    run, trace = copy.run(script, frames=frames, scene=27)
    problems = faults(run)
    if problems:
        fail(f'{what}: ' + '; '.join(problems) + '\n' + run.stderr)
    return run.stderr, [(kind, n) for _, kind, n in trace]


def overwrite_entry(archive, name, seed, keep=0):
    """Random bytes over the data of an entry of a layout 3 archive (its first
    `keep` bytes left)."""
    with open(archive, 'rb') as f:
        data = bytearray(f.read())
    (count,) = struct.unpack_from('<i', data, 8)
    for i in range(count):
        at = 12 + 268 * i
        if data[at:at + 256].split(b'\0')[0].decode('cp932').lower() == name:
            offset, _, stored = struct.unpack_from('<III', data, at + 256)
            rng = random.Random(seed)
            for k in range(keep, stored):
                data[offset + k] = rng.randrange(256)
            with open(archive, 'wb') as f:
                f.write(data)
            return
    fail(f'no entry {name} in {archive}')


def damaged_entries(copy, build):
    """The scenarios packed into scenario.dat, the river's entry damaged; the
    first background's entry of bg.dat damaged past its header."""
    write(copy, START, sjis('<BGCG 0>一。<HR>\n<goscene demo_river><HR>\n'))
    tool = os.path.join(build, 'bin', 'morvel-pack')
    scenarios = os.path.join(copy.game, 'scenario')
    archive = os.path.join(copy.game, 'scenario.dat')
    subprocess.run([tool, 'create', '--layout', '3', archive, scenarios], check=True, timeout=limits.seconds(60),
                   stdout=subprocess.DEVNULL)
    subprocess.run(['rm', '-rf', scenarios], check=True)
    overwrite_entry(archive, 'demo_river.html', 65)
    overwrite_entry(os.path.join(copy.game, 'bg.dat'), 'bg_title.bmp', 66, keep=64)
    stderr, trace = play_trace(copy, 'damaged entries')
    said_once(stderr, 'morvel: scenario "scenario/demo_river.html" not loaded: its entry in the archive scenario.dat '
              'is damaged: its bytes are not Shift-JIS text (', 'a damaged scenario entry')
    said_once(stderr, f'; asked by {START}:2 (<goscene demo_river>); the story stops\n', 'a damaged scenario entry')
    said_once(stderr, 'morvel: picture "bg\\bg_title.bmp" not loaded: ', 'a damaged picture entry')
    if 'in the archive bg.dat' not in stderr:
        fail(f'the damaged picture entry does not name bg.dat:\n{stderr}')
    if ('scene', TITLE) not in trace or ('scene', STAFF_ROLL) in trace:
        fail(f'a damaged scenario entry: not the road back to the title: {trace}')
    listed = subprocess.run([tool, 'list', archive], capture_output=True, text=True, timeout=limits.seconds(60))
    damaged = [line.split()[-2] for line in listed.stdout.splitlines() if line.endswith('(damaged)')]
    if listed.returncode == 0 or damaged != ['demo_river.html']:
        fail(f'morvel-pack list marks {damaged} (status {listed.returncode}), not the river alone')


def layout_mistakes(copy):
    """A list saved with LF line ends stops the game at start, said once as
    such; a #start_scene naming a missing file is said with its line."""
    name = 'cfg/bg_list.txt'
    kept = read(copy, name)
    write(copy, name, kept.replace(b'\r\n', b'\n'))
    copy.forget_saves()
    run, _ = copy.run(READ_ON, frames=30, scene=27)
    lines = run.stderr.splitlines()
    said = (f'morvel: the game stops: {name}: its lines end in LF alone, and a line ends only at CR LF: the list is '
            "not read; convert it with sed 's/$/\\r/' (or save it with CR LF line ends) (#BG_DEFINE of "
            'cfg/layout_define.txt:')
    if run.returncode != 1 or len(lines) != 1 or not lines[0].startswith(said):
        fail(f'a list with LF line ends: status {run.returncode}, said:\n{run.stderr}')
    if any(ord(c) > 0x7F for c in run.stderr):
        fail(f'a list with LF line ends: not one language:\n{run.stderr}')
    write(copy, name, kept)
    layout = read(copy, 'cfg/layout_define.txt').decode('cp932').split('\r\n')
    at = next(i for i, line in enumerate(layout) if line.startswith('#start_scene'))
    layout[at] = '#start_scene "story_x"'
    write(copy, 'cfg/layout_define.txt', '\r\n'.join(layout).encode('cp932'))
    stderr, trace = play_trace(copy, 'a missing first scenario', frames=40)
    said_once(stderr, 'morvel: scenario "scenario/story_x.html" not loaded: not found, neither as a file nor in an '
              f'archive; asked by cfg/layout_define.txt:{at + 1} (#start_scene "story_x"); the story stops\n',
              'a missing first scenario')
    if ('scene', TITLE) not in trace:
        fail(f'a missing first scenario: the title did not come back: {trace}')


def lines_of_scenario_messages(copy):
    long_page = 'あ' * 400
    checks = (
        ('<BGCG 1>一。<HR>\n<if 77>二。<HR>\n', f'{START}:2: <if 77>: it has no <endif> before the end of the file'),
        ('<BGCG 1>一。<HR>\n\n<select><case 0,demo_river,0,0><HR>\n',
         f'{START}:3: <select> without </select>: the choices read up to the message\'s last tag are offered'),
        ('<BGCG 1>一。<HR>\n<select><case 0,demo_river,0,0>\n<case 90,demo_hill,0,0></select><HR>\n',
         f'{START}:3 (<case 90,demo_hill,0,0>): choice picture 90 is missing from "cfg/selectbutton_list.txt"'),
        (f'<BGCG 1>一。<HR>\n\n{long_page}<HR>\n', f'{START}:3: the message is longer than the message window shows'),
    )
    for text, said in checks:
        write(copy, START, sjis(text))
        stderr, _ = play(copy, said, script=READ_ON + '20 key 0x1D up\n', frames=60)
        said_once(stderr, f'morvel: {said}', said)


def mark_before_shift_jis(copy):
    """A Shift-JIS scenario with the UTF-8 byte-order mark in front is no
    UTF-8: said so, the mark's removal alone advised, and that command, run
    as written in the game folder, leaves the Shift-JIS text."""
    text = sjis('<BGCG 1>朝の光。<HR>\n')
    write(copy, START, b'\xef\xbb\xbf' + text)
    stderr, _ = play(copy, 'a mark before Shift-JIS', frames=40)
    command = f"sed -i '1s/^\\xEF\\xBB\\xBF//' {START}"
    said_once(stderr, f'morvel: {START}: begins with the UTF-8 byte-order mark, but the rest is Shift-JIS already '
              f'(scenarios are Shift-JIS): remove the mark alone ({command}) and convert nothing: iconv -f UTF-8 '
              'stops at its first Shift-JIS character\n', 'a mark before Shift-JIS')
    if 'saved as UTF-8' in stderr:
        fail(f'a mark before Shift-JIS: called UTF-8:\n{stderr}')
    subprocess.run(['bash', '-c', command], cwd=copy.game, check=True, timeout=limits.seconds(30))
    if read(copy, START) != text:
        fail('a mark before Shift-JIS: the advised command does not leave the Shift-JIS text')


def case_twin_in_utf8(copy):
    """A jump whose name no file spells, two files matching it by case, the
    one read saved as UTF-8: the conversion names that file, and its command
    run as written removes the mark from it."""
    write(copy, START, sjis('<BGCG 1>一。<HR>\n<goscene DEMO_TWO><HR>\n'))
    write(copy, 'scenario/Demo_Two.html', b'\xef\xbb\xbf' + '<BGCG 2>二。<HR>\r\n'.encode('utf-8'))
    write(copy, 'scenario/demo_two.html', sjis('<BGCG 2>二。<HR>\n'))
    stderr, _ = play(copy, 'a case twin in UTF-8', frames=60)
    asked, read_file = 'scenario/DEMO_TWO.html', 'scenario/Demo_Two.html'
    said_once(stderr, f'morvel: scenario "{asked}": no file is spelled so; Demo_Two.html was read, and demo_two.html '
              'differs from it by case only', 'a case twin in UTF-8')
    command = f"sed -i '1s/^\\xEF\\xBB\\xBF//' {read_file}"
    said_once(stderr, f'morvel: {asked} (the file {read_file}): saved as UTF-8; scenarios are Shift-JIS: remove the '
              f'byte-order mark it begins with, at which iconv stops ({command}), then convert it with iconv -f '
              'UTF-8 -t CP932 (lines end in CR LF)\n', 'a case twin in UTF-8')
    subprocess.run(['bash', '-c', command], cwd=copy.game, check=True, timeout=limits.seconds(30))
    if read(copy, read_file).startswith(b'\xef\xbb\xbf'):
        fail('a case twin in UTF-8: the advised command left the mark in the file read')


def font_size_no_step(copy):
    """FONT size="-6" meant smaller draws six times the base size: the line
    passing the window is said with the tag, the steps and what the number
    does, not as "make it smaller"."""
    write(copy, START, sjis('<BGCG 1>一。<HR>\n<BGCG 2>\n<FONT size="-6">小</FONT>さい字。<HR>\n'))
    stderr, _ = play(copy, 'a FONT size of -6', script=READ_ON + '20 key 0x1D up\n', frames=60)
    said_once(stderr, f'morvel: {START}:2: a line of the message is higher than the message window shows: its foot is '
              'cut off at the screen\'s edge (<FONT size="-6"> on line 3 is no size step: steps run from -4 to 4, and '
              'any other number multiplies the base size, so "-6" draws it 6 times as large (write a step from -4 '
              'to 4))\n', 'a FONT size of -6')


def missing_cinema(copy):
    """Without scenario/in_cinema.html the cinema is skipped and the story
    starts: said so, not as a story that stops."""
    os.remove(os.path.join(copy.game, 'scenario', 'in_cinema.html'))
    copy.forget_saves()
    run, trace = copy.run('0 mouse 4 4\n', frames=300, scene=23)
    problems = faults(run)
    if problems:
        fail('a missing cinema: ' + '; '.join(problems) + '\n' + run.stderr)
    said_once(run.stderr, 'morvel: scenario "scenario/in_cinema.html" not loaded: not found, neither as a file nor in '
              'an archive; the opening cinema is skipped, and the story starts\n', 'a missing cinema')
    scenes = [n for _, kind, n in trace if kind == 'scene']
    if 'the story stops' in run.stderr or scenes[-1:] != [27]:
        fail(f'a missing cinema: the story did not start after it: {scenes}\n{run.stderr}')


def commands_after_a_jump(copy):
    """A <flagset> written after a <goscene> in one message never runs: said
    once when the scenario starts, though the scenario is read twice."""
    write(copy, START, sjis('<BGCG 1>一。<HR>\n<goscene demo_two><flagset 70, 1><HR>\n'))
    write(copy, 'scenario/demo_two.html', sjis('<selectflag 70,1,nothere,0><BGCG 2>二。<HR>\n<goscene demo_start><HR>\n'))
    stderr, scenes = play(copy, 'a flagset after a goscene', frames=120)
    said_once(stderr, f'morvel: {START}:2: <flagset 70, 1>: it stands after <goscene demo_two> (line 2) in one message, '
              'and the jump is taken there: the commands after it never run (write them before the jump, or at the '
              'start of the scenario it goes to)\n', 'a flagset after a goscene')
    if 'nothere' in stderr:
        fail(f'a flagset after a goscene: it ran:\n{stderr}')


def text_past_the_screen(copy):
    """A #mes_width whose lines pass the screen's right edge: said once with
    the layout's lines when it is read; the text reaches the edge."""
    layout = read(copy, 'cfg/layout_define.txt').decode('cp932').split('\r\n')
    at = next(i for i, line in enumerate(layout) if line.startswith('#mes_width'))
    place = next(i for i, line in enumerate(layout) if line.startswith('#mes_xy'))
    x = int(layout[place].split()[1].rstrip(','))
    layout[at] = '#mes_width 560'
    write(copy, 'cfg/layout_define.txt', '\r\n'.join(layout).encode('cp932'))
    write(copy, START, sjis('<BGCG 1>' + 'あいうえお' * 12 + '<HR>\n'))
    stderr, _ = play(copy, 'a message width past the screen', frames=40)
    said_once(stderr, f'morvel: cfg/layout_define.txt:{at + 1}: #mes_width 560: the message text is wider than the '
              f'screen shows: from x {x} (#mes_xy, line {place + 1}) its lines reach x {x + 560}, and what passes the '
              f'screen\'s right edge (x 640) is cut off (make #mes_width at most {640 - x})\n',
              'a message width past the screen')


def dumped_frame(copy, script, frame):
    """The frame's rows of (r, g, b), top down, from a run of the main scene."""
    folder = os.path.join(copy.folder, 'dump')
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    copy.forget_saves()
    run, _ = copy.run(script, frames=frame + 1, scene=27, dump=(folder, [frame]))
    with open(os.path.join(folder, f'frame-{frame:06d}.bmp'), 'rb') as f:
        data = f.read()
    (offset,) = struct.unpack_from('<I', data, 10)
    width, height, _, bits = struct.unpack_from('<iiHH', data, 18)
    step, stride = bits // 8, (width * bits // 8 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        at = offset + (abs(height) - 1 - y if height > 0 else y) * stride
        rows.append([(data[at + i * step + 2], data[at + i * step + 1], data[at + i * step]) for i in range(width)])
    return run, rows


def jump_to_itself(copy):
    """A jump to the scenario itself from its first message starts it again
    without end: said once, the story goes no further, and, as the guide
    says, that message's text shows (a message without text shows none)."""
    inks = []
    for text in ('ずっと同じページ。', ''):
        write(copy, START, sjis(f'<BGCG 1>{text}<goscene demo_start><HR>\n二。<HR>\n'))
        run, rows = dumped_frame(copy, READ_ON, 60)
        said_once(run.stderr, f'morvel: {START}:1: <goscene demo_start>: a jump to this scenario from its first message '
                  'starts it again at this message, which jumps again, without end', 'a jump to itself')
        # Bright pixels of the text's first line.
        inks.append(sum(1 for row in rows[368:400] for r, g, b in row[130:560] if min(r, g, b) > 200))
    if inks[0] < 100 or inks[1] > 10:
        fail(f'a jump to itself: text ink {inks[0]} with the text, {inks[1]} without: the text does not show as the '
             'guide says')


def guide_block(name):
    """The guide's example written as scenario/NAME.html, as UTF-8 text."""
    with open(GUIDE, encoding='utf-8') as f:
        text = f.read()
    return text.split(f'```text scenario/{name}.html\n', 1)[1].split('```', 1)[0]


def guide_line(containing):
    """The one line of standard error the guide shows that holds the words."""
    with open(GUIDE, encoding='utf-8') as f:
        found = [line.strip() for line in f if line.startswith('    morvel: ') and containing in line]
    if len(found) != 1:
        fail(f'the guide shows {len(found)} lines with "{containing}"')
    return found[0]


def endif_missing_on_every_road(copy):
    """An <if> without its <endif> is said once when the scenario starts,
    whichever way its variable reads, with an <else> and without (the reading
    says the end of the text on the road that skips to it); and the guide's
    example without its <endif> is said in the guide's words."""
    ends = f'morvel: {START}:2: <if 77>: no <endif> ends it before the end of the file: '
    for value in (0, 1):
        for other, said in (('', 'while game variable 77 is 0, the text ends at it and the story ends there; while it '
                                 'is not 0, the words after it run on to the end of the file'),
                            ('<else>ページ三。<HR>\n', 'while game variable 77 is not 0, the text ends at its <else> '
                             '(line 3) and the story ends there; while it is 0, the words after that <else> run on to '
                             'the end of the file')):
            what = f'an <if> without its <endif>, variable 77 {value}, {"with" if other else "without"} an <else>'
            write(copy, START, sjis(f'<flagset 77, {value}>ページ一。<HR>\n<if 77>ページ二。<HR>\n{other}ページ四。<HR>\n'))
            stderr, _ = play(copy, what)
            said_once(stderr, f'{ends}{said} (end it with <endif>)\n', what)
    block = guide_block('story_start')
    line = next(n for n, text in enumerate(block.split('\n'), 1) if '<endif>' in text)
    if f':{line}: ' not in guide_line('no <endif> ends it'):
        fail(f'the guide\'s line for a missing <endif> does not name line {line}')
    write(copy, START, sjis('<goscene story_start><HR>\n'))
    write(copy, 'scenario/story_start.html', sjis(block.replace('<endif>', '', 1)))
    stderr, _ = play(copy, 'the guide\'s <if> without its <endif>')
    said_once(stderr, guide_line('no <endif> ends it') + '\n', 'the guide\'s <if> without its <endif>')


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    checks = (misspelled_attribute, head_without_its_end, unknown_commands, utf8_texts, missing_picture,
              jumps_that_cannot_be_taken, numbers_that_name_nothing, first_message_malformed,
              last_message_without_its_end, silent_commands, every_case_hidden, layout_mistakes,
              lines_of_scenario_messages, endif_missing_on_every_road, lambda copy: damaged_entries(copy, build),
              mark_before_shift_jis, case_twin_in_utf8, font_size_no_step, missing_cinema, commands_after_a_jump,
              text_past_the_screen, jump_to_itself)
    for check in checks:
        # A fresh copy for each: a mistake of one does not reach the next.
        with GameCopy(build, prefix='morvel-mistakes-') as copy:
            check(copy)
    print('author mistakes: a misspelled attribute, a head without its end, tags that are no command, UTF-8 texts, '
          'a missing picture, three jumps that cannot be taken, numbers that name nothing, a tag left open at the '
          'end, a malformed first message, last messages without their <HR>, silent commands, rubies and unsaved '
          'variables, a choice with every case hidden, damaged archive entries, a list with LF ends, a missing first '
          'scenario, the lines of four scenario messages, an <if> without its <endif> on every road, a mark before '
          'Shift-JIS, a case twin in UTF-8, a FONT size of -6, a missing cinema, a flagset after a goscene, a message '
          'width past the screen and a jump to itself, each said once')


if __name__ == '__main__':
    main()
