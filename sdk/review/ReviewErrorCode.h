#pragma once

// How a review request or launch ended.
enum class ReviewErrorCode : int {
    NoError = 0,
    // The review service is not available on this device (review.json: "available": false).
    Unavailable = 1,
    // A launch without a ticket, with an unknown one or with one already used.
    InvalidRequest = 2,
    // The request for a ticket failed (review.json: "requestFails": true).
    ErrorRequestingFlow = 3,
    // The dialog could not open (a review dialog is already on screen).
    ErrorLaunching = 4,
};

// The code's name ("InvalidRequest").
const char* ReviewErrorName(ReviewErrorCode code);
