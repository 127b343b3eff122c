/*
 * Converts between linear amplitude and decibels; zero amplitude gives negative infinity.
 */
#pragma once

#include <cmath>

namespace morva::test
{

inline double toDb (double amplitude) { return 20.0 * std::log10 (amplitude); }
inline double fromDb (double db) { return std::pow (10.0, db / 20.0); }

} // namespace morva::test
