#include "editors/definition_split.h"

namespace duello {

EditorInput EditorInputOf(const StrategyRecord& strategy) {
    EditorInput input;
    input.name = strategy.Name;
    input.comment = strategy.Comment;
    WithFamily(strategy.Family, [&]<class F>(F) { input.boxes = F::Split(strategy.Definition); });
    return input;
}

}  // namespace duello
