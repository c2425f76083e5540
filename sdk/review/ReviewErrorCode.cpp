/*
 * Turns each review result into its enumerator's spelling, as a string literal that callers need
 * not free, for use in log lines.
 */
#include "sdk/review/ReviewErrorCode.h"

const char* ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::Unavailable:
            return "Unavailable";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunching:
            return "ErrorLaunching";
    }
    // Reached only by a value outside the enumerators, such as 9 cast from an int.
    return "Unknown";
}
