/*
 * Turns a script into a list of checked commands, then runs them between frames and keeps the
 * first thing that went wrong. The constructor parses all lines before a command runs. `Step` runs
 * the current command and goes on to the next within the same call, until one is not done or the
 * script is over. Errors logged meanwhile are queued under a mutex by the log listener, and judged
 * on the thread that calls `Step` or `Verdict`.
 */
#include "engine/host/scenario.h"

#include <iomanip>
#include <sstream>

#include "engine/base/exception.h"
#include "engine/base/strings.h"
#include "engine/reflect/type.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

const Type& FindCommand(std::string_view name) {
    for (const Type* type : TypeTable::All()) {
        const auto* usage = type->FindMark<ScenarioUsage>();
        if (usage && Split(usage->Text, ' ').front() == name) return *type;
    }
    throw FormatException(fmt::format("there is no command \"{}\"", name));
}

/// An argument with spaces, or an empty one, goes in double quotes.
bool ReadArgument(std::istream& words, bool takesRest, std::string& argument) {
    words >> std::ws;
    // A quoted last argument ends at its closing quote, so words after it count as surplus in
    // `ParseCommand`.
    if (takesRest && words.peek() != '"') return static_cast<bool>(std::getline(words, argument));
    return static_cast<bool>(words >> std::quoted(argument));
}

Ref<ScenarioCommand> ParseCommand(const std::string& line) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    const Type& type = FindCommand(name);
    const std::string& usage = type.FindMark<ScenarioUsage>()->Text;
    const std::vector<std::string> parameters = Split(usage, ' ');

    std::vector<std::string> arguments(parameters.size() - 1);
    bool complete = true;
    // For "wait 5" under "wait SECONDS [FRAME]" there are two slots. The second finds the end of
    // the line, and the list shrinks to one, so that `HasArgument(1)` is false.
    for (size_t i = 0; i < arguments.size(); ++i) {
        // A parameter in brackets may be left out, and so may all after it.
        if (parameters[i + 1].starts_with('[') && (words >> std::ws).eof()) {
            arguments.resize(i);
            break;
        }
        complete = complete && ReadArgument(words, parameters[i + 1].ends_with("..."), arguments[i]);
    }
    if (std::string surplus; !complete || words >> surplus) throw FormatException("the usage is: " + usage);

    Ref<ScenarioCommand> command = Cast<ScenarioCommand>(type.Create());
    // `Check` reads the arguments, so they are set first.
    command->SetArguments(std::move(arguments));
    command->Check();
    return command;
}

} // namespace

Scenario::Scenario(std::string name, std::string_view text) : m_Name(std::move(name)) {
    int number = 0;
    for (const std::string& raw : Split(text, '\n')) {
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line.starts_with('#')) continue;
        try {
            m_Lines.push_back({number, line, ParseCommand(line)});
        } catch (const std::exception& error) {
            throw FormatException(fmt::format("{}:{}: {}", m_Name, number, error.what()));
        }
    }
    // Comes last, since a throw above skips the destructor and would leave the log a listener to a
    // dead object.
    m_Listener = Log::AddListener([this](LogLevel level, std::string_view message) { OnLog(level, message); });
}

Scenario::~Scenario() {
    Log::RemoveListener(m_Listener);
}

void Scenario::Step() {
    CheckErrors();
    while (!IsOver()) {
        const bool done = StepLine(m_Lines[m_Next]);
        // Judged before `m_Next` moves on, so that a failure names the line that was running.
        CheckErrors();
        if (!done) return;
        ++m_Next;
        m_LineStart.reset();
        m_ExtraTime = 0.0f;
        m_FrameSeconds = 0.0f;
    }
}

std::optional<std::string> Scenario::Verdict() {
    CheckErrors();
    if (!IsOver()) Fail("the program quit before this was done");
    for (const DeclaredError& declared : m_Declared) {
        if (declared.IsMissing) Fail(fmt::format("the expected error \"{}\" was never logged", declared.Text));
    }
    return m_Failure;
}

double Scenario::Elapsed() const {
    return m_LineStart ? Time::UnscaledElapsed() - *m_LineStart : 0.0;
}

void Scenario::DeclareError(std::string text, bool required) {
    m_Declared.push_back({std::move(text), required});
}

bool Scenario::StepLine(const Line& line) {
    if (!m_LineStart) m_LineStart = Time::UnscaledElapsed();
    try {
        if (line.Command->Step(*this)) return true;
        // "wait 100" allows itself 100 s on top of the default 60, so it would time out only past
        // 160 s.
        if (Elapsed() > m_Timeout + m_ExtraTime) {
            Fail(Trim(fmt::format("timed out after {} s: {}", m_Timeout, line.Command->Obstacle()), ": "));
        }
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    return false;
}

void Scenario::OnLog(LogLevel level, std::string_view message) {
    if (level < LogLevel::Assert) return;
    const std::lock_guard lock(m_ErrorsMutex);
    m_NewErrors.emplace_back(message);
}

void Scenario::CheckErrors() {
    const std::lock_guard lock(m_ErrorsMutex);
    for (const std::string& error : std::exchange(m_NewErrors, {})) {
        bool isDeclared = false;
        for (DeclaredError& declared : m_Declared) {
            // The search does not stop at a match: one error meets every declaration whose text it
            // contains.
            if (!Contains(error, declared.Text)) continue;
            declared.IsMissing = false;
            isDeclared = true;
        }
        if (!isDeclared) Fail("an undeclared error was logged: " + error);
    }
}

void Scenario::Fail(std::string_view reason) {
    // The first failure stays, and later ones do not replace it.
    if (m_Failure) return;
    // After the last line there is no current one to name, and `m_Lines[m_Next]` would be out of
    // range.
    m_Failure = m_Next == m_Lines.size()
                    ? fmt::format("{}: {}", m_Name, reason)
                    : fmt::format("{}:{}: {}: {}", m_Name, m_Lines[m_Next].Number, m_Lines[m_Next].Text, reason);
}

} // namespace engine
