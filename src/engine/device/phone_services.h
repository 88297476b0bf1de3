#pragma once

#include "engine/base/delegate.h"
#include "engine/base/json.h"

#include <string>

// Services that a phone has and a desktop lacks. Each `Current()` starts as a stand-in that answers "unavailable";
// a port or a test assigns its own. All belong to the main thread, and answer there.
namespace engine {

/// The platform's game-services sign-in and its local user.
class GameServices : public virtual Object {
public:
    struct Configuration {
        bool RequestServerAuthCode = false;
        bool ForceRefreshToken = false;
        bool RequestIdToken = false;
    };
    using Completion = Delegate<void(bool success, const std::string& message)>;

    static Ref<GameServices>& Current();

    /// Initialises the sign-in and makes its user the local user.
    virtual void Activate(const Configuration& configuration) = 0;
    /// May complete inside the call.
    virtual void Authenticate(Completion onComplete) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string UserId() const = 0;
    virtual std::string UserName() const = 0;
    /// The identity token of the signed-in user, which a game server checks with the platform; empty without one.
    virtual std::string IdToken() const = 0;
};

/// The store's in-app review prompt.
class StoreReview : public virtual Object {
public:
    /// One step of the flow; a routine can wait for it.
    struct Operation : virtual Object {
        bool IsDone() const { return Done; }

        bool Done = false;
        /// The name of the store's error code; empty on success.
        std::string Error;
    };

    static Ref<StoreReview>& Current();

    virtual Ref<Operation> RequestReviewFlow() = 0;
    virtual Ref<Operation> LaunchReviewFlow(const Operation& request) = 0;
};

/// The customer-support service.
class SupportDesk : public virtual Object {
public:
    static Ref<SupportDesk>& Current();

    virtual void Install(std::string_view platformId, std::string_view domain) = 0;
    /// False when nothing could be shown.
    virtual bool ShowFaqs(const Json& configuration) = 0;
};

} // namespace engine
