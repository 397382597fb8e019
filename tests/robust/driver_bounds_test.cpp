// The headless driver takes no line that crashes or hangs the game: numbers
// out of range are refused naming the line, every answer is JSON whatever
// bytes the line held, and screenshots land only where they may.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "robust_util.h"

namespace robust_test {
namespace {

using testing_support::GameDriver;

// A script line that must be refused and the text it must be refused with. Several values sit just
// past a type's limit: 2147483648 is one more than a 32-bit int holds, 9.3e18 is over the 64-bit
// limit of about 9.22e18, and 3.5e38 is over a float's 3.4e38.
struct BoundCase {
    const char* line;
    const char* error;  // the whole error text after "line 2: "
};

// Each of these once hung the game, answered "time":inf, or answered ok and
// did nothing (a cast out of range).
const BoundCase kBounds[] = {
    {"wait 2147483648", "wait needs seconds from 0 to 3600"},
    {"wait 1e17", "wait needs seconds from 0 to 3600"},
    {"wait 1e300", "wait needs seconds from 0 to 3600"},
    {"wait nan", "wait needs seconds from 0 to 3600"},
    {"wait -inf", "wait needs seconds from 0 to 3600"},
    {"frames 1e300", "frames needs a whole number from 0 to 216000"},
    {"frames 9.3e18", "frames needs a whole number from 0 to 216000"},
    {"timescale 3.5e38", "timescale needs a number from 0 to 100"},
    {"timescale 1e10", "timescale needs a number from 0 to 100"},
    {"timescale inf", "timescale needs a number from 0 to 100"},
    {"tap-at 1e39 5", "tap-at needs canvas coordinates X Y from -1e+06 to 1e+06"},
};

// All rows go through one run of the game, so a line that stopped it or changed its state would
// also spoil the answers after it.
TEST(DriverBounds, OutOfRangeNumbersAreRefusedNamingTheLineAndTheGameGoesOn) {
    TempDir d;
    std::string script = "wait 0.1\n";
    for (const BoundCase& c : kBounds) script += std::string(c.line) + "\n";
    script += "wait 0.1\ndump\n";
    GameRun r = RunGame(d.path(), script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // One answer for each script line: the opening wait, the 11 rows, the closing wait and the
    // dump make 14.
    ASSERT_EQ(r.lines.size(), std::size(kBounds) + 3);
    for (size_t i = 0; i < std::size(kBounds); ++i) {
        platform::Value a = Parse(r.lines[i + 1]);
        EXPECT_FALSE(Ok(a)) << kBounds[i].line;
        EXPECT_EQ(ErrorOf(a), "line " + std::to_string(i + 2) + ": " + kBounds[i].error) << kBounds[i].line;
    }
    // The answer to the closing wait. The two waits of 0.1 add up to 0.2, so any time added by a
    // refused line would show here.
    platform::Value last = Parse(r.lines[std::size(kBounds) + 1]);
    EXPECT_NEAR(last.Find("time")->AsFloat(), 0.2, 1e-6) << "refused lines simulate nothing";
    // The dump comes last; a scale of 1 shows that none of the refused timescale lines took hold.
    EXPECT_EQ(Parse(r.lines.back()).Find("timeScale")->AsFloat(), 1.0);
}

TEST(DriverBounds, TheLargestWaitAndTimeScaleFinishInAPlayingLevel) {
    // Level 4's particles once looped forever on a fast clock: the
    // largest time scale with a wait now ends, and time stays finite.
    TempDir d;
    GameDriver g(d.path());
    g.StartLevel(4);
    ASSERT_TRUE(Ok(g.Send("timescale 100")));
    // Two seconds at 100 times the speed are 200 seconds of game time. The tolerance of 2 leaves
    // room for the time that starting the level took.
    platform::Value a = g.Send("wait 2");
    ASSERT_TRUE(Ok(a));
    EXPECT_NEAR(a.Find("time")->AsFloat(), 200, 2);
    EXPECT_TRUE(Ok(g.Dump()));
    EXPECT_EQ(g.Close(), 0);
}

// Three ways to break UTF-8: 0xff, which no valid text contains; 0xc3, which needs a continuation
// byte but is followed by '('; and 0xe2 0x82, cut off before its third byte.
TEST(DriverBounds, BytesThatAreNotUtf8AreEscapedInTheAnswer) {
    TempDir d;
    GameRun r = RunGame(d.path(), "wa\xffit 1\ntap \xc3\x28x\ncall Menu\xe2\x82.Op\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    for (const std::string& l : r.lines) {
        // Read as unsigned char, because with a signed char the bytes from 0x80 up would be
        // negative and pass the comparison.
        for (unsigned char c : l) EXPECT_LT(c, 0x80) << "answers are plain ASCII here: " << l;
        EXPECT_NO_THROW(Parse(l)) << l;
    }
    EXPECT_NE(r.lines[0].find("unknown command \\\"wa\\ufffdit\\\""), std::string::npos) << r.lines[0];
    // Only the broken byte is replaced; the '(' after it is a character of its own and stays.
    EXPECT_NE(r.lines[1].find("\\ufffd(x"), std::string::npos) << r.lines[1];
}

TEST(DriverBounds, ScreenshotsAreWrittenOnlyWhereTheyMayBe) {
    // `d` holds the data folder, while `elsewhere` stands for the rest of the disk.
    TempDir d, elsewhere;
    const std::string data = d.path() + "/data";
    const std::string outside = elsewhere.path() + "/new/deeper";
    GameRun r = RunGame(data,
                        "wait 0.1\n"
                        "screenshot /dev/full\n"
                        "screenshot " +
                            outside +
                            "/a.png\n"
                            "screenshot " +
                            data +
                            "/shots/b.png\n"
                            "screenshot " +
                            elsewhere.path() +
                            "/c.png\n"
                            "screenshot " +
                            elsewhere.path() + "\n",
                        "--screenshot-size 54x96");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 6u);
    EXPECT_EQ(ErrorOf(Parse(r.lines[1])), "cannot write /dev/full: it is not a regular file");
    EXPECT_EQ(ErrorOf(Parse(r.lines[2])), "cannot write " + outside + "/a.png: its folder " + outside +
                                              " does not exist (new folders are made only inside the data folder)");
    EXPECT_FALSE(fs::exists(elsewhere.path() + "/new")) << "no folder made outside the data folder";
    // The folder "shots" did not exist either, but it lies inside the data folder, so it is made.
    EXPECT_TRUE(Ok(Parse(r.lines[3]))) << r.lines[3];
    EXPECT_GT(fs::file_size(data + "/shots/b.png"), 100u);
    EXPECT_TRUE(Ok(Parse(r.lines[4]))) << "an existing folder anywhere is fine";
    EXPECT_FALSE(Ok(Parse(r.lines[5]))) << "a folder is not a file name";
    // Checked after the run because a picture renamed onto this path would have put a regular file
    // in the device's place.
    struct stat st {};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is left alone";
}

TEST(DriverBounds, AScreenshotOntoAFullDiskIsAnErrorAndLeavesNoFile) {
    TempDir d, disk;
    if (std::system(("mount -t tmpfs -o size=64k tmpfs '" + disk.path() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot mount a small disk here (needs root)";
    // Fill it, leaving no room for a picture.
    std::system(("dd if=/dev/zero of='" + disk.path() + "/fill' bs=4k 2>/dev/null").c_str());
    // The dd above has no count, so it writes until the disk is full, and its own failure is
    // expected.
    GameRun r = RunGame(d.path(), "wait 0.1\nscreenshot " + disk.path() + "/shot.png\n", "--screenshot-size 540x960");
    // Looked up before the unmount, which takes the disk's files out of sight. The ".part" name
    // counts too, so a half-written picture would be noticed.
    const bool hadFile = fs::exists(disk.path() + "/shot.png") || fs::exists(disk.path() + "/shot.png.part");
    // Comes before the assertions: a failed ASSERT returns at once and would leave the disk
    // mounted on a temporary folder.
    std::system(("umount '" + disk.path() + "'").c_str());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(ErrorOf(Parse(r.lines[1])), "cannot write " + disk.path() + "/shot.png: No space left on device");
    EXPECT_FALSE(hadFile) << "a failed write leaves nothing behind";
}

}  // namespace
}  // namespace robust_test
