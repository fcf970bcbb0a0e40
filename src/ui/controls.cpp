/*
 * Creates dialog controls and sets how they take the keyboard focus. The Make functions give each
 * control an object name, font and place, and leave its ownership to the Qt parent. The other
 * functions work on existing widgets, and the two tab helpers divide the work: one fixes the
 * order, the other which option button takes part in it.
 */
#include "ui/controls.h"

#include <QPainter>
#include <algorithm>
#include <vector>

#include "ui/twips.h"
#include "ui/window_style.h"

namespace duello::ui {

FocusScrollBar::FocusScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void FocusScrollBar::paintEvent(QPaintEvent* event) {
    // The bar is painted first, as it would otherwise cover the focus mark.
    QScrollBar::paintEvent(event);
    if (!hasFocus()) return;
    QPainter p(this);
    DrawFocusMark(&p, rect());
}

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
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter could then
    // press one.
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
    // Only ever widens: a control already wider than its size hint keeps its width.
    control->resize(std::max(control->width(), control->sizeHint().width()), control->height());
}

void SetUpDialog(QDialog* dialog, const QString& name, const QString& caption, int left, int top, int width,
                 int height) {
    dialog->setObjectName(name);
    // A blank caption: given no text at all, the window system would show the program's name.
    dialog->setWindowTitle(caption.isEmpty() ? QStringLiteral(" ") : caption);
    dialog->setFixedSize(Px(width), Px(height));
    dialog->move(Px(left), Px(top));
}

void TabStopOnChosenOption(std::initializer_list<QRadioButton*> options) {
    // The slots outlive this call but the initializer list's array does not, so the pointers are
    // copied.
    const std::vector<QRadioButton*> all(options);
    auto update = [all] {
        for (QRadioButton* o : all) o->setFocusPolicy(o->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    // Choosing another option toggles two buttons, and each signal recomputes the policy of the
    // whole group.
    for (QRadioButton* o : all) QObject::connect(o, &QRadioButton::toggled, o, update);
    // Sets the starting state; if no option is checked yet, Tab reaches none of them.
    update();
}

void SetTabOrder(std::initializer_list<QWidget*> order) {
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}  // namespace duello::ui
