/*
 * Holds the process-wide lists of declared settings and update callbacks, and converts between
 * setting values and text. Declarations append to the lists, and the remote configuration later
 * reads them through const references. The parsers trim blanks and must then consume the whole
 * text, returning nothing on a leftover character, so a malformed remote value never becomes a
 * partial number. Parsing and formatting do not depend on the process locale.
 */
#include "toolkit/remote_config/RemoteConfigRegistry.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace PellmarkTools::EasyRemoteConfigs {

namespace {

// A function-local static is built on first use, so a declaration made during the static
// initialization of another source file finds a constructed list whatever the initialization
// order.
std::vector<RemoteSetting>& SettingList() {
    static std::vector<RemoteSetting> settings;
    return settings;
}

std::vector<std::function<void()>>& CallbackList() {
    static std::vector<std::function<void()>> callbacks;
    return callbacks;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Folds only the ASCII letters A to Z; other bytes must match exactly. This lets ParseBool read
// back the "True" and "False" that ToText writes.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool RemoteConfigRegistry::Declare(RemoteSetting setting) {
    SettingList().push_back(std::move(setting));
    return true;
}

bool RemoteConfigRegistry::DeclareUpdatedCallback(std::function<void()> callback) {
    CallbackList().push_back(std::move(callback));
    return true;
}

const std::vector<RemoteSetting>& RemoteConfigRegistry::Settings() {
    return SettingList();
}

const std::vector<std::function<void()>>& RemoteConfigRegistry::UpdatedCallbacks() {
    return CallbackList();
}

std::optional<bool> RemoteConfigRegistry::ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsNoCase(text, "true")) return true;
    if (EqualsNoCase(text, "false")) return false;
    return std::nullopt;
}

std::optional<int> RemoteConfigRegistry::ParseInt(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A lone sign or an all-blank text has no digits left here and is refused.
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long run of digits stops here before it can overflow long
        // long. The limit is one above the int maximum because the sign is not applied yet:
        // "-2147483648" has to get through with 2147483648.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative) value = -value;
    // Refuses the one positive value the loop lets through beyond the range: "2147483648" fails
    // here, while its negative is the int minimum and passes.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// Checks the grammar by hand while building clean, then converts clean. For example, "+1,250.5e3"
// becomes "1250.5e3" and gives 1250500.
std::optional<float> RemoteConfigRegistry::ParseFloat(std::string_view text) {
    text = Trim(text);
    // Rebuilt without the thousands separators, which may only follow a digit of the integer
    // part; from_chars then reads it without regard to the process locale.
    std::string clean;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // Only a minus is copied, because from_chars does not accept a leading plus.
        if (text[i] == '-') clean += '-';
        ++i;
    }
    bool digits = false;
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == ','); ++i) {
        if (text[i] == ',') {
            // A separator before the first digit is refused, as in ",5". Group sizes are not
            // checked, so "1,2" reads as 12.
            if (!digits) return std::nullopt;
            continue;
        }
        clean += text[i];
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        clean += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            clean += text[i];
            digits = true;
        }
    }
    // At least one digit is needed on either side of the point: ".5" and "5." pass, "." does not.
    if (!digits) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        clean += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean += text[i++];
        if (i >= text.size() || !IsDigit(text[i])) return std::nullopt;
        for (; i < text.size() && IsDigit(text[i]); ++i) clean += text[i];
    }
    // Whatever the grammar did not consume refuses the text, such as a unit after the number or a
    // comma in the fraction ("1.5,0").
    if (i != text.size()) return std::nullopt;
    double value = 0.0;
    auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (ec != std::errc() || end != clean.data() + clean.size()) return std::nullopt;
    // The range is tested on the double before narrowing, so "1e39" is refused instead of reaching
    // the cast as a value float cannot hold.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

std::string RemoteConfigRegistry::ToText(bool value) {
    return value ? "True" : "False";
}

std::string RemoteConfigRegistry::ToText(int value) {
    return std::to_string(value);
}

std::string RemoteConfigRegistry::ToText(float value) {
    char buffer[32];
    // Without a precision argument to_chars writes the shortest text that reads back as the same
    // float, so 0.1f gives "0.1".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace PellmarkTools::EasyRemoteConfigs
