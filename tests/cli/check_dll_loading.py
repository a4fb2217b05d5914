#!/usr/bin/env python3
"""Windows: velmora-cli loads the window, drawing, shell, COM and imaging DLLs only when a run
needs them. Each run of the built executable goes through Wine with its loader's trace on the
Unix stderr (WINEDEBUG=-all,+pid,+loaddll, through wine-run.sh), which names every DLL that a
process loads: runs on bitmaps (and --help) load none of those six, while a run that reads or
writes a PNG file loads the imaging component at that point, and a plug-in's row still
combines. The results are checked too, so that a DLL that did not load shows as a failed run.

usage: check_dll_loading.py WORK PLUGIN -- COMMAND...  (COMMAND runs velmora-cli through
cmake/wine-run.sh; PLUGIN is the test plug-in decode_vti.spi)
"""
import os
import re
import shutil
import struct
import subprocess
import sys

LAZY = {"user32.dll", "gdi32.dll", "shell32.dll", "ole32.dll", "oleaut32.dll",
        "windowscodecs.dll"}
TRACE = re.compile(r'^([0-9a-f]+):[0-9a-f]+:trace:loaddll:.*Loaded L"([^"]*)"')
WIDTH, HEIGHT = 37, 11


GREY_TABLE = b"".join(bytes((i, i, i, 0)) for i in range(256))


def greys(seed):
    """The grey levels of a drawing, top row first."""
    return [[(x * seed + y * 7) % 200 for x in range(WIDTH)] for y in range(HEIGHT)]


def padded(row):
    return row + b"\0" * (-len(row) % 4)


def bmp(bits, seed, top_down=False, rle=False):
    """A BMP file of the drawing: 8 bits with a grey table (perhaps RLE), 24 or 32 bits."""
    rows = []
    for levels in greys(seed):
        if rle:
            rows.append(b"".join(bytes((1, v)) for v in levels) + b"\0\0")
        else:
            rows.append(padded(b"".join(bytes((v,)) if bits == 8 else
                                        bytes((v, v, v) + (0,) * (bits == 32)) for v in levels)))
    if not top_down:
        rows.reverse()
    pixels = b"".join(rows) + (b"\0\1" if rle else b"")
    table = GREY_TABLE if bits == 8 else b""
    offset = 14 + 40 + len(table)
    header = struct.pack("<IiiHHIIiiII", 40, WIDTH, -HEIGHT if top_down else HEIGHT, 1, bits,
                         1 if rle else 0, len(pixels), 2835, 2835, 256 if bits == 8 else 0, 0)
    file_header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return file_header + header + table + pixels


def vti(seed):
    """The drawing in 8 bits in the test plug-ins' format (tests/plugins/decode_format.h)."""
    rows = b"".join(padded(bytes(levels)) for levels in greys(seed))
    return b"VTI1" + struct.pack("<iiHHI", WIDTH, HEIGHT, 8, 256, 0) + GREY_TABLE + rows


def result_greys(path):
    """The grey levels of a 24- or 32-bit bottom-up result, top row first."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack("<I", data[10:14])
    width, height, _, bits = struct.unpack("<iiHH", data[18:30])
    step = bits // 8
    stride = (width * step + 3) // 4 * 4
    return [[data[offset + (height - 1 - y) * stride + x * step] for x in range(width)]
            for y in range(height)]


def main():
    work, plugin = sys.argv[1], sys.argv[2]
    command = sys.argv[sys.argv.index("--") + 1:]
    program = os.path.basename(command[-1]).lower()
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "plugins"))
    shutil.copy(plugin, os.path.join(work, "plugins"))

    def path(name):  # a name in WORK as the program sees it (Wine's drive Z: is the Unix root)
        return "Z:" + os.path.join(work, name).replace("/", "\\")

    inputs = {"a.bmp": bmp(24, 3), "b.bmp": bmp(8, 5), "c.bmp": bmp(32, 2),
              "d.bmp": bmp(24, 11, top_down=True), "e.bmp": bmp(8, 13, rle=True),
              "f.vti": vti(17), "cut.bmp": bmp(24, 3)[:70]}
    for name, data in inputs.items():
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)
    a, b, c, d = greys(3), greys(5), greys(2), greys(11)
    sums = [[min(255, max(0, a[y][x] + b[y][x] - c[y][x] + d[y][x] - 9)) for x in range(WIDTH)]
            for y in range(HEIGHT)]
    streamed = ["1", path("a.bmp"), "1", path("b.bmp"), "-1", path("c.bmp"), "1", path("d.bmp"),
                "-c", "-9"]

    # Why; the arguments; the exit status; the result and its greys (or None); which of the six
    # DLLs: None for none at all, else those that must be loaded (whatever they need in turn).
    cases = [
        ("--help", ["--help"], 0, None, None),
        ("bitmaps of four layouts, in strips on four threads",
         ["--threads", "4", "-o", path("r1.bmp")] + streamed, 0, ("r1.bmp", sums), None),
        ("the same on one thread, stretched", ["--threads", "1", "-s", "-o", path("r2.bmp")]
         + streamed, 0, None, None),
        ("an RLE bitmap, row by row", ["-o", path("r3.bmp"), "1", path("e.bmp")], 0,
         ("r3.bmp", greys(13)), None),
        ("a bitmap cut short", ["-o", path("r4.bmp"), "1", path("a.bmp"), "1", path("cut.bmp")],
         1, None, None),
        ("bitmaps, with a plug-in folder", ["-p", path("plugins"), "-o", path("r5.bmp")]
         + streamed, 0, ("r5.bmp", sums), None),
        ("a PNG result", ["-o", path("r.png"), "1", path("a.bmp")], 0, None,
         ("ole32.dll", "windowscodecs.dll")),
        ("a PNG row", ["-o", path("r6.bmp"), "1", path("r.png")], 0, ("r6.bmp", a),
         ("windowscodecs.dll",)),
        ("a row that the plug-in decodes", ["-p", path("plugins"), "-o", path("r7.bmp"), "1",
                                            path("f.vti")], 0, ("r7.bmp", greys(17)), ()),
    ]
    failures = 0
    for why, arguments, status, result, loads in cases:
        run = subprocess.run(command + ["-q"] + arguments, capture_output=True,
                             env=dict(os.environ, VELMORA_WINEDEBUG="-all,+pid,+loaddll"))
        loaded, process, messages = {}, None, []
        for line in run.stderr.decode(errors="replace").splitlines():
            traced = TRACE.match(line)
            if not traced:
                messages.append(line)
                continue
            pid, name = traced[1], traced[2].split("\\")[-1].lower()
            if name == program:
                process = pid  # a run that wine-run.sh repeated: its last process counts
            loaded.setdefault(pid, set()).add(name)
        problems = []
        if process is None:
            problems.append("no loader trace of " + program)
        elif loads is None and loaded[process] & LAZY:
            problems.append("loaded " + ", ".join(sorted(loaded[process] & LAZY)))
        elif loads is not None and not set(loads) <= loaded[process]:
            problems.append("did not load " + ", ".join(sorted(set(loads) - loaded[process])))
        if run.returncode != status:
            problems.append("exit %d, not %d: %s" % (run.returncode, status, " | ".join(messages)))
        elif result is not None and result_greys(os.path.join(work, result[0])) != result[1]:
            problems.append("the greys of %s differ from the expected ones" % result[0])
        print("%s: %s" % (why, "; ".join(problems) or "ok"))
        failures += bool(problems)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
