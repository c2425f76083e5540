#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "sdk/review/ReviewErrorCode.h"
#include "sdk/review/ReviewOperation.h"

class GameObject;
class ReviewDialog;

// The in-app review service stand-in. RequestReviewFlow asks for a ticket, delivered on a later
// frame; LaunchReviewFlow(ticket) shows a review dialog (five stars, Submit and Not now) and
// completes when the dialog is dismissed. A ticket is good for one launch. Whether a dialog
// shows at all is the service's decision (review.json "showDialog"); the completion does not
// tell whether the player rated, as with the real service.
//
// Settings ("review.json" in the data folder, all optional): "available" (true), "requestFails"
// (false), "requestDelay" (0.3 s), "showDialog" (true), "autoDismiss" (unset: only in headless
// runs) and "autoDismissAfter" (1 s; the dialog then closes as Not now).
//
// One per engine (an engine module, created on first use); operations complete at the start of
// a frame (unscaled frame time), on the main loop.
class ReviewService : public EngineModule {
public:
    // Runs once when an operation completes.
    using Completion = std::function<void(const ReviewOperation&)>;

    ReviewService();
    ~ReviewService() override;

    // The service of the current engine (created on first use).
    static ReviewService& Instance();

    // Asks for a ticket; the operation completes on a later frame with the ticket or an error.
    std::shared_ptr<const ReviewOperation> RequestReviewFlow(Completion done = {});
    // Spends the ticket on the review dialog; the operation completes when the dialog is
    // dismissed (or on a later frame with an error: InvalidRequest for an empty, unknown or
    // used ticket, ErrorLaunching while a dialog is open).
    std::shared_ptr<const ReviewOperation> LaunchReviewFlow(ReviewTicket ticket,
                                                            Completion done = {});

    // True while the review dialog is on screen.
    bool IsDialogShowing() const { return _dialogOp != nullptr; }
    // The dialog's page, or null while not shown.
    ReviewDialog* Dialog() const;
    // The stars chosen on the open dialog (0 before a choice).
    int Stars() const { return _stars; }
    // Chooses 1 to 5 stars on the open dialog.
    void SetStars(int stars);
    // Submits the chosen stars and closes the dialog (ignored without a choice).
    void Submit();
    // Closes the dialog without rating.
    void NotNow();
    // The stars of the last submitted rating, or nothing when none was submitted.
    std::optional<int> SubmittedStars() const { return _submitted; }

    // Completes what is due and counts down the dialog's automatic dismissal.
    void Input() override;
    int Order() const override { return 120; }

private:
    struct Pending {
        std::shared_ptr<ReviewOperation> op;
        Completion done;
        // A ticket request (else a launch that ends without a dialog).
        bool request = false;
        float remaining = 0.0f;
        uint64_t frame = 0;
    };

    static void Complete(ReviewOperation& op, Completion& done, ReviewErrorCode error,
                         ReviewTicket ticket = {});
    GameObject* Root();
    void CloseDialog(bool submitted);
    void SyncDialog();

    bool _available = true;
    bool _requestFails = false;
    float _requestDelay = 0.3f;
    bool _showDialog = true;
    bool _autoDismiss = false;
    float _autoDismissAfter = 1.0f;
    uint64_t _nextTicket = 1;
    std::set<uint64_t> _tickets;
    std::vector<Pending> _pending;
    std::shared_ptr<ReviewOperation> _dialogOp;
    Completion _dialogDone;
    float _dialogElapsed = 0.0f;
    int _stars = 0;
    std::optional<int> _submitted;
    Ref<GameObject> _root;
    Ref<ReviewDialog> _dialog;
};
