// Music loops. Every track is rendered onto a circular timeline: note tails
// and reverb that run past the end land at the start, so the loop is seamless.
#include "Clips.h"
#include "Instruments.h"

#include <algorithm>
#include <array>
#include <functional>

namespace audiogen {

namespace {

// Freeverb-style room (Jezar's public-domain tunings), one set per channel.
class Room {
public:
    // Adding `spread` to each delay length makes the two channels ring differently from the same
    // mono input. Finish uses 0 and 23, so the first comb is 1116 samples long on the left and
    // 1139 on the right.
    explicit Room(int spread) {
        for (int d : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}) combs_.push_back(Line(std::size_t(d + spread)));
        for (int d : {556, 441, 341, 225}) allpasses_.push_back(Line(std::size_t(d + spread)));
    }
    // Takes one input sample and returns one wet sample. Eight combs run in parallel and are
    // summed, then four allpasses in series smear the sum into a denser tail. The delay lines
    // carry over from call to call, so samples must arrive in time order.
    double Run(double x) {
        double y = 0.0;
        for (Line& c : combs_) {
            // The oldest sample is read before its slot is overwritten, which makes the delay
            // exactly the buffer length. The dry input is therefore absent from the result: with
            // spread 0, the first echo appears 1116 samples after the sound that caused it.
            const double out = c.buf[c.idx];
            // A one-pole low-pass inside the feedback path makes high frequencies die away faster
            // than low ones, as they do in a furnished room.
            c.store = out * (1.0 - kDamp) + c.store * kDamp;
            c.buf[c.idx] = x + c.store * kFeedback;
            c.idx = (c.idx + 1) % c.buf.size();
            y += out;
        }
        for (Line& a : allpasses_) {
            const double b = a.buf[a.idx];
            a.buf[a.idx] = y + b * 0.5;
            a.idx = (a.idx + 1) % a.buf.size();
            y = b - y;
        }
        // Scales down the build-up in the combs. A constant input of 1 settles at 1 / (1 - 0.8) =
        // 5 per comb, 40 over eight combs, and the allpasses leave that level alone, so the result
        // is 4.8.
        return y * 0.12;
    }

private:
    // Must stay below 1, or the combs would never decay. The damping filter does not amplify, so
    // each trip round a comb keeps at most 0.8 of the level.
    static constexpr double kFeedback = 0.8;
    static constexpr double kDamp = 0.3;
    // A ring buffer that starts silent. `idx` marks the slot to read and then overwrite; `store`
    // is the damping filter's memory and is used by the combs alone.
    struct Line {
        explicit Line(std::size_t n) : buf(n, 0.0) {}
        std::vector<double> buf;
        std::size_t idx = 0;
        double store = 0.0;
    };
    std::vector<Line> combs_;
    std::vector<Line> allpasses_;
};

// Mixes the notes of one loop into stereo buffers of fixed length plus a mono reverb send. Call
// Add for each note, in any order of beats, then Finish once. Add draws from the shared random
// generator, so reordering the calls changes the rendered bytes even when the notes stay the same.
class Song {
public:
    Song(Rng& rng, double bpm, int beats)
            : rng_(rng),
              beatFrames_(60.0 * kRate / bpm),
              frames_(static_cast<std::size_t>(std::llround(beats * beatFrames_))),
              left_(frames_, 0.0f),
              right_(frames_, 0.0f),
              send_(frames_, 0.0f) {}

    // Places a rendered note at `beat`, panned (-1 left .. 1 right) with a
    // little human timing so the parts do not lock like a drum machine.
    void Add(const Buffer& note, double beat, double gain, double pan, double reverb) {
        const double jitter = rng_.Range(-0.003, 0.003) * kRate;
        const long long n = static_cast<long long>(frames_);
        // Positions come from the unrounded beat length, so rounding errors do not pile up over
        // the loop. The remainder keeps the sign of a negative value.
        long long at = std::llround(beat * beatFrames_ + jitter) % n;
        // A note on beat 0 with negative jitter lands just before the loop point: -100 becomes
        // frames_ - 100, and the note then runs on across the seam.
        if (at < 0) at += n;
        // Equal-power panning: the range -1..1 maps to 0..90 degrees, and the factor sqrt(2) makes
        // a centred note play at exactly `gain` on both sides. Hard right gives 0 on the left and
        // about 1.41 times `gain` on the right.
        const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
        const double gl = gain * std::cos(angle) * std::sqrt(2.0);
        const double gr = gain * std::sin(angle) * std::sqrt(2.0);
        for (std::size_t i = 0; i < note.size(); ++i) {
            // Wrapping each sample folds the tail onto the start of the loop. A note longer than
            // the whole loop simply overlaps itself.
            const std::size_t k = (std::size_t(at) + i) % frames_;
            left_[k] += static_cast<float>(note[i] * gl);
            right_[k] += static_cast<float>(note[i] * gr);
            // The send is taken before panning, so a note's place in the stereo field does not
            // change how much reverb it gets.
            send_[k] += static_cast<float>(note[i] * gain * reverb);
        }
    }

    // The factor is not centred on 1: it lowers the velocity by up to 10% and raises it by up to
    // 5%. The highest value passed in here, 0.9, thus ends at 0.945 at most.
    double Humanize(double velocity) { return velocity * rng_.Range(0.9, 1.05); }
    Rng& rng() { return rng_; }

    // Adds the reverb, removes the low end and returns interleaved stereo, left sample first. It
    // changes the mix buffers in place, so a second call would add the reverb and filter again.
    std::vector<float> Finish() {
        Room roomL(0), roomR(23);
        std::vector<float> out(frames_ * 2);
        // The first pass only fills the delay lines and its output is dropped. The second starts
        // with the tail of the loop's end still ringing, so that tail is heard at the beginning.
        // The rooms must not be reset in between.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < frames_; ++i) {
                const double wl = roomL.Run(send_[i]);
                const double wr = roomR.Run(send_[i]);
                if (pass == 1) {
                    left_[i] += static_cast<float>(wl);
                    right_[i] += static_cast<float>(wr);
                }
            }
        }
        // Phone speakers cannot play the lowest octave; left in, it would only
        // eat the level budget the audible parts need.
        Svf hpL1, hpL2, hpR1, hpR2;
        // Each channel has its own two filters in series, for a steeper cut than one gives.
        // Filtering after the reverb removes the low end of the wet signal as well.
        ProcessCircular(left_, [&](double x) { return hpL2.High(hpL1.High(x, 70.0, 0.707), 70.0, 0.707); });
        ProcessCircular(right_, [&](double x) { return hpR2.High(hpR1.High(x, 70.0, 0.707), 70.0, 0.707); });
        for (std::size_t i = 0; i < frames_; ++i) {
            out[2 * i] = left_[i];
            out[2 * i + 1] = right_[i];
        }
        return out;
    }

private:
    Rng& rng_;
    // Declaration order matters from here on: the constructor derives frames_ from beatFrames_ and
    // sizes the buffers from frames_.
    double beatFrames_;
    std::size_t frames_;
    std::vector<float> left_, right_, send_;
};

// `beat` and `len` are counted in beats from the start of the loop. Add takes beats, but the
// instruments take seconds, so `len` has to be multiplied by the length of a beat first.
struct Note {
    double beat;
    double len;
    int midi;
};

// Chord tones (MIDI) per bar.
using Chord = std::vector<int>;

double Hz(int midi) { return MidiToHz(midi); }

}  // namespace

// Calm and gentle: soft keys arpeggios, a pad and a breathy flute, F major, 72 BPM.
std::vector<float> RenderMusicHome(Rng& rng) {
    // 32 beats are 8 bars of four; at 72 BPM the loop lasts about 26.7 seconds.
    Song song(rng, 72.0, 32);
    // The first entry of each chord is the bass note and the rest are the upper voices. The
    // arpeggio below reads indexes 0 to 3, so each chord needs four entries.
    const std::array<Chord, 8> chords = {{{53, 57, 60, 64},    // Fmaj7
                                          {50, 53, 57, 60},    // Dm7
                                          {46, 50, 53, 57},    // Bbmaj7
                                          {48, 52, 55, 60},    // C
                                          {53, 57, 60, 64},    // Fmaj7
                                          {45, 48, 52, 55},    // Am7
                                          {46, 50, 53, 57},    // Bbmaj7
                                          {48, 53, 55, 60}}};  // Csus4
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[std::size_t(bar)];
        const double b0 = bar * 4.0;
        // Starts at 1 because the bass plays the root. The pads last 3.6 seconds against a bar of
        // 3.33, so neighbouring chords overlap, and the last bar's pads wrap into the first. The
        // three voices are panned to -0.17, 0.16 and 0.49.
        for (std::size_t k = 1; k < c.size(); ++k)
            song.Add(Pad(Hz(c[k] + 12), 3.6, 0.35), b0, 0.12, -0.5 + 0.33 * double(k), 0.5);
        song.Add(SoftBass(Hz(c[0]), 3.5, 0.8), b0, 0.32, 0.0, 0.1);
        // Indexes into the chord, one per half beat. In the first bar, after the octave shift,
        // this plays 65 69 72 76 72 69 72 76.
        const std::array<int, 8> order = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int e = 0; e < 8; ++e) {
            // Each key is held for 0.7 beat while the next one starts after 0.5, so the arpeggio
            // sounds connected. The factor 0.833 is the length of a beat in seconds, 60 / 72, and
            // has to follow the tempo.
            const int midi = c[std::size_t(order[std::size_t(e)])] + 12;
            song.Add(ElectricPiano(Hz(midi), 0.7 * 0.833, song.Humanize(e % 2 ? 0.35 : 0.5)), b0 + 0.5 * e, 0.22, 0.3,
                     0.35);
        }
    }
    // The notes follow each other without gaps up to beat 31, which leaves one beat of rest before
    // the loop comes round.
    const std::vector<Note> melody = {{0, 1.5, 69}, {1.5, 0.5, 72}, {2, 2, 76},    {4, 1, 74},      {5, 1, 72},
                                      {6, 2, 69},   {8, 1, 70},     {9, 1, 74},    {10, 1.5, 77},   {11.5, 0.5, 76},
                                      {12, 1, 74},  {13, 3, 72},    {16, 1.5, 69}, {17.5, 0.5, 72}, {18, 2, 77},
                                      {20, 1, 76},  {21, 1, 74},    {22, 2, 72},   {24, 1, 74},     {25, 1, 72},
                                      {26, 1, 70},  {27, 1, 69},    {28, 3, 67}};
    // Holding each note for 95% of its length leaves a small gap for a new breath: two beats
    // become about 1.58 seconds.
    for (const Note& n : melody) song.Add(Flute(rng, Hz(n.midi), n.len * 0.833 * 0.95, 0.55), n.beat, 0.45, -0.2, 0.5);
    // Bells double only the notes of two beats or more, an octave higher. Merging this loop with
    // the one above would change the order of the random draws.
    for (const Note& n : melody)
        if (n.len >= 2) song.Add(Glock(Hz(n.midi + 12), 0.4), n.beat, 0.08, 0.4, 0.6);
    return song.Finish();
}

// Playful and bouncy: oom-pah bass, off-beat marimba, plucked tune, light kit. C major, 120 BPM.
std::vector<float> RenderMusicLevel(Rng& rng) {
    Song song(rng, 120.0, 64);
    // Seconds per beat at 120 BPM; it must change together with the tempo given to Song.
    const double beat = 0.5;
    // Root, fifth, octave per bar.
    const std::array<std::array<int, 3>, 16> bass = {{{36, 43, 48},
                                                      {33, 40, 45},
                                                      {41, 36, 53},
                                                      {43, 38, 55},
                                                      {36, 43, 48},
                                                      {33, 40, 45},
                                                      {38, 45, 50},
                                                      {43, 38, 55},
                                                      {41, 36, 53},
                                                      {43, 38, 55},
                                                      {40, 47, 52},
                                                      {33, 40, 45},
                                                      {41, 36, 53},
                                                      {43, 38, 55},
                                                      {36, 43, 48},
                                                      {43, 38, 55}}};
    // Inversions keep the upper voices between 57 and 67, so the chords change with small steps.
    // The last one, 59 62 65, leaves its root to the bass and pulls back to the C chord at the
    // loop start.
    const std::array<Chord, 16> chords = {{{60, 64, 67},
                                           {57, 60, 64},
                                           {57, 60, 65},
                                           {59, 62, 67},
                                           {60, 64, 67},
                                           {57, 60, 64},
                                           {57, 62, 65},
                                           {59, 62, 67},
                                           {57, 60, 65},
                                           {59, 62, 67},
                                           {59, 64, 67},
                                           {57, 60, 64},
                                           {57, 60, 65},
                                           {59, 62, 67},
                                           {60, 64, 67},
                                           {59, 62, 65}}};
    for (int bar = 0; bar < 16; ++bar) {
        const double b0 = bar * 4.0;
        const auto& bl = bass[std::size_t(bar)];
        // Root, fifth, octave, fifth, one per beat. With the octave added below, the first bar
        // plays 48 55 60 55, and the lowest bass note of the piece is 45, or 110 Hz, clear of the
        // 70 Hz filter in Finish.
        const std::array<int, 4> pattern = {bl[0], bl[1], bl[2], bl[1]};
        for (int q = 0; q < 4; ++q)
            song.Add(SoftBass(Hz(pattern[std::size_t(q)] + 12), 0.35 * beat, song.Humanize(0.9)), b0 + q, 0.4, 0.0,
                     0.05);
        // The chords fall between the bass notes. Each chord tone is a separate Add with its own
        // velocity and timing, so the three are struck a few milliseconds apart.
        for (int q = 0; q < 4; ++q)
            for (int m : chords[std::size_t(bar)])
                song.Add(Marimba(Hz(m), song.Humanize(0.5)), b0 + q + 0.5, 0.12, 0.35, 0.2);
        // Kick on the first and third beat, wood block on the second and fourth.
        for (int q = 0; q < 4; ++q) {
            if (q % 2 == 0)
                song.Add(SoftKick(0.9), b0 + q, 0.35, 0.0, 0.0);
            else
                song.Add(WoodBlock(880.0, song.Humanize(0.7)), b0 + q, 0.18, -0.3, 0.2);
        }
        // Shaker on each half beat, louder between the beats than on them, which gives the bounce.
        for (int e = 0; e < 8; ++e)
            song.Add(Shaker(rng, song.Humanize(e % 2 ? 0.8 : 0.45)), b0 + 0.5 * e, 0.12, 0.5, 0.1);
    }
    const std::vector<Note> melody = {// A: C Am F G
                                      {0, .5, 76},
                                      {.5, .5, 79},
                                      {1, .5, 84},
                                      {1.5, .5, 79},
                                      {2, 1, 76},
                                      {4, .5, 76},
                                      {4.5, .5, 81},
                                      {5, .5, 84},
                                      {5.5, .5, 81},
                                      {6, 1, 76},
                                      {8, .5, 77},
                                      {8.5, .5, 81},
                                      {9, .5, 84},
                                      {9.5, .5, 81},
                                      {10, .5, 77},
                                      {10.5, .5, 79},
                                      {11, .5, 81},
                                      {12, .5, 79},
                                      {12.5, .5, 77},
                                      {13, .5, 76},
                                      {13.5, .5, 74},
                                      {14, 1, 71},
                                      {15, .5, 67},
                                      {15.5, .5, 71},
                                      // A': C Am Dm G
                                      {16, .5, 76},
                                      {16.5, .5, 79},
                                      {17, .5, 84},
                                      {17.5, .5, 79},
                                      {18, 1, 76},
                                      {20, .5, 76},
                                      {20.5, .5, 81},
                                      {21, .5, 84},
                                      {21.5, .5, 81},
                                      {22, 1, 76},
                                      {24, .5, 74},
                                      {24.5, .5, 77},
                                      {25, .5, 81},
                                      {25.5, .5, 77},
                                      {26, 1, 74},
                                      {28, .5, 79},
                                      {28.5, .5, 81},
                                      {29, .5, 83},
                                      {29.5, .5, 86},
                                      {30, 1, 83},
                                      // B: F G Em Am
                                      {32, 1.5, 81},
                                      {33.5, .5, 79},
                                      {34, 1, 77},
                                      {35, 1, 76},
                                      {36, 1.5, 74},
                                      {37.5, .5, 76},
                                      {38, 1, 77},
                                      {39, 1, 79},
                                      {40, 1.5, 76},
                                      {41.5, .5, 74},
                                      {42, 1, 72},
                                      {43, 1, 71},
                                      {44, 1, 69},
                                      {45, 1, 72},
                                      {46, 2, 76},
                                      // C: F G C G7
                                      {48, .5, 77},
                                      {48.5, .5, 76},
                                      {49, .5, 77},
                                      {49.5, .5, 81},
                                      {50, 1, 84},
                                      {51, 1, 81},
                                      {52, .5, 79},
                                      {52.5, .5, 81},
                                      {53, .5, 79},
                                      {53.5, .5, 77},
                                      {54, 1, 74},
                                      {55, 1, 71},
                                      {56, .5, 72},
                                      {56.5, .5, 76},
                                      {57, .5, 79},
                                      {57.5, .5, 84},
                                      {58, 1, 88},
                                      {59, 1, 84},
                                      {60, .5, 83},
                                      {60.5, .5, 79},
                                      {61, .5, 77},
                                      {61.5, .5, 74},
                                      {62, 1, 71},
                                      {63, 1, 74}};
    for (const Note& n : melody) {
        // Plucked notes are held for 80% of their length, so a half-beat note lasts 0.2 of its
        // 0.25 seconds.
        song.Add(Pluck(rng, Hz(n.midi), n.len * beat * 0.8, song.Humanize(0.8), 0.6), n.beat, 0.45, -0.25, 0.2);
        // The quiet bell doubles the tune at the same pitch. It gets its own jitter, so the two
        // attacks can be up to 6 ms apart.
        song.Add(Glock(Hz(n.midi), 0.4), n.beat, 0.07, -0.1, 0.3);
    }
    return song.Finish();
}

// The sad-trombone loop: a cup-muted horn sighing down chromatically over a
// slow tuba, G minor, 90 BPM.
std::vector<float> RenderMusicFail(Rng& rng) {
    Song song(rng, 90.0, 16);
    const double beat = 60.0 / 90.0;
    // One chord per bar: the bass root first, then three upper voices that the pads play an octave
    // lower.
    const std::array<Chord, 4> chords = {{{43, 58, 62, 67}, {39, 58, 63, 67}, {36, 55, 60, 63}, {38, 57, 60, 66}}};
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = chords[std::size_t(bar)];
        const double b0 = bar * 4.0;
        song.Add(SoftBass(Hz(c[0]), 1.2 * beat, 0.9), b0, 0.55, 0.0, 0.1);
        // Seven semitones above the root is the fifth, so the first bar answers 43 with 50, a
        // little softer.
        song.Add(SoftBass(Hz(c[0] + 7), 1.2 * beat, 0.75), b0 + 2, 0.5, 0.0, 0.1);
        // `k` is unsigned, and starting at 1 keeps `k - 1` from wrapping below zero. The three
        // voices are panned to -0.4, 0 and 0.4.
        for (std::size_t k = 1; k < c.size(); ++k)
            song.Add(Pad(Hz(c[k] - 12), 3.5 * beat, 0.3), b0, 0.12, -0.4 + 0.4 * double(k - 1), 0.5);
    }
    // Like Note, with beats for both times, plus a flag that switches on the pumping filter and
    // the vibrato for that note.
    struct Sigh {
        double beat, len;
        int midi;
        bool wah;
    };
    // Each bar has two short notes and a long one, and only the long ones carry the wah. The 0.9
    // and 1.8 lengths leave a short gap before the next note.
    const std::vector<Sigh> horn = {{0, .9, 62, false},  {1, .9, 61, false},  {2, 1.8, 60, true},  {4, .9, 58, false},
                                    {5, .9, 57, false},  {6, 1.8, 55, true},  {8, .9, 63, false},  {9, .9, 62, false},
                                    {10, 1.8, 60, true}, {12, .9, 57, false}, {13, .9, 55, false}, {14, 1.8, 54, true}};
    for (const Sigh& s : horn)
        song.Add(MutedHorn(Hz(s.midi), s.len * beat, 0.8, 0.4, s.wah ? 3.0 : 0.0, s.wah ? 0.25 : 0.0), s.beat, 0.45,
                 -0.15, 0.35);
    return song.Finish();
}

}  // namespace audiogen
