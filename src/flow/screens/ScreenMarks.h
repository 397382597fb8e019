#pragma once
// Small readers of the saved progress that the home screen and the level
// grid show: which levels are finished, which one is next.
#include "platform/Engine.h"

namespace game {

// On a level-grid tile: a tick once its level is finished, a ring round the
// level that PLAY starts. Set when the tile is made (the grid makes a new
// set each time it opens, as the lock is).
class LevelTileMarks : public platform::Component {
public:
    PRED_COMPONENT(LevelTileMarks)
    platform::ObjectRef finishedMark;
    platform::ObjectRef nextMark;

    void Start() override;
    // Finished: at or below the last finished level, or passed by the
    // current level (the grid may start any open level; its number then
    // moves on past the ones between).
    static bool IsFinished(int levelNumber);
    // The level PLAY starts: beyond the last template it plays level 2 again.
    static int NextLevel();

    static void Describe(platform::ClassBuilder<LevelTileMarks>& c) {
        c.field("finishedMark", &LevelTileMarks::finishedMark).field("nextMark", &LevelTileMarks::nextMark);
    }
};

// The PLAY button's line: "LEVEL n", the level it starts.
class NextLevelLabel : public platform::Component {
public:
    PRED_COMPONENT(NextLevelLabel)
    std::string prefix = "LEVEL ";
    // Progress changes only while a level runs, with the home screen hidden.
    void OnEnable() override;
    void Start() override;
    static void Describe(platform::ClassBuilder<NextLevelLabel>& c) { c.field("prefix", &NextLevelLabel::prefix); }

private:
    void Refresh();
};

}  // namespace game
