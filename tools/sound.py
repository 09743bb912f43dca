"""Synthesizes every sound of the game and encodes it as Ogg Vorbis.

All sounds are mono, 44.1 kHz. Noise comes from generators seeded per sound, and the Ogg stream
serial number is the sound id, so the files come out the same on every run. Every sound starts
and ends at silence through short fades, so nothing clicks."""

import os
import subprocess
import tempfile
import wave

import numpy as np

import content as C

RATE = 44100

# Peak levels. An instrument hit stays under 1/6 of full scale, with room for the encoder's
# overshoot, so that the six recordings played back together in the closing scene cannot clip. The fanfare and the credits jingle are heard
# at a master volume of 2.0, so they stay under one half; the title tune plays at 0.5.
HIT_PEAK = 0.15
LOUD_PEAK = 0.45
TUNE_PEAK = 0.7


def t_axis(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def fade(x, fade_in=0.003, fade_out=0.02):
    x = x.copy()
    n_in, n_out = int(fade_in * RATE), int(fade_out * RATE)
    if n_in:
        x[:n_in] *= np.sin(np.linspace(0, np.pi / 2, n_in)) ** 2
    if n_out:
        x[-n_out:] *= np.cos(np.linspace(0, np.pi / 2, n_out)) ** 2
    x[0] = 0.0
    x[-1] = 0.0
    return x


def normalise(x, peak):
    m = np.abs(x).max()
    return x * (peak / m) if m > 0 else x


def one_pole_lowpass(x, cutoff):
    a = np.exp(-2 * np.pi * cutoff / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def highpass(x, cutoff):
    return x - one_pole_lowpass(x, cutoff)


def bandpass(x, low, high):
    return one_pole_lowpass(highpass(x, low), high)


def phase(freq):
    """Running phase (radians) of a frequency curve given per sample."""
    return 2 * np.pi * np.cumsum(freq) / RATE


def noise(seed, n):
    return np.random.RandomState(seed).uniform(-1.0, 1.0, n)


# Drum kit.
def kick(seconds=0.42):
    t = t_axis(seconds)
    f = 48 + 92 * np.exp(-t * 28)
    body = np.sin(phase(f)) * np.exp(-t * 9)
    click = np.sin(phase(np.full_like(t, 1400.0))) * np.exp(-t * 160) * 0.3
    return body + click


def snare(seconds=0.3):
    t = t_axis(seconds)
    tone = (np.sin(phase(185 + 40 * np.exp(-t * 40))) * 0.6
            + np.sin(phase(np.full_like(t, 330.0))) * 0.3) * np.exp(-t * 24)
    rattle = bandpass(noise(10, len(t)), 1500, 7000) * np.exp(-t * 14) * 1.6
    return tone + rattle


def hihat(seconds=0.16):
    t = t_axis(seconds)
    metal = sum(np.sign(np.sin(phase(np.full_like(t, f)))) for f in (2230, 3170, 4150, 5290, 6690))
    hiss = noise(5, len(t))
    return highpass(metal * 0.3 + hiss, 6000) * np.exp(-t * 32)


def cowbell(base, seconds=0.45):
    t = t_axis(seconds)
    pair = (np.sign(np.sin(phase(np.full_like(t, base))))
            + np.sign(np.sin(phase(np.full_like(t, base * 1.48)))))
    tone = bandpass(pair, base * 0.8, base * 3.5)
    env = np.where(t < 0.01, 1.0, 0.55 * np.exp(-(t - 0.01) * 9) + 0.45 * np.exp(-(t - 0.01) * 40))
    return tone * env


def pluck(freq, seed, seconds=0.55):
    """A plucked string: a noise burst circulating in a delay line with a damping average."""
    n = int(seconds * RATE)
    period = int(round(RATE / freq))
    line = one_pole_lowpass(noise(seed, period), 4000)
    out = np.empty(n)
    for i in range(n):
        v = line[i % period]
        out[i] = v
        line[i % period] = 0.996 * 0.5 * (v + line[(i + 1) % period])
    return out


def piano_note(freq, seconds=0.55):
    t = t_axis(seconds)
    x = np.zeros_like(t)
    for k in range(1, 9):
        fk = freq * k * np.sqrt(1 + 0.0004 * k * k)
        amp = 1.0 / k ** 1.3
        x += amp * np.sin(phase(np.full_like(t, fk))) * np.exp(-t * (3.5 + 1.8 * k))
    hammer = bandpass(noise(int(freq), len(t)), 800, 4000) * np.exp(-t * 90) * 0.15
    return x + hammer


def boing(base, seconds=0.5):
    t = t_axis(seconds)
    wobble = 0.35 * np.exp(-t * 6) * np.sin(2 * np.pi * 11 * t)
    f = base * (1 + wobble) * (1 + 0.6 * (1 - np.exp(-t * 5)))
    x = np.sin(phase(f)) + 0.3 * np.sin(2 * phase(f))
    return x * np.exp(-t * 5)


def lip_pop(seconds=0.18):
    t = t_axis(seconds)
    f = 220 + 700 * np.exp(-t * 60)
    body = np.sin(phase(f)) * np.exp(-t * 30)
    burst = bandpass(noise(69, len(t)), 300, 2000) * np.exp(-t * 120) * 0.8
    return body + burst


def lip_kiss(seconds=0.3):
    t = t_axis(seconds)
    f = 1400 + 1800 * t / seconds
    squeak = np.sin(phase(f)) * np.exp(-((t - 0.08) / 0.05) ** 2)
    smack = bandpass(noise(70, len(t)), 1000, 6000) * np.exp(-((t - 0.16) / 0.012) ** 2)
    return squeak * 0.6 + smack


def lip_buzz(seconds=0.45):
    t = t_axis(seconds)
    f = 105 + 12 * np.sin(2 * np.pi * 5 * t)
    ph = phase(f) / (2 * np.pi)
    saw = 2 * (ph - np.floor(ph + 0.5))
    buzz = one_pole_lowpass(saw, 1800) * (0.7 + 0.3 * np.sin(2 * np.pi * 23 * t))
    return buzz * np.minimum(1, t / 0.03) * np.exp(-t * 2.5)


def brass(freq, seconds):
    t = t_axis(seconds)
    vib = 1 + 0.006 * np.sin(2 * np.pi * 5.5 * t) * np.minimum(1, t / 0.2)
    x = np.zeros_like(t)
    for k in range(1, 7):
        x += np.sin(k * phase(freq * vib)) / k
    attack = np.minimum(1, t / 0.04)
    bright = one_pole_lowpass(x, 2500)
    return bright * attack * np.exp(-t * 1.2)


def mix_at(buffer, x, start):
    i = int(round(start * RATE))
    end = min(len(buffer), i + len(x))
    buffer[i:end] += x[:end - i]


def fanfare():
    """A quick rising call, G - C, into a ringing C major chord; under 0.6 s like every effect."""
    out = np.zeros(int(0.58 * RATE))
    for i, f in enumerate((392.0, 523.25)):
        mix_at(out, fade(brass(f, 0.09), 0.003, 0.02), i * 0.08)
    for f in (523.25, 659.26, 783.99, 261.63):
        mix_at(out, fade(brass(f, 0.42), 0.003, 0.12), 0.16)
    return out


def bell_tone(freq, seconds):
    t = t_axis(seconds)
    x = (np.sin(phase(np.full_like(t, freq)))
         + 0.45 * np.sin(phase(np.full_like(t, freq * 2.76))) * np.exp(-t * 4)
         + 0.25 * np.sin(phase(np.full_like(t, freq * 5.4))) * np.exp(-t * 8))
    return x * np.exp(-t * 3.2)


def jingle():
    """The credits: four quick bell notes up to the home note, under 0.6 s."""
    out = np.zeros(int(0.58 * RATE))
    for i, f in enumerate((523.25, 659.26, 783.99, 1046.5)):
        length = 0.58 - i * 0.08
        mix_at(out, fade(bell_tone(f, length), 0.002, 0.06 if i < 3 else 0.2), i * 0.08)
    return out


# The title tune: 8 bars of 4/4 at 120 bpm, exactly 16 s, rendered as a loop: whatever rings
# past the end is folded back onto the beginning, so the last sample leads into the first.
BEAT = 0.5
BARS = 8
CHORDS = [  # (bass root, chord tones) per bar: C, Am, F, G, C, Am, F-G, C
    (130.81, (261.63, 329.63, 392.0)), (110.0, (220.0, 261.63, 329.63)),
    (87.31, (174.61, 220.0, 261.63)), (98.0, (196.0, 246.94, 293.66)),
    (130.81, (261.63, 329.63, 392.0)), (110.0, (220.0, 261.63, 329.63)),
    (87.31, (174.61, 220.0, 261.63)), (130.81, (261.63, 329.63, 392.0)),
]
MELODY = [  # (beat, midi note, beats)
    (0, 76, 1), (1, 79, 1), (2, 81, 1), (3, 79, 1),
    (4, 76, 1.5), (5.5, 72, 0.5), (6, 74, 2),
    (8, 72, 1), (9, 74, 1), (10, 76, 1), (11, 77, 1),
    (12, 79, 3), (15, 74, 1),
    (16, 76, 1), (17, 79, 1), (18, 84, 1), (19, 83, 1),
    (20, 81, 1.5), (21.5, 79, 0.5), (22, 76, 2),
    (24, 77, 1), (25, 76, 1), (26, 74, 1), (27, 71, 1),
    (28, 72, 3), (31, 74, 1),
]


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


def title_tune():
    length = int(BARS * 4 * BEAT * RATE)
    out = np.zeros(length + int(2 * RATE))
    for bar, (root, chord) in enumerate(CHORDS):
        start = bar * 4 * BEAT
        if bar == 6:
            root_b, chord_b = 98.0, (196.0, 246.94, 293.66)
        else:
            root_b, chord_b = root, chord
        for beat in range(4):
            r = root if beat < 2 else root_b
            mix_at(out, fade(pluck(r, 300 + bar * 4 + beat, 0.48), 0.002, 0.05) * 0.9,
                   start + beat * BEAT)
        for half in range(8):
            tones = chord if half < 4 else chord_b
            if half % 2 == 1:
                for f in tones:
                    mix_at(out, fade(piano_note(f, 0.3), 0.002, 0.05) * 0.22,
                           start + half * BEAT / 2)
        for beat in range(4):
            when = start + beat * BEAT
            if beat % 2 == 0:
                mix_at(out, fade(kick(0.3)) * 0.8, when)
            else:
                mix_at(out, fade(snare(0.2)) * 0.35, when)
            mix_at(out, fade(hihat(0.08), 0.002, 0.01) * 0.3, when + BEAT / 2)
    for beat, note, beats in MELODY:
        f = midi(note)
        mix_at(out, fade(bell_tone(f, beats * BEAT + 0.25), 0.004, 0.08) * 0.5, beat * BEAT)
    loop = out[:length].copy()
    tail = out[length:]
    loop[:len(tail)] += tail[:length]
    return loop


def level_sounds():
    return {
        1: kick(), 10: snare(), 5: hihat(),
        59: cowbell(540.0), 60: cowbell(680.0), 61: cowbell(810.0),
        49: pluck(130.81, 49), 50: pluck(164.81, 50), 51: pluck(196.0, 51),
        54: piano_note(261.63), 55: piano_note(329.63), 56: piano_note(392.0),
        74: boing(150.0), 75: boing(220.0), 66: boing(330.0),
        69: lip_pop(), 70: lip_kiss(), 71: lip_buzz(),
    }


def render_all():
    """Sound id -> samples in [-1, 1]."""
    sounds = {sid: normalise(fade(x), HIT_PEAK) for sid, x in level_sounds().items()}
    sounds[76] = normalise(fade(fanfare(), 0.003, 0.05), LOUD_PEAK)
    sounds[80] = normalise(fade(jingle(), 0.003, 0.1), LOUD_PEAK)
    sounds[79] = normalise(title_tune(), TUNE_PEAK)
    return sounds


def write_ogg(path, samples, serial):
    pcm = np.clip(np.round(samples * 32767.0), -32767, 32767).astype("<i2")
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "in.wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["oggenc", "-Q", "-q", "3", "--serial", str(serial), "-o", path, wav_path],
                       check=True)


def generate(game_dir):
    sounds = render_all()
    for s in C.SOUNDS:
        path = os.path.join(game_dir, s.path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_ogg(path, sounds[s.id], s.id)
