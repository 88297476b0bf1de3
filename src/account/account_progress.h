#pragma once

#include <string>
#include <string_view>

#include "account/account_substate.h"
#include "debug/commands/cheat_message.h"
#include "engine/base/containers.h"

class AccountBattleState;
class CampaignBaseData;
class IChapterData;

/// The highest completed room index by chapter ID. A chapter without an entry has not been played.
using ChapterRoomIndices = OrderedMap<std::string, int32_t>;

/// Adds the chapter, or raises its index; never lowers it.
void RaiseRoomIndex(ChapterRoomIndices& progress, const std::string& chapterID, int32_t roomIndex);

/// The progress substate's record.
class AccountProgressState : public DiskDirectorData {
    QUOR_TYPE(AccountProgressState);

public:
    ChapterRoomIndices& Progress() { return m_Progress; }

private:
    ChapterRoomIndices m_Progress;
};

/// How far the player has got in every chapter.
class AccountProgress : public QuorAccountSubstate<AccountProgressState> {
public:
    /// -1 for a chapter that was never played.
    int GetRoomIndex(std::string_view chapterID) const;
    bool IsChapterComplete(const IChapterData& chapter) const;
    bool IsChapterComplete(std::string_view chapterID) const;
    /// A fraction in whole hundredths, 1 when complete.
    float GetChapterCompletePercentage(const IChapterData& chapter) const;

    bool IsCampaignComplete(const CampaignBaseData& campaign) const;
    int GetCampaignCompletedChapters(const CampaignBaseData& campaign) const;
    /// The index of the last chapter before the first incomplete one; -1 when that is the first.
    int GetCampaignProgress(const CampaignBaseData& campaign) const;
    int GetCampaignProgress(std::string_view campaignID) const;

    /// These three are about the main campaign table.
    int GetHighestCompletedCampaignIndex() const;
    int GetCurrentCampaignIndex() const;
    /// The current campaign's number, counted from 1, plus the completed fraction of its chapter.
    float GetCompletedCampaignChapterProgress() const;

    /// Takes the room index that a run has reached, unless an earlier one got further.
    void RecordRun(const std::string& chapterID, int roomIndex);

    DiskDirectorType Type() const override { return DiskDirectorType::ClientOnly; }
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnInitializeFromDisk(bool firstInit) override {}
    void OnInitializeFromServer(const LoginResponse& login) override;

    void OnBattleComplete(const AccountBattleState& battle);
    void OnCheatChapter(const CheatMessage::SetChapter& cheat);
    void AnnounceIfComplete(const std::string& chapterID) const;
};
