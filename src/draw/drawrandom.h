#pragma once

#include <functional>

namespace draw {

// The random numbers of the globe and of the lucky card draw: one generator for the whole
// program, seeded once from the system's entropy (never from the clock). Tests put a
// source of their own in its place.
int randomBetween(int low, int high); // both inclusive

using RandomSource = std::function<int(int low, int high)>;
// An empty source gives the program's generator back.
void setRandomSource(RandomSource source);

} // namespace draw
