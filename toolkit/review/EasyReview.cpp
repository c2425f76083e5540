#include "toolkit/review/EasyReview.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/TypeInfo.h"
#include "sdk/review/ReviewService.h"

namespace PellmarkTools::EasyReviews {

RUBBLE_REGISTER_COMPONENT(EasyReview, Core::DesignPatterns::SingletonBase,
                          [](TypeInfo& t) { t.Field("debugReview", &EasyReview::debugReview); })

void EasyReview::Show() {
    if (!isLaunchReviewAvailable) return;
    // The ticket is spent by the launch under way.
    if (_launch && Engine::Current().Routines().IsRunning(_launch.id)) return;
    _launch = StartRoutine(LaunchReview());
}

void EasyReview::ButtonDebugClose() {
    if (GameObject* panel = debugReview.Get()) panel->SetActive(false);
}

void EasyReview::Awake() {
    Singleton::Awake();
    // A duplicate that just destroyed itself asks for nothing.
    if (IsDestroyQueued()) return;
    reviewManager = &ReviewService::Instance();
    StartRoutine(RequestReview());
}

Routine EasyReview::RequestReview() {
    std::shared_ptr<const ReviewOperation> request = reviewManager->RequestReviewFlow();
    // A named awaitable: GCC 12 destroys a temporary one holding a lambda twice.
    WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    if (request->Error() != ReviewErrorCode::NoError) co_return;
    isLaunchReviewAvailable = true;
    playReviewInfo = request->Ticket();
}

Routine EasyReview::LaunchReview() {
    std::shared_ptr<const ReviewOperation> launch = reviewManager->LaunchReviewFlow(playReviewInfo);
    WaitUntil done{[launch] { return launch->IsDone(); }};
    co_await done;
    playReviewInfo = {};
    isLaunchReviewAvailable = false;
}

}  // namespace PellmarkTools::EasyReviews
