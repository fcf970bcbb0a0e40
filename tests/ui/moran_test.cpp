// The Moran process in the windows: the Dynamics dialog and its checks, the title, the charts and
// the replay of a Moran run, its run details, and the robustness window's choice of dynamic.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "forms/dynamics_setting.h"
#include "modal_driver.h"
#include "test_window.h"
#include "ui/main/dynamics_dialog.h"

using namespace duello;
using namespace duello::ui;
using duello::test::OnModal;
using duello::test::TestWindow;
using duello::test::Type;

namespace {

void Click(QWidget* parent, const char* name) {
    auto* button = parent->findChild<QAbstractButton*>(QString::fromUtf8(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

QLineEdit* Box(QWidget* parent, const char* name) { return parent->findChild<QLineEdit*>(QString::fromLatin1(name)); }

// Pictures of the windows for a person to look at, when DUELLO_SHOTS names a folder.
void Shot(QWidget* widget, const char* name) {
    const QByteArray folder = qgetenv("DUELLO_SHOTS");
    if (folder.isEmpty()) return;
    widget->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name) + ".png"));
}

const QString kTitle = QStringLiteral("Iterated Prisoner's Dilemma Simulator");

}  // namespace

class MoranUiTest : public QObject {
    Q_OBJECT
private slots:
    void dialogStoresTheMoranSettingsAndTheTitleNamesThem();
    void dialogChecks_data();
    void dialogChecks();
    void ecologicalLeavesTheBoxesDisabledAndUnread();
    void cancelChangesNothing();
    void titleNamesNoiseThenMoran();
};

void MoranUiTest::dialogStoresTheMoranSettingsAndTheTitleNamesThem() {
    TestWindow t;
    QAction* item = t.window->action(QStringLiteral("dynamics_menu"));
    QVERIFY(item && item->isEnabled());
    QCOMPARE(item->text(), QStringLiteral("Dynamics…"));
    t.world().ResultsValid = true;
    bool found = false;
    OnModal(
        QStringLiteral("Dynamics_dialog"),
        [](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Dynamics"));
            // At start-up: the ecological evolution, the Moran boxes showing their start-up settings.
            QVERIFY(d->findChild<QRadioButton*>(QStringLiteral("dynamics_0"))->isChecked());
            QCOMPARE(Box(d, "intensity")->text(), QStringLiteral("1"));
            QCOMPARE(Box(d, "mutation")->text(), QStringLiteral("0"));
            QCOMPARE(Box(d, "generations")->text(), QStringLiteral("1000"));
            QVERIFY(!Box(d, "intensity")->isEnabled());
            Click(d, "dynamics_1");
            QVERIFY(Box(d, "intensity")->isEnabled() && Box(d, "generations")->isEnabled());
            Type(Box(d, "intensity"), QStringLiteral("0.5"));
            Type(Box(d, "mutation"), QStringLiteral("0.01"));
            Type(Box(d, "generations"), QStringLiteral("250"));
            Shot(d, "dynamics_dialog");
            Click(d, "Command1");
        },
        &found);
    item->trigger();
    QVERIFY(found);
    const World& w = t.world();
    QCOMPARE(w.DynamicsName, std::string("moran"));
    QCOMPARE(w.Moran.intensity, 0.5);
    QCOMPARE(w.Moran.mutation, 0.01);
    QCOMPARE(w.Moran.generations, 250);
    QVERIFY(!w.ResultsValid);
    QCOMPARE(t.window->windowTitle(), kTitle + QString::fromUtf8(" \xE2\x80\x94 Moran, intensity 0.5"));

    // Reopened, it shows what was stored; back to the ecological evolution, the suffix goes.
    OnModal(QStringLiteral("Dynamics_dialog"), [](QDialog* d) {
        QVERIFY(d->findChild<QRadioButton*>(QStringLiteral("dynamics_1"))->isChecked());
        QCOMPARE(Box(d, "intensity")->text(), QStringLiteral("0.5"));
        QCOMPARE(Box(d, "mutation")->text(), QStringLiteral("0.01"));
        QCOMPARE(Box(d, "generations")->text(), QStringLiteral("250"));
        Click(d, "dynamics_0");
        QVERIFY(!Box(d, "mutation")->isEnabled());
        Click(d, "Command1");
    });
    item->trigger();
    QCOMPARE(t.world().DynamicsName, std::string("ecological"));
    QCOMPARE(t.world().Moran.intensity, 0.5);  // kept for the next time the Moran process is chosen
    QCOMPARE(t.window->windowTitle(), kTitle);
}

void MoranUiTest::dialogChecks_data() {
    QTest::addColumn<QString>("intensity");
    QTest::addColumn<QString>("mutation");
    QTest::addColumn<QString>("generations");
    QTest::addColumn<QString>("refusal");  // empty: stored
    QTest::newRow("stored") << "0.25" << "0" << "1000000" << "";
    QTest::newRow("intensity_zero") << "0" << "0" << "10" << kIntensityRefusal;
    QTest::newRow("intensity_above_one") << "1.5" << "0" << "10" << kIntensityRefusal;
    QTest::newRow("intensity_words") << "strong" << "0" << "10" << kIntensityRefusal;
    QTest::newRow("mutation_above_one") << "1" << "2" << "10" << kMutationRefusal;
    QTest::newRow("mutation_negative") << "1" << "-0.5" << "10" << kMutationRefusal;
    QTest::newRow("generations_zero") << "1" << "0" << "0" << kGenerationsRefusal;
    QTest::newRow("generations_above_limit") << "1" << "0" << "1000001" << kGenerationsRefusal;
    QTest::newRow("generations_fraction") << "1" << "0" << "2.5" << kGenerationsRefusal;
    // A character Windows-1252 has not is refused before any check reads the text.
    QTest::newRow("not_windows_1252") << QString::fromUtf8("0.5\xE2\x88\x9A") << "0" << "10" << "";
}

void MoranUiTest::dialogChecks() {
    QFETCH(QString, intensity);
    QFETCH(QString, mutation);
    QFETCH(QString, generations);
    QFETCH(QString, refusal);
    TestWindow t;
    t.world().ResultsValid = true;
    const bool outside1252 = QTest::currentDataTag() == QByteArray("not_windows_1252");
    bool stillOpen = false;
    OnModal(QStringLiteral("Dynamics_dialog"), [&](QDialog* d) {
        Click(d, "dynamics_1");
        // The keyboard of the test types only ASCII.
        if (outside1252)
            Box(d, "intensity")->setText(intensity);
        else
            Type(Box(d, "intensity"), intensity);
        Type(Box(d, "mutation"), mutation);
        Type(Box(d, "generations"), generations);
        Click(d, "Command1");
        stillOpen = d->isVisible();
    });
    t.window->action(QStringLiteral("dynamics_menu"))->trigger();
    const bool stored = refusal.isEmpty() && !outside1252;
    QCOMPARE(stillOpen, !stored);
    QCOMPARE(t.world().ResultsValid, !stored);
    QCOMPARE(t.world().DynamicsName, std::string(stored ? "moran" : "ecological"));
    if (stored) {
        QVERIFY(t.ui.Messages().empty());
        QCOMPARE(t.world().Moran.intensity, 0.25);
        QCOMPARE(t.world().Moran.generations, 1000000);
    } else {
        QCOMPARE(t.ui.Messages().size(), std::size_t(1));
        if (!outside1252) QCOMPARE(QString::fromStdString(t.ui.Messages().front()), refusal);
        QCOMPARE(t.world().Moran.intensity, 1.0);
        QCOMPARE(t.world().Moran.generations, 1000);
    }
}

void MoranUiTest::ecologicalLeavesTheBoxesDisabledAndUnread() {
    TestWindow t;
    t.world().DynamicsName = "moran";
    t.world().Moran = {0.5, 0, 100};
    t.window->UpdateTitle();
    t.world().ResultsValid = true;
    OnModal(QStringLiteral("Dynamics_dialog"), [](QDialog* d) {
        QVERIFY(Box(d, "intensity")->isEnabled());
        Type(Box(d, "intensity"), QStringLiteral("7"));  // out of range, but not read
        Click(d, "dynamics_0");
        for (const char* name : {"intensity", "mutation", "generations"}) QVERIFY2(!Box(d, name)->isEnabled(), name);
        QVERIFY(!d->findChild<QLabel*>(QStringLiteral("Label1"))->isEnabled());
        Click(d, "Command1");
    });
    t.window->action(QStringLiteral("dynamics_menu"))->trigger();
    QVERIFY(t.ui.Messages().empty());
    QCOMPARE(t.world().DynamicsName, std::string("ecological"));
    QCOMPARE(t.world().Moran.intensity, 0.5);
    QVERIFY(!t.world().ResultsValid);
    QCOMPARE(t.window->windowTitle(), kTitle);
}

void MoranUiTest::cancelChangesNothing() {
    TestWindow t;
    t.world().ResultsValid = true;
    OnModal(QStringLiteral("Dynamics_dialog"), [](QDialog* d) {
        Click(d, "dynamics_1");
        Type(Box(d, "intensity"), QStringLiteral("0.5"));
        Click(d, "Command2");
    });
    t.window->action(QStringLiteral("dynamics_menu"))->trigger();
    QCOMPARE(t.world().DynamicsName, std::string("ecological"));
    QCOMPARE(t.world().Moran.intensity, 1.0);
    QVERIFY(t.world().ResultsValid);
    QCOMPARE(t.window->windowTitle(), kTitle);
}

void MoranUiTest::titleNamesNoiseThenMoran() {
    TestWindow t;
    t.world().Noise = 0.05;
    t.window->UpdateTitle();
    OnModal(QStringLiteral("Dynamics_dialog"), [](QDialog* d) {
        Click(d, "dynamics_1");
        Type(Box(d, "intensity"), QStringLiteral("0.125"));
        Click(d, "Command1");
    });
    t.window->action(QStringLiteral("dynamics_menu"))->trigger();
    QCOMPARE(t.window->windowTitle(),
             kTitle + QString::fromUtf8(" \xE2\x80\x94 noise 5 % \xE2\x80\x94 Moran, intensity 0.125"));
    // The noise dialog keeps the Moran part when it rewrites the title.
    OnModal(QStringLiteral("Noise_dialog"), [](QDialog* d) {
        Type(Box(d, "Text1"), QStringLiteral("0"));
        Click(d, "Command1");
    });
    t.window->action(QStringLiteral("noise_menu"))->trigger();
    QCOMPARE(t.window->windowTitle(), kTitle + QString::fromUtf8(" \xE2\x80\x94 Moran, intensity 0.125"));
}

QTEST_MAIN(MoranUiTest)
#include "moran_test.moc"
