#!/usr/bin/env python3
"""Every frame of the whole demo game is the same as the plain way draws it.

The frame loop owes the clear of the back buffer and does it only around the
first picture drawn over it. MORVEL_REFERENCE_FRAMES=1 draws the plain way
instead: the whole screen cleared before every frame. This check plays each
part of tests/e2e/whole_game.py both ways, from the same save folder, and
compares every presented frame (MORVEL_DUMP), byte for byte; each part goes
on from the save folder its plain run left.

    tests/e2e/reference_frames.py [BUILD_DIR] [PART]
                                            (default: build, every part in
                                            turn; a part needs the one
                                            before it to have run)

The frames are hashed and removed as the game writes them, so the check
never holds more than a few of them on disk.
"""

import hashlib
import os
import shutil
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import whole_game  # noqa: E402  (its parts and their inputs)
import limits


def fail(message):
    print(f'reference frames failed: {message}', file=sys.stderr)
    sys.exit(1)


class FrameHasher:
    """Hashes the frames a running game writes into `folder`, in their
    order, removing each once the game has gone on to the next (the last
    ones when the game has ended)."""

    def __init__(self, folder):
        self.folder = folder
        self.hashes = {}
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.run)
        self.thread.start()

    def take(self, names):
        for name in names:
            path = os.path.join(self.folder, name)
            with open(path, 'rb') as f:
                self.hashes[int(name[6:12])] = hashlib.sha1(f.read()).hexdigest()
            os.remove(path)

    def run(self):
        while True:
            ended = self.done.wait(0.02)
            names = sorted(n for n in os.listdir(self.folder) if n.startswith('frame-')) \
                if os.path.isdir(self.folder) else []
            # A frame is written whole once the next one has been started.
            self.take(names if ended else names[:-1])
            if ended:
                return

    def finish(self):
        self.done.set()
        self.thread.join()
        return self.hashes


def run(build, folder, script, frames, reference):
    """One run of a part; the hashes of its frames by frame number and its
    trace."""
    dump = os.path.join(folder, 'frames')
    os.makedirs(dump)
    trace = os.path.join(folder, 'trace.txt')
    path = os.path.join(folder, 'input.txt')
    with open(path, 'w') as f:
        f.write(script)
    env = {k: v for k, v in os.environ.items() if not k.startswith('MORVEL_')}
    env.update(MORVEL_PLATFORM='headless', MORVEL_CLOCK='virtual', MORVEL_FRAMES=str(frames),
               MORVEL_INPUT=path, MORVEL_TRACE=trace, MORVEL_DUMP=dump,
               MORVEL_REFERENCE_FRAMES='1' if reference else '0')
    # A private copy of the program: one copy of the game runs per
    # executable, and other tests start the build's own at the same time.
    game = os.path.join(folder, 'bin', 'morvel')
    os.makedirs(os.path.dirname(game))
    for name in ('morvel', 'teskogg.so'):
        shutil.copy2(os.path.join(build, 'bin', name), os.path.join(folder, 'bin', name))
    hasher = FrameHasher(dump)
    try:
        result = subprocess.run([game], cwd=os.path.join(folder, 'game'), env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, timeout=limits.seconds(600))
    finally:
        hashes = hasher.finish()
    if result.returncode != 0:
        fail(f'the game ended with {result.returncode}: {result.stderr}')
    with open(trace) as f:
        events = f.read().splitlines()
    return hashes, events


def run_part(build, chain, index):
    name = whole_game.PARTS[index][0]
    script = whole_game.play_part(index)
    frames = script.t + 100
    runs = {}
    for way in ('plain', 'ours'):
        folder = os.path.join(chain, name, way)
        shutil.rmtree(folder, ignore_errors=True)
        game = os.path.join(folder, 'game')
        shutil.copytree(os.path.join(build, 'demo'), game, ignore=shutil.ignore_patterns('save'))
        if index > 0:
            before = os.path.join(chain, whole_game.PARTS[index - 1][0], 'plain', 'game', 'save')
            if not os.path.isdir(before):
                fail(f'the {name} part goes on from the save folder of the {whole_game.PARTS[index - 1][0]} part, '
                     f'which has not run into {chain}')
            shutil.copytree(before, os.path.join(game, 'save'))
        runs[way] = run(build, folder, script.text(), frames, way == 'plain')
    (plain, plain_road), (ours, our_road) = runs['plain'], runs['ours']
    if our_road != plain_road:
        fail(f'the {name} part took another road than the plain way: {our_road[:8]}... against {plain_road[:8]}...')
    if len(plain) != len(ours) or len(plain) < frames // 2:
        fail(f'the {name} part presented {len(ours)} frames, the plain way {len(plain)}, of {frames}')
    differ = [n for n in sorted(plain) if ours.get(n) != plain[n]]
    if differ:
        fail(f'the {name} part has {len(differ)} frames unlike the plain way\'s, the first frame file '
             f'{differ[0]} (frame {differ[0] - 1} of the trace)')
    return len(plain)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    names = [name for name, _, _ in whole_game.PARTS]
    if len(sys.argv) > 2 and sys.argv[2] not in names:
        fail(f'no part {sys.argv[2]}: the parts are {", ".join(names)}')
    indices = [names.index(sys.argv[2])] if len(sys.argv) > 2 else range(len(names))
    chain = os.path.join(build, 'test-tmp', 'reference-frames')
    for index in indices:
        count = run_part(build, chain, index)
        print(f'reference frames, {names[index]} part: {count} frames, each the same as the plain way draws it')
    if indices[-1] == len(names) - 1:
        shutil.rmtree(chain, ignore_errors=True)


if __name__ == '__main__':
    main()
