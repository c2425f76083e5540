/*
 * Drives the review flow against a scripted review service, frame by frame. Start writes the
 * service's data before it starts the engine, so each test calls it first and then works on the
 * instance it returns. The tests follow one ticket from request to use: the two review fields show
 * whether a ticket is held, and the service's dialog shows whether a tap had any effect.
 */
#include <string>

#include "engine/core/GameObject.h"
#include "sdk/review/ReviewService.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/review/EasyReview.h"

namespace {

using PellmarkTools::EasyReviews::EasyReview;

class EasyReviewTest : public ToolkitTest {
protected:
    EasyReviewTest() { deferStart = true; }

    // The review service answers a ticket request after 0.5 s and keeps its dialog open.
    EasyReview* Start(bool requestFails = false) {
        WriteData("review.json", std::string(R"({"requestDelay": 0.5, "autoDismiss": false,
                                                  "requestFails": )") +
                                     (requestFails ? "true" : "false") + "}");
        StartEngine(0.1f);
        return EasyReview::Instance();
    }
};

TEST_F(EasyReviewTest, TheDialogOpensOnceATicketIsReadyAndOnlyOncePerRun) {
    EasyReview* review = Start();
    ASSERT_NE(review, nullptr);
    ReviewService& service = ReviewService::Instance();

    // Tapped before the ticket arrives: nothing.
    review->Show();
    // Two frames of 0.1 s make 0.2 s, short of the 0.5 s request delay, so the ticket is still
    // pending.
    engine->RunFrames(2);
    EXPECT_FALSE(review->isLaunchReviewAvailable);
    EXPECT_FALSE(service.IsDialogShowing());

    engine->RunSeconds(1.0f);
    ASSERT_TRUE(review->isLaunchReviewAvailable);
    EXPECT_TRUE(review->playReviewInfo);

    review->Show();
    engine->RunFrames(2);
    ASSERT_TRUE(service.IsDialogShowing());
    // A second tap while the flow runs starts nothing more.
    review->Show();
    engine->RunFrames(2);
    // With autoDismiss off the dialog stays up until this call, which ends the flow and uses up
    // the ticket.
    service.NotNow();
    engine->RunFrames(2);
    EXPECT_FALSE(review->isLaunchReviewAvailable);
    EXPECT_FALSE(review->playReviewInfo);

    // Spent: later taps do nothing.
    review->Show();
    engine->RunFrames(3);
    EXPECT_FALSE(service.IsDialogShowing());
    EXPECT_EQ(log->CountLevel(LogLevel::Error), 0);
}

TEST_F(EasyReviewTest, AFailedRequestLeavesNoTicketAndIsNotRepeated) {
    EasyReview* review = Start(true);
    // Long enough for the 0.5 s reply to arrive, so the missing ticket is due to the failure and
    // not to the wait.
    engine->RunSeconds(2.0f);
    EXPECT_FALSE(review->isLaunchReviewAvailable);
    review->Show();
    engine->RunFrames(3);
    EXPECT_FALSE(ReviewService::Instance().IsDialogShowing());
}

}  // namespace
