/*
 * Keeps the server's lasting state in one SQLite database. Apart from the constructor, the methods
 * here run their statements without opening a transaction, so a caller whose steps must stand or
 * fall together wraps them in `Transact`. Passwords and session IDs are random texts handed to the
 * caller when made, and are looked up later by their digests.
 */
#include "apps/server/store.h"

#include "apps/server/errors.h"
#include "engine/base/format.h"
#include "engine/storage/crypto.h"

namespace server {
namespace {

namespace fs = std::filesystem;
using engine::Database;
using std::string;

// `RandomText` writes these as 32 hexadecimal digits.
constexpr size_t SecretBytes = 16;
constexpr int64_t SessionsPerAccount = 16;
constexpr std::string_view SessionSecret = "sessionSecret";

// Run at each start. An existing table is left as it is, so a column changed here does not reach a
// database made earlier. AUTOINCREMENT never gives a serial twice, so a higher serial is always a
// later session, which `OpenSession` and `IsSuperseded` rely on. A receipt's digest may be NULL,
// and UNIQUE lets many rows be so.
constexpr const char* Schema[] = {
    "CREATE TABLE IF NOT EXISTS server (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY, state TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS passwords (account TEXT, digest TEXT, PRIMARY KEY (account, digest))",
    R"(CREATE TABLE IF NOT EXISTS sessions (
        serial INTEGER PRIMARY KEY AUTOINCREMENT, digest TEXT UNIQUE NOT NULL, account TEXT NOT NULL,
        conflicts INTEGER NOT NULL, number INTEGER NOT NULL DEFAULT 0, request TEXT NOT NULL DEFAULT '',
        reply TEXT NOT NULL DEFAULT ''))",
    R"(CREATE TABLE IF NOT EXISTS links (
        platform TEXT, platform_user TEXT, account TEXT NOT NULL,
        PRIMARY KEY (platform, platform_user), UNIQUE (platform, account)))",
    R"(CREATE TABLE IF NOT EXISTS receipts (
        serial INTEGER PRIMARY KEY AUTOINCREMENT, digest TEXT UNIQUE, account TEXT NOT NULL, product TEXT NOT NULL,
        issued INTEGER NOT NULL, redeemed INTEGER NOT NULL DEFAULT 0, acknowledged INTEGER NOT NULL DEFAULT 0))",
    "CREATE TABLE IF NOT EXISTS validation_failures (account TEXT PRIMARY KEY, count INTEGER NOT NULL)",
    R"(CREATE TABLE IF NOT EXISTS identities (
        platform TEXT, platform_user TEXT, secret TEXT NOT NULL, PRIMARY KEY (platform, platform_user)))",
};

// `ReadReceipt` takes the columns by position, so the two change together.
constexpr std::string_view ReceiptColumns = "serial, account, product, issued, redeemed, acknowledged";

IssuedReceipt ReadReceipt(const Database::Row& row) {
    return {std::get<int64_t>(row[0]), std::get<string>(row[1]),       std::get<string>(row[2]),
            std::get<int64_t>(row[3]), std::get<int64_t>(row[4]) != 0, std::get<int64_t>(row[5]) != 0};
}

/// SQLite would make the file readable by everyone.
const fs::path& MakePrivate(const fs::path& file) {
    // SQLite takes an empty file for a new database and keeps the file's permissions. A file that
    // already exists keeps the access it has.
    if (!fs::exists(file)) engine::WriteFileAtomic(file, std::string_view(), engine::FileAccess::OwnerOnly);
    return file;
}

// No row and an empty text look the same to the caller, which is how the callers here recognise an
// absent value.
string FirstText(const std::vector<Database::Row>& rows) {
    return rows.empty() ? string() : std::get<string>(rows[0][0]);
}

/// The server makes every password from 128 random bits, so there is no guessing that a slow hash would hinder.
string PasswordDigest(std::string_view accountID, std::string_view password) {
    // With the account in the digest, the same password gives different digests for two accounts.
    return DigestOf(Concat(accountID, ":", password));
}

} // namespace

string RandomText(size_t bytes) {
    return engine::ToHex(engine::SecureRandomBytes(bytes));
}

string DigestOf(std::string_view text) {
    return engine::ToHex(engine::Sha256(engine::AsBytes(text)));
}

Store::Store(const fs::path& file) : m_Database(MakePrivate(file)) {
    Transact([this] {
        for (const char* statement : Schema) m_Database.Run(statement);
        // Made once and then kept, because `SessionKey` depends on it: a new secret would change
        // the key of every open session.
        if (GetValue(SessionSecret).empty()) SetValue(SessionSecret, RandomText(SecretBytes));
    });
}

string Store::GetValue(std::string_view key) {
    return FirstText(m_Database.Run("SELECT value FROM server WHERE key = ?", {string(key)}));
}

void Store::SetValue(std::string_view key, std::string_view value) {
    // Leaves the database alone when the value is already there.
    if (GetValue(key) != value) m_Database.Run("REPLACE INTO server VALUES (?, ?)", {string(key), string(value)});
}

Account Store::LoadAccount(const TableSets& variants, std::string_view id) {
    const string state = FirstText(m_Database.Run("SELECT state FROM accounts WHERE id = ?", {string(id)}));
    if (state.empty()) throw Refusal(Concat("There is no account '", id, "'"), ErrorCode::BadCredentials);
    return {variants, engine::Json::Parse(state)};
}

// Replaces the whole state, so the account should have been loaded in the same transaction, or
// changes saved in between are lost.
void Store::SaveAccount(const Account& account) {
    m_Database.Run("REPLACE INTO accounts VALUES (?, ?)", {account.ID, account.ToJson().Dump()});
}

// Adds to the account's passwords without ending earlier ones, and `IsPassword` accepts any of
// them.
string Store::IssuePassword(std::string_view accountID) {
    string password = RandomText(SecretBytes);
    m_Database.Run("INSERT INTO passwords VALUES (?, ?)", {string(accountID), PasswordDigest(accountID, password)});
    return password;
}

bool Store::IsPassword(std::string_view accountID, std::string_view password) {
    const auto rows = m_Database.Run("SELECT 1 FROM passwords WHERE account = ? AND digest = ?",
                                     {string(accountID), PasswordDigest(accountID, password)});
    return !rows.empty();
}

string Store::OpenSession(std::string_view accountID, int64_t conflicts) {
    string id = RandomText(SecretBytes);
    m_Database.Run("INSERT INTO sessions (digest, account, conflicts) VALUES (?, ?, ?)",
                   {DigestOf(id), string(accountID), conflicts});
    // Keeps the account's 16 newest sessions. LIMIT -1 means no limit, and is there because SQLite
    // takes OFFSET only after a LIMIT. With serials 1 to 17, the offset skips 17 down to 2, and 1
    // is deleted.
    m_Database.Run(
        "DELETE FROM sessions WHERE serial IN"
        " (SELECT serial FROM sessions WHERE account = ? ORDER BY serial DESC LIMIT -1 OFFSET ?)",
        {string(accountID), SessionsPerAccount});
    return id;
}

std::optional<Session> Store::FindSession(std::string_view id) {
    const auto rows = m_Database.Run(
        "SELECT serial, account, conflicts, number, request, reply FROM sessions WHERE digest = ?", {DigestOf(id)});
    if (rows.empty()) return {};
    const Database::Row& row = rows[0];
    return Session{std::get<int64_t>(row[0]), std::get<string>(row[1]), std::get<int64_t>(row[2]),
                   std::get<int64_t>(row[3]), std::get<string>(row[4]), std::get<string>(row[5])};
}

// Writes back only what a message changes. The account and the conflict count stay as they were
// when the session was opened.
void Store::SaveSession(const Session& session) {
    m_Database.Run("UPDATE sessions SET number = ?, request = ?, reply = ? WHERE serial = ?",
                   {session.LastNumber, session.LastRequestDigest, session.LastReply, session.Serial});
}

// A later session counts only once a message in it has been answered, which raises its number
// above 0. Opening one does not yet shut out the earlier session.
bool Store::IsSuperseded(const Session& session) {
    const auto rows = m_Database.Run("SELECT 1 FROM sessions WHERE account = ? AND serial > ? AND number > 0",
                                     {session.AccountID, session.Serial});
    return !rows.empty();
}

// The first 32 of the digest's 64 hexadecimal digits. Nothing is looked up by the ID, so an
// unknown one gets a key too.
string Store::SessionKey(std::string_view sessionID) {
    return DigestOf(Concat(sessionID, GetValue(SessionSecret))).substr(0, 2 * SecretBytes);
}

// The first sign-in stores its digest, and for later ones the insert is ignored. Reading the row
// back then serves both cases: a new user matches what was just stored, and a known one has to
// match the old secret.
bool Store::SignInIdentity(const SignIn& signIn, std::string_view secretDigest) {
    m_Database.Run("INSERT OR IGNORE INTO identities VALUES (?, ?, ?)",
                   {signIn.Platform, signIn.PlatformUserID, string(secretDigest)});
    return FirstText(m_Database.Run("SELECT secret FROM identities WHERE platform = ? AND platform_user = ?",
                                    {signIn.Platform, signIn.PlatformUserID})) == secretDigest;
}

string Store::FindOwner(const SignIn& signIn) {
    return FirstText(m_Database.Run("SELECT account FROM links WHERE platform = ? AND platform_user = ?",
                                    {signIn.Platform, signIn.PlatformUserID}));
}

// REPLACE also deletes rows that clash with either uniqueness rule. The platform user loses its
// former account, and the account loses its former user on that platform, but links on other
// platforms stay.
void Store::Link(const SignIn& signIn, std::string_view accountID) {
    m_Database.Run("REPLACE INTO links VALUES (?, ?, ?)", {signIn.Platform, signIn.PlatformUserID, string(accountID)});
}

std::vector<SignIn> Store::LinksOf(std::string_view accountID) {
    std::vector<SignIn> links;
    for (const Database::Row& row : m_Database.Run(
             "SELECT platform, platform_user FROM links WHERE account = ? ORDER BY platform", {string(accountID)})) {
        links.push_back({std::get<string>(row[0]), std::get<string>(row[1])});
    }
    return links;
}

IssuedReceipt Store::IssueReceipt(std::string_view accountID, std::string_view productID, int64_t issued) {
    m_Database.Run("INSERT INTO receipts (account, product, issued) VALUES (?, ?, ?)",
                   {string(accountID), string(productID), issued});
    // The serial is the table's rowid, so this finds the row just inserted, provided that no other
    // insert on the connection comes between.
    const auto rows =
        m_Database.Run(Concat("SELECT ", ReceiptColumns, " FROM receipts WHERE serial = last_insert_rowid()"));
    return ReadReceipt(rows.at(0));
}

// Until this is called the digest is NULL, and `FindReceipt` cannot find the receipt.
void Store::SetReceiptDigest(int64_t serial, std::string_view digest) {
    m_Database.Run("UPDATE receipts SET digest = ? WHERE serial = ?", {string(digest), serial});
}

std::optional<IssuedReceipt> Store::FindReceipt(std::string_view transactionDigest) {
    const auto rows = m_Database.Run(Concat("SELECT ", ReceiptColumns, " FROM receipts WHERE digest = ?"),
                                     {string(transactionDigest)});
    if (rows.empty()) return {};
    return ReadReceipt(rows[0]);
}

// Independent of acknowledgement: a redeemed receipt is still listed by `UnacknowledgedReceipts`
// until `MarkAcknowledged` is called for it.
void Store::MarkRedeemed(int64_t serial) {
    m_Database.Run("UPDATE receipts SET redeemed = 1 WHERE serial = ?", {serial});
}

void Store::MarkAcknowledged(int64_t serial) {
    m_Database.Run("UPDATE receipts SET acknowledged = 1 WHERE serial = ?", {serial});
}

// Oldest first, since serials grow with each receipt issued.
std::vector<IssuedReceipt> Store::UnacknowledgedReceipts(std::string_view accountID) {
    std::vector<IssuedReceipt> receipts;
    for (const Database::Row& row : m_Database.Run(
             Concat("SELECT ", ReceiptColumns, " FROM receipts WHERE account = ? AND acknowledged = 0 ORDER BY serial"),
             {string(accountID)}))
        receipts.push_back(ReadReceipt(row));
    return receipts;
}

// An account has no row before its first failure, which reads as 0.
int64_t Store::ValidationFailures(std::string_view accountID) {
    const auto rows = m_Database.Run("SELECT count FROM validation_failures WHERE account = ?", {string(accountID)});
    return rows.empty() ? 0 : std::get<int64_t>(rows[0][0]);
}

// The first failure inserts a 1 and later ones meet that row and add to it, so three calls leave
// 3.
void Store::CountValidationFailure(std::string_view accountID) {
    m_Database.Run(
        "INSERT INTO validation_failures VALUES (?, 1) ON CONFLICT (account) DO UPDATE SET count = count + 1",
        {string(accountID)});
}

} // namespace server
