#pragma once

#include "app/states/game_state_transition.h"

class AccountSetupSubTransition;
class HotfixSubTransition;
class LoginResponse;
class LoginSubTransition;

/// How a login treats an account that is on the device.
enum class LoginType : int32_t {
    /// Keeps the device's state if the server has not heard all of it.
    Local,
    /// Takes the server's state.
    Stomp,
};

/// The way back to a consistent start: fetches or restores the account, rebuilds content and tables, sets the account
/// up, and chooses the state that follows.
class SuperLoginStateTransition : public GameStateTransition {
public:
    /// Goes with a request for `Login`.
    struct Context : virtual Object {
        explicit Context(bool requiresHotfix = true, ::LoginType type = ::LoginType::Local)
            : LoginType(type), RequiresHotfix(requiresHotfix) {}

        ::LoginType LoginType;
        bool RequiresHotfix;
    };

    /// One of the three phases of a login. Its steps go to the owner's step log, after its own name.
    class SubTransition : public virtual Object {
    public:
        Routine Load(Ref<Context> context);

    protected:
        explicit SubTransition(SuperLoginStateTransition& owner) : m_StateTransition(&owner) {}

        virtual Routine OnLoad(Ref<Context> context) = 0;

        void LogMain(std::string_view step) { Log(step); }
        void Log(std::string_view step);
        void Log(std::string_view step, std::string_view message);
        void LogError(std::string_view step);

        Weak<SuperLoginStateTransition> m_StateTransition;

    private:
        std::string Prefixed(std::string_view step) const;
    };

    /// What follows a login. With no run to resume, `ResumeBattle` leads to the hub.
    enum class BootChoice { Sandbox, TestBattle, FirstBattle, ResumeBattle, MainMenu };

    explicit SuperLoginStateTransition(GameState state);

    /// Needs the tables and the account.
    static BootChoice ChooseBoot();
    /// Requests the state of `ChooseBoot`, or starts the battle that it names.
    static void Boot();

    bool IsInternetRequired() const override;

    void SetLoginResponse(const Ref<LoginResponse>& response) { m_LoginResponse = response; }
    void ClearLoginResponse() { m_LoginResponse = nullptr; }
    /// False when this login has no reply from the server.
    bool ConsumeLoginResponse(Ref<LoginResponse>& response);

private:
    void OnTransitionStarted(const Ref<Object>& stateChangeData) override;
    Routine OnLoad(Ref<Object> stateChangeData) override;
    Routine OnFinish(Ref<Object> stateChangeData) override;
    Ref<Context> ContextOf(const Ref<Object>& stateChangeData) const;

    const Ref<Context> DefaultContext = New<Context>();
    Ref<LoginSubTransition> m_LoginSubTransition;
    Ref<HotfixSubTransition> m_HotfixSubTransition;
    Ref<AccountSetupSubTransition> m_AccountSetupSubTransition;
    Ref<LoginResponse> m_LoginResponse;
    /// A hotfix was asked for and has not run to its end, so tables and content cannot be relied on.
    bool m_HotfixOwed = true;
};
