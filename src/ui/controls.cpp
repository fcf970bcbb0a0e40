#include "ui/controls.h"

#include <algorithm>

#include "ui/twips.h"

namespace duello::ui {

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, double points, int left, int top,
                  int width, int height) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(TimesBold(points));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(label, left, top, width, height);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, double points, int left, int top,
                        int width, int height) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(TimesBold(points));
    button->setAutoDefault(false);
    Place(button, left, top, width, height);
    return button;
}

QLineEdit* MakeTextBox(QWidget* parent, const QString& name, double points, int left, int top, int width, int height) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFont(TimesBold(points));
    Place(box, left, top, width, height);
    return box;
}

void WidenToText(QWidget* control) {
    control->resize(std::max(control->width(), control->sizeHint().width()), control->height());
}

void SetUpDialog(QDialog* dialog, const QString& name, const QString& caption, int left, int top, int width,
                 int height) {
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setFixedSize(Px(width), Px(height));
    dialog->move(Px(left), Px(top));
}

void SetTabOrder(std::initializer_list<QWidget*> order) {
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}  // namespace duello::ui
