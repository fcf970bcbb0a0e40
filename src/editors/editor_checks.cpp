#include "editors/editor_checks.h"

namespace duello {

EditorCheck CheckEditor(const EditorFamily& family, const EditorInput& input) {
    EditorCheck r;
    r.record.Family = family.code;
    r.record.Population = 100;
    r.record.Comment = input.comment;
    std::vector<std::string> boxes = input.boxes;
    boxes.resize(family.boxes.size());
    WithFamily(family.code, [&]<class F>(F) { F::Check(boxes, input.name, r); });
    return r;
}

}  // namespace duello
