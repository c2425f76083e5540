#pragma once

#include <cstdint>
#include <string>

namespace PellmarkTools::Core::Extensions {

// Numbers as short texts: 1234 as "1.23K", 1000000 as "1M", and digit grouping.
class StringX {
public:
    // The value written with at most two decimals (no leading zero, zero as ""), then Format.
    static std::string ToStringFormated(int value);
    static std::string ToStringFormated(int64_t value);
    static std::string ToStringFormated(float value);
    static std::string ToStringFormated(double value);
    // Shortens a number text: from four integer digits on, the leading group, up to two more
    // digits (dropped when "00", never rounded) and a suffix; otherwise the integer part ("0"
    // when empty) and "," with the decimals.
    static std::string Format(const std::string& number);
    // "K", "M", "B", "T", "Q" for 1 to 5; above, GetSuffix(n - 5) then "Q"; "" below 1.
    static std::string GetSuffix(int n);
    // The decimal text in groups of three joined by separator; a leading blank or comma is
    // dropped.
    static std::string SeparateThousands(int64_t value, const std::string& separator = " ");
};

}  // namespace PellmarkTools::Core::Extensions
