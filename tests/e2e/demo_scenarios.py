#!/usr/bin/env python3
"""Every scenario file of the demo played in the real executable, headless on
the virtual clock, and not one line on standard error.

The demo's scenario folder holds the story, the cinema, the endings and
their epilogues, the recollections, the heroines' memories (which the album
replays), and the event and technical scenarios. Each is played as the
story's first scenario (the layout's #start_scene) in a copy of the demo
content, with clicks every few frames that show and turn its pages, through
to its end: the staff roll, or the save screen after an epilogue, must
follow. The files the story jumps to are played where the story reaches
them, as a player meets them, from its first scenario along both roads of
its choice: clicks at the river's button, then at the hill's (whose ending
leads through the roll to Kana's epilogue). Every file of the folder must be
one of these. A mistake in a file (a tag the engine refuses, a last message
without its <HR>, a picture, sound or jump that names nothing) is said on
standard error as the file plays; any line there fails the check, with the
file or road that said it.

The files come in groups, one group to a check so that each stays short on
a busy machine (the checks run in the optimised build only):
    tests/e2e/demo_scenarios.py [BUILD_DIR] [GROUP]
        GROUP   story, recollections-1, recollections-2, memories-1,
                memories-2 or others; default: all"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_game import GameCopy, faults  # noqa: E402

CLICK_EVERY = 6
# Pages are turned here; where a choice is offered, the river's button.
RIVER = (320, 100)
HILL = (320, 245)
# Enough for the longest road (the story to the hill's ending, its roll and
# the epilogue: some 520 frames), with room to spare.
FRAMES = 700
STAFF_ROLL, MAIN, AFTER_EPILOGUE = 30, 27, 31

# The story's two roads from its first scenario: the place clicked, the
# files the road reads, and the scenes that must follow the ending in order.
ROADS = {
    'the river': (RIVER, ['demo_start.html', 'demo_park.html', 'demo_river.html', 'HA1-1-01-01.html'],
                  [STAFF_ROLL]),
    'the hill': (HILL, ['demo_start.html', 'demo_park.html', 'demo_hill.html', 'H06-2-01-04.html', 'kaitui2.html'],
                 [STAFF_ROLL, MAIN, AFTER_EPILOGUE]),
}
FIRST = 'demo_start.html'

# Two groups each of recollections and of memories, two heroines to a group.
GROUPS = {
    'story': lambda name: name.startswith(('demo_', 'H', '1-02', 'in_cinema', 'out_cinema', 'kaitui')),
    'recollections-1': lambda name: name.startswith(('kai_misaki', 'kai_miyu')),
    'recollections-2': lambda name: name.startswith(('kai_suzuka', 'kai_yuki')),
    'memories-1': lambda name: name.startswith(('al_mis', 'al_miy')),
    'memories-2': lambda name: name.startswith(('al_suz', 'al_yuk')),
}


def group_of(name):
    for group, member in GROUPS.items():
        if member(name):
            return group
    return 'others'


def fail(message):
    print(f'demo scenarios failed: {message}', file=sys.stderr)
    sys.exit(1)


def script(place):
    lines = [f'0 mouse {place[0]} {place[1]}']
    for frame in range(20, FRAMES - 10, CLICK_EVERY):
        lines += [f'{frame} button left down', f'{frame + 1} button left up']
    return ''.join(line + '\n' for line in lines)


def scenes_after_start(events):
    return [n for frame, kind, n in events if kind == 'scene' and frame > 0]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    wanted = sys.argv[2] if len(sys.argv) > 2 else None
    if wanted is not None and wanted not in list(GROUPS) + ['others']:
        fail(f'no group {wanted!r}')
    names = sorted(n for n in os.listdir(os.path.join(build, 'demo', 'scenario')) if n.endswith('.html'))
    on_roads = {name for _, files, _ in ROADS.values() for name in files}
    missing = sorted(on_roads - set(names))
    if missing:
        fail(f'the story\'s roads name files the demo does not have: {missing}')
    # (what is played, its first scenario, the place clicked, the scenes
    # that must follow its end)
    runs = []
    if wanted in (None, 'story'):
        runs += [(f'the story to {road}', FIRST, place, after) for road, (place, _, after) in ROADS.items()]
    runs += [(name, name, RIVER, None) for name in names
             if name not in on_roads and (wanted is None or group_of(name) == wanted)]
    with GameCopy(build, prefix='morvel-demo-scenarios-') as game:
        layout = os.path.join(game.game, 'cfg', 'layout_define.txt')
        with open(layout, 'rb') as f:
            original = f.read()
        if not re.search(rb'^#start_scene ', original, re.M):
            fail('the demo\'s layout names no first scenario')
        said = []
        for what, first, place, after in runs:
            with open(layout, 'wb') as f:
                f.write(re.sub(rb'^#start_scene [^\r\n]*', b'#start_scene "scenario/' + first.encode() + b'"',
                               original, flags=re.M))
            game.forget_saves()
            run, events = game.run(script(place), frames=FRAMES, scene=MAIN)
            problems = faults(run)
            if problems:
                fail(f'{what}: {"; ".join(problems)}: {run.stderr.strip()}')
            went = scenes_after_start(events)
            if after is not None and went[:len(after)] != after:
                fail(f'{what}: after the story\'s start the scenes were {went}, not {after} first')
            if not went or went[0] not in (STAFF_ROLL, AFTER_EPILOGUE):
                fail(f'{what}: not played to its end in {FRAMES} frames (scenes after the start: {went})')
            said += [f'{what}: {line}' for line in run.stderr.splitlines()]
        if said:
            fail(f'{len(said)} lines on standard error:\n' + '\n'.join(said))
    print(f'demo scenarios: {len(runs)} runs played, nothing said on standard error')


if __name__ == '__main__':
    main()
