"""Review pictures of the generated content (not shipped): a contact sheet of every sprite strip
and font sheet per asset scale, and a waveform and spectrogram picture per sound.

    python3 tools/preview.py GAME_DIR OUT_DIR
"""

import os
import subprocess
import sys
import wave

import numpy as np
from PIL import Image, ImageDraw

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import content as C  # noqa: E402


def contact_sheet(game_dir, folder, out_path):
    base = os.path.join(game_dir, "assets", "graphics", folder)
    files = ["sprite-%d-%d.png" % (s.id, a) for s in C.SPRITES for a in sorted(s.anims)]
    files.append("font-%d.png" % C.FONT_ID)
    images = [Image.open(os.path.join(base, f)).convert("RGBA") for f in files]
    width = 1600 * (1 if folder in ("1x", "1.5x") else 2)
    x = y = 8
    row_h = 0
    placed = []
    for img in images:
        if x + img.width + 8 > width:
            x, y = 8, y + row_h + 8
            row_h = 0
        placed.append((x, y, img))
        x += img.width + 8
        row_h = max(row_h, img.height)
    sheet = Image.new("RGBA", (width, y + row_h + 8), (92, 92, 104, 255))
    draw = ImageDraw.Draw(sheet)
    for px, py, img in placed:
        for cy in range(py, py + img.height, 16):
            for cx in range(px, px + img.width, 16):
                if ((cx - px) // 16 + (cy - py) // 16) % 2:
                    draw.rectangle([cx, cy, min(cx + 15, px + img.width - 1),
                                    min(cy + 15, py + img.height - 1)], fill=(110, 110, 124))
        sheet.alpha_composite(img, (px, py))
    sheet.save(out_path)


def scene_mockup(game_dir, scene, out_path):
    """The scene at 1x as it stands after loading: its colour, each placed actor's default
    animation (first frame) at its place, and the lanes of an instrument level."""
    img = Image.new("RGBA", (C.GAME_WIDTH, C.GAME_HEIGHT), scene.colour + (255,))
    draw = ImageDraw.Draw(img)
    if scene.level:
        for y in C.LANES:
            mid = y + C.SPRITE_BY_ID[16].h // 2
            draw.line([(0, mid), (C.GAME_WIDTH, mid)], fill=(255, 255, 255, 40))
    base = os.path.join(game_dir, "assets", "graphics", "1x")
    for a in scene.actors:
        sprite = C.SPRITE_BY_ID[a.type + 1]
        strip_img = Image.open(os.path.join(base, "sprite-%d-%d.png" % (sprite.id, sprite.default)))
        frame = strip_img.convert("RGBA").crop((0, 0, sprite.w, sprite.h))
        img.alpha_composite(frame, (a.x, a.y))
    img.save(out_path)


def decode(ogg):
    wav = ogg + ".preview.wav"
    subprocess.run(["oggdec", "-Q", "-o", wav, ogg], check=True)
    with wave.open(wav) as w:
        rate = w.getframerate()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype=np.int16)
        data = data.reshape(-1, w.getnchannels())[:, 0]
    os.remove(wav)
    return rate, data.astype(np.float64) / 32768.0


def sound_picture(ogg, out_path, title):
    rate, x = decode(ogg)
    w, h_wave, h_spec = 800, 160, 256
    img = Image.new("RGB", (w, h_wave + h_spec + 20), (16, 16, 24))
    draw = ImageDraw.Draw(img)
    draw.text((4, 2), "%s  %.3f s  peak %.3f" % (title, len(x) / rate, np.abs(x).max()),
              fill=(230, 230, 230))
    mid = 20 + h_wave // 2
    draw.line([(0, mid), (w, mid)], fill=(60, 60, 80))
    per = max(1, len(x) // w)
    for i in range(w):
        seg = x[i * per:(i + 1) * per]
        if len(seg) == 0:
            break
        top, bottom = seg.max(), seg.min()
        draw.line([(i, mid - top * h_wave / 2), (i, mid - bottom * h_wave / 2)],
                  fill=(120, 220, 160))
    n = 1024
    hop = max(1, (len(x) - n) // w) if len(x) > n else 1
    window = np.hanning(n)
    spec = np.zeros((h_spec, w))
    for i in range(w):
        seg = x[i * hop:i * hop + n]
        if len(seg) < n:
            seg = np.pad(seg, (0, n - len(seg)))
        mag = np.abs(np.fft.rfft(seg * window))[:n // 2]
        bins = np.interp(np.linspace(0, 1, h_spec) ** 2 * (n // 2 - 1), np.arange(n // 2), mag)
        spec[:, i] = bins[::-1]
    db = 20 * np.log10(spec + 1e-6)
    norm = np.clip((db + 90) / 90, 0, 1)
    rgb = np.stack([norm ** 0.5 * 255, norm ** 1.5 * 255, norm ** 3 * 255], axis=2).astype(np.uint8)
    img.paste(Image.fromarray(rgb), (0, 20 + h_wave))
    img.save(out_path)


def main(game_dir, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for folder, _ in C.SCALES:
        contact_sheet(game_dir, folder, os.path.join(out_dir, "sprites-%s.png" % folder))
    for scene in C.SCENES:
        scene_mockup(game_dir, scene, os.path.join(out_dir, "scene-%d.png" % scene.id))
    for s in C.SOUNDS:
        sound_picture(os.path.join(game_dir, s.path), os.path.join(out_dir, "sound-%d.png" % s.id),
                      "%d %s" % (s.id, s.name))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
