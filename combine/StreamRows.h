// The combination of CombineRows in one pass over the result, for runs whose
// rows are all uncompressed bitmap files (any depth, colour table, channel
// masks, top-down or bottom-up) read by the built-in bitmap class. Every
// row's file header and coefficient are checked first, in row order, with the
// errors, the order and the progress reports of CombineRows (the constant
// first, then file k, then coefficient k); then the result is made in
// horizontal strips small enough for the sums to stay in the cache: for each
// strip, its rows of every input are read straight from the files, each line
// of sums is made from all of them in a few sweeps (see kernels::AddLines),
// and the strip is finished and written. Strips are
// independent and shared among `threads` threads. A stretch needs the
// extremes first: the sums are made twice, once for the extremes and once to
// write, so that no more than a strip of them is ever held.
//
// The result is the same bitmap as CombineRows makes, in the request's result
// picture or, given a sink, strip by strip to the sink (the result picture is
// then left alone). Memory: the result unless it goes to a sink, and per
// thread a strip of sums, of every input's rows and of result rows (some
// 100s of KiB).
#pragma once

#include <optional>

#include "combine/CombineRows.h"
#include "combine/ResultRows.h"

namespace velmora {

// Returns N as CombineRows does. Returns nothing, having done nothing (no
// report), when a row's file is of another kind (or row 1's image has no
// pixels), unless a row before it fails: the caller then runs CombineRows on
// the same request. The load buffer is not used: rows are read straight from
// their files. threads < 1: one per processor, fewer for small images (one per
// 4 MiB of input rows). A sink gets Begin (for a stretch, after the extremes
// are known) and then every strip.
std::optional<int> StreamRows(const CombineRequest& request, int threads,
                              ResultRows* sink = nullptr);

}  // namespace velmora
