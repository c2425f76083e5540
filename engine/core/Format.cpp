/*
 * Expands numbered placeholders in one left-to-right pass, copying all other text through
 * unchanged.
 */
#include "engine/core/Format.h"

namespace format_detail {

std::string Apply(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '{') {
            size_t close = pattern.find('}', i);
            // An empty "{}" must be turned away here: with no digits to reject, it would otherwise
            // count as index 0.
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = pattern.substr(i + 1, close - i - 1);
                bool numeric = true;
                size_t index = 0;
                for (char d : digits) {
                    if (d < '0' || d > '9') {
                        numeric = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(d - '0');
                }
                if (numeric && index < args.size()) {
                    out += args[index];
                    // The loop's ++i then steps past the brace; inserted text is not scanned
                    // again, so an argument containing "{1}" stays literal.
                    i = close;
                    continue;
                }
            }
        }
        // A rejected '{' is copied alone and scanning resumes right after it, so "{a{0}" still
        // expands its inner {0}.
        out += c;
    }
    return out;
}

}  // namespace format_detail
