#!/usr/bin/env python3
"""Every scene opened directly (MORVEL_SCENE) in the real executable,
headless on the virtual clock, under a few hundred frames of random clicks,
cursor moves, keys and window events. A run fails on a death by signal, a
non-zero exit status, a sanitizer report or the message of an exception
that ended the game.

The input of each scene comes from a seed made of the base seed and the
scene number, so a failing run is run again exactly by its seed:
    tests/e2e/random_scenes.py [BUILD_DIR] [FIRST-LAST] [--seed N] [--frames N]
        BUILD_DIR    default: build
        FIRST-LAST   the scenes to run, default 0-37
        --seed N     base seed (default: RANDOM_SCENES_SEED, else 1)
        --frames N   frames per scene (default 300)"""

import argparse
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_layout import PLACES, button  # noqa: E402
from headless_game import GameCopy, faults  # noqa: E402

# Esc, Return, Ctrl (both), space, F1..F6, the arrows, Page Up/Down.
KEYS = [0x01, 0x1C, 0x1D, 0x9D, 0x39, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0xC8, 0xD0, 0xCB, 0xCD, 0xC9, 0xD1]
WINDOW = ['activate', 'deactivate', 'minimize', 'restore']
# Places where the demo draws buttons, so that random clicks often press one:
# the rows of the menu-type screens, the choice buttons (one to four, centred)
# and the yes and no of the question boxes.
HOT_SPOTS = ([button(base) for base in PLACES] + [(320, y + 20) for y in (79, 151, 223, 295)] +
             [(265, 225), (361, 225)])


def scene_seed(base, scene):
    return base * 1000 + scene


def make_input(seed, frames):
    """Random input for one run: an event every few frames, each press let
    go again, the window shown again after it was hidden; half the runs
    close the window near their end instead of waiting for the frame limit."""
    rng = random.Random(seed)

    def point():
        if rng.random() < 0.5:
            return f'{rng.randrange(640)} {rng.randrange(480)}'
        x, y = rng.choice(HOT_SPOTS)
        return f'{x + rng.randrange(-6, 7)} {y + rng.randrange(-6, 7)}'

    events = [(0, f'mouse {point()}')]
    frame = 1
    end = frames - 5 if rng.random() < 0.5 else None
    while frame < frames - 8:
        kind = rng.random()
        if kind < 0.3:
            events.append((frame, f'mouse {point()}'))
        elif kind < 0.6:
            hold = rng.randrange(1, 4)
            events.append((frame, 'button left down'))
            events.append((frame + hold, 'button left up'))
        elif kind < 0.72:
            hold = rng.randrange(1, 4)
            events.append((frame, 'button right down'))
            events.append((frame + hold, 'button right up'))
        elif kind < 0.93:
            key = rng.choice(KEYS)
            hold = rng.randrange(0, 3) if key not in (0x1D, 0x9D) else rng.randrange(1, 30)
            events.append((frame, f'key 0x{key:02X} down'))
            events.append((frame + hold, f'key 0x{key:02X} up'))
        else:
            what = rng.choice(WINDOW)
            events.append((frame, f'window {what}'))
            if what in ('deactivate', 'minimize'):
                events.append((frame + rng.randrange(1, 6), 'window ' + ('activate' if what == 'deactivate'
                                                                         else 'restore')))
        frame += rng.randrange(1, 9)
    if end is not None:
        events.append((end, 'window close'))
    events.sort(key=lambda e: e[0])
    return ''.join(f'{f} {what}\n' for f, what in events)


def parse_range(text):
    first, _, last = text.partition('-')
    first = int(first)
    last = int(last) if last else first
    if not 0 <= first <= last <= 37:
        raise argparse.ArgumentTypeError(f'scenes {text}: not within 0-37')
    return range(first, last + 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('build', nargs='?', default='build')
    parser.add_argument('scenes', nargs='?', type=parse_range, default=range(0, 38))
    parser.add_argument('--seed', type=int, default=int(os.environ.get('RANDOM_SCENES_SEED', '1')))
    parser.add_argument('--frames', type=int, default=300)
    args = parser.parse_args()

    failed = []
    with GameCopy(args.build, 'morvel-random-') as game:
        for scene in args.scenes:
            seed = scene_seed(args.seed, scene)
            script = make_input(seed, args.frames)
            game.forget_saves()
            try:
                run, _ = game.run(script, frames=args.frames, scene=scene)
            except Exception as error:  # a run that hangs past its time
                failed.append((scene, seed, [str(error)], '', script))
                continue
            problems = faults(run)
            if problems:
                failed.append((scene, seed, problems, run.stderr, script))
    for scene, seed, problems, stderr, script in failed:
        print(f'scene {scene}, seed {seed} (base seed {args.seed}): ' + '; '.join(problems), file=sys.stderr)
        print(stderr[-3000:], file=sys.stderr)
        print(f'again: {sys.argv[0]} {args.build} {scene} --seed {args.seed} --frames {args.frames}\n'
              f'its input:\n{script}', file=sys.stderr)
    if failed:
        sys.exit(1)
    print(f'random input: scenes {args.scenes.start}-{args.scenes.stop - 1}, {args.frames} frames each, '
          f'base seed {args.seed}: no crash, no fault report, status 0')


if __name__ == '__main__':
    main()
