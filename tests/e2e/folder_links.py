#!/usr/bin/env python3
"""Symbolic links inside the game folder never lead reads out of it, in the
real executable. A scenario and a picture are planted in the folder above
the game folder, and the game folder gets links that lead there, as a zip or
a tar of a game folder may bring them: a folder link by a relative and by an
absolute target (a scenario jump through each), a scenario file that is a
link, and a picture of the background list that is a link by a relative and
by an absolute target. Each read is said refused once, naming the link, and
the game goes on as for a missing file: the jump ends the story (the title
comes back) and the background stays empty instead of showing the planted
picture. Links that stay inside the folder (a relative one, and an absolute
one to a file of the folder) still read: their picture is shown. Links that
climb with ".." and stay inside still lead a chain of scenario jumps while
another program renames a file in a loop.
    tests/e2e/folder_links.py [BUILD_DIR]     (default: build)"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_game import GameCopy  # noqa: E402
from outside_names import FRAMES, SECRET_COLOUR, SECRET_SCENARIO, TITLE, bmp, run, write  # noqa: E402
from scratch_game import pixel  # noqa: E402

INSIDE_COLOUR = 0x13579B
JUMPS = 40  # the chain of scenarios through links with ".."
RENAMING_RUNS = 3


def fail(message):
    print(f'links out of the game folder: {message}', file=sys.stderr)
    sys.exit(1)


def said_once(stderr, name, link, what):
    line = f'"{name}" is not read: it leads out of the game folder through the symbolic link "{link}"'
    if stderr.count(line) != 1:
        fail(f'{what}: "{line}" was said {stderr.count(line)} times, not once:\n{stderr}')


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    with GameCopy(build, prefix='morvel-links-') as copy:
        above = copy.folder
        game = copy.game
        write(os.path.join(above, 'secret.html'), SECRET_SCENARIO)
        with open(os.path.join(above, 'secret.bmp'), 'wb') as f:
            f.write(bmp(640, 480, SECRET_COLOUR))
        start = os.path.join(game, 'scenario', 'demo_start.html')

        # Scenario jumps through folder links and into a scenario that is
        # itself a link.
        os.symlink('../..', os.path.join(game, 'scenario', 'up'))
        os.symlink(above, os.path.join(game, 'scenario', 'abs'))
        os.symlink('../../secret.html', os.path.join(game, 'scenario', 'linked.html'))
        for tag, name, link in (('<goscene up/secret>', 'scenario/up/secret.html', 'scenario/up'),
                                ('<goscene abs/secret>', 'scenario/abs/secret.html', 'scenario/abs'),
                                ('<goscene linked>', 'scenario/linked.html', 'scenario/linked.html')):
            write(start, f'{tag}jump<HR>after<HR>')
            stderr, road = run(copy)
            said_once(stderr, name, link, tag)
            if TITLE not in road:
                fail(f'{tag}: the story did not end for the refused scenario: {road}\n{stderr}')

        # Pictures of the background list that are links, out and in.
        bg = os.path.join(game, 'res', 'bg')
        with open(os.path.join(bg, 'inside.bmp'), 'wb') as f:
            f.write(bmp(640, 480, INSIDE_COLOUR))
        os.symlink('../../../secret.bmp', os.path.join(bg, 'out_rel.bmp'))
        os.symlink(os.path.join(above, 'secret.bmp'), os.path.join(bg, 'out_abs.bmp'))
        os.symlink('inside.bmp', os.path.join(bg, 'in_rel.bmp'))
        os.symlink(os.path.join(bg, 'inside.bmp'), os.path.join(bg, 'in_abs.bmp'))
        write(os.path.join(game, 'cfg', 'bg_list.txt'),
              'res/bg/out_rel.bmp\nres/bg/out_abs.bmp\nres/bg/in_rel.bmp\nres/bg/in_abs.bmp\n')
        dump = os.path.join(above, 'dump')
        shot = os.path.join(dump, f'frame-{FRAMES - 5:06d}.bmp')
        for number, name, inside in ((0, 'out_rel.bmp', False), (1, 'out_abs.bmp', False),
                                     (2, 'in_rel.bmp', True), (3, 'in_abs.bmp', True)):
            write(start, f'<BGCG {number}>picture<HR>after<HR>')
            stderr, _ = run(copy, dump=(dump, (FRAMES - 5,)))
            seen = pixel(shot, 300, 200)  # clear of the corner's scene title
            if inside:
                if 'is not read' in stderr or seen != INSIDE_COLOUR:
                    fail(f'background {number} ({name}), a link inside the folder, was not shown '
                         f'(pixel {seen:06X}):\n{stderr}')
                continue
            said_once(stderr, f'res/bg/{name}', f'res/bg/{name}', f'background {number}')
            if seen == SECRET_COLOUR:
                fail(f'background {number} ({name}) shows the picture planted above the game folder')
        jumps_through_dot_dot_while_renaming(copy, start)
    print('links out of the game folder: three scenario jumps and two pictures refused, each said once naming '
          'its link; links inside the folder still read, also while another program renames files')


def jumps_through_dot_dot_while_renaming(copy, start):
    """Scenarios reached through links inside the folder that climb with
    "..", while another program renames a file in a loop: the host asks such
    a lookup to be tried again whenever a rename meets it, and every jump of
    a chain through those links must still be taken (the last page shows
    instead of the title), nothing said not loaded."""
    game = copy.game
    more = os.path.join(game, 'scenario', 'more')
    os.makedirs(more)
    for n in range(JUMPS):
        following = f'<goscene more/j{n + 1}><HR>' if n + 1 < JUMPS else '<BGCG 0>the end of the chain<HR>after<HR>'
        write(os.path.join(game, 'scenario', f'j{n}.html'), following)
        os.symlink(f'../j{n}.html', os.path.join(more, f'j{n}.html'))
    write(start, '<goscene more/j0><HR>')
    busy = os.path.join(copy.folder, 'busy')
    write(busy + '-a', 'busy')
    renamer = subprocess.Popen(
        [sys.executable, '-c', 'import os, sys\nwhile True:\n os.rename(sys.argv[1], sys.argv[2])\n'
         ' os.rename(sys.argv[2], sys.argv[1])\n', busy + '-a', busy + '-b'])
    try:
        for attempt in range(RENAMING_RUNS):
            stderr, road = run(copy)
            if 'not loaded' in stderr or TITLE in road:
                fail(f'run {attempt + 1}: a jump through a link with ".." was not taken while files were renamed '
                     f'(scenes {road}):\n{stderr}')
        if renamer.poll() is not None:
            fail(f'the renaming program stopped (status {renamer.returncode})')
    finally:
        renamer.kill()
        renamer.wait()


if __name__ == '__main__':
    main()
