"""A story written by a test, run as an author meets it: the demo content
copied with the start scenario (and others) replaced, system flags set in the
system data, and the real executable (a private copy, one copy of the game
runs per executable) started headless on the virtual clock in the main scene
(MORVEL_SCENE=27), which starts the start scenario. Frames are dumped and
read back as 0xRRGGBB pixels."""

import os
import shutil
import struct
import subprocess
import limits


class Story:
    def __init__(self, build, folder):
        self.build = build
        self.folder = folder
        self.game = os.path.join(folder, 'game')
        shutil.copytree(os.path.join(build, 'demo'), self.game, ignore=shutil.ignore_patterns('save'))
        os.makedirs(os.path.join(folder, 'bin'))
        for name in ('morvel', 'teskogg.so'):
            shutil.copy2(os.path.join(build, 'bin', name), os.path.join(folder, 'bin', name))
        self.stderr = ''

    def write_scenario(self, name, text):
        """scenario/NAME.html as an author saves it: Shift-JIS, CR LF."""
        with open(os.path.join(self.game, 'scenario', name + '.html'), 'wb') as f:
            f.write(text.replace('\n', '\r\n').encode('cp932'))

    def set_system_flags(self, flags):
        """System flags stored in the system data the next start loads (a
        first start of one frame writes the file)."""
        path = os.path.join(self.game, 'save', 'morvel.sav')
        if not os.path.exists(path):
            self.run(1)
        with open(path, 'rb') as f:
            data = bytearray(f.read())
        for flag, value in flags.items():
            struct.pack_into('<i', data, 4 * flag, value)
        with open(path, 'wb') as f:
            f.write(data)

    def run(self, frames, script='', dump=None):
        """Runs the main scene for the frames with the input script; returns
        the trace as (frame, kind, n) tuples. Frames listed in dump (file
        numbers) are dumped."""
        input_file = os.path.join(self.folder, 'input.txt')
        trace = os.path.join(self.folder, 'trace.txt')
        self.dump = os.path.join(self.folder, 'dump')
        shutil.rmtree(self.dump, ignore_errors=True)
        with open(input_file, 'w') as f:
            f.write(script)
        env = {k: v for k, v in os.environ.items() if not k.startswith('MORVEL_')}
        env.update(MORVEL_PLATFORM='headless', MORVEL_CLOCK='virtual', MORVEL_FRAMES=str(frames),
                   MORVEL_SCENE='27', MORVEL_INPUT=input_file, MORVEL_TRACE=trace)
        if dump:
            env.update(MORVEL_DUMP=self.dump, MORVEL_DUMP_FRAMES=','.join(str(n) for n in dump))
        run = subprocess.run([os.path.join(self.folder, 'bin', 'morvel')], cwd=self.game, env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=limits.seconds(100))
        self.stderr = run.stderr
        if run.returncode != 0:
            raise RuntimeError(f'the game ended with {run.returncode}: {run.stderr}')
        with open(trace) as f:
            return [(int(frame), kind, int(n)) for frame, kind, n in (line.split() for line in f if line.strip())]

    def frame(self, n):
        """Dumped frame n as rows of 0xRRGGBB pixels, top row first."""
        with open(os.path.join(self.dump, f'frame-{n:06d}.bmp'), 'rb') as f:
            data = f.read()
        offset = struct.unpack_from('<I', data, 10)[0]
        width, height = struct.unpack_from('<ii', data, 18)
        stride = (width * 3 + 3) & ~3
        rows = []
        for y in range(abs(height)):
            at = offset + stride * (abs(height) - 1 - y if height > 0 else y)
            row = data[at:at + 3 * width]
            rows.append([row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x] for x in range(width)])
        return rows


def bounds(rows, test, area):
    """(left, top, right, bottom) of the pixels of area (left, top, right,
    bottom) that pass the test, bottom and right exclusive; None when none do."""
    left, top, right, bottom = area
    found = [(x, y) for y in range(top, bottom) for x in range(left, right) if test(rows[y][x])]
    if not found:
        return None
    xs = [x for x, _ in found]
    ys = [y for _, y in found]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1
