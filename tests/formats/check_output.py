#!/usr/bin/env python3
"""velmora-cli's PNG and TIFF results read back by other tools: ImageMagick decodes each to
8-bit grey samples that must equal the input's greys exactly, and reports an 8-bit greyscale
image of the right kind; the PNG header is read here as well (colour type 0, depth 8). A
.bmp name with --format png, and a .png name with --format bmp, get the format asked for.

usage: check_output.py IMAGES WORK [--windows] -- COMMAND...  (COMMAND runs velmora-cli,
perhaps through an emulator; --windows: give it Z: paths, as Wine maps the Unix root)
"""
import os
import struct
import subprocess
import sys


def main():
    images, work = sys.argv[1], sys.argv[2]
    windows = "--windows" in sys.argv[3:sys.argv.index("--")]
    command = sys.argv[sys.argv.index("--") + 1:]
    os.makedirs(work, exist_ok=True)

    def path(p):
        return "Z:" + p.replace("/", "\\") if windows else p

    source = os.path.join(images, "png-grey8.png")
    with open(source + ".ppm", "rb") as f:
        header = f.readline() + f.readline() + f.readline()
        width, height = map(int, header.split()[1:3])
        greys = f.read()[0::3]  # the red samples

    cases = [  # output name, extra options, the kind ImageMagick must see
        ("r.png", [], "PNG"),
        ("R.TIF", [], "TIFF"),
        ("r.tiff", [], "TIFF"),
        ("png-named.bmp", ["--format", "png"], "PNG"),
        ("tiff-named.dat", ["--format=tiff"], "TIFF"),
        ("bmp-named.png", ["--format", "bmp"], "BMP3"),  # a 24-bit BMP of greys
    ]
    failures = 0
    for name, options, kind in cases:
        failed_before = failures
        output = os.path.join(work, name)
        if os.path.exists(output):
            os.remove(output)
        run = subprocess.run(command + ["-q", "-o", path(output)] + options + ["1", path(source)],
                             capture_output=True)
        if run.returncode != 0:
            print("%s: exit %d: %s" % (name, run.returncode, run.stderr.decode(errors="replace")))
            failures += 1
            continue
        described = subprocess.run(["identify", "-format", "%m %w %h %z %[channels]", output],
                                   check=True, capture_output=True, text=True).stdout.split()
        want = [kind, str(width), str(height), "8"]
        if kind != "BMP3":
            want.append("gray")
        if described[:len(want)] != want:
            print("%s: identify says %s, expected %s" % (name, described, want))
            failures += 1
        decoded = subprocess.run(["convert", output, "-depth", "8", "gray:-"], check=True,
                                 capture_output=True).stdout
        if decoded != greys:
            wrong = sum(a != b for a, b in zip(decoded, greys)) + abs(len(decoded) - len(greys))
            print("%s: %d grey samples differ from the input's" % (name, wrong))
            failures += 1
        if kind == "PNG":
            with open(output, "rb") as f:
                data = f.read(33)
            w, h, depth, colour = struct.unpack(">IIBB", data[16:26])
            if data[:8] != b"\x89PNG\r\n\x1a\n" or (w, h, depth, colour) != (width, height, 8, 0):
                print("%s: IHDR %s" % (name, (w, h, depth, colour)))
                failures += 1
        print("%s: %s" % (name, "ok" if failures == failed_before else "FAILED"))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
