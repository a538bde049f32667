"""A private copy of the built game (the demo content and the program) for
headless runs on the virtual clock, and what such a run must never show: a
death by signal, a non-zero exit status, a sanitizer report or the message of
an exception that ended the game."""

import os
import shutil
import signal
import subprocess
import tempfile
import limits

# What the sanitizer build writes when it finds a fault (AddressSanitizer,
# LeakSanitizer, UndefinedBehaviorSanitizer), and the game's own message for
# an exception that reached the top of its loop.
FAULT_MARKERS = ('ERROR: AddressSanitizer', 'ERROR: LeakSanitizer', 'runtime error:',
                 'UndefinedBehaviorSanitizer', 'morvel: the game stops')


class GameCopy:
    """The demo and the program copied into a scratch folder: one copy of
    the game runs per executable, and other tests start the build's own."""

    def __init__(self, build, prefix='morvel-e2e-', game_name='game'):
        self.build = os.path.abspath(build)
        self.prefix = prefix
        self.game_name = game_name

    def __enter__(self):
        self._tmp = tempfile.TemporaryDirectory(prefix=self.prefix)
        self.folder = self._tmp.name
        self.game = os.path.join(self.folder, self.game_name)
        shutil.copytree(os.path.join(self.build, 'demo'), self.game, ignore=shutil.ignore_patterns('save'))
        os.makedirs(os.path.join(self.folder, 'bin'))
        for name in ('morvel', 'teskogg.so'):
            shutil.copy2(os.path.join(self.build, 'bin', name), os.path.join(self.folder, 'bin', name))
        return self

    def __exit__(self, *exc):
        self._tmp.cleanup()

    def forget_saves(self):
        shutil.rmtree(os.path.join(self.game, 'save'), ignore_errors=True)

    def save_path(self, name):
        return os.path.join(self.game, 'save', name)

    def run(self, script, frames=None, scene=None, timeout=100, dump=None, env_extra=None):
        """Runs the game on the input script (text); returns the finished
        process (stderr as text) and the trace as (frame, kind, number).
        dump: (folder, frame numbers) to dump those frames there; env_extra: more
        variables for the game (MORVEL_TRACE_CPU, say)."""
        input_file = os.path.join(self.folder, 'input.txt')
        trace_file = os.path.join(self.folder, 'trace.txt')
        with open(input_file, 'w') as f:
            f.write(script)
        if os.path.exists(trace_file):
            os.remove(trace_file)
        env = {k: v for k, v in os.environ.items() if not k.startswith('MORVEL_')}
        env.update(MORVEL_PLATFORM='headless', MORVEL_CLOCK='virtual', MORVEL_INPUT=input_file,
                   MORVEL_TRACE=trace_file)
        if frames is not None:
            env['MORVEL_FRAMES'] = str(frames)
        if scene is not None:
            env['MORVEL_SCENE'] = str(scene)
        if dump is not None:
            env.update(MORVEL_DUMP=dump[0], MORVEL_DUMP_FRAMES=','.join(str(n) for n in dump[1]))
        if env_extra:
            env.update(env_extra)
        run = subprocess.run([os.path.join(self.folder, 'bin', 'morvel')], cwd=self.game, env=env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             timeout=limits.seconds(timeout))
        run.stderr = run.stderr.decode('utf-8', 'replace')
        events = []
        if os.path.exists(trace_file):
            with open(trace_file) as f:
                events = [(int(frame), kind, int(n)) for frame, kind, n in (line.split() for line in f)]
        return run, events


def faults(run):
    """What is wrong with a finished run, as sentences; empty when nothing."""
    found = []
    if run.returncode < 0:
        found.append(f'the game died of {signal.Signals(-run.returncode).name}')
    elif run.returncode != 0:
        found.append(f'the game exited with status {run.returncode}')
    for marker in FAULT_MARKERS:
        if marker in run.stderr:
            found.append(f'its standard error holds "{marker}"')
    return found
