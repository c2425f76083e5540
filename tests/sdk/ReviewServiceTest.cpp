/*
 * Checks the two-step review flow on a running engine: a request hands out a ticket on a later
 * frame, and a launch spends that ticket and may open the dialog. A test that needs settings
 * writes them before it starts the engine, then moves time on with Frames or Run and reads the
 * outcome from the returned operation. A launch ends when the stars are submitted, when a headless
 * dialog times out, or a frame later if no dialog opens.
 */
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "sdk/review/ReviewDialog.h"
#include "sdk/review/ReviewService.h"
#include "tests/sdk/SdkFixture.h"

namespace {

class ReviewServiceTest : public SdkTest {
protected:
    // Requests a ticket and waits for it.
    ReviewTicket Ticket() {
        // Half a second is run, not one frame, because a request may have a delay set. A request
        // that is still pending fails the expectation here but doesn't stop the test.
        auto request = ReviewService::Instance().RequestReviewFlow();
        Run(0.5f);
        EXPECT_TRUE(request->IsDone());
        return request->Ticket();
    }
};

TEST_F(ReviewServiceTest, TicketArrivesOnALaterFrameAndLaunchesTheDialog) {
    // Even with no delay the ticket is due on the next frame, not inside the call, so one frame is
    // enough below.
    WriteData("review.json", R"({"requestDelay": 0})");
    // A headless dialog would dismiss itself during the five-second run and end the launch too
    // soon.
    StartEngine(/*headless=*/false);
    ReviewService& review = ReviewService::Instance();
    // Collecting the codes in a list, not a flag, also catches a callback that runs twice.
    std::vector<ReviewErrorCode> requests;
    auto request = review.RequestReviewFlow(
        [&](const ReviewOperation& op) { requests.push_back(op.Error()); });
    EXPECT_FALSE(request->IsDone());
    Frames(1);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(requests, std::vector<ReviewErrorCode>{ReviewErrorCode::NoError});
    ASSERT_TRUE(request->Ticket());

    std::vector<ReviewErrorCode> launches;
    auto launch = review.LaunchReviewFlow(
        request->Ticket(), [&](const ReviewOperation& op) { launches.push_back(op.Error()); });
    // The dialog is up as soon as the launch returns; no frame is needed in between.
    ASSERT_TRUE(review.IsDialogShowing());
    ReviewDialog* dialog = review.Dialog();
    ASSERT_NE(dialog, nullptr);
    Run(5.0f);  // a window waits for the player
    EXPECT_FALSE(launch->IsDone());
    dialog->SubmitButton()->Press();  // no star chosen yet: nothing to submit
    EXPECT_FALSE(launch->IsDone());
    // Star buttons count from zero, so button 3 gives four stars.
    dialog->StarButton(3)->Press();
    EXPECT_EQ(review.Stars(), 4);
    dialog->SubmitButton()->Press();
    // Submitting ends the launch inside Press itself, with no frame run after it.
    EXPECT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(launches, std::vector<ReviewErrorCode>{ReviewErrorCode::NoError});
    EXPECT_EQ(review.SubmittedStars(), 4);
    EXPECT_FALSE(review.IsDialogShowing());
    EXPECT_EQ(review.Dialog(), nullptr);
}

TEST_F(ReviewServiceTest, LaunchWithoutAUsableTicketFailsOnALaterFrame) {
    StartEngine();
    ReviewService& review = ReviewService::Instance();
    ReviewTicket ticket = Ticket();
    struct Case {
        const char* name;
        ReviewTicket ticket;
        ReviewErrorCode expected;
    };
    // This launch spends the ticket for the "spent ticket" case and keeps its dialog up for the
    // rest of the test. The headless dialog lasts beyond 0.9 s, and the steps below take only
    // about 0.57 s: four single frames plus the half second in Ticket.
    auto first = review.LaunchReviewFlow(ticket);
    ASSERT_TRUE(review.IsDialogShowing());
    const Case cases[] = {
        {"no ticket", ReviewTicket{}, ReviewErrorCode::InvalidRequest},
        {"unknown ticket", ReviewTicket{999}, ReviewErrorCode::InvalidRequest},
        {"spent ticket", ticket, ReviewErrorCode::InvalidRequest},
    };
    // The first dialog is still showing here, so getting InvalidRequest means the ticket is judged
    // before the busy state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto op = review.LaunchReviewFlow(c.ticket);
        EXPECT_FALSE(op->IsDone());
        Frames(1);
        ASSERT_TRUE(op->IsDone());
        EXPECT_EQ(op->Error(), c.expected);
    }
    // A second valid ticket while the dialog shows cannot launch another one.
    ReviewTicket another = Ticket();
    auto busy = review.LaunchReviewFlow(another);
    Frames(1);
    EXPECT_EQ(busy->Error(), ReviewErrorCode::ErrorLaunching);
    EXPECT_FALSE(first->IsDone());
}

TEST_F(ReviewServiceTest, HeadlessDialogDismissesItselfAsNotNow) {
    StartEngine(/*headless=*/true);
    ReviewService& review = ReviewService::Instance();
    auto launch = review.LaunchReviewFlow(Ticket());
    ASSERT_NE(review.Dialog(), nullptr);
    // The two runs bracket the timeout: still open after 0.9 s, closed by 1.1 s.
    Run(0.9f);
    EXPECT_FALSE(launch->IsDone());
    Run(0.2f);
    EXPECT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    // Not now counts as success, so only the missing star count tells it from a submitted review.
    EXPECT_FALSE(review.SubmittedStars().has_value());
    EXPECT_EQ(review.Dialog(), nullptr);
}

TEST_F(ReviewServiceTest, SettingsDecideAvailabilityFailuresAndTheDialog) {
    struct Case {
        const char* settings;
        ReviewErrorCode request;
        bool dialog;
    };
    // The dialog column is read only for rows that yield a ticket; the first two rows leave the
    // loop before it.
    const Case cases[] = {
        {R"({"available": false})", ReviewErrorCode::Unavailable, false},
        {R"({"requestFails": true})", ReviewErrorCode::ErrorRequestingFlow, false},
        {R"({"showDialog": false})", ReviewErrorCode::NoError, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteData("review.json", c.settings);
        // Each row gets a new engine after its settings are written, and the service is looked up
        // again after that.
        StartEngine();
        ReviewService& review = ReviewService::Instance();
        auto request = review.RequestReviewFlow();
        Run(0.5f);
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Error(), c.request);
        EXPECT_EQ(static_cast<bool>(request->Ticket()), c.request == ReviewErrorCode::NoError);
        if (!request->Ticket()) continue;
        // The service decides not to show a dialog: the launch still completes without error.
        auto launch = review.LaunchReviewFlow(request->Ticket());
        EXPECT_EQ(review.IsDialogShowing(), c.dialog);
        Frames(1);
        EXPECT_TRUE(launch->IsDone());
        EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    }
}

}  // namespace
