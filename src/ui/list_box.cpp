#include "ui/list_box.h"

#include <QEvent>

namespace duello::ui {

namespace {

// Watches the list's viewport; the press before the double-click has already moved the selection.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Taken here: the handler may rebuild the list under the view's own double-click handling.
        if (event->type() == QEvent::MouseButtonDblClick) {
            handler_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

}  // namespace

int SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void OnDoubleClick(QListWidget* list, std::function<void()> handler) {
    list->viewport()->installEventFilter(new DoubleClickFilter(list, std::move(handler)));
}

}  // namespace duello::ui
