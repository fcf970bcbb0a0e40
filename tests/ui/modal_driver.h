// Driving modal dialogs from a test: the action runs once the dialog of that name is the active
// modal widget. A dialog that never shows up fails the test instead of hanging it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace duello::test {

/// Runs act on the modal dialog named name as soon as it is shown; act is expected to close it. A
/// dialog act left open (a check in act failed) is rejected, and after a few seconds without the
/// dialog every modal widget is rejected, so that exec() returns either way.
inline void OnModal(const QString& name, std::function<void(QDialog*)> act, bool* found = nullptr) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, name, act = std::move(act), found] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == name) {
            timer->stop();
            timer->deleteLater();
            if (found) *found = true;
            QPointer<QDialog> guard(dialog);
            act(dialog);
            if (QDialog* open = guard.data(); open && open->isVisible()) open->reject();
            return;
        }
        if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            while (auto* stray = qobject_cast<QDialog*>(QApplication::activeModalWidget())) stray->reject();
        }
    });
    timer->start(10);
}

/// Clears a text box and types text into it.
inline void Type(QWidget* box, const QString& text) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

/// Clicks the button (push, option or check box) of that object name inside parent.
inline void Click(QWidget* parent, const char* name) {
    auto* button = parent->findChild<QAbstractButton*>(QString::fromUtf8(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace duello::test
