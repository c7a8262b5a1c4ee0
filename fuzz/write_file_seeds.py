# Writes the seed corpora of the file-reading fuzz targets (config_text,
# archive_set, zip_sound, wav, install_settings, fontset, music_stream).
# Each target says in its source how it splits an input into parts.
#   python3 fuzz/write_file_seeds.py
import io
import os
import shutil
import struct
import zipfile

F = os.path.dirname(os.path.abspath(__file__))
def w(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(data)
def part(b): return struct.pack('<H', len(b)) + b

def archive(kind, marker, layout, entries):
    fixed = {'plain': 8, 'script': 12, 'patch': 13}[layout]
    namew = max(len(n) for n, *_ in entries) + 1
    R = namew + fixed
    data_at = 16 + R * len(entries)
    recs = b''; body = b''
    for n, data, typ, rfb in entries:
        rec = n.encode().ljust(namew, b'\0')
        if layout == 'patch': rec += struct.pack('<b', typ)
        if layout in ('patch', 'script'): rec += struct.pack('<i', rfb)
        rec += struct.pack('<ii', len(data), data_at + len(body))
        recs += rec; body += data
    return b'OB' + bytes([marker, kind]) + struct.pack('<HH', R, len(entries)) + bytes(8) + recs + body

def wav(bits, channels, rate, frames, fmt=1):
    samples = b''
    for i in range(frames * channels):
        v = ((i * 997) % 2000 - 1000) / 1000.0
        if fmt == 3: samples += struct.pack('<f', v * 0.5)
        elif bits == 8: samples += bytes([int(128 + v * 100)])
        elif bits == 16: samples += struct.pack('<h', int(v * 12000))
        elif bits == 24: samples += struct.pack('<i', int(v * 3000000))[:3]
        elif bits == 32: samples += struct.pack('<i', int(v * 800000000))
    blk = channels * bits // 8
    fmtc = struct.pack('<HHIIHH', fmt, channels, rate, rate * blk, blk, bits)
    return b'RIFF' + struct.pack('<I', 4 + 8 + len(fmtc) + 8 + len(samples)) + b'WAVE' + b'fmt ' + struct.pack('<I', len(fmtc)) + fmtc + b'data' + struct.pack('<I', len(samples)) + samples

# config text
shutil.copy(F + '/../games/demo/_CONFIG.txt', F + '/data/corpus/config_text/demo.txt') if os.makedirs(F + '/data/corpus/config_text', exist_ok=True) is None else None
w(F + '/data/corpus/config_text/hex_and_reserved.txt', b'game_name = hex: 41 42 00 43\nscreenWidth = -1\ncolours = $FF00FF,1,2,3,4,5,6,7\nreserved_4090 = hex: 01 02 03\n')

# archive set: key, ob_apnd1, ob_scr, ob_ogm, ob_anim, names
script = bytes(range(16)) + bytes((i * 7) & 255 for i in range(40))
ogg = open(F + '/kit/ogg_seeds/mono_short.ogg', 'rb').read()[:300]
patch = archive(ord('2'), ord('N'), 'patch', [('SCENE1', script, 0, 3), ('TUNE', ogg, 2, -1), ('OPEN', b'\0\0\1\xba' + bytes(60), 7, -1), ('FLAT', bytes(20), 1, -1)])
scr = archive(ord('0'), ord('E'), 'script', [('START', script, 0, 0), ('SCENE1', script[:20], 0, 5)])
ogm = archive(0, ord('N'), 'plain', [('BGM01', ogg, 0, 0), ('..', b'x', 0, 0)])
anim = archive(0, ord('N'), 'plain', [('OP', b'\0\0\1\xba' + bytes(40), 0, 0), ('OP.MPG', bytes(8), 0, 0)])
names = b'SCENE1\nstart\ntune\nOPEN.mpg\nBGM01\nop\n..\nA/B\n'
key = b'4F5242452D4C494E55582D4B4559'
w(F + '/data/corpus/archive_set/every_kind', part(key) + part(patch) + part(scr) + part(ogm) + part(anim) + names)
w(F + '/data/corpus/archive_set/other_key', part(b'00112233445566778899AABBCCDD') + part(b'') + part(scr) + part(b'') + part(anim) + b'START\nOP\n')
zipped = io.BytesIO()
with zipfile.ZipFile(zipped, 'w', zipfile.ZIP_DEFLATED) as z: z.writestr('BGM02.ogg', ogg)
w(F + '/data/corpus/archive_set/kit_format_music', part(key) + part(b'') + part(b'') + part(zipped.getvalue()) + part(b'') + b'bgm02\n')

# zip sounds: first line the entry, then the archive
for name, method in [('stored', zipfile.ZIP_STORED), ('deflated', zipfile.ZIP_DEFLATED)]:
    b = io.BytesIO()
    with zipfile.ZipFile(b, 'w', method) as z:
        z.writestr('A01.wav', wav(16, 2, 8000, 64))
        z.writestr('sub/B02.WAV', wav(8, 1, 4000, 40))
        z.writestr('C03.ogg', ogg[:200])
    w(F + '/kit/corpus/zip_sound/' + name, b'a01.WAV\n' + b.getvalue())

# wav: scale, loop start (2 bytes), then the file
for name, args in [('pcm8_mono', (8, 1, 8000, 50)), ('pcm16_stereo', (16, 2, 22050, 60)), ('pcm24_stereo', (24, 2, 44100, 30)),
                   ('pcm32_mono', (32, 1, 48000, 30)), ('float_stereo', (32, 2, 48000, 30, 3))]:
    w(F + '/kit/corpus/wav/' + name, bytes([0 if '16' in name else 9, 10, 0]) + wav(*args))

# install settings: INI as a part, then _CONFIG.ORB
block = bytearray(4096)
def put(off, b): block[off:off + len(b)] = b
put(0, 'ORBE デモ'.encode('cp932')); put(64, b'Demo'); put(128, b'ORBE'); put(160, b'Demo')
put(192, 'ユウ'.encode('cp932')); put(208, 'ミナ'.encode('cp932'))
put(512, struct.pack('<hh', 800, 600)); block[518] = 24; block[520] = 1
put(528, struct.pack('<12h', 26, 34, 25, 3, 760, 170, 20, 420, 700, 110, 30, 46))
put(706, struct.pack('<15h', *range(0, 150, 10)))
put(760, struct.pack('<4h', 10, 20, 110, 60)); put(1024, b'SAVE'); put(1028, struct.pack('<4h', -1, 0, 0, 0))
block[1580] = 180
ini = ('[Software\\Vantorel\\ORBE]\nOB_LOG_INIT=1\nOB_LOG_ERR=0x1\n[Software\\ORBE\\Demo]\nCFG_SCR=2\nNAME1=アキ\nFONT_ADJ=-4\nFONT_NAME=IPAGothic\nANIM_SAFE=x\n').encode()
w(F + '/engine/corpus/install_settings/demo', part(ini) + bytes(block))
w(F + '/engine/corpus/install_settings/moved_folder', part(b'[Software\\Vantorel\\ORBE]\nGAME_SET_DIR=..\n') + bytes(block[:600]))
w(F + '/engine/corpus/install_settings/auto_folder', part('[Software\\Vantorel\\ORBE]\nGAME_SET_DIR=自動\n'.encode('cp932')) + b'')

# fontset: size, face, size change, then the file's first bytes
mincho = b'\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9'
gothic = b'\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E'
def header(m, face): return bytes([m + 12, m + 22]) + face.ljust(126, b'\0')
w(F + '/engine/corpus/fontset/matching', bytes([0, 0, 2]) + header(0, mincho) + bytes(range(256)))
w(F + '/engine/corpus/fontset/one_byte_long', bytes([10, 1, 3]) + header(10, gothic))
w(F + '/engine/corpus/fontset/other_face', bytes([0, 1, 2]) + header(0, mincho))
w(F + '/engine/corpus/fontset/header_only', bytes([0, 0, 5]) + header(0, mincho))

# music stream: offset, entry size, play, then the file (a track after 16 bytes)
for name in os.listdir(F + '/data/wady_seeds'):
    track = open(F + '/data/wady_seeds/' + name, 'rb').read()
    w(F + '/engine/corpus/music_stream/' + name, struct.pack('<HHB', 16, 0, 0) + bytes(16) + track)
track = open(F + '/data/wady_seeds/stereo_loop', 'rb').read()
w(F + '/engine/corpus/music_stream/entry_cut_fade', struct.pack('<HHB', 16, len(track) - 9, 0x32) + bytes(16) + track + b'NEXTENTRY')
w(F + '/engine/corpus/music_stream/once_paused', struct.pack('<HHB', 16, len(track), 0x05) + bytes(16) + track)
