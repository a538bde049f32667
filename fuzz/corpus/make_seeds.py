#!/usr/bin/env python3
"""Writes the seeds of the fuzz targets that read files of the game's own
formats: copies of the demo content's files (the build's demo/ folder, made
by morvel-demo), the test fixtures the tests build (the golden save slots,
the MIDI song), and small files of the same formats made here.
    fuzz/corpus/make_seeds.py BUILD_DIR
Each seed stays small: the fuzzer reads every seed on each pass."""

import os
import re
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))


def put(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def golden_slots():
    """The golden slot files of tests/game/menus/save_slot_test.cpp."""
    text = read(os.path.join(SOURCE, 'tests/game/menus/save_slot_test.cpp')).decode()
    slots = {}
    for name in ('kGoldenSlot3', 'kGoldenResume'):
        body = re.search(name + r' =\s*((?:"[0-9a-fA-F]*"\s*)+);', text).group(1)
        slots[name] = bytes.fromhex(''.join(re.findall(r'"([0-9a-fA-F]*)"', body)))
    return slots


def lzss(data):
    """The game's LZSS (4096-byte ring, zeros at first, matches of 3 to 18
    bytes, flag bits low first, 1 for a literal), greedy."""
    n, f = 4096, 18
    out, group, items, flags, at = bytearray(), bytearray(), 0, 0, 0
    while at < len(data):
        best_len, best_dist = 0, 0
        for dist in range(1, min(at, n) + 1):
            length = 0
            while length < f and at + length < len(data) and data[at + length - dist] == data[at + length]:
                length += 1
            if length > best_len:
                best_len, best_dist = length, dist
                if length == f:
                    break
        if best_len >= 3:
            write = (n - f + at) & (n - 1)
            position = (write - best_dist) & (n - 1)
            group += bytes((position & 0xFF, ((position >> 4) & 0xF0) | (best_len - 3)))
            at += best_len
        else:
            flags |= 1 << items
            group.append(data[at])
            at += 1
        items += 1
        if items == 8:
            out.append(flags)
            out += group
            group, items, flags = bytearray(), 0, 0
    if items:
        out.append(flags)
        out += group
    return bytes(out)


def midi_song():
    """The two-track song of tests/sound/midi_test.cpp."""
    def chunk(kind, body):
        return kind + struct.pack('>I', len(body)) + bytes(body)
    tempo = [0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x87, 0x40, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,
             0x87, 0x40, 0xFF, 0x2F, 0x00]
    notes = [0x00, 0xC0, 0x00, 0x00, 0xB0, 0x07, 0x7F]
    for beat in range(4):
        notes += [0 if beat == 0 else 1, 0x90, 60, 110, 0x00, 64, 110, 0x00, 67, 110,
                  0x83, 0x5F, 0x80, 60, 0, 0x00, 0x80, 64, 0, 0x00, 0x80, 67, 0]
    notes += [0x01, 0xFF, 0x2F, 0x00]
    song = chunk(b'MThd', [0, 1, 0, 2, 0x01, 0xE0]) + chunk(b'MTrk', tempo) + chunk(b'MTrk', notes)
    # One track (format 0) with a text event, a system exclusive message, a
    # pitch bend and a channel pressure, and SMPTE time division.
    one = [0x00, 0xFF, 0x01, 0x04] + list(b'demo') + [0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,
                                                      0x00, 0x91, 72, 100, 0x60, 0xE1, 0x00, 0x40,
                                                      0x10, 0xD1, 0x30, 0x60, 0x81, 72, 0, 0x00, 0xFF, 0x2F, 0x00]
    single = chunk(b'MThd', [0, 0, 0, 1, 0xE7, 0x28]) + chunk(b'MTrk', one)
    return {'song.mid': song, 'single_track.mid': single}


def mpeg_frames(header, count, length):
    """`count` frames of silence: the header, then zero side information and
    an empty main data area, `length` bytes each."""
    return (bytes(header) + bytes(length - 4)) * count


def mp3_files():
    # MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, joint stereo: 417-byte frames.
    plain = mpeg_frames([0xFF, 0xFB, 0x90, 0x64], 12, 417)
    # An ID3v2 tag first (its size in 7-bit bytes), then MPEG-2 Layer III at
    # 64 kbit/s, 22.05 kHz, mono: 144 * 64000 / 22050 / 2 = 208 bytes.
    tag_body = b'TIT2' + struct.pack('>I', 5) + b'\x00\x00\x00demo'
    tag = b'ID3\x03\x00\x00' + bytes((0, 0, 0, len(tag_body))) + tag_body
    tagged = tag + mpeg_frames([0xFF, 0xF3, 0x80, 0xC4], 10, 208)
    # MPEG-1 Layer III at 32 kHz, 96 kbit/s, stereo, with the padding bit on
    # every other frame (432 and 433 bytes), and a trailing ID3v1 tag.
    padded = b''.join(mpeg_frames([0xFF, 0xFB, 0x78 | (2 if i % 2 else 0), 0x04], 1, 432 + (i % 2))
                      for i in range(8)) + b'TAG' + bytes(125)
    return {'cbr_stereo.mp3': plain, 'id3_mono.mp3': tagged, 'padded.mp3': padded}


def waves(demo):
    files = {name: read(os.path.join(demo, 'snd', 'se', name)) for name in ('se_click.wav', 'se_select.wav')}
    # A short 8-bit mono file with a LIST chunk before its data and a chunk of
    # odd length (padded to an even one).
    samples = bytes(128 + (i * 7) % 64 for i in range(301))
    fmt = struct.pack('<HHIIHH', 1, 1, 11025, 11025, 1, 8)
    info = b'INFOISFT' + struct.pack('<I', 5) + b'demo\x00\x00'
    body = (b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'LIST' + struct.pack('<I', len(info)) + info
            + b'data' + struct.pack('<I', len(samples)) + samples + b'\x00')
    files['list_odd.wav'] = b'RIFF' + struct.pack('<I', len(body)) + body
    # The extensible format with an 18-byte-plus header, stereo 16-bit.
    ext = struct.pack('<HHIIHHHHIH14s', 0xFFFE, 2, 22050, 88200, 4, 16, 22, 16, 3, 1,
                      b'\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71')
    pcm = b''.join(struct.pack('<hh', (i * 300) % 8000 - 4000, 4000 - (i * 300) % 8000) for i in range(200))
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(ext)) + ext + b'data' + struct.pack('<I', len(pcm)) + pcm
    files['extensible.wav'] = b'RIFF' + struct.pack('<I', len(body)) + body
    return files


def serialize_record():
    """A record of every stream item in the order the serialize_load target
    loads them."""
    def count(n):
        return struct.pack('<I', n)
    nested = b'\x01\x02\x03'
    return (struct.pack('<i', -5) + b'text\x00' + count(2) + struct.pack('<ii', 1, -1) + struct.pack('<H', 7)
            + count(2) + b'a\x00bc\x00' + b'x' + count(len(nested)) + nested + b'\x01' + count(1)
            + count(2) + struct.pack('<HH', 1, 0xFFFF) + b'\x09' + count(3) + b'abc' + count(2) + b'\x00\xff'
            + struct.pack('<I', 42) + count(1) + struct.pack('<I', 0xDEADBEEF))


def pack(build, files):
    """A pack archive made by morvel-pack from `files` (name: bytes)."""
    work = os.path.join(build, 'fuzz-seeds')
    shutil.rmtree(work, ignore_errors=True)
    folder = os.path.join(work, 'd')
    for name, data in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)
    archives = {}
    for layout in (1, 2, 3):
        target = os.path.join(work, f'layout{layout}.dat')
        subprocess.run([os.path.join(build, 'bin', 'morvel-pack'), 'create', '--layout', str(layout), target, folder],
                       check=True, stdout=subprocess.DEVNULL)
        archives[f'layout{layout}.dat'] = read(target)
    shutil.rmtree(work)
    return archives


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    demo = os.path.join(build, 'demo')
    pictures = os.path.join(HERE, 'picture_file')

    for name in ('demo_start.html', 'demo_park.html', 'in_cinema.html', 'HA1-1-01-01.html', 'kai_misaki_01.html'):
        put('html_text', name, read(os.path.join(demo, 'scenario', name)))
    put('html_text', 'out.html', read(os.path.join(demo, 'data', 'out.html')))

    for name in ('name_list.txt', 'bg_list.txt', 'se_list.txt', 'selectbutton_list.txt', 'popuptext_list.txt',
                 'screentitle_list.txt', 'tutorial_list.txt', 'misaki_man.txt'):
        put('text_lists', name, read(os.path.join(demo, 'cfg', name)))

    for name, data in waves(demo).items():
        put('wave', name, data)

    talk = read(os.path.join(demo, 'data', 'Talk.jpg'))
    small_bmp = read(os.path.join(demo, 'interface', 'arubam_sentaku', 'al_,mis_04_02.bmp'))
    click_bmp = read(os.path.join(demo, 'interface', 'opening', 'click.bmp'))
    made = {name: read(os.path.join(pictures, name))[1:] for name in sorted(os.listdir(pictures))}
    for name, data in [('talk.jpg', talk), ('album.bmp', small_bmp), ('click.bmp', click_bmp)] + \
            [(name, data) for name, data in made.items() if not name.startswith('voz')]:
        put('image_decoders', name, data)
    put('image_decoders', 'voz_alpha', made['voz_alpha'])

    # graphic_loader: a first byte for the extension (index into a.bmp, a.voz,
    # a.VOZ, a.jpg, a.gif, a.mvt) and the surface type (that byte / 6).
    for name, extension, data in [('talk_jpg', 3, talk), ('album_bmp', 0, small_bmp), ('click_bmp', 0, click_bmp),
                                  ('bmp24', 0, made['bmp24_rgb565']), ('bmp8', 0, made['bmp8_pal8']),
                                  ('gif', 4, made['gif_rgb888']), ('voz', 1, made['voz_alpha']),
                                  ('jpeg', 3, made['jpeg'])]:
        for kind in (0, 3, 8):
            put('graphic_loader', f'{name}_{kind}', bytes((extension + 6 * kind,)) + data)

    slots = golden_slots()
    put('save_slot', 'slot3', slots['kGoldenSlot3'])
    put('save_slot', 'resume', slots['kGoldenResume'])
    put('serialize_load', 'slot3', slots['kGoldenSlot3'])
    put('serialize_load', 'every_item', serialize_record())

    for name, data in midi_song().items():
        put('midi', name, data)
    for name, data in mp3_files().items():
        put('mp3_header', name, data)

    # lzss: two bytes for the output size in fours, then the packed stream.
    for name, data in [('list', read(os.path.join(demo, 'cfg', 'bg_list.txt'))),
                       ('scenario', read(os.path.join(demo, 'scenario', 'demo_start.html'))),
                       ('bitmap', small_bmp[:2048]), ('zeros', bytes(400))]:
        data = data[:len(data) // 4 * 4]
        put('lzss', name, struct.pack('<H', len(data) // 4) + lzss(data))

    scenario = read(os.path.join(demo, 'scenario', 'demo_start.html'))
    for name, data in pack(build, {'a': b'loose a\r\n', 'A.TXT': read(os.path.join(demo, 'cfg', 'name_list.txt')),
                                   'img/a.bmp': made['bmp24_rgb565'], 'scenario.html': scenario}).items():
        put('archive', name, data)


if __name__ == '__main__':
    main()
