// What a fuzz harness tells the corpus replay about one input: whether the code under test took
// it (the file loaded, the rows combined, the text converted) or refused it. A libFuzzer run
// ignores it; the replay (ReplayMain.cpp) holds the hand-made seeds to what their names promise.
#pragma once

namespace velmora::fuzz {

enum class Outcome { kNone, kAccepted, kRefused };

// Records the outcome of the input being run; a later report replaces an earlier one.
void Report(Outcome outcome);
// The outcome reported since the last call, kNone if there was no report.
Outcome TakeReport();

}  // namespace velmora::fuzz
