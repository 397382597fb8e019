#!/usr/bin/env python3
"""Plays the game headless to every screen around the levels, at several
window shapes, and lays the screenshots out in one sheet: a row per shape.

    tools/screens-sheet/screens_sheet.py [--shapes 720x1280,1280x720] [--exe PATH]

Run from the repository root after a build. Everything it writes goes to
build/screens-sheet/ (the sheet is build/screens-sheet/screens.png); nothing
there is meant to be committed. Needs ImageMagick's montage.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

DEFAULT_SHAPES = "720x1280,720x1560,720x1680,960x1280,1280x720"  # 9:16, 9:19.5, 9:21, 3:4, 16:9

# (name, driver lines before its screenshot). Each step starts where the one
# before left off; waits let arrivals settle unless the name says "mid".
STEPS = [
    ("cards", ["frames 2", "wait 2.9"]),
    ("press", ["tap Level1_ButtonA", "frames 2"]),
    ("success_mid", ["call MenuController.ShowSuccessScreen", "wait 0.6"]),
    ("success", ["wait 1.8"]),
    ("home", ["tap SuccessScreen/HomeButton", "wait 0.6"]),
    ("grid", ["tap LevelsButton", "wait 0.5"]),
    ("shop", ["tap LevelsPanel/Panel/CloseButton", "tap ShopButton", "wait 0.5"]),
    ("message", ["tap armchair", "wait 0.5"]),
    ("shop_in_room", ["tap MessagePopup/Panel/OkButton", "call ScoreController.GetGolds 1000", "tap sofa",
                      "tap carpet_round", "wait 2.2"]),
    ("room", ["tap ShopPanel/Panel/CloseButton", "wait 0.4"]),
    ("settings", ["tap SettingsButton", "wait 0.5"]),
    ("reset_question", ["tap StartOverButton", "wait 0.5"]),
    ("quit_question", ["tap KeepButton", "tap SettingsPanel/Panel/CloseButton", "back", "wait 0.5"]),
    ("pause", ["tap StayButton", "tap PlayButton", "wait 1.5", "back", "wait 0.5"]),
    ("fail", ["tap ResumeButton", "wait 1.5", "tap Level2_ButtonA02", "wait 0.5", "call MenuController.FailScreen",
              "wait 1.4"]),
    ("fail_continue", ["call MenuController.Restart", "wait 3", "tap Level2_ButtonA02", "wait 0.5",
                       "call MenuController.FailContinueScreen", "wait 1.4"]),
    ("video_gold", ["tap FailContinueScreen/HomeButton", "wait 0.3", "tap MoreGoldButton", "wait 1.3"]),
    ("big_balance", ["call ScoreController.GetGolds 123456789", "wait 2.5"]),
]


def run_shape(exe, shape, out_dir):
    data = tempfile.mkdtemp(prefix="pred-sheet-")
    lines = []
    files = []
    for name, pre in STEPS:
        lines += pre
        f = os.path.join(out_dir, f"{shape}-{name}.png")
        lines.append(f"screenshot {f}")
        files.append(f)
    lines.append("quit")
    try:
        r = subprocess.run([exe, "--headless", "--data-dir", data, "--screenshot-size", shape, "--script", "-"],
                           input="\n".join(lines) + "\n", capture_output=True, text=True, timeout=600)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    refused = [l for l in r.stdout.splitlines() if '"ok":false' in l]
    for l in refused:
        print(f"{shape}: {l}", file=sys.stderr)
    if r.returncode != 0:
        sys.exit(f"{shape}: the game exited with {r.returncode}: {r.stderr[-500:]}")
    return files


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--shapes", default=DEFAULT_SHAPES)
    ap.add_argument("--exe", default="build/release/predicaments")
    ap.add_argument("--height", type=int, default=360, help="thumbnail height in the sheet")
    a = ap.parse_args()
    if not shutil.which("montage"):
        sys.exit("montage (ImageMagick) is needed: apt-get install imagemagick")
    out_dir = os.path.join("build", "screens-sheet")
    os.makedirs(out_dir, exist_ok=True)
    rows = []
    for shape in a.shapes.split(","):
        files = run_shape(a.exe, shape, out_dir)
        row = os.path.join(out_dir, f"row-{shape}.png")
        subprocess.run(["montage", *files, "-tile", f"{len(files)}x1", "-geometry", f"x{a.height}+4+4",
                        "-background", "#333333", "-title", shape, "-fill", "white", row], check=True)
        rows.append(row)
    sheet = os.path.join(out_dir, "screens.png")
    subprocess.run(["montage", *rows, "-tile", "1x", "-geometry", "+0+6", "-background", "#333333", sheet], check=True)
    print(sheet)


if __name__ == "__main__":
    main()
