/*
 * Stands in for a milestone track behind the controller interface. The rows are fixed at
 * construction, while the test writes the points and the claimed count directly. The claim and
 * target queries pass all of these to the shared MilestoneTrack functions, so the answers follow
 * those rules and not a copy kept here. A claim is recorded and changes neither number.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/format.h"
#include "liveops/milestones/milestone_controller.h"
#include "liveops/milestones/milestone_list_item.h"
#include "liveops/milestones/milestone_reward_data.h"

namespace test {

/// A milestone row with a threshold and nothing to pay; its dispenser ID is its own ID.
class TestMilestoneRow : public IMilestoneRewardData {
public:
    TestMilestoneRow(std::string id, int32_t points) : m_ID(std::move(id)), m_Points(points) {}
    int32_t RequiredPoints() const override { return m_Points; }
    const std::string& ReferenceDispenserID() const override { return m_ID; }
    const std::string& ID() const override { return m_ID; }
    Ref<ItemDispenserData> ActualDispenser() const override { return nullptr; }
    bool HasRarityFX() const override { return false; }
    const std::string& CollectionID() const override { return m_Track; }

private:
    std::string m_ID;
    // A member and not a literal in the getter, because CollectionID returns a reference that has
    // to outlive the call.
    std::string m_Track = "Track";
    int32_t m_Points;
};

/// A track of rows named Row0, Row1, …, whose points and claimed count the test sets.
class TestMilestoneTrack : public IMilestoneController {
public:
    explicit TestMilestoneTrack(std::initializer_list<int32_t> thresholds) {
        // The name takes the list's size before the row is added, so thresholds {10, 20} give Row0
        // at 10 and Row1 at 20, in the order given.
        for (const int32_t points : thresholds)
            m_Rows.push_back(New<TestMilestoneRow>(Concat("Row", m_Rows.size()), points));
    }
    int32_t GetPointsAmount() const override { return Points; }
    std::vector<Ref<IMilestoneRewardData>> GetMilestoneRewardData() const override { return m_Rows; }
    bool HasMilestoneBeenClaimed(const IMilestoneRewardData& data) const override {
        return MilestoneTrack::IsClaimed(m_Rows, Claimed, data);
    }
    bool CanMilestoneRewardBeClaimed(const IMilestoneRewardData& data, int32_t offset) const override {
        return MilestoneTrack::CanClaim(m_Rows, Claimed, Points, data, offset);
    }
    Ref<IMilestoneRewardData> GetNextClaimableReward(int32_t& index) const override {
        return MilestoneTrack::NextClaimable(m_Rows, Claimed, Points, index);
    }
    Ref<IMilestoneRewardData> GetNextTargetReward() const override {
        return MilestoneTrack::NextTarget(m_Rows, Claimed, Points);
    }
    int32_t GetHighestPointReward(Ref<IMilestoneRewardData>& row) const override {
        return MilestoneTrack::HighestPoints(m_Rows, row);
    }
    // Claimed stays as it was, so the same row can be claimed and recorded again until the test
    // raises the count.
    void ClaimMilestoneReward(const Ref<MilestoneListItem>& item) override { Claims.push_back(item->MilestoneData()); }

    int32_t Points = 0;
    int32_t Claimed = 0;
    std::vector<Ref<IMilestoneRewardData>> Claims;

private:
    std::vector<Ref<IMilestoneRewardData>> m_Rows;
};

} // namespace test
