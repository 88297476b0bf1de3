// The scenario commands that look at the hierarchy and touch the screen. A PATH names the active objects whose path
// ends in those names, as "Buttons/Ok" does.

#include <optional>

#include "engine/base/containers.h"
#include "engine/base/files.h"
#include "engine/base/strings.h"
#include "engine/gfx/screen.h"
#include "engine/host/scenario.h"
#include "engine/input/input.h"
#include "engine/scene/application.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics/text.h"

namespace engine {
namespace {

/// How far a target may drift in a frame, in pixels, and still count as being at rest.
constexpr float RestDistance = 1.0f;
/// One that never comes to rest is touched all the same after this many frames within reach.
constexpr int PatienceFrames = 60;
/// How long a drag takes to reach its end, in unscaled time rather than in frames: a window's frames come as fast as
/// the machine draws them, and a drag of so many frames would push the stick for longer the slower they come.
constexpr double DragSeconds = 0.2;
constexpr const char* NoSuchObject = "no active object has that path";

bool PathEndsWith(Ref<Transform> node, const std::vector<std::string>& names) {
    for (auto name = names.rbegin(); name != names.rend(); ++name, node = node->Parent()) {
        if (!node || node->Name() != *name) return false;
    }
    return true;
}

std::vector<Ref<Transform>> FindActive(std::string_view path) {
    const std::vector<std::string> names = Split(path, '/');
    std::vector<Ref<Transform>> found = FindObjectsOfType<Transform>();
    std::erase_if(found, [&](const Ref<Transform>& node) { return !PathEndsWith(node, names); });
    return found;
}

/// A point at which a touch lands on the element or on something inside it: its middle, if that is not covered.
std::optional<Vector2> ReachablePoint(const Ref<RectTransform>& element) {
    for (const Ref<RectTransform>& part : element->GetComponentsInChildren<RectTransform>()) {
        const Vector2 point = part->ScreenCenter();
        if (!Rect({}, Screen::Size()).Contains(point)) continue;
        const Ref<Graphic> hit = EventSystem::Raycast(point);
        if (hit && hit->GetTransform()->IsChildOf(element)) return point;
    }
    return std::nullopt;
}

std::string WhyUnreachable(const Ref<Transform>& node) {
    const Ref<RectTransform> element = Cast<RectTransform>(node);
    if (!element) return "it is no UI element";
    const Vector2 point = element->ScreenCenter();
    if (!Rect({}, Screen::Size()).Contains(point)) return "it is off the screen";
    const Ref<Graphic> hit = EventSystem::Raycast(point);
    return hit ? "a touch there lands on " + hit->GetSceneObject()->Path() : "nothing takes a touch there";
}

void Describe(const Transform& node, size_t depth, std::string& out) {
    const SceneObject& object = *node.GetSceneObject();
    if (!object.ActiveInHierarchy()) return;
    out += std::string(2 * depth, ' ') + object.Name();
    for (const Ref<Component>& component : object.Components()) {
        if (!Is<Transform>(component)) out += fmt::format(" [{}]", component->TypeName());
    }
    if (const auto* element = dynamic_cast<const RectTransform*>(&node)) {
        const Vector2 middle = element->ScreenCenter();
        out += fmt::format(" {:.0f}x{:.0f} at {:.0f},{:.0f}", element->Size().x, element->Size().y, middle.x, middle.y);
    }
    if (const Ref<Text> text = object.GetComponent<Text>()) {
        out += fmt::format(" \"{}\"", Replace(text->GetText(), "\n", "\\n"));
    }
    out += '\n';
    for (const Ref<Transform>& child : node.Children()) Describe(*child, depth + 1, out);
}

} // namespace

/// Waits until its target can be touched and is at rest, then plays a gesture on it.
class GestureCommand : public ScenarioCommand {
protected:
    /// Injects the input for one frame, counted from 0; returns true with the last.
    virtual bool Play(Vector2 start, int frame) = 0;

private:
    bool Step(Scenario&) override {
        if (m_Played) return !Input::HasPendingEvents() || Application::IsQuitRequested();
        if (m_Frame == 0 && !Aim()) return false;
        m_Played = Play(*m_Point, m_Frame++);
        return false;
    }

    bool Aim() {
        const std::optional<Vector2> previous = std::exchange(m_Point, std::nullopt);
        const std::vector<Ref<Transform>> matches = FindActive(Argument(0));
        for (const Ref<Transform>& match : matches) {
            const Ref<RectTransform> element = Cast<RectTransform>(match);
            if (element && !m_Point) m_Point = ReachablePoint(element);
        }
        if (!m_Point) {
            m_FramesInReach = 0;
            return Waiting(matches.empty() ? NoSuchObject : WhyUnreachable(matches.front()));
        }
        return (previous && Distance(*previous, *m_Point) <= RestDistance) || ++m_FramesInReach > PatienceFrames;
    }

    std::optional<Vector2> m_Point;
    int m_FramesInReach = 0;
    int m_Frame = 0;
    bool m_Played = false;
};

/// Presses and releases.
class TapCommand : public GestureCommand {
    bool Play(Vector2 start, int) override {
        Input::InjectTap(start);
        return true;
    }
};

/// Presses, moves by so many screen pixels with y upwards, holds there for so many seconds of unscaled time if
/// asked to, and releases, a frame after the end at the earliest.
class DragCommand : public GestureCommand {
    void Check() const override {
        Offset();
        HoldSeconds();
    }

    bool Play(Vector2 start, int frame) override {
        const double now = Time::UnscaledElapsed();
        if (frame == 0) m_Start = now;
        // A hair's leeway lets frames of a sixtieth reach the end on the twelfth, however their sum rounds.
        const double progress = (now - m_Start) / DragSeconds;
        const bool atEnd = progress >= 1.0 - 1e-4;
        const Vector2 point = Lerp(start, start + Offset(), atEnd ? 1.0f : static_cast<float>(progress));
        const bool wasAtEnd = m_HoldUntil.has_value();
        if (atEnd && !wasAtEnd) m_HoldUntil = now + HoldSeconds();
        const bool isLast = wasAtEnd && now >= *m_HoldUntil;
        const auto inject = frame == 0 ? Input::InjectTouchDown
                            : isLast   ? Input::InjectTouchUp
                                       : Input::InjectTouchMove;
        inject(point, 0);
        return isLast;
    }

    Vector2 Offset() const { return {Number(1), Number(2)}; }
    double HoldSeconds() const { return HasArgument(3) ? Number(3) : 0.0; }

    double m_Start = 0;
    std::optional<double> m_HoldUntil;
};

/// Waits until the object, or one inside it, shows exactly that text.
class ExpectTextCommand : public ScenarioCommand {
    bool Step(Scenario&) override {
        const std::vector<Ref<Transform>> matches = FindActive(Argument(0));
        std::vector<std::string> shown;
        for (const Ref<Transform>& match : matches) {
            for (const Ref<Text>& text : match->GetComponentsInChildren<Text>()) {
                if (text->Enabled()) shown.push_back(Replace(text->GetText(), "\n", "\\n"));
            }
        }
        if (ContainsItem(shown, Argument(1))) return true;
        return Waiting(matches.empty() ? NoSuchObject : fmt::format("it shows \"{}\"", Join("\", \"", shown)));
    }
};

/// Waits until there is such an active object.
class WaitForCommand : public ScenarioCommand {
    bool Step(Scenario&) override { return !FindActive(Argument(0)).empty() || Waiting(NoSuchObject); }
};

/// Waits until there is none.
class WaitGoneCommand : public ScenarioCommand {
    bool Step(Scenario&) override { return FindActive(Argument(0)).empty() || Waiting("it is still active"); }
};

/// Writes the active hierarchy, with components, rectangles and texts.
class DumpCommand : public ScenarioCommand {
    bool Step(Scenario&) override {
        std::string text;
        for (const Ref<SceneObject>& root : Scene::AllRoots()) Describe(*root->GetTransform(), 0, text);
        WriteFileAtomic(Argument(0), text);
        return true;
    }
};

} // namespace engine

QUOR_SCENARIO_COMMAND(engine::TapCommand, "tap PATH...");
QUOR_SCENARIO_COMMAND(engine::DragCommand, "drag PATH DX DY [SECONDS]");
QUOR_SCENARIO_COMMAND(engine::ExpectTextCommand, "expect-text PATH TEXT...");
QUOR_SCENARIO_COMMAND(engine::WaitForCommand, "wait-for PATH...");
QUOR_SCENARIO_COMMAND(engine::WaitGoneCommand, "wait-gone PATH...");
QUOR_SCENARIO_COMMAND(engine::DumpCommand, "dump FILE...");
