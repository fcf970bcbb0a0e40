// A dynamic: what a run makes of the round robin's tables and the start populations, generation
// after generation. Each dynamic is one module of this folder, found by its name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/run_results.h"
#include "port/random.h"

namespace duello {

class Dynamics {
public:
    virtual ~Dynamics() = default;

    /// The name that chooses it (`--dynamics NAME`): lower case, no blanks.
    virtual std::string_view Name() const = 0;

    /// Why def cannot be run by this dynamic, checked before any meeting is played; empty when it can.
    virtual std::string Refusal(const RunDef& def) const = 0;

    /// Turns the round robin's complete tables and the start populations of def into out (every
    /// field of out is overwritten; its buffers are reused). rng is the main generator, standing
    /// after the round robin's draws: a dynamic that draws seeds a stream of its own from it, and
    /// one that does not leaves it alone. Returns why the run stops without results; empty on success.
    virtual std::string Evolve(const RunDef& def, const RoundRobin& tables, Random& rng, Trajectory& out) const = 0;
};

/// The dynamic of that name; null when there is none.
const Dynamics* FindDynamics(std::string_view name);

/// The names of every dynamic, the default (kDefaultDynamics) first.
std::vector<std::string> DynamicsNames();

/// The names joined by ", " (for help texts and messages).
std::string DynamicsNamesText();

/// The refusal of a name that is no dynamic, listing the names.
std::string UnknownDynamicsMessage(const std::string& name);

}  // namespace duello
