"""Makes picture files with outside tools (PIL, ImageMagick) and prints what those tools read from a file.

make KIND PATH [BITS]: writes the file and prints its samples as the outside reader sees them (for the
12-bit ramp, the 12-bit samples it was made from), top row
first, red, green, blue for colour; CMYK files print PIL's RGB conversion. PIL takes the samples of every
CMYK JPEG for inverted inks, as files with an Adobe segment store them; the inks of a plain file are its
samples as stored, so they are inverted back before PIL converts them.
read PATH: prints the samples of a 16-bit PNG: PIL's for grey; for colour ImageMagick's 16-bit samples,
then PIL's 8-bit ones.
"""
import random
import struct
import subprocess
import sys
import zlib

from PIL import Image

WIDTH, HEIGHT = 9, 6
SIXTEEN_BIT_VALUES = 65536
OLD_STYLE_VALUES = 4096
PNG_SIGNATURE_AND_HEADER = 8 + 25
ADOBE_SEGMENT, START_OF_SCAN = 0xEE, 0xDA


def chunk(name, body):
    return struct.pack('>I', len(body)) + name + body + struct.pack('>I', zlib.crc32(name + body))


def add_significant_bits(path, bits):
    data = open(path, 'rb').read()
    cut = PNG_SIGNATURE_AND_HEADER
    open(path, 'wb').write(data[:cut] + chunk(b'sBIT', bytes(bits)) + data[cut:])


def strip_adobe_segment(path):
    data = open(path, 'rb').read()
    out, pos = data[:2], 2
    while data[pos + 1] != START_OF_SCAN:
        length = int.from_bytes(data[pos + 2:pos + 4], 'big')
        if data[pos + 1] != ADOBE_SEGMENT:
            out += data[pos:pos + 2 + length]
        pos += 2 + length
    open(path, 'wb').write(out + data[pos:])


def magick(*args, capture=False):
    return subprocess.run(['convert', *args], check=True, capture_output=capture).stdout


def magick_rgb16(path):
    raw = magick(path, '-depth', '16', '-endian', 'MSB', 'rgb:-', capture=True)
    return list(struct.unpack(f'>{len(raw) // 2}H', raw))


def noise(path, *extra):
    magick('-seed', '7', '-size', f'{WIDTH}x{HEIGHT}', 'xc:#806040', '+noise', 'Random', *extra, path)


def show(values):
    print(' '.join(str(v) for v in values))


def make(kind, path, bits):
    random.seed(11)
    if kind == 'ramp12':
        # A 12-bit ramp, 4095 then 64 k - 1, scaled to 16 bits as PNG asks: every row alike.
        ramp = [OLD_STYLE_VALUES - 1] + [64 * k - 1 for k in range(1, WIDTH)]
        top = OLD_STYLE_VALUES - 1
        picture = Image.new('I;16', (WIDTH, HEIGHT))
        picture.putdata([round(v * (SIXTEEN_BIT_VALUES - 1) / top) for v in ramp] * HEIGHT)
        picture.save(path)
        add_significant_bits(path, [12])
        show(ramp * HEIGHT)
    elif kind in ('grey', 'grey-old'):
        top = OLD_STYLE_VALUES if kind == 'grey-old' else SIXTEEN_BIT_VALUES
        picture = Image.new('I;16', (WIDTH, HEIGHT))
        picture.putdata([random.randrange(top) for _ in range(WIDTH * HEIGHT)])
        picture.save(path)
        if bits:
            add_significant_bits(path, [bits])
        show(Image.open(path).getdata())
    elif kind in ('colour', 'colour-old'):
        old = ['-evaluate', 'divide', str(SIXTEEN_BIT_VALUES // OLD_STYLE_VALUES)] if kind == 'colour-old' else []
        noise('png48:' + path, *old, '-depth', '16')
        add_significant_bits(path, [bits] * 3)
        show(magick_rgb16(path))
    else:
        if kind == 'cmyk-magick':
            noise(path, '-colorspace', 'CMYK', '-quality', '95')
        else:
            picture = Image.new('CMYK', (WIDTH, HEIGHT))
            picture.putdata([tuple(random.randrange(256) for _ in range(4)) for _ in range(WIDTH * HEIGHT)])
            picture.save(path, quality=95)
            if kind == 'cmyk-plain':
                strip_adobe_segment(path)
        picture = Image.open(path)
        assert picture.mode == 'CMYK', picture.mode
        if kind == 'cmyk-plain':
            picture = Image.eval(picture, lambda v: 255 - v)
        show(v for pixel in picture.convert('RGB').getdata() for v in pixel)


def read(path):
    picture = Image.open(path)
    if picture.mode in ('I', 'I;16'):
        show(picture.getdata())
    else:
        show(magick_rgb16(path) + [v for pixel in picture.getdata() for v in pixel])


if sys.argv[1] == 'make':
    make(sys.argv[2], sys.argv[3], int(sys.argv[4]) if len(sys.argv) > 4 else 0)
else:
    read(sys.argv[2])
