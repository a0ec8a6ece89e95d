// Number <-> text in the C locale, whatever locale the user or Qt has set:
// the editor shows "12.0", never "12,0", and reads "12.0" back.
#pragma once

#include <cstdint>
#include <string>

namespace NumberText {

// printf("%d") of value.
std::string formatInt(int64_t value);

// printf("%.<decimals>f") of value.
std::string formatFixed(double value, int decimals);

// strtod rules (leading white space, sign, digits, point, exponent, "inf",
// "nan"); what follows the number is ignored. False when no number starts the
// text or the number is out of the range of a double.
bool parseDecimal(const std::string& text, double& value, size_t* consumed = nullptr);

// strtol rules in base 10; what follows the number is ignored. False when no
// number starts the text or it is out of the signed 32-bit range.
bool parseInt(const std::string& text, int32_t& value);

// value rounded to the nearest integer, halves away from zero, saturated to
// the signed 32-bit range; NaN gives INT32_MIN.
int32_t roundToInt32(double value);

// Saturates a wide intermediate to the signed 32-bit range.
int32_t saturate(int64_t value);

// ASCII lower case; locale independent.
std::string toLower(std::string text);

}  // namespace NumberText
