/*
 * Turns numbers into short display text, either abbreviated with a suffix or with grouped digits.
 * The ToStringFormated overloads first produce plain decimal text, with zero as an empty string,
 * and Format then shortens it. Format writes a decimal comma for small numbers and a point before
 * a suffix: 12.5 becomes "12,5" and 12345 becomes "12.34K".
 */
#include "toolkit/extensions/StringX.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace PellmarkTools::Core::Extensions {

namespace {

// The "#.##" pattern: at most two decimals, trailing zeros and a bare point dropped, no zero
// before the point, zero itself as "".
std::string TwoDecimals(double value) {
    if (!std::isfinite(value))
        return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // Rounds half away from zero on the decimal value, not on its binary neighbour.
    double rounded = std::round(value * 100.0) / 100.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", rounded);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The fixed two decimals guarantee a point, so stripping zeros cannot eat into the integer:
    // "100.00" becomes "100." and then "100".
    if (!s.empty() && s.back() == '.') s.pop_back();
    const bool negative = !s.empty() && s[0] == '-';
    const size_t digits = negative ? 1 : 0;
    if (s.size() > digits && s[digits] == '0') s.erase(digits, 1);
    // A tiny negative such as -0.001 rounds to "-0.00" and would otherwise leave a lone minus
    // sign.
    if (s == "-" || s == "-0") s.clear();
    return s;
}

}  // namespace

std::string StringX::ToStringFormated(int value) {
    return ToStringFormated(static_cast<int64_t>(value));
}

std::string StringX::ToStringFormated(int64_t value) {
    return Format(value == 0 ? std::string() : std::to_string(value));
}

std::string StringX::ToStringFormated(float value) {
    // The float's shortest decimal form, so 12.5f and 0.1f round as written.
    char text[32];
    // Nine significant digits are enough to tell any two floats apart.
    std::snprintf(text, sizeof text, "%.9g", value);
    return Format(TwoDecimals(std::strtod(text, nullptr)));
}

std::string StringX::ToStringFormated(double value) {
    return Format(TwoDecimals(value));
}

std::string StringX::Format(const std::string& number) {
    const size_t point = number.find('.');
    const std::string integer = number.substr(0, point);
    const int a = static_cast<int>(integer.size()) - 1;
    if (a > 2) {
        // s is the size of the leading group: 12345 has a = 4, so s = 2.
        const size_t s = static_cast<size_t>(a % 3 + 1);
        std::string result = integer.substr(0, s);
        // The two digits are cut, not rounded, so 1999 gives "1.99K"; "00" is left out, so 2000
        // gives "2K".
        const std::string next = integer.substr(s, 2);
        if (next != "00") result += "." + next;
        return result + GetSuffix(a / 3);
    }
    // Restores the zero dropped earlier: "" becomes "0" and ".5" becomes "0,5".
    std::string result = integer.empty() ? "0" : integer;
    if (point != std::string::npos) result += "," + number.substr(point + 1);
    return result;
}

std::string StringX::GetSuffix(int n) {
    static const char* const kSuffixes[] = {"K", "M", "B", "T", "Q"};
    if (n < 1) return {};
    if (n <= 5) return kSuffixes[n - 1];
    // Beyond five groups the suffixes stack: n = 6 gives "KQ".
    return GetSuffix(n - 5) + "Q";
}

std::string StringX::SeparateThousands(int64_t value, const std::string& separator) {
    const std::string digits = std::to_string(value);
    // The digits left over from full groups come first: 1234567 starts with "1".
    const size_t head = digits.size() % 3;
    std::string result = digits.substr(0, head);
    for (size_t i = head; i < digits.size(); i += 3) result += separator + digits.substr(i, 3);
    // With 123456 head is 0, so the text begins with a separator; a leading space or comma is
    // dropped here.
    if (!result.empty() && (result[0] == ' ' || result[0] == ',')) result.erase(0, 1);
    return result;
}

}  // namespace PellmarkTools::Core::Extensions
