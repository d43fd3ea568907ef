#pragma once
// Runs a fuzz target's entry point without libFuzzer, short enough for every
// test run: over valid inputs the target makes, a fixed-seed stream of
// mutations of them (bit flips, telling bytes, cut short, spliced, grown)
// and random bytes. The libFuzzer builds are for the long runs.
//
//   <runner> [--runs N] [--seed S] [--write-seeds DIR] [FILE...]
//
// With files, runs each file once (to replay what libFuzzer found).
// --write-seeds writes the valid inputs as a starting corpus.
//
// The target defines LLVMFuzzerTestOneInput and, when it needs setting up
// first, LLVMFuzzerInitialize, called as libFuzzer calls it.

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

struct FuzzCorpus {
    QString seedSuffix;       // --write-seeds names the files seed1.<suffix>, ...
    long defaultRuns = 0;     // mutated and random inputs without --runs
    unsigned defaultSeed = 0;
    int noiseBytesBelow = 0;  // a random input is shorter than this
    // Also set whole 32-bit words to small and huge values: for formats
    // that hold offsets, sizes and counts.
    bool mutateWords = false;
    std::function<std::vector<QByteArray>()> seeds;
};

// The runner's main(): 0 when every input ran, 2 when a file could not be
// read or written. A crash or an abort in the target ends the program.
int runFuzzCorpus(int argc, char** argv, const FuzzCorpus& corpus);
