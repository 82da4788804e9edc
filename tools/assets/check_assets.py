#!/usr/bin/env python3
"""Checks the game's art and sound files.

  python3 tools/assets/check_assets.py [--png DIR]

Art: every data/art/*.svg uses only elements SDL2_image's SVG loader handles,
and renders through SDL2_image itself (the loader the game uses) to a picture
of the declared size that is not empty. With --png the renders are written to
DIR for review. Sound: every data/sound/*.wav is 22050 Hz 16-bit mono, not
silent and not clipped flat. Sizes: data/sound under 6 MB, art and sound
together under 8 MB. Exits non-zero on any failure.
"""

import ctypes
import ctypes.util
import math
import os
import re
import struct
import sys
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "data", "art")
SOUND = os.path.join(ROOT, "data", "sound")

ALLOWED = {"svg", "defs", "g", "path", "rect", "circle", "ellipse", "line", "polyline",
           "polygon", "linearGradient", "radialGradient", "stop"}


class SDL_Surface(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_uint32), ("format", ctypes.c_void_p),
                ("w", ctypes.c_int), ("h", ctypes.c_int), ("pitch", ctypes.c_int),
                ("pixels", ctypes.c_void_p)]


class SDL_PixelFormat(ctypes.Structure):
    _fields_ = [("format", ctypes.c_uint32), ("palette", ctypes.c_void_p),
                ("BitsPerPixel", ctypes.c_uint8), ("BytesPerPixel", ctypes.c_uint8),
                ("padding", ctypes.c_uint8 * 2), ("Rmask", ctypes.c_uint32),
                ("Gmask", ctypes.c_uint32), ("Bmask", ctypes.c_uint32),
                ("Amask", ctypes.c_uint32)]


def load_sdl_image():
    name = ctypes.util.find_library("SDL2_image-2.0") or "libSDL2_image-2.0.so.0"
    img = ctypes.CDLL(name)
    img.IMG_Load.restype = ctypes.POINTER(SDL_Surface)
    img.IMG_Load.argtypes = [ctypes.c_char_p]
    img.IMG_SavePNG.argtypes = [ctypes.POINTER(SDL_Surface), ctypes.c_char_p]
    sdl = ctypes.CDLL(ctypes.util.find_library("SDL2-2.0") or "libSDL2-2.0.so.0")
    sdl.SDL_FreeSurface.argtypes = [ctypes.POINTER(SDL_Surface)]
    sdl.SDL_GetError.restype = ctypes.c_char_p
    return img, sdl


def check_svg_text(path, text):
    errors = []
    for tag in re.findall(r"<\s*([A-Za-z][\w:-]*)", text):
        if tag not in ALLOWED:
            errors.append(f"{path}: element <{tag}> is not allowed")
    for bad in ("style=", "filter", "href", "<text", "@import", "class="):
        if bad in text:
            errors.append(f"{path}: uses '{bad}'")
    m = re.search(r'<svg[^>]*width="(\d+)"[^>]*height="(\d+)"', text)
    if not m:
        errors.append(f"{path}: no width/height on <svg>")
        return errors, None
    return errors, (int(m.group(1)), int(m.group(2)))


def opaque_share(surf):
    """Share of pixels with some opacity, read straight from the surface."""
    s = surf.contents
    fmt = SDL_PixelFormat.from_address(s.format)
    if fmt.BytesPerPixel != 4 or fmt.Amask == 0:
        return 1.0
    shift = (fmt.Amask & -fmt.Amask).bit_length() - 1
    buf = (ctypes.c_uint8 * (s.pitch * s.h)).from_address(s.pixels)
    data = bytes(buf)
    seen = 0
    total = 0
    for y in range(0, s.h, 4):
        row = data[y * s.pitch:y * s.pitch + s.w * 4]
        for (px,) in struct.iter_unpack("<I", row):
            total += 1
            if (px & fmt.Amask) >> shift:
                seen += 1
    return seen / max(total, 1)


def check_art(png_dir):
    errors = []
    img, sdl = load_sdl_image()
    files = sorted(f for f in os.listdir(ART) if f.endswith(".svg"))
    listed = open(os.path.join(ART, "README.md"), encoding="utf-8").read()
    for f in files:
        path = os.path.join(ART, f)
        text = open(path, encoding="utf-8").read()
        errs, size = check_svg_text(f, text)
        errors += errs
        if f"`{f}`" not in listed:
            errors.append(f"{f}: not listed in data/art/README.md")
        surf = img.IMG_Load(path.encode())
        if not surf:
            errors.append(f"{f}: SDL2_image failed: {sdl.SDL_GetError().decode()}")
            continue
        w, h = surf.contents.w, surf.contents.h
        if size and (w, h) != size:
            errors.append(f"{f}: rendered {w}x{h}, declared {size[0]}x{size[1]}")
        share = opaque_share(surf)
        if share < 0.02:
            errors.append(f"{f}: renders almost empty ({share:.3f} of pixels drawn)")
        if png_dir:
            os.makedirs(png_dir, exist_ok=True)
            img.IMG_SavePNG(surf, os.path.join(png_dir, f[:-4] + ".png").encode())
        sdl.SDL_FreeSurface(surf)
    with open(os.path.join(ART, "items.csv"), encoding="utf-8") as fh:
        rows = [r.split(",") for r in fh.read().split("\n")[1:] if r]
    if [int(r[0]) for r in rows] != list(range(100)):
        errors.append("items.csv: indexes are not exactly 0..99")
    for r in rows:
        if not os.path.exists(os.path.join(ART, r[2])):
            errors.append(f"items.csv: {r[2]} missing")
    print(f"art: {len(files)} SVG files rendered through SDL2_image")
    return errors


def mixer_loader():
    """SDL2_mixer on the dummy audio driver: loads the files the way the game does."""
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    sdl = ctypes.CDLL(ctypes.util.find_library("SDL2-2.0") or "libSDL2-2.0.so.0")
    mix = ctypes.CDLL(ctypes.util.find_library("SDL2_mixer-2.0") or "libSDL2_mixer-2.0.so.0")
    sdl.SDL_RWFromFile.restype = ctypes.c_void_p
    sdl.SDL_RWFromFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    sdl.SDL_GetError.restype = ctypes.c_char_p
    mix.Mix_LoadWAV_RW.restype = ctypes.c_void_p
    mix.Mix_LoadWAV_RW.argtypes = [ctypes.c_void_p, ctypes.c_int]
    mix.Mix_FreeChunk.argtypes = [ctypes.c_void_p]
    mix.Mix_LoadMUS.restype = ctypes.c_void_p
    mix.Mix_LoadMUS.argtypes = [ctypes.c_char_p]
    mix.Mix_FreeMusic.argtypes = [ctypes.c_void_p]
    if sdl.SDL_Init(0x10) != 0 or mix.Mix_OpenAudio(22050, 0x8010, 1, 1024) != 0:
        return None, sdl.SDL_GetError().decode()

    def load(path):
        chunk = mix.Mix_LoadWAV_RW(sdl.SDL_RWFromFile(path.encode(), b"rb"), 1)
        if not chunk:
            return sdl.SDL_GetError().decode()
        mix.Mix_FreeChunk(chunk)
        music = mix.Mix_LoadMUS(path.encode())
        if not music:
            return sdl.SDL_GetError().decode()
        mix.Mix_FreeMusic(music)
        return None
    return load, None


def check_sound():
    errors = []
    load, why = mixer_loader()
    if load is None:
        errors.append(f"SDL2_mixer did not open: {why}")
    files = sorted(f for f in os.listdir(SOUND) if f.endswith(".wav"))
    readme = os.path.join(SOUND, "README.md")
    listed = open(readme, encoding="utf-8").read() if os.path.exists(readme) else ""
    for f in files:
        if f"`{f}`" not in listed:
            errors.append(f"{f}: not listed in data/sound/README.md")
        if load:
            err = load(os.path.join(SOUND, f))
            if err:
                errors.append(f"{f}: SDL2_mixer failed: {err}")
        try:
            with wave.open(os.path.join(SOUND, f), "rb") as w:
                if (w.getframerate(), w.getnchannels(), w.getsampwidth()) != (22050, 1, 2):
                    errors.append(f"{f}: not 22050 Hz 16-bit mono")
                    continue
                n = w.getnframes()
                raw = w.readframes(n)
        except (wave.Error, EOFError) as e:
            errors.append(f"{f}: unreadable WAV: {e}")
            continue
        if len(raw) != 2 * n or n == 0:
            errors.append(f"{f}: header says {n} frames, file holds {len(raw) // 2}")
            continue
        samples = struct.unpack(f"<{n}h", raw)
        peak = max(abs(s) for s in samples)
        rms = math.sqrt(sum(s * s for s in samples) / max(n, 1))
        clipped = sum(1 for s in samples if abs(s) >= 32767)
        print(f"  {f:24s} {n / 22050:6.2f} s  peak {peak:5d}  rms {rms:7.1f}  "
              f"ends {samples[0]:6d} {samples[-1]:6d}")
        if peak < 1000 or rms < 100:
            errors.append(f"{f}: (nearly) silent")
        if clipped > n // 1000:
            errors.append(f"{f}: {clipped} clipped samples")
    print(f"sound: {len(files)} WAV files" + (", each loaded by SDL2_mixer" if load else ""))
    return errors


def dir_size(d):
    return sum(os.path.getsize(os.path.join(d, f)) for f in os.listdir(d))


def main():
    png_dir = None
    if "--png" in sys.argv:
        png_dir = sys.argv[sys.argv.index("--png") + 1]
    errors = check_art(png_dir) + check_sound()
    art, snd = dir_size(ART), dir_size(SOUND)
    print(f"sizes: art {art / 1e6:.2f} MB, sound {snd / 1e6:.2f} MB, total "
          f"{(art + snd) / 1e6:.2f} MB")
    if snd >= 6e6:
        errors.append("data/sound is 6 MB or more")
    if art + snd >= 8e6:
        errors.append("data/art + data/sound is 8 MB or more")
    for e in errors:
        print("FAIL", e)
    print("OK" if not errors else f"{len(errors)} problem(s)")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
