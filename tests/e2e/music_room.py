#!/usr/bin/env python3
"""The music room (scene 22) in the real executable, headless on the virtual
clock, with system data that offers tracks 3 and 7 (flags 1003 and 1007):
- with the music on (the settings the game writes itself), a click on PLAY
  starts track 3, for whose whole length (its Ogg file's, some forty
  seconds) the button shows PAUSE, and PLAY again once it has ended; with
  continuous play on, track 7 follows it at its end;
- TRACK+ while track 3 plays moves only the shown title: track 3 goes on
  (the help line under the pointer on the play button still offers to
  pause) until its own end;
- with the music switched off (a system data file of zeros apart from the two
  flags: flag 107, music on, is 0), nothing sounds, so a started track ends at
  once: the room stops, and continuous play must not hand on to the next
  track, which would change the title in every frame.
The button's look and the help line, which names the shown track, are read
from dumped frames and compared between frames.
    tests/e2e/music_room.py [BUILD_DIR]     (default: build)"""

import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_layout import PLACES, button  # noqa: E402
from scratch_game import Game  # noqa: E402

PLAY, REPEAT, NEXT = 336, 344, 352
# The play button's picture; the help line's first row, the shown track's
# title, and its second, what the button under the pointer does.
PLAY_BUTTON = (PLACES[PLAY][0] - 96, PLACES[PLAY][1], PLACES[PLAY][0], PLACES[PLAY][1] + 28)
HELP_LINE = (100, 375, 420, 405)
HELP_TEXT = (100, 405, 420, 435)
AWAY = '320 240'
# PLAY is clicked at frame 30; track 3 ends its length later (main() sets
# NEAR_END and AFTER_END from its file, 10 frames before and 20 after).
BEFORE, PLAYING, CLICK = 20, 60, 30
NEAR_END = AFTER_END = FRAMES = None


def track_frames(game, track):
    """How many frames track plays: its file's length (the music list's entry
    `track`, an Ogg file) at 30 frames a second."""
    with open(os.path.join(game, 'cfg', 'bgm_list.txt'), encoding='cp932') as f:
        entries = [line.split('\t')[0].strip() for line in f if line.strip() and not line.startswith('//')]
    with open(os.path.join(game, *entries[track].split('\\')), 'rb') as f:
        data = f.read()
    ident = data.find(b'\x01vorbis')
    if ident < 0:
        fail(f'track {track} ({entries[track]}) is not an Ogg Vorbis file')
    (rate,) = struct.unpack_from('<I', data, ident + 12)
    (samples,) = struct.unpack_from('<q', data, data.rfind(b'OggS') + 6)
    return samples * 30 // rate


def fail(message):
    print(f'music room run failed: {message}', file=sys.stderr)
    sys.exit(1)


def script(continuous):
    """Continuous play first when asked, then PLAY clicked at frame 30; the
    pointer rests away from the buttons otherwise."""
    lines = [f'0 mouse {AWAY}']
    if continuous:
        lines += ['8 mouse %d %d' % button(REPEAT), '10 button left down', '11 button left up', f'12 mouse {AWAY}']
    lines += ['28 mouse %d %d' % button(PLAY), '30 button left down', '31 button left up', f'33 mouse {AWAY}']
    return ''.join(line + '\n' for line in lines)


def check_music_on(game, base):
    tracks = {1000: 0, 1003: 1, 1007: 1}
    for continuous in (False, True):
        game.system_data(tracks, base)
        game.run(FRAMES, script(continuous), 22, (BEFORE, PLAYING, NEAR_END, AFTER_END))
        what = 'with continuous play' if continuous else 'alone'
        play, pause = game.look(BEFORE, PLAY_BUTTON), game.look(PLAYING, PLAY_BUTTON)
        if play == pause:
            fail(f'{what}: the play button does not change when track 3 starts')
        if game.look(NEAR_END, PLAY_BUTTON) != pause:
            fail(f'{what}: track 3 ended before its {(NEAR_END - CLICK + 10) // 30} seconds')
        if game.look(PLAYING, HELP_LINE) != game.look(NEAR_END, HELP_LINE):
            fail(f'{what}: the shown track changed while track 3 played')
        after = game.look(AFTER_END, PLAY_BUTTON)
        if continuous:
            if after != pause:
                fail('continuous play stopped at the end of track 3')
            if game.look(AFTER_END, HELP_LINE) == game.look(NEAR_END, HELP_LINE):
                fail('continuous play did not go on to track 7')
        elif after != play:
            fail('the play button does not offer PLAY again after track 3 ended')


def check_next_track(game, base):
    game.system_data({1000: 0, 1003: 1, 1007: 1}, base)
    # The pointer on PLAY while track 3 plays (frame 40), TRACK+ clicked at
    # frame 52, the pointer on PLAY again at 66 and after the end at 200.
    moves = ['36 mouse %d %d' % button(PLAY), f'42 mouse {AWAY}', '48 mouse %d %d' % button(NEXT),
             '52 button left down', '53 button left up', f'56 mouse {AWAY}', '62 mouse %d %d' % button(PLAY),
             f'70 mouse {AWAY}', '%d mouse %d %d' % ((AFTER_END - 4,) + button(PLAY))]
    game.run(FRAMES, script(False) + ''.join(m + '\n' for m in moves), 22, (29, 40, 66, AFTER_END))
    offer_play, offer_pause = game.look(29, HELP_TEXT), game.look(40, HELP_TEXT)
    if offer_play == offer_pause:
        fail('the play button explains the same while stopped and while playing')
    if game.look(66, HELP_LINE) == game.look(40, HELP_LINE):
        fail('TRACK+ did not move the shown title')
    if game.look(66, HELP_TEXT) != offer_pause:
        fail('TRACK+ stopped track 3')
    if game.look(AFTER_END, HELP_TEXT) != offer_play:
        fail('track 3 did not end at its own end after TRACK+')


def check_music_off(game):
    # Zeros apart from the two tracks: the music is switched off (flag 107).
    game.system_data({1003: 1, 1007: 1})
    frames = list(range(36, 50))
    game.run(PLAYING + 1, script(True), 22, [BEFORE] + frames + [PLAYING])
    lines = [game.look(f, HELP_LINE) for f in frames]
    changes = sum(a != b for a, b in zip(lines, lines[1:]))
    if changes:
        fail(f'with the music off, continuous play changed the shown track {changes} times in {len(frames)} frames')
    if game.look(PLAYING, PLAY_BUTTON) != game.look(BEFORE, PLAY_BUTTON):
        fail('with the music off, the room does not come back to PLAY')


def main():
    global NEAR_END, AFTER_END, FRAMES
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    length = track_frames(os.path.join(build, 'demo'), 3)
    if length < 30 * 20:
        fail(f'track 3 lasts {length} frames, not a length to listen to')
    NEAR_END, AFTER_END = CLICK + length - 10, CLICK + length + 20
    FRAMES = AFTER_END + 1
    with tempfile.TemporaryDirectory(prefix='morvel-music-') as folder:
        game = Game(build, folder, fail)
        base = game.own_system_data()
        check_music_on(game, base)
        check_next_track(game, base)
        check_music_off(game)
    print('music room: a track plays its length and ends, TRACK+ leaves it playing, continuous play goes on; '
          'with the music off nothing runs away')


if __name__ == '__main__':
    main()
