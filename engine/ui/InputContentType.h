#pragma once

// What an input field accepts: any text, a whole number (digits with an optional leading minus)
// or a decimal number (digits, an optional leading minus and one point; a comma typed on a
// keyboard that writes decimals with one becomes the point).
enum class InputContentType { Standard, IntegerNumber, DecimalNumber };
