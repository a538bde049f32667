#!/usr/bin/env python3
"""Names in the content never lead out of the game folder, in the real
executable: a scenario and a picture are planted in the folder above the
game folder, and the content names them there in every way it names files
(a scenario jump, a choice by selectflag, the first scenario of the layout,
lines of a picture list with ".." and with an absolute path, a line of the
sound-effect list, whose file must not even be opened to see whether it is
there, voice names with a folder). Each name is said refused on standard
error, as written, and the game goes on as for a missing file: a jump or
the first scenario ends the story and the title comes back, and the
background stays empty instead of showing the planted picture.
    tests/e2e/outside_names.py [BUILD_DIR]     (default: build)"""

import ctypes
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_game import GameCopy, faults  # noqa: E402
from scratch_game import pixel  # noqa: E402

# Planted above the game folder: a scenario that, once read, stays on its
# page (the title would never come back), and a picture of one colour.
SECRET_SCENARIO = '<BGCG 0>SECRET<HR>SECRET<HR>'
SECRET_COLOUR = 0x2468AC
FRAMES = 60
TITLE = ('scene', 5)


def fail(message):
    print(f'names outside the game folder: {message}', file=sys.stderr)
    sys.exit(1)


def bmp(width, height, rgb):
    """A 24-bit BMP of one colour."""
    stride = (width * 3 + 3) & ~3
    row = bytes((rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16 & 0xFF)) * width + bytes(stride - width * 3)
    header = struct.pack('<2sIHHI', b'BM', 54 + stride * height, 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, stride * height, 2835, 2835, 0, 0)
    return header + info + row * height


def write(path, text):
    with open(path, 'wb') as f:
        f.write(text.replace('\n', '\r\n').encode('cp932'))


def set_start_scene(copy, value):
    """Names the first scenario in the layout; returns the layout as it was."""
    path = os.path.join(copy.game, 'cfg', 'layout_define.txt')
    with open(path, 'rb') as f:
        data = f.read()
    old = b'#start_scene "scenario/demo_start.html"'
    if old not in data:
        fail('the demo layout names no start scenario')
    with open(path, 'wb') as f:
        f.write(data.replace(old, b'#start_scene "' + value.encode('cp932') + b'"'))
    return data


def run(copy, dump=None):
    copy.forget_saves()
    result, trace = copy.run('', frames=FRAMES, scene=27, dump=dump)
    problems = faults(result)
    if problems:
        fail('; '.join(problems) + '\n' + result.stderr)
    return result.stderr, [(kind, n) for _, kind, n in trace]


def said_refused(stderr, name):
    return f'"{name}" is not read: ' in stderr


class OpenWatch:
    """Whether a file was opened, as the kernel tells it (inotify): an open
    of any kind, even one only made to see whether the file is there."""
    IN_OPEN = 0x20

    def __init__(self, path):
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, os.fsencode(path), self.IN_OPEN) < 0:
            fail(f'cannot watch {path} for opens (errno {ctypes.get_errno()})')

    def opened(self):
        try:
            return len(os.read(self.fd, 4096)) > 0
        except BlockingIOError:
            return False

    def close(self):
        os.close(self.fd)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    with GameCopy(build, prefix='morvel-outside-') as copy:
        above = copy.folder
        write(os.path.join(above, 'secret.html'), SECRET_SCENARIO)
        with open(os.path.join(above, 'secret.bmp'), 'wb') as f:
            f.write(bmp(640, 480, SECRET_COLOUR))
        start = os.path.join(copy.game, 'scenario', 'demo_start.html')

        # Scenario jumps: both climb from scenario/ two folders up.
        for tag in ('<goscene ../../secret>', '<selectflag 0,0,../../secret,0>'):
            write(start, f'{tag}jump<HR>after<HR>')
            stderr, road = run(copy)
            if not said_refused(stderr, 'scenario/../../secret.html'):
                fail(f'{tag} was not said refused:\n{stderr}')
            if TITLE not in road:
                fail(f'{tag}: the story did not end for the refused scenario: {road}\n{stderr}')
        write(start, 'start<HR>')

        # The layout's first scenario, one folder up.
        layout = set_start_scene(copy, '../secret.html')
        stderr, road = run(copy)
        if not said_refused(stderr, '../secret.html'):
            fail(f'the first scenario was not said refused:\n{stderr}')
        if TITLE not in road:
            fail(f'the story did not end for the refused first scenario: {road}\n{stderr}')
        with open(os.path.join(copy.game, 'cfg', 'layout_define.txt'), 'wb') as f:
            f.write(layout)

        # Pictures of the background list: one above by "..", one by the
        # absolute path the system spells ("C:" and the host path), each
        # quoted as written, once.
        absolute = 'C:' + os.path.join(above, 'secret.bmp').replace('/', '\\')
        write(os.path.join(copy.game, 'cfg', 'bg_list.txt'), f'../secret.bmp\n{absolute}\n')
        dump = os.path.join(copy.folder, 'dump')
        for number, name, shown in ((0, '../secret.bmp', '../secret.bmp'), (1, absolute, absolute)):
            write(start, f'<BGCG {number}>picture<HR>after<HR>')
            stderr, road = run(copy, dump=(dump, (FRAMES - 5,)))
            if not said_refused(stderr, shown):
                fail(f'background {number} ({name}) was not said refused:\n{stderr}')
            if stderr.count(shown) != 1:
                fail(f'background {number} ({name}) was said {stderr.count(shown)} times, not once:\n{stderr}')
            seen = pixel(os.path.join(dump, f'frame-{FRAMES - 5:06d}.bmp'), 20, 20)
            if seen == SECRET_COLOUR:
                fail(f'background {number} ({name}) shows the picture planted above the game folder')

        # A sound-effect list entry that climbs out: judged as written before
        # any file is looked at, so the file planted above is never opened
        # (not even to see whether it is there).
        planted = os.path.join(above, 'x.wav')
        with open(planted, 'wb') as f:
            f.write(b'RIFF')
        write(os.path.join(copy.game, 'cfg', 'se_list.txt'), '..\\..\\x.wav\n')
        write(start, '<SEPLAY 0>sound<HR>after<HR>')
        watch = OpenWatch(planted)
        stderr, _ = run(copy)
        opened = watch.opened()
        watch.close()
        if opened:
            fail(f'the sound "..\\..\\x.wav" was opened above the game folder:\n{stderr}')
        line = '"..\\..\\x.wav" is not read: its ".." climbs out of the game folder'
        if stderr.count(line) != 1:
            fail(f'the sound name was not said once as written ("{line}"):\n{stderr}')

        # Voice names with a folder: refused with the scenario's file and
        # line, and why (a "\\" in the name; a "/" that ended the name in
        # the tag); a voice that is not there names its <VOICE> too.
        write(start, 'voice<VOICE voice\\ha_0001>\n<VOICE voice/ha_0001>one\n<VOICE no_such_voice><HR>after<HR>')
        stderr, _ = run(copy)
        for line in ('scenario/demo_start.html:1: <VOICE>: the voice name "voice\\ha_0001" holds a folder or a drive',
                     'scenario/demo_start.html:2: <VOICE>: the voice name "voice/ha_0001" holds a folder (a "/" ends '
                     'the name in the tag, leaving "voice")',
                     'no_such_voice.ogg" not loaded: not found, neither as a file nor in an archive; named by '
                     'scenario/demo_start.html:3'):
            if stderr.count(line) != 1:
                fail(f'"{line}" was not said once:\n{stderr}')
    print('names outside the game folder: jumps, a choice, the first scenario, list pictures, a sound and voices '
          'refused and said; nothing planted above the game folder was shown or opened')


if __name__ == '__main__':
    main()
