#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "sdk/review/ReviewOperation.h"
#include "toolkit/core/Singleton.h"

class ReviewService;

namespace PellmarkTools::EasyReviews {

// Opens the system rating dialog through the in-app review service. At its creation it asks
// the service for a review ticket, so that the dialog can open at once when the player taps the
// game's rating button (Show). One ticket per run: a failed request is not repeated and a spent
// ticket is not replaced, so the dialog opens at most once per run. A toolkit singleton with the
// default modes.
class EasyReview : public Core::DesignPatterns::Singleton<EasyReview> {
    RUBBLE_COMPONENT(EasyReview)

public:
    // Opens the rating dialog when a ticket is ready (and no launch is under way); otherwise
    // does nothing.
    void Show();
    // Hides the makers' mock-up panel.
    void ButtonDebugClose();

    // The review service client (set at creation).
    ReviewService* reviewManager = nullptr;
    // The ticket, empty until a request succeeds and after it is spent.
    ReviewTicket playReviewInfo;
    // A ticket is ready.
    bool isLaunchReviewAvailable = false;
    // A mock-up panel for trying the flow (set in the scene; never shown by code).
    Ref<GameObject> debugReview;

protected:
    void Awake() override;

private:
    // Requests a ticket and keeps it when the request succeeds.
    Routine RequestReview();
    // Spends the ticket on the dialog; the ticket is gone whatever the result.
    Routine LaunchReview();

    RoutineHandle _launch;
};

}  // namespace PellmarkTools::EasyReviews
