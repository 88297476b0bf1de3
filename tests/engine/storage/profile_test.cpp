#include "engine/storage/profile.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/storage/preferences.h"
#include "engine/storage/protected_storage.h"
#include "engine/storage/settings.h"
#include "engine/storage/storage_problems.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::ThrowsMessage;

class ProfileTest : public testing::Test {
protected:
    void TearDown() override { Profile::Close(); }
    void Open() { Profile::Open(m_Folder.Path()); }

    TempFolder m_Folder;
};

/// Runs `work` in a child process and gives its wait status; an exception is exit code 1.
int RunInChild(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        try {
            work();
        } catch (const std::exception&) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

int s_StepsLeft = 0;

void Step() {
    if (s_StepsLeft-- == 0) raise(SIGKILL);
}

/// Kills this process at that step of SQLite's file changes; a write takes two steps, so it can be torn.
void DieAtDiskStep(int step) {
    s_StepsLeft = step;
    const auto write = +[](int file, const char* data, size_t size, off64_t offset) {
        Step();
        if (pwrite64(file, data, size / 2, offset) >= 0) Step();
        return pwrite64(file, data, size, offset);
    };
    const auto remove = +[](const char* path) {
        Step();
        const int result = unlink(path);
        Step();
        return result;
    };
    sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
    system->xSetSystemCall(system, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(write));
    system->xSetSystemCall(system, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(write));
    system->xSetSystemCall(system, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(remove));
}

void StoreVersion(char version) {
    Preferences::DeleteAll();
    Preferences::SetInt(std::string("only-") + version, 1);
    for (const char* key : {"a", "b", "c"}) Preferences::SetString(key, std::string(5000, version));
    Preferences::Save();
}

bool HoldsOnlyVersion(char version, char other) {
    for (const char* key : {"a", "b", "c"})
        if (Preferences::GetString(key) != std::string(5000, version)) return false;
    return Preferences::HasKey(std::string("only-") + version) && !Preferences::HasKey(std::string("only-") + other);
}

TEST_F(ProfileTest, KeepsTypedValuesAcrossRuns) {
    const std::string awkward("'); DROP TABLE preferences; --\0\xff", 32);
    Open();
    Preferences::SetInt("int", INT32_MIN);
    Preferences::SetFloat("whole", 2.0f);
    Preferences::SetFloat("nan", std::nanf(""));
    Preferences::SetString("digits", "12");
    Preferences::SetString("", "");
    Preferences::SetString(awkward, awkward);
    Preferences::SetInt("gone", 1);
    Preferences::Save();
    Preferences::DeleteKey("gone");
    Open();

    EXPECT_EQ(Preferences::FindInt("int"), INT32_MIN);
    EXPECT_EQ(Preferences::FindFloat("whole"), 2.0f);
    EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan")));
    EXPECT_EQ(Preferences::FindString("digits"), "12");
    EXPECT_EQ(Preferences::GetInt("digits", -1), -1);
    EXPECT_EQ(Preferences::FindString(""), "");
    EXPECT_EQ(Preferences::FindString(awkward), awkward);
    EXPECT_FALSE(Preferences::HasKey("gone"));
}

TEST_F(ProfileTest, AKillAtAnyStepOfAFlushLeavesTheOldOrTheNewValues) {
    int oldSeen = 0;
    int newSeen = 0;
    for (int step = 0;; ++step) {
        Open();
        StoreVersion('1');
        Profile::Close();
        const int status = RunInChild([&] {
            Open();
            DieAtDiskStep(step);
            StoreVersion('2');
        });
        Open();
        if (status == 0) break;
        ASSERT_TRUE(WIFSIGNALED(status));
        oldSeen += HoldsOnlyVersion('1', '2');
        newSeen += HoldsOnlyVersion('2', '1');
        ASSERT_EQ(oldSeen + newSeen, step + 1) << "mixed values after a kill at step " << step;
    }
    EXPECT_TRUE(HoldsOnlyVersion('2', '1'));
    EXPECT_GT(oldSeen, 20);
    EXPECT_GT(newSeen, 0);
}

TEST_F(ProfileTest, AFlushOnAFullDiskFailsAndTheNextOneCatchesUp) {
    const int status = RunInChild([&] {
        Open();
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full{20000, limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        Preferences::SetString("large", std::string(100000, 'x'));
        if (Preferences::Save() || Preferences::Save()) _exit(2);
        // Told once, not at every save.
        if (StorageProblems::Take().size() != 1) _exit(3);
        setrlimit(RLIMIT_FSIZE, &limit);
        Preferences::Save();
    });
    EXPECT_EQ(status, 0);
    Open();
    EXPECT_EQ(Preferences::GetString("large").size(), 100000u);
}

TEST_F(ProfileTest, AFirstLaunchOnAFullDiskOpensInMemoryAndCatchesUpLater) {
    const int status = RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full{0, limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        Open();
        const std::vector<StorageProblems::Problem> problems = StorageProblems::Take();
        if (!Profile::IsOpen() || problems.size() != 1 || problems[0].What != StorageProblems::Kind::CannotWrite)
            _exit(2);
        Preferences::SetInt("kept", 7);
        if (Preferences::Save()) _exit(3);
        setrlimit(RLIMIT_FSIZE, &limit);
        if (!Preferences::Save()) _exit(4);
        Profile::Close();
        _exit(0);
    });
    EXPECT_EQ(status, 0);
    Open();
    EXPECT_EQ(Preferences::GetInt("kept"), 7);
}

TEST_F(ProfileTest, SetsEachDamagedPreferenceFileAside) {
    const fs::path file = m_Folder / "preferences.db";
    Open();
    StoreVersion('1');
    Profile::Close();
    const std::string whole = ReadTextFile(file);
    const std::string damaged[] = {"not a database", whole.substr(0, whole.size() / 2),
                                   std::string(whole).replace(4096, 64, 64, '\x7f')};
    for (const std::string& contents : damaged) {
        WriteFileAtomic(file, contents);
        Open();
        EXPECT_FALSE(Preferences::HasKey("a"));
        Preferences::SetInt("fresh", 1);
        EXPECT_TRUE(Preferences::Save());
        Profile::Close();
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadTextFile(fmt::format("{}.damaged-{}", file.string(), i + 1)), damaged[i]);
    EXPECT_THAT(StorageProblems::Take(), testing::SizeIs(3));

    // A folder where the file belongs would otherwise stop every launch.
    fs::remove(file);
    fs::create_directories(file / "inside");
    Open();
    EXPECT_TRUE(fs::is_directory(file.string() + ".damaged-4"));
    Preferences::SetInt("fresh", 2);
    EXPECT_TRUE(Preferences::Save());
    const std::vector<StorageProblems::Problem> problems = StorageProblems::Take();
    ASSERT_THAT(problems, testing::SizeIs(1));
    EXPECT_EQ(problems[0].What, StorageProblems::Kind::SetAside);
}

TEST_F(ProfileTest, AFolderInPlaceOfTheLogIsSetAsideAndTheLogGoesOn) {
    const fs::path log = m_Folder / "quor.log";
    fs::create_directories(log / "inside");
    Open();
    Log::Warning("after the folder");
    EXPECT_TRUE(fs::is_directory(log.string() + ".damaged-1"));
    EXPECT_THAT(ReadTextFile(log), HasSubstr("after the folder"));
    const std::vector<StorageProblems::Problem> problems = StorageProblems::Take();
    ASSERT_THAT(problems, testing::SizeIs(1));
    EXPECT_EQ(problems[0].What, StorageProblems::Kind::SetAside);
    EXPECT_EQ(problems[0].File, log);
}

TEST_F(ProfileTest, ADamagedProfileSetsItsFileAsideAndSaysWhatCannotBeRead) {
    const fs::path preferences = m_Folder / "preferences.db";
    const fs::path key = m_Folder / "device.key";
    struct Case {
        const char* Name;
        std::function<void()> Damage;
        fs::path Aside;
        const char* Warning;
    };
    const Case cases[] = {
        {"a preference file of one byte", [&] { WriteFileAtomic(preferences, "x"); },
         m_Folder / "preferences.db.damaged-1", "preference file is damaged"},
        {"a preference file of a few bytes", [&] { WriteFileAtomic(preferences, "SQLite"); },
         m_Folder / "preferences.db.damaged-1", "preference file is damaged"},
        {"no device key", [&] { fs::remove(key); }, {}, "without the device key"},
        {"a device key of the wrong size", [&] { WriteFileAtomic(key, "short"); }, m_Folder / "device.key.damaged-1",
         "without the device key"},
        {"a folder as the device key", [&] { fs::remove(key), fs::create_directories(key / "inside"); },
         m_Folder / "device.key.damaged-1", "without the device key"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        for (const auto& entry : fs::directory_iterator(m_Folder.Path())) fs::remove_all(entry.path());
        Open();
        Preferences::SetString("secret", ProtectedStorage::Protect("hunter2"));
        Preferences::SetInt("kept", 1);
        Profile::Close();
        test.Damage();

        std::vector<std::string> warnings;
        const Log::ListenerId listener = Log::AddListener([&](LogLevel level, std::string_view message) {
            if (level == LogLevel::Warning) warnings.emplace_back(message);
        });
        Open();
        const std::string stored = Preferences::GetString("secret");
        for (int read = 0; read < 2 && !stored.empty(); ++read)
            EXPECT_EQ(ProtectedStorage::Unprotect(stored), std::nullopt);
        Log::RemoveListener(listener);

        ASSERT_EQ(warnings.size(), 1u) << "one line, said once";
        EXPECT_THAT(warnings[0], HasSubstr(test.Warning));
        EXPECT_THAT(warnings[0], testing::Not(HasSubstr("hunter2")));
        if (!test.Aside.empty()) EXPECT_TRUE(fs::exists(test.Aside));
        Profile::Close();
    }
}

TEST_F(ProfileTest, RefusesASecondClient) {
    Open();
    const auto secondClient = [&] {
        Profile::Close(); // Drops only the child's copy of the lock.
        EXPECT_THAT([&] { Open(); }, ThrowsMessage<IOException>(HasSubstr("in use by another client")));
        _exit(HasFailure());
    };
    EXPECT_EQ(RunInChild(secondClient), 0);
    Profile::Close();
    EXPECT_EQ(RunInChild([&] { Open(); }), 0);
}

TEST_F(ProfileTest, AFolderThatCannotBeWrittenOpensInMemoryAndIsReported) {
    WriteFileAtomic(m_Folder / "file", "");
    Profile::Open(m_Folder / "file/profile");
    ASSERT_TRUE(Profile::IsOpen());
    const std::vector<StorageProblems::Problem> problems = StorageProblems::Take();
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].What, StorageProblems::Kind::CannotWrite);
    EXPECT_THAT(problems[0].Detail, HasSubstr("file/profile"));

    // The game goes on with what it sets, and each save tries the file again; the player hears of it once.
    Preferences::SetInt("kept", 1);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(Preferences::GetInt("kept"), 1);
    EXPECT_TRUE(StorageProblems::Take().empty());
    ProtectedStorage::Protect("hunter2");
    const std::string secret = ProtectedStorage::Protect("hunter2");
    EXPECT_EQ(ProtectedStorage::Unprotect(secret), "hunter2");
    EXPECT_THAT(StorageProblems::Take(), testing::SizeIs(1));
    Profile::Close();
}

TEST_F(ProfileTest, OnlyTheSameProfileReadsAProtectedSecret) {
    Open();
    const std::string text = ProtectedStorage::Protect("hunter2");
    EXPECT_NE(text, ProtectedStorage::Protect("hunter2"));
    EXPECT_EQ(fs::status(m_Folder / "device.key").permissions(), fs::perms::owner_read | fs::perms::owner_write);

    Open();
    EXPECT_EQ(ProtectedStorage::Unprotect(text), "hunter2");
    EXPECT_EQ(ProtectedStorage::Unprotect(ProtectedStorage::Protect("")), "");
    std::string changed = text;
    changed[18] = changed[18] == 'A' ? 'B' : 'A';
    for (const std::string& bad : {changed, std::string("hunter2"), std::string()})
        EXPECT_EQ(ProtectedStorage::Unprotect(bad), std::nullopt);

    Profile::Open(m_Folder / "other");
    EXPECT_EQ(ProtectedStorage::Unprotect(text), std::nullopt);
}

TEST(Settings, ErrorsNameTheFileOrTheKey) {
    const TempFolder folder;
    const auto load = [&] { Settings::Load(folder / "settings.json"); };
    EXPECT_THAT(load, ThrowsMessage<IOException>(HasSubstr("settings.json")));
    for (const char* text : {"{\"iv\":", "[]"}) {
        WriteFileAtomic(folder / "settings.json", text);
        EXPECT_THAT(load, ThrowsMessage<FormatException>(HasSubstr("settings.json")));
    }
    std::string array = "[0";
    while (array.size() <= Settings::MaxFileSize) array += ",0";
    WriteFileAtomic(folder / "settings.json", array + "]");
    EXPECT_THAT(load, ThrowsMessage<IOException>(
                          testing::AllOf(HasSubstr("settings.json"), HasSubstr("larger than the limit"))));
    WriteFileAtomic(folder / "settings.json", R"({"iv": 1, "name": "a"})");
    load();
    EXPECT_EQ(Settings::GetString("name"), "a");
    EXPECT_THAT([] { Settings::GetString("iv"); }, ThrowsMessage<Exception>(HasSubstr("'iv'")));
    EXPECT_THAT([] { Settings::GetString("absent"); }, ThrowsMessage<Exception>(HasSubstr("'absent'")));
}

} // namespace
} // namespace engine
