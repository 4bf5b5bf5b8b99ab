/*
 * Keeps one process-wide availability value behind a mutex; setting replaces it whole and reading
 * returns a copy, so both fields always belong together.
 */
#include "agent_availability.hpp"

#include <mutex>
#include <utility>

namespace lumaro::print {
namespace {

std::mutex availability_mutex;
AgentAvailability current;

}  // namespace

void set_agent_availability(AgentAvailability availability) {
    std::lock_guard lock(availability_mutex);
    current = std::move(availability);
}

AgentAvailability agent_availability() {
    std::lock_guard lock(availability_mutex);
    return current;
}

}  // namespace lumaro::print
