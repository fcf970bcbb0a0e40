// Building the controls of a dialog: named, in Times New Roman bold, placed in twips.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace duello::ui {

/// A scroll bar that can be reached with Tab and shows when it holds the keyboard focus (the style
/// draws no mark of its own on a scroll bar).
class FocusScrollBar : public QScrollBar {
public:
    explicit FocusScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// Default point size of the texts whose size the layout does not give.
inline constexpr double kPlainPoints = 9.75;

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, double points, int left, int top,
                  int width, int height);

/// A push button that is nobody's default until made so.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, double points, int left, int top,
                        int width, int height);

QLineEdit* MakeTextBox(QWidget* parent, const QString& name, double points, int left, int top, int width, int height);

/// Widens a control whose text and indicator need more room than its design width (option buttons
/// and check boxes draw a larger indicator than the design allowed for); left edge and height stay.
void WidenToText(QWidget* control);

/// A dialog window: object name, caption, fixed client size and position, all in twips.
void SetUpDialog(QDialog* dialog, const QString& name, const QString& caption, int left, int top, int width,
                 int height);

/// The tab order of the given controls, first to last.
void SetTabOrder(std::initializer_list<QWidget*> order);

/// The option buttons of one frame are a single tab stop, on the chosen option; the arrow keys move
/// between them.
void TabStopOnChosenOption(std::initializer_list<QRadioButton*> options);

}  // namespace duello::ui
