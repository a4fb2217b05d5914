/*
 * Passes a harness's latest outcome to the replay through one process-wide variable.
 */
#include "tests/fuzz/FuzzOutcome.h"

namespace velmora::fuzz {

namespace {
Outcome gReported = Outcome::kNone;
}  // namespace

void Report(Outcome outcome) { gReported = outcome; }

Outcome TakeReport() {
  const Outcome reported = gReported;
  // Otherwise an input that reports nothing would inherit this outcome.
  gReported = Outcome::kNone;
  return reported;
}

}  // namespace velmora::fuzz
