#pragma once

#include <cstdint>

#include "sdk/review/ReviewErrorCode.h"

// A review ticket: what a successful request gives and a launch spends. Empty when id is 0.
struct ReviewTicket {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const ReviewTicket&) const = default;
};

// An asynchronous review operation (a request or a launch). It completes on a later frame;
// routines wait for it with WaitUntil{[op] { return op->IsDone(); }}.
class ReviewOperation {
public:
    // True once the operation has completed.
    bool IsDone() const { return _done; }
    // The result (NoError until done).
    ReviewErrorCode Error() const { return _error; }
    // The ticket of a successful request (empty otherwise).
    ReviewTicket Ticket() const { return _ticket; }

private:
    friend class ReviewService;

    bool _done = false;
    ReviewErrorCode _error = ReviewErrorCode::NoError;
    ReviewTicket _ticket;
};
