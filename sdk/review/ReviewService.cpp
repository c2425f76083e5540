/*
 * Runs review requests and launches as operations that finish on a later frame. Requests, and
 * launches that end without a dialog, wait in _pending until Input() completes them; a launch that
 * shows the dialog is held in _dialogOp until a button or the timer closes it. A set _dialogOp is
 * what counts as an open dialog: the code changes it first, and SyncDialog() then builds,
 * refreshes or removes the page to match. Both paths end in Complete(), which fills in the
 * operation before running the caller's callback.
 */
#include "sdk/review/ReviewService.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "sdk/core/SdkSettingsFile.h"
#include "sdk/review/ReviewDialog.h"
#include "sdk/ui/SdkUi.h"

ReviewService::ReviewService() {
    SdkSettingsFile settings = SdkSettingsFile::Load("review.json");
    settings.WarnUnknownKeys({"available", "requestFails", "requestDelay", "showDialog",
                              "autoDismiss", "autoDismissAfter"});
    _available = settings.Bool("available", true);
    _requestFails = settings.Bool("requestFails", false);
    _requestDelay = settings.Number("requestDelay", 0.3f, 0.0f, 600.0f);
    _showDialog = settings.Bool("showDialog", true);
    bool headless = Engine::HasCurrent() && Engine::Current().Config().headless;
    // An explicit setting wins over the headless default, even when it is false.
    _autoDismiss = settings.OptionalBool("autoDismiss").value_or(headless);
    _autoDismissAfter = settings.Number("autoDismissAfter", 1.0f, 0.0f, 600.0f);
}

ReviewService::~ReviewService() = default;

ReviewService& ReviewService::Instance() {
    return Engine::Current().Module<ReviewService>();
}

std::shared_ptr<const ReviewOperation> ReviewService::RequestReviewFlow(Completion done) {
    auto op = std::make_shared<ReviewOperation>();
    _pending.push_back({op, std::move(done), true, _requestDelay, Time::frameCount()});
    return op;
}

std::shared_ptr<const ReviewOperation> ReviewService::LaunchReviewFlow(ReviewTicket ticket,
                                                                       Completion done) {
    auto op = std::make_shared<ReviewOperation>();
    ReviewErrorCode error = ReviewErrorCode::NoError;
    // The first failing check decides the error, so an unknown ticket gives InvalidRequest even
    // while a dialog is open.
    if (!_available)
        error = ReviewErrorCode::Unavailable;
    else if (!ticket || _tickets.count(ticket.id) == 0)
        error = ReviewErrorCode::InvalidRequest;
    else if (_dialogOp)
        error = ReviewErrorCode::ErrorLaunching;
    // The ticket is spent only once the launch is accepted. One refused with ErrorLaunching stays
    // in the set and can be used again after the open dialog closes.
    if (error == ReviewErrorCode::NoError) _tickets.erase(ticket.id);
    if (error != ReviewErrorCode::NoError || !_showDialog) {
        // The result is kept on the op until it is delivered on a later frame.
        op->_error = error;
        _pending.push_back({op, std::move(done), false, 0.0f, Time::frameCount()});
        return op;
    }
    _dialogOp = op;
    _dialogDone = std::move(done);
    _dialogElapsed = 0.0f;
    _stars = 0;
    SyncDialog();
    return op;
}

ReviewDialog* ReviewService::Dialog() const {
    return _dialog.GetLive();
}

void ReviewService::SetStars(int stars) {
    if (!_dialogOp) return;
    // Out-of-range choices are pulled in, so 0 becomes 1 and 9 becomes 5; a choice can be changed
    // but not taken back.
    _stars = std::clamp(stars, 1, 5);
    SyncDialog();
}

void ReviewService::Submit() {
    if (!_dialogOp || _stars == 0) return;
    CloseDialog(true);
}

void ReviewService::NotNow() {
    if (_dialogOp) CloseDialog(false);
}

void ReviewService::Input() {
    float dt = Time::unscaledDeltaTime();
    uint64_t frame = Time::frameCount();
    // Due entries leave _pending before a callback runs, because a callback may request or launch
    // again and so append to _pending, which would invalidate the iterator.
    std::vector<Pending> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        // The small tolerance below absorbs float rounding: a 0.3 s delay counted down in 0.1 s
        // frames may leave a tiny positive rest, which would otherwise cost one more frame.
        it->remaining -= dt;
        // Never on the frame of the call: results always arrive on a later frame.
        if (it->frame < frame && it->remaining <= 1e-5f) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        if (!p.request) {
            Complete(*p.op, p.done, p.op->_error);
        } else if (!_available) {
            Complete(*p.op, p.done, ReviewErrorCode::Unavailable);
        } else if (_requestFails) {
            Complete(*p.op, p.done, ReviewErrorCode::ErrorRequestingFlow);
        } else {
            // Ids count up from 1, since 0 marks an empty ticket.
            ReviewTicket ticket{_nextTicket++};
            _tickets.insert(ticket.id);
            Complete(*p.op, p.done, ReviewErrorCode::NoError, ticket);
        }
    }
    // This runs after the callbacks, so a dialog launched by one of them already counts this
    // frame's time.
    if (_dialogOp) {
        _dialogElapsed += dt;
        if (_autoDismiss && _dialogElapsed >= _autoDismissAfter - 1e-5f) CloseDialog(false);
    }
}

void ReviewService::Complete(ReviewOperation& op, Completion& done, ReviewErrorCode error,
                             ReviewTicket ticket) {
    op._error = error;
    op._ticket = ticket;
    op._done = true;
    if (error != ReviewErrorCode::NoError)
        Log::Info(Format("review: operation ended with {0}", ReviewErrorName(error)));
    // The callback is moved out and cleared before it runs, so it cannot run twice from the same
    // slot.
    Completion callback = std::move(done);
    done = nullptr;
    if (callback) callback(op);
}

GameObject* ReviewService::Root() {
    if (GameObject* root = _root.GetLive()) return root;
    GameObject* root = GameObject::Create("ReviewService");
    SceneManager::DontDestroyOnLoad(root);
    _root = root;
    return root;
}

void ReviewService::CloseDialog(bool submitted) {
    if (submitted) {
        _submitted = _stars;
        Log::Info(Format("review: {0} stars submitted", _stars));
    }
    // The operation and callback move to locals and the page goes away before Complete() runs, so
    // the callback sees no open dialog and may launch the next one at once.
    std::shared_ptr<ReviewOperation> op = std::move(_dialogOp);
    _dialogOp = nullptr;
    Completion done = std::move(_dialogDone);
    _dialogDone = nullptr;
    SyncDialog();
    Complete(*op, done, ReviewErrorCode::NoError);
}

void ReviewService::SyncDialog() {
    ReviewDialog* dialog = _dialog.GetLive();
    if (_dialogOp && !dialog) {
        _dialog = ReviewDialog::Create(Root()->transform());
        dialog = _dialog.Get();
    } else if (!_dialogOp && dialog) {
        SdkUi::Dismiss(dialog->gameObject());
        // The reference is dropped now because the page is destroyed later; a launch in the same
        // frame then builds a new page instead of reusing the dismissed one.
        _dialog = nullptr;
        dialog = nullptr;
    }
    if (dialog) dialog->Refresh(_stars);
}
