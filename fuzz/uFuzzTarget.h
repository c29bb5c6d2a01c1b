#pragma once
// What every fuzz target shares: the entry point libFuzzer calls, and the check that stops the
// run on a broken rule so the input is kept as a finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *AData, std::size_t ASize);

inline void Require(bool ACondition, const char *ARule) {
  if (ACondition) return;
  std::fprintf(stderr, "broken rule: %s\n", ARule);
  std::abort();
}
