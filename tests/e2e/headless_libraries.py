#!/usr/bin/env python3
"""A headless run of the real game maps none of the libraries of a window or
of MIDI music: SDL (and the fifty libraries it brings) is opened only when
the sdl backend is used, the MIDI synthesiser only with the first MIDI music
(the demo plays none). The run's memory map is read once it has entered the
logo scene.
    tests/e2e/headless_libraries.py [BUILD_DIR]     (default: build)"""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no cache beside the sources
from xvfb_game import CheckFailed, Game, log_of, run_check
import limits

# Parts of the names of the libraries a headless run must not map.
UNNEEDED = ('libSDL2', 'libX11', 'libwayland', 'libpulse', 'libasound', 'libfluidsynth')


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else 'build'
    with Game(build, 'headless_libraries') as game:
        folder = game.content_folder('run')
        trace = os.path.join(folder, 'trace.txt')
        env = {k: v for k, v in os.environ.items() if not k.startswith('MORVEL_')}
        # Host time, and frames for far longer than the check takes however
        # busy the machine: the run is ended once its map has been read (a
        # run that ended by itself first could leave the map unread).
        env.update(MORVEL_PLATFORM='headless', MORVEL_FRAMES='1000000', MORVEL_TRACE=trace)
        log = open(os.path.join(folder, 'game.log'), 'wb')
        process = subprocess.Popen([game.executable], cwd=folder, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT)
        log.close()
        game.children.append(process)
        deadline = time.monotonic() + limits.seconds(60)
        while not (os.path.exists(trace) and 'scene 2' in open(trace).read()):
            if process.poll() is not None:
                raise CheckFailed(f'the game ended (status {process.returncode}) first; it said: {log_of(folder)}')
            if time.monotonic() > deadline:
                raise CheckFailed('the logo scene was not entered within 60 s')
            time.sleep(0.02)
        try:
            with open(f'/proc/{process.pid}/maps') as maps:
                mapped = sorted({line.split()[-1] for line in maps if any(name in line for name in UNNEEDED)})
        except FileNotFoundError:
            raise CheckFailed('the run ended before its memory map was read')
        if process.poll() is not None:
            raise CheckFailed(f'the game ended (status {process.returncode}) while its map was read; '
                              f'it said: {log_of(folder)}')
        process.kill()
        process.wait()
        said = log_of(folder)
        if said != '(nothing)':
            raise CheckFailed(f'the headless run said: {said}')
        if mapped:
            raise CheckFailed(f'the headless run mapped {", ".join(mapped)}')
    print('headless libraries: a headless run maps neither SDL nor the MIDI synthesiser')


if __name__ == '__main__':
    run_check(main)
