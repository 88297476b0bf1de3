#include "combat/projectiles/shot_flight.h"

#include <array>
#include <memory>
#include <vector>

namespace {

/// The records of every shot, in blocks that never move, handed out in the order of the shots' making; one given
/// back is handed out again first. A shot may outlive its pool's director, so the records belong to nobody and last
/// as long as the process.
class ShotFlights {
public:
    ShotFlight* Take() {
        if (m_Free.empty() && !m_Held.empty()) TakeBackHeld();
        if (!m_Free.empty()) {
            ShotFlight* const flight = m_Free.back();
            m_Free.pop_back();
            // Made anew in place: its union of the step's values has no assignment.
            std::construct_at(flight);
            return flight;
        }
        if (m_Used == BlockSize || m_Blocks.empty()) {
            m_Blocks.push_back(std::make_unique<Block>());
            m_Used = 0;
        }
        return &(*m_Blocks.back())[m_Used++];
    }
    /// One that a pool still reads waits until the pool lets go.
    void Give(ShotFlight* flight) { (flight->Drive.Watched ? m_Held : m_Free).push_back(flight); }

private:
    static constexpr size_t BlockSize = 64;
    using Block = std::array<ShotFlight, BlockSize>;

    std::vector<std::unique_ptr<Block>> m_Blocks;
    size_t m_Used = 0;
    std::vector<ShotFlight*> m_Free;
    std::vector<ShotFlight*> m_Held;

    void TakeBackHeld() {
        std::erase_if(m_Held, [this](ShotFlight* flight) {
            if (flight->Drive.Watched) return false;
            m_Free.push_back(flight);
            return true;
        });
    }
};

ShotFlights& Flights() {
    static auto& flights = *new ShotFlights;
    return flights;
}

} // namespace

ShotFlightHold::ShotFlightHold() : m_Flight(Flights().Take()) {}

ShotFlightHold::~ShotFlightHold() {
    if (m_GivesBack) Flights().Give(m_Flight);
}
