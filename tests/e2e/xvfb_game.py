"""The built game in a real window on a virtual X server, and what that
server shows.

Xvfb keeps its screen as an XWD file (-fbdir) that always holds what is on
screen, so a check reads the screen at any moment without a screenshot tool.
The screen is 640 x 480, the game's window size: the centred window covers it
exactly and the X pointer starts at its centre, (320, 240) in the picture.

Every run gets a folder of its own under BUILD/e2e/NAME with the demo content
and the game hard-linked in under a path no other test starts: the game's
single-instance lock is named after its executable's path, so runs of other
tests (and the other build) never hold it.
"""

import array
import ctypes
import os
import select
import shutil
import struct
import subprocess
import sys
import time
import zlib
import limits

SKIP = 77  # CTest's SKIP_RETURN_CODE for these checks
WIDTH, HEIGHT = 640, 480
POINTER = (WIDTH // 2, HEIGHT // 2)


class CheckFailed(Exception):
    pass


def require_xvfb():
    if shutil.which('Xvfb') is None:
        print('skipped: Xvfb is not installed (scripts/deps installs it)')
        sys.exit(SKIP)


def run_check(main):
    """Runs main(), turning a failed check into a message and status 1."""
    try:
        main()
    except CheckFailed as failure:
        print(f'FAILED: {failure}', file=sys.stderr)
        sys.exit(1)


class Frame:
    """One reading of the screen: pixels as 0xRRGGBB, row by row."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def at(self, x, y):
        return self.pixels[y * self.width + x]

    def crop(self, left, top, width, height):
        """The part of the screen a window shows, as a frame of its own."""
        return Frame(width, height, [p for y in range(top, top + height)
                                     for p in self.pixels[y * self.width + left:y * self.width + left + width]])

    def save_png(self, path):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for p in self.pixels[y * self.width:(y + 1) * self.width]:
                rows += bytes((p >> 16, (p >> 8) & 0xFF, p & 0xFF))

        def chunk(kind, data):
            return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

        header = struct.pack('>IIBBBBB', self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, 'wb') as out:
            out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(rows)))
                      + chunk(b'IEND', b''))


class Screen:
    """An Xvfb server with one screen of 24-bit colour, 640 x 480 unless
    `size` says: a larger one leaves room for a window manager's frame."""

    def __init__(self, folder, size=(WIDTH, HEIGHT)):
        self.buffer = os.path.join(folder, 'Xvfb_screen0')
        self.log = open(os.path.join(folder, 'xvfb.log'), 'wb')
        # -displayfd: the server picks a free display itself and writes its
        # number once it accepts clients, so there is neither a race for a
        # display number nor a wait of a guessed length. -noreset: by default
        # the server starts over when its last client leaves, and refuses
        # clients meanwhile: a check's short-lived tool (xprop, xwd) leaving
        # just as the game or a window manager connects failed that start.
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write), '-noreset', '-screen', '0', f'{size[0]}x{size[1]}x24', '-fbdir',
             folder, '-nolisten', 'tcp'], pass_fds=(write,), stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
        os.close(write)
        number = b''
        deadline = time.monotonic() + limits.seconds(30)
        while not number.endswith(b'\n') and time.monotonic() < deadline:
            ready, _, _ = select.select([read], [], [], deadline - time.monotonic())
            if not ready:
                break
            got = os.read(read, 16)
            if not got:
                break
            number += got
        os.close(read)
        if not number.strip():
            self.close()
            raise CheckFailed(f'Xvfb did not start (see {self.log.name})')
        self.display = ':' + number.decode().strip()

    def frame(self):
        with open(self.buffer, 'rb') as f:
            data = f.read()
        (header_size, _, _, _, width, height, _, _, _, _, _, bits_per_pixel, bytes_per_line, _, _, _, _, _, _,
         colours, _, _, _, _, _) = struct.unpack('>25I', data[:100])
        if bits_per_pixel != 32:
            raise CheckFailed(f'unexpected screen depth {bits_per_pixel}')
        start = header_size + 12 * colours
        pixels = array.array('I')
        for y in range(height):
            row = start + y * bytes_per_line
            pixels.frombytes(data[row:row + 4 * width])
        if sys.byteorder != 'little':
            pixels.byteswap()
        return Frame(width, height, [p & 0xFFFFFF for p in pixels])

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


class Pointer:
    """The X pointer of a screen, moved and clicked as a player would, by the
    server's test extension (libXtst, loaded as the check runs)."""

    def __init__(self, screen):
        try:
            self.xlib = ctypes.CDLL('libX11.so.6')
            self.xtst = ctypes.CDLL('libXtst.so.6')
        except OSError as error:
            raise CheckFailed(f'no X test extension library ({error}; scripts/deps installs libxtst6)')
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for function in (self.xlib.XFlush, self.xlib.XCloseDisplay):
            function.argtypes = [ctypes.c_void_p]
        self.xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.xlib.XOpenDisplay(screen.display.encode())
        if not self.display:
            raise CheckFailed(f'cannot open the display {screen.display}')

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.xlib.XFlush(self.display)

    def click(self, x, y, button=1):
        """Moves to (x, y), then presses and releases the button (1 left,
        3 right): the game's mouse latches a press made between two of its
        frames. Returns once the server has sent the game the events."""
        self.move(x, y)
        for down in (True, False):
            self.xtst.XTestFakeButtonEvent(self.display, button, down, 0)
        self.xlib.XSync(self.display, 0)

    def close(self):
        if self.display:
            self.xlib.XCloseDisplay(self.display)
            self.display = None


class Game:
    """The folder of one check: the game linked in, and folders to run it in."""

    def __init__(self, build, name):
        build = os.path.abspath(build)
        bin_dir = os.path.join(build, 'bin')
        self.demo = os.path.join(build, 'demo')
        if not os.access(os.path.join(bin_dir, 'morvel'), os.X_OK):
            raise CheckFailed(f'no game in {bin_dir}: build first')
        if not os.path.isfile(os.path.join(self.demo, 'interface.dat')):
            raise CheckFailed(f'no demo content in {self.demo}')
        self.folder = os.path.join(build, 'e2e', name)
        shutil.rmtree(self.folder, ignore_errors=True)
        own_bin = os.path.join(self.folder, 'bin')
        os.makedirs(own_bin)
        # The game and the plug-ins it loads from its own folder.
        for entry in os.listdir(bin_dir):
            if entry == 'morvel' or entry.endswith('.so'):
                source, target = os.path.join(bin_dir, entry), os.path.join(own_bin, entry)
                try:
                    os.link(source, target)
                except OSError:
                    shutil.copy2(source, target)
        self.executable = os.path.join(own_bin, 'morvel')
        self.children = []

    def content_folder(self, name):
        """A fresh copy of the demo content to run in, without the save data
        of an earlier run there: a check tells by the save folder whether a
        copy of the game ran."""
        folder = os.path.join(self.folder, name)
        shutil.copytree(self.demo, folder, ignore=lambda where, names: ['save'] if where == self.demo else [])
        return folder

    def start(self, screen, folder, frames, scene=None, trace=None, frame_lines=False):
        """Runs the game in `folder` for `frames` frames; with `scene`, it goes
        to that scene after the startup scene (MORVEL_SCENE); with `trace`,
        its events go to that file (MORVEL_TRACE), with `frame_lines` a line
        at the end of every frame too (MORVEL_TRACE_CPU)."""
        env = dict(os.environ, DISPLAY=screen.display, MORVEL_PLATFORM='sdl', MORVEL_FRAMES=str(frames),
                   SDL_VIDEODRIVER='x11', SDL_AUDIODRIVER='dummy')
        env.pop('WAYLAND_DISPLAY', None)
        for name in ('MORVEL_INPUT', 'MORVEL_DUMP', 'MORVEL_CLOCK', 'MORVEL_TRACE', 'MORVEL_TRACE_CPU', 'MORVEL_SCENE'):
            env.pop(name, None)
        if scene is not None:
            env['MORVEL_SCENE'] = str(scene)
        if trace is not None:
            env['MORVEL_TRACE'] = trace
            if frame_lines:
                env['MORVEL_TRACE_CPU'] = '1'
        # Under AddressSanitizer: the libraries behind a real window (the
        # session bus client, the GL driver) leave a few blocks at exit, not
        # in every run, that the leak checker cannot trace to a caller. The
        # game's own code runs the same frames leak-checked in the headless
        # tests; here the leak check is off, every other check stays.
        env['ASAN_OPTIONS'] = ':'.join(filter(None, [env.get('ASAN_OPTIONS'), 'detect_leaks=0']))
        log = open(os.path.join(folder, 'game.log'), 'wb')
        process = subprocess.Popen([self.executable], cwd=folder, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT)
        log.close()
        self.children.append(process)
        return process

    def close(self):
        for process in self.children:
            if process.poll() is None:
                process.kill()
                process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


def log_of(folder):
    with open(os.path.join(folder, 'game.log'), 'rb') as f:
        return f.read().decode('utf-8', 'replace').strip() or '(nothing)'


def wait_for(screen, condition, alive, seconds, what):
    """Reads the screen until condition(frame) holds; fails when a process in
    `alive` ends first or after `seconds`. Returns the frame."""
    deadline = time.monotonic() + limits.seconds(seconds)
    while True:
        frame = screen.frame()
        if condition(frame):
            return frame
        for process in alive:
            if process.poll() is not None:
                raise CheckFailed(f'{what}: the game ended (status {process.returncode}) first')
        if time.monotonic() > deadline:
            raise CheckFailed(f'{what}: not seen within {seconds} s')
        time.sleep(0.02)


def finish(process, seconds):
    try:
        return process.wait(seconds)
    except subprocess.TimeoutExpired:
        raise CheckFailed(f'the game did not end within {seconds} s')


def end_quietly(process, folder):
    """Asks the game to close (a termination request is a close request):
    it must end with status 0, having said nothing on standard error."""
    process.terminate()
    status = finish(process, 60)
    said = log_of(folder)
    if status != 0:
        raise CheckFailed(f'the game ended with status {status}; it said: {said}')
    if said != '(nothing)':
        raise CheckFailed(f'the game said on standard error: {said}')


# What the demo content shows -------------------------------------------------

# The first scene is the logo: a plain background with the logo panel at
# (192, 192), held at full level for three seconds after a two-second fade-in.
# Points of known colour, none under the cursor at the pointer's position.
LOGO_POINTS = [
    ((100, 100), 0x202040, 'background'), ((600, 60), 0x202040, 'background'),
    ((560, 400), 0x202040, 'background'), ((188, 240), 0x202040, 'background left of the logo'),
    ((452, 240), 0x202040, 'background right of the logo'), ((240, 292), 0x202040, 'background below the logo'),
    ((196, 196), 0xC0A060, 'logo plate'), ((444, 284), 0xC0A060, 'logo plate'),
    ((240, 240), 0x802020, 'logo disc'), ((306, 218), 0x402000, 'logo bar'),
]

# The warning after it: black, an amber frame around a dark panel with an
# amber exclamation mark.
WARNING_POINTS = [
    ((20, 20), 0x000000, 'black edge'), ((620, 460), 0x000000, 'black edge'),
    ((84, 240), 0xE0A000, 'panel frame'), ((556, 240), 0xE0A000, 'panel frame'),
    ((100, 140), 0x402000, 'panel'), ((320, 200), 0xE0A000, 'exclamation mark'),
]

# The scenes after them that are not built yet are placeholders: white text
# on a grey band, drawn at (40, 216); the band starts a few pixels in (the
# text surface's margin).
BAND = 0x404040
BAND_ORIGIN = (40, 216)

# The demo's cursor picture, drawn with its top-left corner at the mouse
# position: X the dark grey outline, . the white body, the rest transparent.
ARROW = [
    ' X', ' XX', ' X.X', ' X..X', ' X...X', ' X....X', ' X.....X', ' X......X', ' X.......X', ' X........X',
    ' X.........X', ' X......XXXXX', ' X...X..X', ' X..XX..X', ' X.X  X..X', ' XX   X..X', ' X     X..X',
    '       X..X', '        X..X', '        XXX',
]
ARROW_COLOURS = {'X': 0x202020, '.': 0xFFFFFF}


def points_problem(frame, points, what):
    """None when every point has its colour, else what is wrong."""
    wrong = [f'{name} at {at} is {frame.at(*at):06X}, not {colour:06X}' for at, colour, name in points
             if frame.at(*at) != colour]
    if not wrong:
        return None
    return f'{what} is not on screen ({len(wrong)} of {len(points)} points differ: {"; ".join(wrong[:3])})'


def logo_problem(frame):
    """None when the logo scene is on screen at full level, else what is wrong."""
    return points_problem(frame, LOGO_POINTS, 'the logo')


def warning_problem(frame):
    """None when the warning scene is on screen at full level, else what is wrong."""
    return points_problem(frame, WARNING_POINTS, 'the warning')


def game_problem(frame):
    """None when one of the game's first screens (logo, warning, the placeholder
    of the title after them) is on screen, else what is wrong."""
    found = [logo_problem(frame), warning_problem(frame), placeholder_problem(frame)]
    return None if None in found else '; '.join(found)


def placeholder_problem(frame):
    """None when the placeholder's label is on screen, else what is wrong."""
    band = [i for i, p in enumerate(frame.pixels) if p == BAND]
    if len(band) < 2000:
        return f'the placeholder label is not on screen ({len(band)} pixels of its band)'
    left = min(i % frame.width for i in band)
    top = band[0] // frame.width
    right = max(i % frame.width for i in band)
    bottom = band[-1] // frame.width
    if not (0 <= left - BAND_ORIGIN[0] <= 8 and 0 <= top - BAND_ORIGIN[1] <= 8):
        return f'the label band starts at {(left, top)}, not just inside {BAND_ORIGIN}'
    text = sum(1 for y in range(top, bottom + 1) for x in range(left, right + 1)
               if frame.at(x, y) & 0xF0F0F0 == 0xF0F0F0)
    if text < 100:
        return f'the label band holds no text ({text} white pixels)'
    return None


def cursor_problem(frame, at=POINTER):
    """None when the demo's cursor is drawn whole at `at`, else what is wrong."""
    wrong = 0
    for dy, row in enumerate(ARROW):
        for dx, c in enumerate(row):
            if c in ARROW_COLOURS and frame.at(at[0] + dx, at[1] + dy) != ARROW_COLOURS[c]:
                wrong += 1
    if wrong == 0:
        return None
    total = sum(c in ARROW_COLOURS for row in ARROW for c in row)
    outline = sum(1 for p in frame.pixels if p == ARROW_COLOURS['X'])
    return (f'the cursor is not drawn at the mouse position {at}: {wrong} of its {total} pixels differ '
            f'({outline} outline-coloured pixels on the whole screen)')
