/*
 * Gives each ad error code its name for log lines; a value cast from some other int comes out as
 * "Unknown".
 */
#include "sdk/ads/AdError.h"

const char* AdErrorName(AdError error) {
    switch (error) {
        case AdError::None:
            return "None";
        case AdError::NoFill:
            return "NoFill";
        case AdError::NotReady:
            return "NotReady";
        case AdError::AlreadyShowing:
            return "AlreadyShowing";
        case AdError::AdsDisabled:
            return "AdsDisabled";
    }
    return "Unknown";
}
