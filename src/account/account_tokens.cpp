/*
 * Registers the account token types and generates one token for each row of the chapter table.
 */
#include "account/account_tokens.h"

#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "run/chapters/chapter_data.h"

QUOR_REGISTER(AccountTokenData) {}
QUOR_REGISTER(AccountTokenDataDB) {}
QUOR_REGISTER(AccountRunsPerChapterTokenDataSource) {}
QUOR_REGISTER(TokenCatalogData) {}
QUOR_REGISTER(TokenCatalog) {}

// Chapter "C1" gives "TK_Rn_C1". The generator below names its rows through this method, so
// changing the prefix renames every generated token.
std::string AccountTokenDataDB::GetRunsPerChapterID(std::string_view chapterID) {
    return Concat("TK_Rn_", chapterID);
}

void AccountRunsPerChapterTokenDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ChapterDataDB>());
}

AccountRunsPerChapterTokenDataSource::DataStruct AccountRunsPerChapterTokenDataSource::OnGenerateData(std::string&) {
    DataStruct tokens;
    for (const auto& chapter : ChapterDataDB::GetValues())
        tokens.push_back(DataBin::Create<AccountTokenData>(AccountTokenDataDB::GetRunsPerChapterID(chapter->ID())));
    return tokens;
}
