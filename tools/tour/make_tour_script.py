#!/usr/bin/env python3
"""Writes tests/tour/tour.script: a fixed headless tour of the whole game.

The tour plays every level from a fresh start. At each decision it plays
every losing card to its end screen (and back: restart from the fail screen,
continue from the fail-continue screen), then the winning card; level 2 is
played twice, once won by the bonus card and once by the plain win. Around
the levels it visits the home room, the shop and the level grid.

This tool finds the moments by playing the game itself (a dump every tenth
of a second) and writes them down as fixed waits, so the tour replays frame
for frame. Run it again only when a level's timing changes on purpose:

    tools/tour/make_tour_script.py build/release/predicaments > tests/tour/tour.script
"""
import json
import os
import subprocess
import sys
import tempfile

# The sensible card of each decision, level by level (level 2's first run
# takes the bonus card instead of B02; the second run plays decision B's
# losing card, since the continue no longer offers the bonus).
WINNING = {
    1: ["Level1_ButtonA", "Level1_ButtonB"],
    2: ["Level2_ButtonA01", "Level2_ButtonB02"],
    3: ["Level3_ButtonA01", "Level3_ButtonB02"],
    4: ["Level4_ButtonA02", "Level4_ButtonB02"],
    5: ["Level5_ButtonA02", "Level5_ButtonB01"],
    6: ["Level6_ButtonA02", "Level6_ButtonB01"],
    7: ["Level7_ButtonA02", "Level7_ButtonB02"],
    8: ["Level8_ButtonA02", "Level8_ButtonB02"],
}
ENDS = ["FailScreen", "FailContinueScreen", "SuccessScreen"]
POLL = 6  # frames between looks (a tenth of a second)
LIMIT = 60 * 40  # frames a moment may take before the tour gives up


class Tour:
    def __init__(self, exe):
        self.data = tempfile.mkdtemp(prefix="pred-tour-gen-")
        os.mkdir(os.path.join(self.data, "shots"))
        self.proc = subprocess.Popen(
            [os.path.abspath(exe), "--headless", "--data-dir", self.data, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, cwd=self.data)
        self.lines = []
        self.shots = 0

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        return answer

    def emit(self, line):
        """A line of the tour: sent now and written down."""
        self.lines.append(line)
        answer = self.send(line)
        if not answer.get("ok", False):
            sys.exit("tour: '%s' failed: %s" % (line, answer))
        return answer

    def comment(self, text):
        self.lines.append("# " + text)

    def active(self):
        return set(self.send("dump")["active"])

    def shown(self, name, active):
        return any(p == name or p.endswith("/" + name) for p in active)

    def wait_until(self, what, settle=0):
        """Plays on until what(active) is true; writes the wait down."""
        frames = 0
        active = self.active()
        while not what(active):
            if frames >= LIMIT:
                sys.exit("tour: gave up waiting after line %d" % len(self.lines))
            self.send("frames %d" % POLL)
            frames += POLL
            active = self.active()
        frames += settle
        if settle:
            self.send("frames %d" % settle)
            active = self.active()
        if frames and self.lines[-1].startswith("wait "):
            frames += round(float(self.lines.pop().split()[1]) * 60)
        if frames:
            self.lines.append("wait %.1f" % (frames / 60.0))
        return active

    def cards(self, level, active):
        prefix = "Level%d_Button" % level
        return sorted(p.split("/")[-1] for p in active if p.split("/")[-1].startswith(prefix))

    def record(self, name):
        self.shots += 1
        self.emit("screenshot shots/%02d-%s.png" % (self.shots, name))
        self.emit("dump")

    def wait_cards(self, level):
        return self.cards(level, self.wait_until(lambda a: self.cards(level, a), settle=12))

    def wait_end(self, level, before):
        """After a tap: other cards of the level or an end screen (the bonus
        card leaves its cards shown until its grant)."""
        def done(a):
            return any(self.shown(e, a) for e in ENDS) or self.cards(level, a) not in ([], before)
        active = self.wait_until(done)
        for e in ENDS:
            if self.shown(e, active):
                self.wait_until(lambda a: True, settle=60)
                return e
        return None

    def play_to(self, level, decision, winning):
        """From a level start, the winning cards up to `decision`."""
        for d in range(decision):
            self.wait_cards(level)
            self.emit("tap " + winning[d])

    def play_level(self, level, winning, explore=(0, 1), skip=()):
        self.comment("---- level %d" % level)
        for d, win in enumerate(winning):
            shown = self.wait_cards(level)
            self.record("level%d-decision%s" % (level, "AB"[d]))
            losers = [c for c in shown if c != win and c not in skip] if d in explore else []
            for card in losers:
                self.comment("level %d: %s loses" % (level, card))
                self.emit("tap " + card)
                end = self.wait_end(level, shown)
                if end not in ("FailScreen", "FailContinueScreen"):
                    sys.exit("tour: %s did not end in a failure (%s)" % (card, end))
                self.record("level%d-%s-%s" % (level, card.split("_")[1], end))
                if end == "FailScreen":
                    self.comment("back: restart, and the winning cards up to this decision")
                    self.emit("tap FailScreen/RestartButton")
                    self.play_to(level, d, winning)
                    self.wait_cards(level)
                else:
                    self.comment("back: the continue video returns to this decision")
                    self.emit("tap FailContinueScreen/ContinueButton")
                    again = self.wait_cards(level)
                    if win not in again:
                        sys.exit("tour: the continue after %s showed %s" % (card, again))
                    shown = again
            self.comment("level %d: %s" % (level, win))
            self.emit("tap " + win)
        end = self.wait_end(level, shown)
        if end != "SuccessScreen":
            sys.exit("tour: level %d was not won (%s)" % (level, end))
        self.record("level%d-success" % level)

    def menus(self, name):
        self.comment("---- home, shop and grid (%s)" % name)
        self.emit("tap SuccessScreen/HomeButton")
        self.wait_until(lambda a: True, settle=30)
        self.record("home-" + name)
        self.emit("tap ShopButton")
        self.wait_until(lambda a: True, settle=30)
        self.record("shop-" + name)
        self.emit("tap ShopPanel/Panel/CloseButton")
        self.emit("tap LevelsButton")
        self.wait_until(lambda a: True, settle=30)
        self.record("grid-" + name)
        self.emit("tap LevelsPanel/Panel/CloseButton")
        self.wait_until(lambda a: True, settle=30)

    def run(self):
        self.lines += [
            "# The fixed tour of the game, written by tools/tour/make_tour_script.py.",
            "# tests/tour checks every answer and picture against tests/tour/expected;",
            "# tools/record-tour records them again.",
        ]
        self.play_level(1, WINNING[1])
        self.menus("first")
        self.comment("---- level 2 from the home screen, won by the bonus card")
        self.emit("tap PlayButton")
        self.play_level(2, ["Level2_ButtonA01", "Level2_ButtonB03"], explore=(0,))
        for level in range(3, 9):
            self.emit("tap SuccessScreen/NextButton")
            self.play_level(level, WINNING[level])
        self.menus("last")
        self.comment("---- level 2 again from the grid, the plain win")
        self.emit("tap LevelsButton")
        self.emit("tap Level_2")
        self.play_level(2, WINNING[2], explore=(1,), skip=["Level2_ButtonB03"])
        self.emit("quit")
        return self.lines


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_tour_script.py PATH/TO/predicaments > tests/tour/tour.script")
    print("\n".join(Tour(sys.argv[1]).run()))


if __name__ == "__main__":
    main()
