// The spatial game's plain kernel alone, as a program: G generations (default 200) of 512 × 512 cells from
// the random start of data/spatial.met (always cooperate 90 : always defect 10, R = 20, T = 37, S = P = 0)
// shuffled with the spatial stream's seed S (default 1791095845, the first draw after seed 1, which
// `duello-cli spatial --seed 1` takes). Prints the defectors of the last lattice. `make bench-spatial`
// times it against the whole duello-cli spatial doing the same work.
#include <cstdio>
#include <cstdlib>

#include "dynamics/spatial_game.h"
#include "spatial_kernel.h"

int main(int argc, char** argv) {
    const int generations = argc > 1 ? std::atoi(argv[1]) : 200;
    duello::SpatialDef d;
    d.participants = 2;
    d.scores = {20, 0, 37, 0};
    d.populations = {90, 10};
    d.width = d.height = duello::SpatialKernel::kSide;
    d.seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1791095845u;
    duello::SpatialKernel kernel(duello::StartLattice(d), {20, 0, 37, 0});
    int64_t defectors = 0;
    for (int g = 0; g < generations; ++g) defectors = kernel.Generation();
    std::printf("%lld\n", static_cast<long long>(defectors));
    return 0;
}
