#!/usr/bin/env python3
"""Films every branch of one level and lays the frames out as a contact sheet.

    tools/contact-sheet/contact_sheet.py N [--size WxH] [--step S] [--columns C] [--out DIR]

Each line of tools/contact-sheet/level_00N.branches is one branch: a name, a
colon, and the cards to tap in order (A, B, C for level 1; A01, B02 ... for
the others; CONTINUE for the fail-continue screen's continue). The game runs
headless through its driver; a card is tapped a moment after it is shown, and
a screenshot is taken every S seconds of game time (0.5 by default) from the
level's start until an end screen has been up for a second. ImageMagick's
montage then lays each branch out in rows of C frames into DIR/level_00N.png (build/contact by
default). Nothing it writes belongs in the repository.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
END_SCREENS = ("SuccessScreen", "FailScreen", "FailContinueScreen")


class Game:
    def __init__(self, exe, data_dir, size):
        self.proc = subprocess.Popen(
            [exe, "--headless", "--data-dir", data_dir, "--script", "-", "--screenshot-size", size],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer:
            raise RuntimeError("the game stopped answering at: " + line)
        return json.loads(answer)

    def shown(self, name):
        active = self.send("dump").get("active", [])
        return any(p == name or p.endswith("/" + name) for p in active)

    def close(self):
        try:
            self.send("quit")
        except (RuntimeError, BrokenPipeError):
            pass
        self.proc.wait(timeout=10)


def read_branches(level):
    path = os.path.join(ROOT, "tools", "contact-sheet", "level_%03d.branches" % level)
    branches = []
    with open(path) as f:
        for n, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if ":" not in line:
                sys.exit("%s:%d: expected 'name: CARD CARD ...'" % (path, n))
            name, cards = line.split(":", 1)
            branches.append((name.strip(), cards.split()))
    if not branches:
        sys.exit("%s: no branches" % path)
    return branches


def button_name(level, card):
    return "ContinueButton" if card == "CONTINUE" else "Level%d_Button%s" % (level, card)


def film(exe, level, name, cards, size, step, frames_dir, limit=60.0):
    """Plays one branch and returns the list of frame files."""
    data = tempfile.mkdtemp(prefix="contact-data-")
    game = Game(exe, data, size)
    frames = []
    try:
        game.send("wait 0.1")
        for _ in range(level - 1):
            game.send("call MenuController.ShowSuccessScreen")
        if level > 1:
            game.send("call MenuController.NextLevel")
        t, pending, seen_since, end_since = 0.0, list(cards), None, None
        while t < limit:
            shot = os.path.join(frames_dir, "%s_%03d.png" % (name, len(frames)))
            game.send("screenshot " + shot)
            frames.append(shot)
            # A card is tapped one step after it shows, so the held decision is on the sheet.
            ended = any(game.shown(s) for s in END_SCREENS if s != "FailContinueScreen" or not pending)
            if ended:
                end_since = t if end_since is None else end_since
                if t - end_since >= 1.0:
                    break
            elif pending:
                if game.shown(button_name(level, pending[0])):
                    if seen_since is not None:
                        game.send("tap " + button_name(level, pending.pop(0)))
                        seen_since = None
                    else:
                        seen_since = t
            game.send("wait %g" % step)
            t += step
        if pending and end_since is None:
            print("  %s: never offered %s" % (name, " ".join(pending)), file=sys.stderr)
    finally:
        game.close()
        shutil.rmtree(data, ignore_errors=True)
    return frames


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("level", type=int, help="level number, 1 to 8")
    ap.add_argument("--size", default="180x320", help="size of each frame (default 180x320)")
    ap.add_argument("--step", type=float, default=0.5, help="seconds of game time between frames")
    ap.add_argument("--columns", type=int, default=12, help="frames per row (default 12)")
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "contact"), help="output folder")
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "release", "predicaments"))
    args = ap.parse_args()
    if not 1 <= args.level <= 8:
        sys.exit("level must be 1 to 8")
    if not shutil.which("montage"):
        sys.exit("montage not found: apt-get install imagemagick")
    os.makedirs(args.out, exist_ok=True)
    frames_dir = os.path.join(args.out, "level_%03d_frames" % args.level)
    shutil.rmtree(frames_dir, ignore_errors=True)
    os.makedirs(frames_dir)
    rows = []
    for name, cards in read_branches(args.level):
        frames = film(args.exe, args.level, name, cards, args.size, args.step, frames_dir)
        rows.append((name, frames))
        print("%s: %d frames" % (name, len(frames)))
    # Each branch starts a row of its own and wraps after --columns frames.
    cols = args.columns
    tiles, labels, nrows = [], [], 0
    for name, frames in rows:
        pad = (-len(frames)) % cols
        tiles += frames + ["null:"] * pad  # montage leaves a null: tile empty
        labels += ["%s %.1fs" % (name, i * args.step) for i in range(len(frames))] + [""] * pad
        nrows += (len(frames) + pad) // cols
    out = os.path.join(args.out, "level_%03d.png" % args.level)
    cmd = ["montage"]
    for tile, label in zip(tiles, labels):
        cmd += ["-label", label, tile]
    cmd += ["-tile", "%dx%d" % (cols, nrows), "-geometry", "+2+2", "-pointsize", "10", out]
    if subprocess.run(cmd, stderr=subprocess.DEVNULL).returncode != 0:
        sys.exit("montage could not lay out %d frames (try a smaller --size); the frames are in %s"
                 % (sum(len(f) for _, f in rows), frames_dir))
    print(out)


if __name__ == "__main__":
    main()
