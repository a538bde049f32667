#!/usr/bin/env python3
"""`cmake --install` makes a game folder that runs from where it was
installed: the installed program plays the installed demo content headless
and keeps its saves in save/ there, and installing again leaves those saves
alone. Nothing of an earlier run in the build's own demo folder (its save/)
is installed. The author's tools morvel-pack and morvel-image are installed
in bin/ beside the game folder, where the guide says, and work there on the
installed content.
    tests/e2e/install_run.py [BUILD_DIR]     (default: build)"""

import os
import shutil
import subprocess
import sys
import tempfile
import limits


def fail(message):
    print(f'install check failed: {message}', file=sys.stderr)
    sys.exit(1)


def install(build, prefix):
    result = subprocess.run(['cmake', '--install', build, '--prefix', prefix], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        fail(f'cmake --install ended with {result.returncode}: {result.stderr}')


def check_tools(prefix, folder):
    """The tools in PREFIX/bin run: each explains itself, morvel-pack lists
    and unpacks the installed interface archive whole, and morvel-image reads
    a picture out of it."""
    tools = {name: os.path.join(prefix, 'bin', name) for name in ('morvel-pack', 'morvel-image')}
    for name, path in tools.items():
        if not os.access(path, os.X_OK):
            fail(f'{name} was not installed into {os.path.dirname(path)}')
        run = subprocess.run([path, '--help'], capture_output=True, text=True, timeout=limits.seconds(60))
        if run.returncode != 0 or not run.stdout.startswith(name + ':'):
            fail(f'the installed {name} --help ended with {run.returncode}: {run.stdout[:80]}{run.stderr}')
    archive = os.path.join(folder, 'interface.dat')
    listed = subprocess.run([tools['morvel-pack'], 'list', archive], capture_output=True, text=True, timeout=limits.seconds(60))
    if listed.returncode != 0 or 'cursor.bmp' not in listed.stdout or '(damaged)' in listed.stdout:
        fail(f'the installed morvel-pack did not list {archive} whole: {listed.returncode} {listed.stderr}')
    with tempfile.TemporaryDirectory(prefix='morvel-install-tools-') as out:
        unpacked = subprocess.run([tools['morvel-pack'], 'extract', archive, out], capture_output=True, text=True,
                                  timeout=limits.seconds(60))
        cursor = os.path.join(out, 'cursor.bmp')
        if unpacked.returncode != 0 or not os.path.isfile(cursor):
            fail(f'the installed morvel-pack did not extract {archive}: {unpacked.stderr}')
        info = subprocess.run([tools['morvel-image'], 'info', cursor], capture_output=True, text=True, timeout=limits.seconds(60))
        if info.returncode != 0 or 'BMP' not in info.stdout:
            fail(f'the installed morvel-image could not read {cursor}: {info.stdout}{info.stderr}')


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    with tempfile.TemporaryDirectory(prefix='morvel-install-') as prefix:
        install(build, prefix)
        folder = os.path.join(prefix, 'morvel')
        for name in ('morvel', 'teskogg.so', 'interface.dat', 'cfg'):
            if not os.path.exists(os.path.join(folder, name)):
                fail(f'{name} was not installed into {folder}')
        if os.path.exists(os.path.join(folder, 'save')):
            fail('a save folder was installed')
        check_tools(prefix, folder)

        trace = os.path.join(prefix, 'trace.txt')
        env = {k: v for k, v in os.environ.items() if not k.startswith('MORVEL_')}
        env.update(MORVEL_PLATFORM='headless', MORVEL_CLOCK='virtual', MORVEL_FRAMES='30', MORVEL_TRACE=trace)
        run = subprocess.run(['./morvel'], cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             text=True, timeout=limits.seconds(60))
        if run.returncode != 0:
            fail(f'the installed game ended with {run.returncode}: {run.stderr}')
        with open(trace) as f:
            if not f.read().startswith('0 scene 1\n0 scene 2\n'):
                fail('the installed game did not reach its logo')
        save = os.path.join(folder, 'save', 'morvel.sav')
        if not os.path.isfile(save):
            fail('the installed game kept no system data in its save folder')

        # Installing again replaces the program and the content, not the saves.
        with open(save, 'r+b') as f:
            f.write(b'\x2a')
        install(build, prefix)
        with open(save, 'rb') as f:
            if f.read(1) != b'\x2a':
                fail('installing again replaced the saves')
    print('install: the installed game runs in its folder and keeps its saves; the installed tools work')


if __name__ == '__main__':
    main()
