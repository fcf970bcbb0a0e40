#include "dynamics/dynamics.h"

#include "dynamics/ecological.h"
#include "dynamics/moran.h"

namespace duello {

namespace {

// Every dynamic, the default first: a new dynamic is its module and one line here.
const Dynamics* const kDynamics[] = {
    &EcologicalDynamics(),
    &MoranDynamics(),
};

}  // namespace

const Dynamics* FindDynamics(std::string_view name) {
    for (const Dynamics* d : kDynamics)
        if (d->Name() == name) return d;
    return nullptr;
}

std::vector<std::string> DynamicsNames() {
    std::vector<std::string> names;
    for (const Dynamics* d : kDynamics) names.emplace_back(d->Name());
    return names;
}

std::string DynamicsNamesText() {
    std::string text;
    for (const std::string& name : DynamicsNames()) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string UnknownDynamicsMessage(const std::string& name) {
    return "There is no dynamic named " + name + ": the dynamics are " + DynamicsNamesText() + ".";
}

}  // namespace duello
