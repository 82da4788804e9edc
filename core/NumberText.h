#pragma once

#include <string>

namespace core {

// The text forms in which the game writes numbers. Every form first rounds the value to
// 15 significant decimal digits, halves away from zero; digits past the 15th are written
// as 0. Non-finite values are written "NaN", "Infinity" and "-Infinity"; no parser of the
// game reads those back, so amounts must be kept finite before they are written. Negative
// zero and negatives that round to zero are written without a sign.

// "f0": whole number in fixed-point decimal, no fraction (0.5 -> "1", 2^60 ->
// "1152921504606850000").
std::string FormatF0(double value);

// Fixed-point with `decimals` digits after the point ("f3": 1.2345 -> "1.235"); `decimals` is
// taken in 0 ... 99.
std::string FormatFixed(double value, int decimals);

// General: no trailing zeros; from 1E+15 upward the exponent form "1.5E+20". Smaller
// magnitudes are always written out in full ("0.5", "0.000001").
std::string FormatGeneral(double value);

// A 32-bit float written as text: rounded to 7 significant digits first, then as above.
std::string FormatFloatF0(float value);
std::string FormatFloatFixed(float value, int decimals);
// General text of a float: 7 significant digits, exponent form from 1E+07 (12345678 ->
// "1.234568E+07"); smaller magnitudes written out in full as FormatGeneral does.
std::string FormatFloatGeneral(float value);
// A float rounded to 7 significant digits, then written as FormatGeneral writes a double
// (12345678 -> "12345680"): the form of the diamond text copy.
std::string GeneralTextOfFloat(float value);

}  // namespace core
