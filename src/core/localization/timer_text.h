#pragma once

#include <optional>

#include "engine/base/delegate.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Text;
}

/// The units that a countdown shows; a missing one is not shown.
struct TimerTextData {
    /// The two largest units, cut rather than rounded; below a minute, only seconds.
    static TimerTextData SecondsToTimerTextData(int seconds);

    bool operator==(const TimerTextData&) const = default;

    std::optional<int> Days;
    std::optional<int> Hours;
    std::optional<int> Minutes;
    std::optional<int> Seconds;
};

template <>
struct std::hash<TimerTextData> {
    size_t operator()(const TimerTextData& data) const noexcept;
};

/// Writes a countdown into a text, but only when what it shows changes, so it may be updated in every frame.
class TimerTextHelper {
public:
    using Converter = Delegate<TimerTextData(int)>;

    TimerTextHelper() = default;
    /// The translation of `wrapperLoc` has "{0}" where the countdown goes.
    explicit TimerTextHelper(const Ref<engine::Text>& text, std::string wrapperLoc = {})
        : m_Text(text), m_WrapperLoc(std::move(wrapperLoc)) {}

    /// Rounds up to whole seconds.
    void Update(float seconds, const Converter& converter = nullptr);
    void Update(int seconds, const Converter& converter = nullptr);

private:
    std::optional<int> m_SecondsCache;
    std::optional<TimerTextData> m_DataCache;
    Ref<engine::Text> m_Text;
    std::string m_WrapperLoc;
    std::string m_Buffer;
};

/// A countdown with a description.
class TimerView : public engine::Behaviour {
    QUOR_TYPE(TimerView);

public:
    void SetTimer(float seconds) { m_TextHelper.Update(seconds); }
    void SetDescription(std::string text);
    void Show();
    void Hide();

private:
    void Awake() override { m_TextHelper = TimerTextHelper(m_Timer); }

    Ref<engine::Text> m_Timer;
    Ref<engine::Text> m_Description;
    TimerTextHelper m_TextHelper;
};
