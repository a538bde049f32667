#!/usr/bin/env python3
"""The README's key table played in the real executable, headless on the
virtual clock, on the demo content.

Each row of the table under "## Playing" names where (the story, a menu, an
extras screen, ...), the inputs (separated by commas) and what they do. Here
the place gives the scene to start in and the input that leads there; each
input is turned into lines of the input script; and the claim is recognised
by the one phrase of CLAIMS it holds, whose check plays the input where the
row says and reads the effect from the trace, the save files or a dumped
frame. A row whose place, input or claim is not known here fails, so the
table cannot say what nobody checked; a row whose claim the game does not
bear out fails with what the game did instead.

The rows come in groups, one group to a check so that each stays short in
the sanitizer build:
    tests/e2e/key_table.py [BUILD_DIR] [GROUP]
        BUILD_DIR   default: build
        GROUP       reading, buttons, menus, settings, extras, lists or leaving;
                    default: every row"""

import os
import shutil
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_game import GameCopy, faults  # noqa: E402

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'README.md')

# Places on the 640 x 480 picture: the in-game menu's column, the back
# button the menu screens share, the settings' cancel, their first page and its
# window-transparency value of 100, the title's buttons, the two answers of
# the title's quit question, the first choice button of the demo's choice,
# and a spot that meets no button.
MENU_SAVE, MENU_LOAD, MENU_SETTINGS, MENU_QUIT = (584, 100), (584, 140), (584, 220), (584, 260)
BACK, SETTINGS_CANCEL = (584, 420), (584, 260)
SETTINGS_FIRST_PAGE, TRANSPARENCY_100 = (584, 100), (498, 256)
TITLE_CONTINUE, TITLE_QUIT, QUIT_YES = (260, 368), (480, 408), (271, 225)
FIRST_CHOICE = (320, 100)
NOWHERE = (630, 2)
# The message window's REVIEW button, right of the text, and its SKIP
# button, left of it.
REVIEW_BUTTON, SKIP_BUTTON = (592, 378), (88, 443)

# System flags: the message speed, the picture-area setting, the window's
# transparency (50 in new system data).
SPEED, PICTURE_AREA, TRANSPARENCY = 1, 115, 102
SLOW = 2

# How long an input said to be held stays down, unless a check says.
HOLD = 16

KEYS = {'Ctrl': 0x1D, 'Esc': 0x01, **{f'F{n}': 0x3A + n for n in range(1, 7)}}


def pointer(place, frame):
    return f'{frame} mouse {place[0]} {place[1]}\n'


def click(place, frame, button='left'):
    """The pointer onto the place, then a click 5 frames later."""
    return pointer(place, frame - 5) + f'{frame} button {button} down\n{frame + 1} button {button} up\n'


def script_of(name):
    """The input named in the table as a function of (frame, hold): the
    script lines that give it at that frame; hold is how long a held input
    stays down."""
    if name in KEYS:
        code = KEYS[name]
        return lambda f, hold=1: f'{f} key {code:#x} down\n{f + 1} key {code:#x} up\n'
    if name in ('left click', 'right click'):
        button = name.split()[0]
        return lambda f, hold=1: f'{f} button {button} down\n{f + 1} button {button} up\n'
    if name == 'holding Ctrl':
        return lambda f, hold=HOLD: f'{f} key 0x1d down\n{f + hold} key 0x1d up\n'
    if name == 'holding the left button':
        return lambda f, hold=HOLD: f'{f} button left down\n{f + hold} button left up\n'
    if name == 'QUIT then YES':
        return lambda f, hold=1: click(TITLE_QUIT, f) + click(QUIT_YES, f + 80)
    if name == "the window's close box":
        return lambda f, hold=1: f'{f} window close\n'
    return None


class Place:
    """Where a row's input is given: the scene the run starts in, the input
    that leads to the place, the frame the row's input comes in, and the
    system flags the run starts with."""

    def __init__(self, scene, lead='', at=30, flags=None, name=''):
        self.scene, self.lead, self.at, self.flags, self.name = scene, lead, at, flags or {}, name


def story(flags=None):
    return Place(27, flags=flags, name='the story')


def menu_lead():
    return click(NOWHERE, 30, 'right')


# Screens of the extras by the names the table gives them: the scene, and
# the scene that is "its list".
SCREENS = {
    'the extras menu': (8, None), 'the CG gallery': (14, None), 'the recollection list': (15, None),
    'the memories': (7, None), 'the album list': (16, None), 'the skits': (17, None),
    'the music room': (22, None), 'a CG shown large': (19, 14), 'a recollection': (20, 15),
    'an album scene': (21, 16), "a heroine's memories": (13, 7), 'a memory read': (18, 13),
}


def places_of(where):
    """The places a row's first column names, most particular first."""
    if where.startswith('extras:'):
        names = [n.strip() for n in where[len('extras:'):].split(',')]
        unknown = [n for n in names if n not in SCREENS]
        if unknown:
            return None
        return [Place(SCREENS[n][0], at=25, name=n) for n in names]
    if where == 'quit question of the in-game menu':
        return [Place(27, menu_lead() + click(MENU_QUIT, 60), at=100, name=where)]
    if where == 'in-game menu':
        return [Place(27, menu_lead(), at=70, name=where)]
    if where == 'save and load screens':
        return [Place(27, menu_lead() + click(button, 60) + pointer(NOWHERE, 90), at=100, name=name)
                for button, name in ((MENU_SAVE, 'the save screen'), (MENU_LOAD, 'the load screen'))]
    if where.startswith('settings'):
        change = click(SETTINGS_FIRST_PAGE, 80) + click(TRANSPARENCY_100, 100) + pointer(NOWHERE, 110)
        return [Place(25, change, at=120, name="the title's settings"),
                Place(27, menu_lead() + click(MENU_SETTINGS, 60) + change, at=120, name="the in-game settings")]
    if where == 'title':
        return [Place(5, at=100, name='the title')]
    if where == 'staff roll':
        return [Place(30, at=5, name='the staff roll')]
    if where == 'story':
        return [story()]
    if where == 'anywhere':
        return [Place(27, click(NOWHERE, 20) + click(NOWHERE, 40) + click(NOWHERE, 60), at=150,
                      name='the story, three pages read')]
    return None


# ---------------------------------------------------------------- reading the runs

def read_resume(path):
    """The resume slot's page (scenario, text position) and how many pages
    its history holds; None when there is no resume slot."""
    if not os.path.exists(path):
        return None
    with open(path, 'rb') as f:
        data = f.read()
    at = 23
    (position,) = struct.unpack_from('<i', data, at)
    at += 41 + 250
    (popups,) = struct.unpack_from('<i', data, at)
    at += 4 + 16 * popups
    name = bytearray()
    i = 0
    while True:
        b = data[at + i] ^ (((i + 0x3B) * 0xA5) & 0xFF)
        i += 1
        if b == 0:
            break
        name.append(b)
    at += i + 4  # the name, its end and the checksum
    (history,) = struct.unpack_from('<i', data, at)
    return name.decode('cp932'), position, history


def system_flag(copy, n):
    with open(copy.save_path('morvel.sav'), 'rb') as f:
        data = f.read()
    return struct.unpack_from('<i', data, 4 * n)[0]


def seed_flags(copy, flags):
    """New system data holding these flags (the start values besides)."""
    copy.forget_saves()
    if not flags:
        return
    data = bytearray(16384)
    for flag, value in ((102, 50), (103, 75), (104, 100), *flags.items()):
        struct.pack_into('<i', data, 4 * flag, value)
    os.makedirs(os.path.dirname(copy.save_path('morvel.sav')))
    with open(copy.save_path('morvel.sav'), 'wb') as f:
        f.write(data)


def message_area(path):
    """The rows of the message text in a dumped frame (without the next-page
    indicator at the window's right)."""
    with open(path, 'rb') as f:
        data = f.read()
    offset = struct.unpack_from('<I', data, 10)[0]
    width, height = struct.unpack_from('<ii', data, 18)
    depth = struct.unpack_from('<H', data, 28)[0] // 8
    stride = (width * depth + 3) & ~3
    return b''.join(data[offset + stride * (height - 1 - y) + depth * 40:offset + stride * (height - 1 - y) + depth * 540]
                    for y in range(375, 470))


def pixel(path, x, y):
    with open(path, 'rb') as f:
        data = f.read()
    offset = struct.unpack_from('<I', data, 10)[0]
    width, height = struct.unpack_from('<ii', data, 18)
    depth = struct.unpack_from('<H', data, 28)[0] // 8
    stride = (width * depth + 3) & ~3
    at = offset + stride * (height - 1 - y) + depth * x
    return data[at:at + 3]


class Check:
    """One place and input of a row, run and judged; problems are collected."""

    def __init__(self, copy, place, press, label):
        self.copy, self.place, self.press, self.label = copy, place, press, label
        self.problems = []

    def fail(self, message):
        self.problems.append(f'{self.label}: {message}')

    def run(self, after='', frames=None, hold=None, flags=None, lead=None, fresh=True, with_input=True, dump=None,
            scene='place', env=None):
        """The place's run with the row's input at the place's frame (unless
        with_input is false) and more input after; returns the trace
        entries after the row's input frame, and the whole trace."""
        place = self.place
        if fresh:
            seed_flags(self.copy, {**place.flags, **(flags or {})})
        script = pointer(NOWHERE, 0) + (place.lead if lead is None else lead)
        if with_input:
            script += self.press(place.at) if hold is None else self.press(place.at, hold)
        script += after
        frames = frames or place.at + 40
        dump_spec = None
        if dump:
            dump_spec = (os.path.join(self.copy.folder, 'dump'), dump)
            shutil.rmtree(dump_spec[0], ignore_errors=True)
        run, trace = self.copy.run(script, frames=frames, scene=place.scene if scene == 'place' else scene,
                                   dump=dump_spec, env_extra=env)
        for problem in faults(run):
            self.fail(f'{problem}\n{run.stderr}')
        self.stderr = run.stderr
        return [e for e in trace if e[0] >= place.at and e[1] != 'cpu'], trace

    def frame_file(self, n):
        return os.path.join(self.copy.folder, 'dump', f'frame-{n:06d}.bmp')

    def resume(self):
        return read_resume(self.copy.save_path('save-1.sav'))

    def entered(self, after, expected, within=3):
        """The first scene or mode entered after the input is `expected`,
        within `within` frames."""
        at = self.place.at
        if not after or after[0][1:] != expected or after[0][0] > at + within:
            self.fail(f'{expected[0]} {expected[1]} was not entered within {within} frames of the input; '
                      f'the trace after it: {after[:4]}')
            return False
        return True


# ---------------------------------------------------------------- the claims

def turns_the_page(c):
    # At the slow speed the first page takes some 70 frames to show whole.
    c.place = story({SPEED: SLOW})
    early, late = 20, 100
    if not hasattr(c.copy, 'whole_first_page'):
        c.run(with_input=False, frames=late + 10, dump=[early + 3, late])
        c.copy.whole_first_page = message_area(c.frame_file(late))
        c.copy.first_page_coming = message_area(c.frame_file(early + 3))
    if c.copy.first_page_coming == c.copy.whole_first_page:
        c.fail('the first page showed whole without input; the check cannot see the press')
        return
    c.place.at = early
    c.run(after=c.press(late), frames=late + 10, dump=[early + 3])
    if message_area(c.frame_file(early + 3)) != c.copy.whole_first_page:
        c.fail('a press while the page was still coming did not show it whole')
    # The resume point's history holds the first page and each page turned.
    pages = c.resume()
    if not pages or pages[2] != 2:
        c.fail(f'a press on the page coming and one on the whole page did not turn exactly one page: {pages}')


def skips_ahead(c):
    c.place = story()
    c.run(frames=80, hold=HOLD)
    pages = c.resume()
    if not pages or pages[2] < 5:
        c.fail(f'holding it {HOLD} frames turned fewer than four pages: {pages}')


def opens_the_menu(c):
    after, _ = c.run()
    c.entered(after, ('mode', 5))


def next_message_speed(c):
    after, _ = c.run()
    if after:
        c.fail(f'it changed the mode or scene: {after}')
    if system_flag(c.copy, SPEED) != 1:
        c.fail(f'the message speed is {system_flag(c.copy, SPEED)} after it, not the next one (1) after 0')


def auto_play(c):
    start = c.place.at
    shots = [start + 100, start + 290]
    after, _ = c.run(after=click(NOWHERE, start + 300), frames=start + 320, dump=shots)
    if c.entered(after, ('mode', 1)):
        # Auto-play writes no resume point: the pages are seen on the screen.
        if message_area(c.frame_file(shots[0])) == message_area(c.frame_file(shots[1])):
            c.fail(f'the page did not turn by itself between frames {shots[0]} and {shots[1]}')
        if (start + 301, 'mode', 0) not in after:
            c.fail(f'a click did not end it: {after}')


def skip(c):
    # It stops at the choice (mode 3), which is made with a click; skip
    # then goes on (mode 2 again) on the road chosen.
    choose = c.place.at + 170
    after, _ = c.run(after=click(FIRST_CHOICE, choose), frames=choose + 30)
    if not c.entered(after, ('mode', 2)):
        return
    at_choice = [f for f, kind, n in after if (kind, n) == ('mode', 3)]
    if not at_choice or at_choice[0] >= choose:
        c.fail(f'it did not run up to the choice before frame {choose}: {after}')
    elif not any(f > choose and (kind, n) == ('mode', 2) for f, kind, n in after):
        c.fail(f'it did not go on after the choice was made: {after}')


def review(c):
    start = c.place.at
    after, _ = c.run(after=click(NOWHERE, start + 40), frames=start + 60)
    if c.entered(after, ('mode', 12)) and (start + 41, 'mode', 0) not in after:
        c.fail(f'a click did not return to reading: {after}')
    # A click on another of the window's buttons (SKIP) returns to reading
    # as well, and does not start what the button starts. (In reading, the
    # same click starts skip: it is on the button.)
    after, _ = c.run(with_input=False, after=click(SKIP_BUTTON, start), frames=start + 20)
    if not c.entered(after, ('mode', 2)):
        return
    after, _ = c.run(after=click(SKIP_BUTTON, start + 40), frames=start + 60)
    if c.entered(after, ('mode', 12)) and [e[1:] for e in after[1:]] != [('mode', 0)]:
        c.fail(f'a click on SKIP did not return to reading (and only that): {after}')
    # With pages read before it, F4 again leaves the page shown, and the
    # window's REVIEW button steps back to the page before.
    c.place = Place(27, click(NOWHERE, 20) + click(NOWHERE, 40), at=150, name=c.place.name)
    at = c.place.at
    shown, again, back = at + 15, at + 35, at + 55
    c.run(after=c.press(at + 20) + click(REVIEW_BUTTON, at + 40), frames=back + 1, dump=[shown, again, back])
    if message_area(c.frame_file(again)) != message_area(c.frame_file(shown)):
        c.fail('F4 pressed again in the review changed the page shown')
    if message_area(c.frame_file(back)) == message_area(c.frame_file(again)):
        c.fail('the window\'s REVIEW button did not step back a page')


def picture_area(c):
    start = c.place.at
    after, _ = c.run(dump=[start + 20], frames=start + 21)
    top_strip = pixel(c.frame_file(start + 20), 320, 4)
    if after:
        c.fail(f'it changed the mode or scene: {after}')
    if system_flag(c.copy, PICTURE_AREA) != 1:
        c.fail('the picture-area setting did not change from the band to the whole screen')
    if top_strip == b'\0\0\0':
        c.fail('the strip above the picture stays black: the picture does not fill the screen')


def back_to_the_choice(c):
    # Skip runs to the demo's choice (past its scripted auto-play); a click
    # stops it; the first choice is taken and two pages are read on.
    lead = (script_of('F3')(30) + click(NOWHERE, 162) + click(NOWHERE, 175) + click(NOWHERE, 185)
            + click(FIRST_CHOICE, 200) + click(NOWHERE, 230) + click(NOWHERE, 250))
    c.place = Place(27, lead, at=270, name='the story after a choice')
    after, whole = c.run()
    if not any(e[1:] == ('mode', 3) and e[0] < 270 for e in whole):
        c.fail(f'the run never reached the choice before the input: {whole}')
        return
    c.entered(after, ('mode', 3))


def hides_the_window(c):
    start = c.place.at
    after, _ = c.run(after=click(NOWHERE, start + 40), frames=start + 60)
    if c.entered(after, ('mode', 4)) and (start + 41, 'mode', 0) not in after:
        c.fail(f'a click did not bring the story back: {after}')


def closes_the_question(c):
    start = c.place.at
    # A second Esc after it leaves the menu for the window-hidden view: the
    # menu is there again, without the question.
    after, _ = c.run(after=script_of('Esc')(start + 40), frames=start + 60)
    if after != [(start + 41, 'mode', 4)]:
        c.fail(f'the question did not close leaving the menu: after it and an Esc the run went {after}')


def nothing(c):
    frames, hold = c.place.at + 40, None
    if c.place.scene == 30:
        # Held as long as the left button takes to run the roll through.
        frames, hold = 1500, 1490
    after, _ = c.run(frames=frames, hold=hold)
    if after:
        c.fail(f'it did something: {after}')


def leaves_without_keeping(c):
    after, _ = c.run()
    back = ('scene', 5) if c.place.scene == 25 else ('mode', 5)
    c.entered(after, back)
    if system_flag(c.copy, TRANSPARENCY) != 50:
        c.fail(f'the transparency changed to {system_flag(c.copy, TRANSPARENCY)} was kept')
    # The row names the screen's buttons too: CANCEL drops the change as the
    # input does, BACK keeps it.
    for place, kept in ((SETTINGS_CANCEL, 50), (BACK, 100)):
        after, _ = c.run(after=click(place, c.place.at), with_input=False)
        c.entered(after, back, within=4)
        if system_flag(c.copy, TRANSPARENCY) != kept:
            c.fail(f'after a click at {place} the transparency is {system_flag(c.copy, TRANSPARENCY)}, not {kept}')


def back_to(target):
    def check(c):
        expected = SCREENS[c.place.name][1] if target == 'list' else target
        after, _ = c.run(frames=c.place.at + 5)
        c.entered(after, ('scene', expected))
    return check


def five_times_as_fast(c):
    after, _ = c.run(frames=1600, hold=1590)
    # The roll without a skit lasts 7140 frames at one step a frame.
    left = [f for f, kind, n in after if (kind, n) == ('scene', 31)]
    if not left or not 7140 // 5 - 20 <= left[0] - c.place.at <= 7140 // 5 + 20:
        c.fail(f'the roll held through did not end at about a fifth of its 7140 frames: {after}')


def ends_the_game(c):
    start = c.place.at
    _, whole = c.run(frames=start + 600, env={'MORVEL_TRACE_CPU': '1'})
    last = max((f for f, kind, n in whole if kind == 'cpu'), default=-1)
    # An input given before frame N ends the game before that frame runs.
    if not start - 1 <= last <= start + 100:
        c.fail(f'the game did not end after it: its last frame was {last}')
    if c.place.scene != 27:
        return
    shown = c.resume()
    # The title's CONTINUE, then a click on the page once it shows whole
    # turns it: the same page as a fresh run reading one page more than
    # before the close.
    c.place = Place(5, at=100)
    c.run(lead=click(TITLE_CONTINUE, 100) + click(NOWHERE, 260),
          with_input=False, frames=300, fresh=False)
    continued = c.resume()
    c.place = Place(27, at=20)
    c.run(lead=''.join(click(NOWHERE, f) for f in (20, 40, 60, 80)), with_input=False, frames=100)
    fresh = c.resume()
    if not shown or not continued or not fresh or continued[:2] != fresh[:2]:
        c.fail(f'CONTINUE did not go on from the page shown at the close {shown}: reading on from it gave '
               f'{continued}, reading on without the close {fresh}')
    # The settings open at the close keep the change made on them.
    c.place = Place(25, click(SETTINGS_FIRST_PAGE, 80) + click(TRANSPARENCY_100, 100), at=120)
    c.run(frames=180)
    if system_flag(c.copy, TRANSPARENCY) != 100:
        c.fail(f'closed with the settings open, the transparency changed to 100 is {system_flag(c.copy, TRANSPARENCY)}')


# Each claim is recognised by its phrase, which the row's third column holds.
CLAIMS = {
    'turns the page when it is whole': turns_the_page,
    'skips ahead': skips_ahead,
    'opens the in-game menu': opens_the_menu,
    'the next message speed': next_message_speed,
    'auto-play': auto_play,
    'pages shown whole and turned quickly': skip,
    'in the backlog colour': review,
    'the picture fills the screen': picture_area,
    'back to the last choice': back_to_the_choice,
    'hides the menu and the message window': hides_the_window,
    'closes the question': closes_the_question,
    'nothing': nothing,
    'leave without keeping the changes': leaves_without_keeping,
    'back to the title': back_to(5),
    'back to the extras menu': back_to(8),
    'back to its list': back_to('list'),
    'five times as fast': five_times_as_fast,
    'ends the game': ends_the_game,
}

GROUPS = {'reading': ('story',), 'buttons': ('story',), 'menus': ('in-game menu', 'quit question', 'save and load'),
          'settings': ('settings', 'title'), 'extras': ('extras:',), 'lists': ('extras:',),
          'leaving': ('staff roll', 'anywhere')}


def table_rows(text):
    """The rows of the table under "## Playing": (where, inputs, claim)."""
    section = text.split('\n## Playing\n', 1)[1].split('\n## ', 1)[0]
    rows = []
    for line in section.splitlines():
        if not line.startswith('|'):
            continue
        cells = [cell.strip() for cell in line.strip().strip('|').split('|')]
        if cells[0] in ('Where', '---'):
            continue
        rows.append((cells[0], cells[1], cells[2]))
    return rows


def group_of(where, inputs, claim):
    if inputs == 'QUIT then YES':
        return 'leaving'
    if where == 'story':
        return 'buttons' if inputs.startswith('F') else 'reading'
    if where.startswith('extras:'):
        return 'lists' if claim.startswith('back to its list') else 'extras'
    for group, starts in GROUPS.items():
        if any(where.startswith(s) for s in starts):
            return group
    return None


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    group = sys.argv[2] if len(sys.argv) > 2 else None
    if group is not None and group not in GROUPS:
        sys.exit(f'key table: no group {group}')
    with open(README, encoding='utf-8') as f:
        rows = table_rows(f.read())
    problems = []
    if len(rows) < 10:
        problems.append(f'the README\'s key table has {len(rows)} rows')
    checks = 0
    with GameCopy(build, 'morvel-keys-') as copy:
        for where, inputs, claim in rows:
            row = f'"{where} | {inputs} | {claim}"'
            matched = [phrase for phrase in CLAIMS if claim.startswith(phrase) or f' {phrase}' in claim
                       or f'{phrase}:' in claim]
            if len(matched) != 1:
                problems.append(f'{row}: the claim holds {len(matched)} known phrases {matched}, not one')
                continue
            places = places_of(where)
            if not places:
                problems.append(f'{row}: no known place "{where}"')
                continue
            names = [n.strip() for n in inputs.split(',')]
            presses = [script_of(n) for n in names]
            if None in presses:
                problems.append(f'{row}: an input not known here in "{inputs}"')
                continue
            if group is not None and group_of(where, inputs, claim) != group:
                continue
            # Each input and each place at least once: where a row names
            # several places, its inputs take turns over them.
            count = max(len(places), len(names))
            pairs = [(places[i % len(places)], names[i % len(names)], presses[i % len(names)]) for i in range(count)]
            for place, name, press in pairs:
                check = Check(copy, place, press, f'{row}: {name} in {place.name}')
                CLAIMS[matched[0]](check)
                problems += check.problems
                checks += 1
    if problems:
        print('key table:\n  ' + '\n  '.join(problems), file=sys.stderr)
        sys.exit(1)
    print(f'key table: {checks} inputs do what the README says')


if __name__ == '__main__':
    main()
