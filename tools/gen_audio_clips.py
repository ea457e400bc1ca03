#!/usr/bin/env python3
"""Generates the game's sound clips: assets/audio/<Name>.wav for every clip of assets/audio/clips.json.

Each clip is a short synthesised sound (tones, sweeps, chords and noise under an envelope), mono,
16-bit, 22050 Hz, as long as clips.json says; "Music" is an 8-second loop. The sounds are generated
files: do not edit them, change this tool and run it again.

Usage: gen_audio_clips.py [--check]
  --check  exit with status 1 when a committed clip is missing or differs from what the tool makes.
"""
import json
import math
import pathlib
import struct
import sys
import wave

ROOT = pathlib.Path(__file__).resolve().parent.parent
AUDIO = ROOT / "assets" / "audio"
RATE = 22050
MUSIC_SECONDS = 8.0


class Noise:
    """A small linear congruential generator, so every run makes the same noise."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1103515245 * self.state + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def envelope(t, length, attack=0.005, release=0.6):
    if t < attack:
        return t / attack
    return max(0.0, 1.0 - (t - attack) / max(1e-6, (length - attack))) ** (1.0 / max(release, 1e-3))


def tone(freq, t):
    return math.sin(2 * math.pi * freq * t)


def voice(kind, length):
    """The samples of one clip, floats in -1..1."""
    n = int(round(length * RATE))
    noise = Noise(sum(map(ord, kind)))
    out = []
    for i in range(n):
        t = i / RATE
        e = envelope(t, length)
        if kind in ("Button", "SelectPairMatchItem", "WheelOfFortuneIndicator"):
            f = {"Button": 660, "SelectPairMatchItem": 880, "WheelOfFortuneIndicator": 1200}[kind]
            v = tone(f, t) * e ** 2
        elif kind in ("Pop", "ObstacleHit", "HammerHit"):
            f = {"Pop": 520, "ObstacleHit": 180, "HammerHit": 120}[kind] * (1.0 + 1.5 * math.exp(-t * 30))
            v = 0.7 * tone(f, t) * e ** 3 + 0.3 * noise.next() * math.exp(-t * 40)
        elif kind in ("DiamondCollect", "StarCollect", "PiggyBankCollect", "Bonus"):
            steps = [1046, 1318, 1568, 2093]
            f = steps[min(len(steps) - 1, int(t / max(length / 4, 1e-3)))]
            v = 0.6 * (tone(f, t) + 0.3 * tone(2 * f, t)) * e
        elif kind in ("MergeSuccess", "Win", "PackRewardOpen"):
            chord = [523.25, 659.25, 783.99] if kind != "Win" else [523.25, 659.25, 783.99, 1046.5]
            arp = int(t / 0.09)
            v = sum(tone(f, t) * (1.0 if k <= arp else 0.0) for k, f in enumerate(chord)) / len(chord) * e
        elif kind in ("MergeFail", "Fail", "PiggyBankDeny"):
            f = 330 * (1.0 - 0.4 * t / length)
            v = 0.5 * (tone(f, t) + 0.5 * tone(f * 1.5, t)) * e
        elif kind in ("ComboRankFeedbackMin", "ComboRankFeedbackMid", "ComboRankFeedbackMax"):
            base = {"ComboRankFeedbackMin": 440, "ComboRankFeedbackMid": 554, "ComboRankFeedbackMax": 659}[kind]
            f = base * (1.0 + 0.5 * t / length)
            v = 0.5 * (tone(f, t) + 0.4 * tone(f * 2, t)) * e
        elif kind in ("Explode", "Freeze", "Spray", "SprayShake", "FlameThrower", "WaterCooler"):
            colour = {"Explode": 0.2, "Freeze": 0.9, "Spray": 0.8, "SprayShake": 0.6, "FlameThrower": 0.4,
                      "WaterCooler": 0.3}[kind]
            shake = 0.5 + 0.5 * tone(12, t) if kind == "SprayShake" else 1.0
            v = noise.next() * (colour + (1 - colour) * tone(90, t)) * (e if kind in ("Explode", "Freeze") else 0.8) * shake
        else:
            v = tone(440, t) * e
        out.append(v)
    return out


def music():
    """A gentle loop of arpeggios over four chords; it ends where it begins."""
    chords = [[261.63, 329.63, 392.0], [220.0, 261.63, 329.63], [174.61, 220.0, 261.63], [196.0, 246.94, 293.66]]
    n = int(MUSIC_SECONDS * RATE)
    beat = MUSIC_SECONDS / 32
    out = []
    for i in range(n):
        t = i / RATE
        chord = chords[int(t / (MUSIC_SECONDS / 4)) % 4]
        k = int(t / beat)
        note = chord[k % 3] * (2 if k % 6 >= 3 else 1)
        local = t - k * beat
        v = 0.25 * tone(note, t) * math.exp(-local * 5) + 0.12 * tone(chord[0] / 2, t)
        out.append(v)
    return out


def to_bytes(samples, gain=0.6):
    return b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * gain * 32767))))) for s in samples)


def render(name, length):
    samples = music() if name == "Music" else voice(name, length)
    return to_bytes(samples)


def write(path, frames):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def read(path):
    with wave.open(str(path), "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getframerate() != RATE:
            return None
        return w.readframes(w.getnframes())


def main():
    check = "--check" in sys.argv[1:]
    clips = json.loads((AUDIO / "clips.json").read_text(encoding="utf-8"))
    stale = []
    for name, length in sorted(clips.items()):
        frames = render(name, float(length))
        path = AUDIO / f"{name}.wav"
        if check:
            old = read(path) if path.exists() else None
            # The maths library may round the last bit differently elsewhere: allow one step.
            same = old is not None and len(old) == len(frames) and all(
                abs(a - b) <= 1 for a, b in zip(struct.iter_unpack("<h", old), struct.iter_unpack("<h", frames))
                for a, b in [(a[0], b[0])])
            if not same:
                stale.append(path.name)
        else:
            write(path, frames)
    if stale:
        sys.exit("gen_audio_clips.py: out of date (run tools/gen_audio_clips.py): " + ", ".join(stale))


if __name__ == "__main__":
    main()
