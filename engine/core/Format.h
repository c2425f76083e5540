#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Text formatting with numbered placeholders: Format("{0} OBJECTS REMAINING", 5).
// A placeholder without a matching argument is kept as written.
namespace format_detail {
std::string Apply(std::string_view pattern, const std::vector<std::string>& args);

template <typename T>
std::string ToText(const T& v) {
    std::ostringstream os;
    os << v;
    return os.str();
}
}  // namespace format_detail

// Replaces {0}, {1}, ... in the pattern with the arguments' plain text.
template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return format_detail::Apply(pattern, {format_detail::ToText(args)...});
}
