#!/usr/bin/env python3
"""Writes the decoding tests' image files and what they must decode to, with tools other than
velmora's: source pictures drawn here as PNM files, converted by ImageMagick into each kind of
PNG, TIFF, GIF and JPEG file, and the expected pixels as a binary PPM per file.

Lossless files: the expected pixels are ImageMagick's decoding of the file (alpha dropped),
checked here against the drawn source (only the opaque pixels where transparency is binary);
16-bit files are decoded at 16 bits and reduced to their high byte. JPEG files: the expected
pixels are djpeg's decoding, checked against the source within a tolerance.

usage: make_images.py OUTPUT_FOLDER  (writes the files and manifest.tsv: file, expected PPM,
kind of comparison, "planes" for a TIFF file with separate planes)
"""
import os
import subprocess
import sys

W, H = 37, 23  # odd sizes: padded rows, partial tiles, every interlace pass


def grey(x, y):
    return (x * 7 + y * 11) % 256


def rgb(x, y):
    return ((x * 7) % 256, (y * 11) % 256, (x * y * 3) % 256)


def smooth(x, y):
    return (x * 6, y * 10, 40 + x * 3 + y * 4)


def few(x, y):
    return ((x // 8) * 60, (y // 6) * 80, ((x + y) // 10) * 50)


def low(x, y):
    return (x * 53 + y * 29) % 256  # low bytes of 16-bit samples, >= 128 at many pixels


def alpha(x, y):
    return (x * 13 + y * 5) % 256


def binary_alpha(x, y):
    return 0 if (x + 2 * y) % 5 == 0 else 255


def pnm(path, magic, maxval, channels, pixel):
    wide = maxval > 255
    out = bytearray()
    for y in range(H):
        for x in range(W):
            values = pixel(x, y)
            for v in values[:channels]:
                out += v.to_bytes(2, "big") if wide else bytes([v])
    with open(path, "wb") as f:
        if magic == "P7":
            tupl = {2: "GRAYSCALE_ALPHA", 4: "RGB_ALPHA"}[channels]
            f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL %d\nTUPLTYPE %s\nENDHDR\n"
                    % (W, H, channels, maxval, tupl.encode()))
        else:
            f.write(b"%s\n%d %d\n%d\n" % (magic.encode(), W, H, maxval))
        f.write(out)


def read_pnm(data):
    """(width, height, maxval, channels, samples) of a P5/P6 file."""
    fields, pos = [], 2
    magic = data[:2]
    while len(fields) < 3:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(int(data[pos:end]))
        pos = end
    pos += 1
    width, height, maxval = fields
    channels = 3 if magic == b"P6" else 1
    size = 2 if maxval > 255 else 1
    body = data[pos:]
    samples = [int.from_bytes(body[i:i + size], "big") for i in range(0, len(body), size)]
    assert len(samples) == width * height * channels, "short PNM"
    return width, height, maxval, channels, samples


def rgb_pixels(decoded):
    width, height, maxval, channels, samples = decoded
    assert (width, height) == (W, H), "size %dx%d" % (width, height)
    shift = 8 if maxval > 255 else 0
    pixels = []
    for i in range(W * H):
        s = samples[i * channels:(i + 1) * channels]
        if channels == 1:
            s = s * 3
        pixels.append(tuple(v >> shift for v in s))
    return pixels


def run(*command):
    return subprocess.run(command, check=True, capture_output=True).stdout


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    src = os.path.join(out, "src")
    os.makedirs(src, exist_ok=True)

    def g8(x, y):
        return (grey(x, y),)

    sources = {
        "grey.pgm": ("P5", 255, 1, g8),
        "grey16.pgm": ("P5", 65535, 1, lambda x, y: (grey(x, y) * 256 + low(x, y),)),
        "grey4.pgm": ("P5", 255, 1, lambda x, y: (17 * ((x + y) % 16),)),
        "grey2.pgm": ("P5", 255, 1, lambda x, y: (85 * ((x * 3 + y) % 4),)),
        "bw.pgm": ("P5", 255, 1, lambda x, y: (255 * ((x // 3 + y // 2) % 2),)),
        "rgb.ppm": ("P6", 255, 3, rgb),
        "rgb16.ppm": ("P6", 65535, 3,
                      lambda x, y: tuple(c * 256 + (low(x, y) + 40 * i) % 256
                                         for i, c in enumerate(rgb(x, y)))),
        "smooth.ppm": ("P6", 255, 3, smooth),
        "smooth.pgm": ("P5", 255, 1, lambda x, y: (x * 3 + y * 5,)),
        "few.ppm": ("P6", 255, 3, few),
        "eight.ppm": ("P6", 255, 3, lambda x, y: ((x // 10) * 80, (y // 12) * 200, 30)),
        "rgba.pam": ("P7", 255, 4, lambda x, y: rgb(x, y) + (alpha(x, y),)),
        "rgba16.pam": ("P7", 65535, 4,
                       lambda x, y: tuple(c * 256 + low(x, y) for c in rgb(x, y))
                       + (alpha(x, y) * 257,)),
        "greya.pam": ("P7", 255, 2, lambda x, y: (grey(x, y), alpha(x, y))),
        "fewa.pam": ("P7", 255, 4, lambda x, y: few(x, y) + (binary_alpha(x, y),)),
    }
    drawn = {}
    for name, (magic, maxval, channels, pixel) in sources.items():
        path = os.path.join(src, name)
        pnm(path, magic, maxval, channels, pixel)
        shift = 8 if maxval > 255 else 0
        drawn[name] = [tuple(v >> shift for v in (pixel(x, y)[:1] * 3 if channels < 3
                                                  else pixel(x, y)[:3]))
                       for y in range(H) for x in range(W)]
        drawn[name + ".transparent"] = [
            channels in (2, 4) and pixel(x, y)[channels - 1] == 0 for y in range(H)
            for x in range(W)]

    png = "-define png:color-type=%d -define png:bit-depth=%d"
    lossless = [
        # file, source, ImageMagick options before the output name, output prefix
        ("png-grey8.png", "grey.pgm", png % (0, 8), ""),
        ("png-grey16.png", "grey16.pgm", png % (0, 16), ""),
        ("png-grey4.png", "grey4.pgm", png % (0, 4), ""),
        ("png-grey2.png", "grey2.pgm", png % (0, 2), ""),
        ("png-grey1.png", "bw.pgm", png % (0, 1), ""),
        ("png-grey-alpha8.png", "greya.pam", png % (4, 8), ""),
        ("png-rgb8.png", "rgb.ppm", "", "PNG24:"),
        ("png-rgb16.png", "rgb16.ppm", "", "PNG48:"),
        ("png-rgba8.png", "rgba.pam", "", "PNG32:"),
        ("png-rgba16.png", "rgba16.pam", "", "PNG64:"),
        ("png-palette8.png", "few.ppm", "", "PNG8:"),
        ("png-palette-trns.png", "fewa.pam", "", "PNG8:"),
        ("png-interlaced.png", "rgb.ppm", "-interlace PNG", "PNG24:"),
        ("tiff-grey8.tif", "grey.pgm", "-depth 8 -compress none", ""),
        ("tiff-grey16.tif", "grey16.pgm", "-depth 16 -compress none", ""),
        ("tiff-grey4.tif", "grey4.pgm", "-depth 4 -compress none", ""),
        ("tiff-bilevel.tif", "bw.pgm", "-depth 1 -compress none", ""),
        ("tiff-fax-group4.tif", "bw.pgm", "-monochrome -compress group4", ""),
        # Samples stored as drawn, marked white-is-zero: the picture is the negative.
        ("tiff-min-is-white.tif", "grey.pgm",
         "-depth 8 -compress none -define quantum:polarity=min-is-white", "", "negative"),
        ("tiff-rgb8.tif", "rgb.ppm", "-depth 8 -compress none", ""),
        ("tiff-rgb8-lzw.tif", "rgb.ppm", "-depth 8 -compress lzw", ""),
        ("tiff-rgb8-deflate.tif", "rgb.ppm", "-depth 8 -compress zip", ""),
        ("tiff-rgb8-packbits.tif", "rgb.ppm", "-depth 8 -compress rle", ""),
        ("tiff-rgb16.tif", "rgb16.ppm", "-depth 16 -compress none", ""),
        ("tiff-rgba8.tif", "rgba.pam", "-depth 8 -compress lzw", ""),
        ("tiff-palette.tif", "few.ppm", "-type Palette -compress none", ""),
        ("tiff-palette4.tif", "eight.ppm", "-type Palette -compress none", ""),
        ("tiff-planes.tif", "rgb.ppm", "-depth 8 -interlace plane -compress lzw", ""),
        ("tiff-tiles.tif", "rgb.ppm", "-depth 8 -define tiff:tile-geometry=16x16", ""),
        ("tiff-tiles-planes.tif", "rgb.ppm",
         "-depth 8 -interlace plane -define tiff:tile-geometry=16x16", ""),
        ("tiff-rows-per-strip-5.tif", "grey.pgm", "-depth 8 -define tiff:rows-per-strip=5", ""),
        ("gif-palette.gif", "few.ppm", "", ""),
        ("gif-grey.gif", "grey.pgm", "+dither -colors 256", ""),
        ("gif-interlaced.gif", "few.ppm", "-interlace GIF", ""),
        ("gif-transparent.gif", "fewa.pam", "", ""),
    ]
    manifest = []
    for name, source, options, prefix, *meaning in lossless:
        path = os.path.join(out, name)
        run("convert", os.path.join(src, source), *options.split(), prefix + path)
        decoded = rgb_pixels(read_pnm(run("convert", path, "-alpha", "off", "-depth", "16",
                                          "ppm:-")))
        transparent = drawn[source + ".transparent"]
        picture = drawn[source]
        if meaning == ["negative"]:
            picture = [tuple(255 - v for v in p) for p in picture]
        for i, (got, want) in enumerate(zip(decoded, picture)):
            if got != want and not transparent[i]:
                sys.exit("%s: pixel %d is %s, drawn %s" % (name, i, got, want))
        expected = name + ".ppm"
        with open(os.path.join(out, expected), "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (W, H))
            f.write(bytes(v for p in decoded for v in p))
        manifest.append((name, expected, "exact", "planes" if "plane" in options else ""))

    jpeg = [
        ("jpeg-grey.jpg", "smooth.pgm", "-quality 92"),
        ("jpeg-rgb-420.jpg", "smooth.ppm", "-quality 92 -sampling-factor 2x2"),
        ("jpeg-rgb-444.jpg", "smooth.ppm", "-quality 92 -sampling-factor 1x1"),
        ("jpeg-progressive.jpg", "smooth.ppm", "-quality 92 -interlace JPEG"),
    ]
    for name, source, options in jpeg:
        path = os.path.join(out, name)
        run("convert", os.path.join(src, source), *options.split(), path)
        decoded = rgb_pixels(read_pnm(run("djpeg", "-pnm", path)))
        worst = max(abs(a - b) for got, want in zip(decoded, drawn[source])
                    for a, b in zip(got, want))
        if worst > 24:
            sys.exit("%s: djpeg differs from the source by %d" % (name, worst))
        expected = name + ".ppm"
        with open(os.path.join(out, expected), "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (W, H))
            f.write(bytes(v for p in decoded for v in p))
        manifest.append((name, expected, "jpeg", ""))

    with open(os.path.join(out, "manifest.tsv"), "w") as f:
        for row in manifest:
            f.write("\t".join(row) + "\n")


if __name__ == "__main__":
    main()
