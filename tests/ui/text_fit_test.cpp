// Every window at every scale: each label, option button, check box and button shows its whole text
// inside its own rectangle, its frame and its window, and the text keeps clear of the controls beside
// it; the windows scale as a whole and the pictures are drawn in the screen's pixels. Measured with
// the fonts the controls draw with, at the scale the test runs at (the suite runs once as it is and
// once with QT_SCALE_FACTOR=1.5).
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QtTest>
#include <optional>

#include "all_windows.h"
#include "modal_driver.h"
#include "ui/picture_box.h"

using duello::test::TestWindow;
using Factory = duello::test::WindowFactory;

namespace {

/// Room kept between a text and the edge of anything beside or around it, in pixels.
constexpr int kClearance = 4;

/// The device pixel ratio the suite runs at.
qreal ScreenRatio() {
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? factor : 1.0;
}

/// A pixmap drawn for widget: the widget's size in the screen's pixels.
void CheckDrawnForScreen(const QPixmap& pixmap, const QWidget* widget, QSize logical) {
    QCOMPARE(pixmap.devicePixelRatio(), widget->devicePixelRatioF());
    QCOMPARE(pixmap.size(), (QSizeF(logical) * widget->devicePixelRatioF()).toSize());
}

QString Name(const QWidget* w) {
    return w->objectName().isEmpty()
               ? QStringLiteral("(%1 \"%2\")")
                     .arg(QLatin1String(w->metaObject()->className()), w->property("text").toString())
               : w->objectName();
}

/// Where the ink of a one-line text lands when drawn in rect with the given alignment.
QRect InkRect(const QFontMetrics& metrics, const QString& text, const QRect& rect, Qt::Alignment alignment) {
    const QRect ink = metrics.tightBoundingRect(text);  // relative to the pen position on the baseline
    const int advance = metrics.horizontalAdvance(text);
    int x = rect.left();
    if (alignment & Qt::AlignRight) x = rect.right() + 1 - advance;
    else if (alignment & Qt::AlignHCenter) x = rect.left() + (rect.width() - advance) / 2;
    int baseline = rect.top() + metrics.ascent();
    if (alignment & Qt::AlignBottom) baseline = rect.bottom() + 1 - metrics.descent();
    else if (alignment & Qt::AlignVCenter)
        baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    return QRect(x + ink.left(), baseline + ink.top(), ink.width(), ink.height());
}

/// The part of a control its text (and indicator) covers, in its parent's coordinates; none for
/// controls without a one-line text of their own.
std::optional<QRect> TextArea(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || label->wordWrap() || label->text().contains(QLatin1Char('\n'))) return {};
        const QRect inside = label->contentsRect().translated(label->pos());
        return InkRect(label->fontMetrics(), label->text(), inside, label->alignment());
    }
    const bool radio = qobject_cast<const QRadioButton*>(w) != nullptr;
    if (radio || qobject_cast<const QCheckBox*>(w)) {
        // The indicator, then the text in the place the style gives it.
        const auto* button = static_cast<const QAbstractButton*>(w);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect indicator = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
        const QRect contents = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
        const QRect text = InkRect(button->fontMetrics(), button->text(), contents, Qt::AlignLeft | Qt::AlignVCenter);
        return indicator.united(text).translated(button->pos());
    }
    return {};
}

/// What a control covers for its neighbours: its text where it has one, else its rectangle.
QRect Covered(const QWidget* w) { return TextArea(w).value_or(w->geometry()); }

QStringList Problems(QWidget* window) {
    QStringList problems;
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (!w->isVisibleTo(window) || !w->parentWidget()) continue;
        const QString name = Name(w);
        // Push buttons: the caption inside the button's face.
        if (const auto* button = qobject_cast<const QPushButton*>(w)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect face = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            if (button->fontMetrics().horizontalAdvance(button->text()) > face.width())
                problems << name + QStringLiteral(": caption wider than the button's face");
            continue;
        }
        const std::optional<QRect> area = TextArea(w);
        if (!area) continue;
        // Cut: the text leaves its own control.
        if (!w->geometry().contains(*area)) {
            problems << QStringLiteral("%1: text %2 cut by its rectangle %3")
                            .arg(name)
                            .arg(QDebug::toString(*area), QDebug::toString(w->geometry()));
        }
        // Cut or touching: the text reaches the frame or the window it stands in.
        QWidget* parent = w->parentWidget();
        std::optional<QRect> room;
        if (parent->isWindow()) room = parent->rect();
        if (auto* frame = qobject_cast<QFrame*>(parent); frame && frame->frameShape() != QFrame::NoFrame)
            room = frame->contentsRect().adjusted(kClearance, 0, -kClearance, 0);
        if (qobject_cast<QGroupBox*>(parent)) room = parent->rect().adjusted(1 + kClearance, 1, -1 - kClearance, -1);
        if (room && (area->left() < room->left() || area->right() > room->right())) {
            problems << QStringLiteral("%1: text %2 reaches the edge of %3 %4")
                            .arg(name, QDebug::toString(*area), Name(parent), QDebug::toString(*room));
        }
        // Touching: the text runs into a control beside it.
        const QRect clear = area->adjusted(-kClearance, 0, kClearance, 0);
        for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == w || !other->isVisibleTo(window)) continue;
            const QRect theirs = Covered(other);
            // A panel behind the text (a table's frame) is not beside it.
            if (clear.intersects(theirs) && !other->geometry().contains(*area))
                problems << QStringLiteral("%1: text %2 touches %3 %4")
                                .arg(name, QDebug::toString(*area), Name(other), QDebug::toString(theirs));
        }
    }
    return problems;
}

}  // namespace

class TextFitTest : public QObject {
    Q_OBJECT
private slots:
    void everyTextFits_data();
    void everyTextFits();
    void chartsAreDrawnInTheScreensPixels();
    void aboutPictureIsDrawnInTheScreensPixels();
};

void TextFitTest::everyTextFits_data() {
    QTest::addColumn<Factory>("make");
    for (const duello::test::WindowMaker& w : duello::test::AllWindows()) QTest::newRow(qPrintable(w.name)) << w.make;
}

void TextFitTest::everyTextFits() {
    QFETCH(Factory, make);
    TestWindow t;
    std::unique_ptr<QWidget> made = make(t);
    QWidget* window = made ? made.get() : t.window.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->devicePixelRatioF(), ScreenRatio());  // scaled as a whole
    const QStringList problems = Problems(window);
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
}

void TextFitTest::chartsAreDrawnInTheScreensPixels() {
    TestWindow t;
    duello::World& w = t.world();
    w.Selection = {w.StrategyTable[0], w.StrategyTable[1], w.StrategyTable[2]};
    t.window->FillMeetingGrid();
    t.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(t.window.get()));
    t.window->RunAndAnimate();
    QTRY_VERIFY(!t.window->replayTimer()->isActive());
    for (duello::ui::PictureBox* chart : {t.window->populationChart(), t.window->cooperationChart()}) {
        QCOMPARE(chart->devicePixelRatioF(), ScreenRatio());
        CheckDrawnForScreen(chart->Picture(), chart, chart->size());
    }
}

void TextFitTest::aboutPictureIsDrawnInTheScreensPixels() {
    TestWindow t;
    bool found = false;
    duello::test::OnModal(
        QStringLiteral("a_propos"),
        [](QDialog* box) {
            auto* picture = box->findChild<QLabel*>(QStringLiteral("Picture1"));
            QVERIFY(picture);
            QCOMPARE(box->devicePixelRatioF(), ScreenRatio());
            CheckDrawnForScreen(picture->pixmap(), box, QSize(340, 255));
        },
        &found);
    t.window->action(QStringLiteral("a_propos_de"))->trigger();
    QVERIFY(found);
}

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
