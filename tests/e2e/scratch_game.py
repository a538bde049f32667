"""A private copy of the built game and the demo content in a scratch folder,
for headless runs on the virtual clock that start at a scene with system
data the run prepares, and read the frames they dump."""

import os
import shutil
import struct
import subprocess
import limits


def region(path, box):
    """The pixels of a box (left, top, right, bottom) of a dumped 24-bit
    frame, as bytes."""
    with open(path, 'rb') as f:
        data = f.read()
    offset = struct.unpack_from('<I', data, 10)[0]
    width, height = struct.unpack_from('<ii', data, 18)
    stride = (width * 3 + 3) & ~3
    left, top, right, bottom = box
    rows = (offset + stride * (height - 1 - y) for y in range(top, bottom))
    return b''.join(data[row + 3 * left:row + 3 * right] for row in rows)


def pixel(path, x, y):
    """The colour 0xRRGGBB of a pixel of a dumped frame."""
    b, g, r = region(path, (x, y, x + 1, y + 1))
    return r << 16 | g << 8 | b


class Game:
    def __init__(self, build, folder, fail):
        self.folder = folder
        self.fail = fail
        self.game = os.path.join(folder, 'game')
        self.dump = os.path.join(folder, 'dump')
        shutil.copytree(os.path.join(build, 'demo'), self.game, ignore=shutil.ignore_patterns('save'))
        # One copy of the game runs per executable.
        os.makedirs(os.path.join(folder, 'bin'))
        for name in ('morvel', 'teskogg.so'):
            shutil.copy2(os.path.join(build, 'bin', name), os.path.join(folder, 'bin', name))

    def run(self, frames, script='', scene=None, dump=()):
        """Runs the input script for a number of frames, from the scene
        given, dumping the frames listed."""
        path = os.path.join(self.folder, 'input.txt')
        with open(path, 'w') as f:
            f.write(script)
        shutil.rmtree(self.dump, ignore_errors=True)
        env = {k: v for k, v in os.environ.items() if not k.startswith('MORVEL_')}
        env.update(MORVEL_PLATFORM='headless', MORVEL_CLOCK='virtual', MORVEL_FRAMES=str(frames), MORVEL_INPUT=path)
        if scene is not None:
            env['MORVEL_SCENE'] = str(scene)
        if dump:
            env.update(MORVEL_DUMP=self.dump, MORVEL_DUMP_FRAMES=','.join(str(n) for n in dump))
        result = subprocess.run([os.path.join(self.folder, 'bin', 'morvel')], cwd=self.game, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=limits.seconds(120))
        if result.returncode != 0:
            self.fail(f'the game ended with {result.returncode}: {result.stderr}')

    def own_system_data(self):
        """The system data the game writes on its first start."""
        self.run(2)
        with open(os.path.join(self.game, 'save', 'morvel.sav'), 'rb') as f:
            return f.read()

    def system_data(self, flags, base=None):
        """Writes the system data: `base` (or zeros) with the flags given."""
        data = bytearray(base if base is not None else bytes(16384))
        for flag, value in flags.items():
            struct.pack_into('<i', data, 4 * flag, value)
        os.makedirs(os.path.join(self.game, 'save'), exist_ok=True)
        with open(os.path.join(self.game, 'save', 'morvel.sav'), 'wb') as f:
            f.write(data)

    def frame(self, n):
        return os.path.join(self.dump, f'frame-{n:06d}.bmp')

    def look(self, n, box):
        """The pixels of a box of dumped frame n."""
        return region(self.frame(n), box)
