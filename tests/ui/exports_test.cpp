// "Export chart…" and "Export tables…": the charts drawn again from the run's results (PNG at
// 1×, 2×, 4×; SVG with the whole legend names), the CSV tables checked against the run, default
// names from the loaded meeting, the folder remembered.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "modal_driver.h"
#include "model/encoding.h"
#include "sim/run_simulation.h"
#include "test_window.h"
#include "ui/main/main_window.h"
#include "ui/picture_box.h"
#include "ui/qt_text.h"
#include "ui/views/chart_export.h"
#include "ui/views/export_dialogs.h"

using namespace duello;
using namespace duello::ui;
using duello::test::OnModal;

namespace {

// A window that has loaded and computed classics.met.
struct ClassicsWindow : test::TestWindow {
    ClassicsWindow() {
        window->show();
        const bool loaded = window->LoadMeeting(DUELLO_DATA_DIR "/classics.met", false);
        if (!loaded || !world().ResultsValid) qFatal("classics.met did not load");
    }
};

// Participants with names far wider than a legend column of the screen chart.
World LongNames() {
    World w;
    const char* cycles[] = {"C", "D", "CD", "CCD", "DDC"};
    for (int i = 0; i < 5; ++i) {
        StrategyRecord r;
        r.Name = "a strategy whose name is long, number " + std::to_string(i + 1) + " (\xE9t\xE9)";
        r.Family = kPeriodic;
        r.Definition = cycles[i];
        w.Selection.push_back(r);
    }
    w.Rng.Seed32(4242);
    w.Noise = 0.05;
    ScriptedUi ui;
    RunSimulation(w, ui);
    return w;
}

int PixelsOf(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) ++n;
    return n;
}

QString ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

}  // namespace

class ExportsTest : public QObject {
    Q_OBJECT
private slots:
    void fileMenuHoldsTheExportItemsBeforeExit();
    void noResultsNoExport();
    void pngScales_data();
    void pngScales();
    void chartIsDrawnFromTheResultsNotGrabbed();
    void svgParsesAndHoldsEveryLegendNameInFull();
    void exportChartFromTheMenu();
    void exportTablesFromTheMenuMatchTheRun();
    void theFolderIsRemembered();
    void aFolderThatDoesNotExistIsSaidSo();
};

void ExportsTest::fileMenuHoldsTheExportItemsBeforeExit() {
    test::TestWindow w;
    QStringList names;
    for (QAction* a : w.find<QMenu>("file")->actions()) names << a->objectName();
    QCOMPARE(names, (QStringList{"load_strats", "save_strats", "barre1", "load_meeting", "save_meeting", "barre_export",
                                 "export_chart", "export_tables", "barre2", "quitter_menu"}));
    QCOMPARE(w.window->action(QStringLiteral("export_chart"))->text(), QStringLiteral("Export chart…"));
    QCOMPARE(w.window->action(QStringLiteral("export_tables"))->text(), QStringLiteral("Export tables…"));
}

void ExportsTest::noResultsNoExport() {
    test::TestWindow w;
    w.window->action(QStringLiteral("export_chart"))->trigger();
    w.window->action(QStringLiteral("export_tables"))->trigger();
    QCOMPARE(w.ui.Messages(), (std::vector<std::string>{"No result to display !", "No result to display !"}));
}

void ExportsTest::pngScales_data() {
    QTest::addColumn<int>("scale");
    QTest::newRow("1x") << 1;
    QTest::newRow("2x") << 2;
    QTest::newRow("4x") << 4;
}

void ExportsTest::pngScales() {
    QFETCH(int, scale);
    ClassicsWindow w;
    const QSize onScreen = w.window->populationChart()->size();
    QVERIFY(onScreen.width() > 100 && onScreen.height() > 100);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.png"));
    QVERIFY(SaveChart(w.world(), ChartKind::kPopulations, onScreen, scale, path, w.ui));
    const QImage saved(path);
    QCOMPARE(saved.size(), onScreen * scale);
}

void ExportsTest::chartIsDrawnFromTheResultsNotGrabbed() {
    ClassicsWindow w;
    // The charts on screen are blank; the export still draws every curve from the results.
    w.window->ClearCharts();
    const QSize onScreen = w.window->populationChart()->size();
    const QImage image = ChartImage(w.world(), ChartKind::kPopulations, onScreen, 2);
    QCOMPARE(image.size(), onScreen * 2);
    QCOMPARE(PixelsOf(w.window->populationChart()->Picture().toImage(), QColor(0, 0, 255)), 0);
    // Curve 2 (tit for tat's neighbour "always cooperate") is blue, 0x00FF0000.
    QVERIFY(PixelsOf(image, QColor(0, 0, 255)) > 50);
    // At 2× the lines are drawn at that resolution, not a 1× bitmap blown up: some rows of the image
    // differ from the row above, which a pixel-doubled picture never does on odd rows.
    int oddRowsDiffering = 0;
    for (int y = 1; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(x, y - 1)) {
                ++oddRowsDiffering;
                break;
            }
    QVERIFY(oddRowsDiffering > 20);

    const QImage cooperations = ChartImage(w.world(), ChartKind::kCooperations, onScreen, 1);
    QCOMPARE(cooperations.size(), onScreen);
    QVERIFY(PixelsOf(cooperations, QColor(255, 0, 0)) > 20);  // the cooperation curve, colour 4
}

void ExportsTest::svgParsesAndHoldsEveryLegendNameInFull() {
    const World w = LongNames();
    QVERIFY(w.ResultsValid);
    const QByteArray svg = ChartSvg(w, ChartKind::kPopulations, QSize(489, 337));
    QXmlStreamReader xml(svg);
    QString texts;
    bool sawSvg = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("svg")) sawSvg = true;
        if (xml.isStartElement() && xml.name() == QLatin1String("text"))
            texts += xml.readElementText() + QLatin1Char('\n');
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(sawSvg);
    for (const StrategyRecord& p : w.Run.def.participants) QVERIFY2(texts.contains(ToQt(p.Name)), p.Name.c_str());
    QVERIFY(texts.contains(QStringLiteral("Generation")));
    QVERIFY(texts.contains(QStringLiteral("Population")));
    // The caption may wrap onto two lines, that is two text elements.
    QVERIFY(texts.simplified().contains(
        QStringLiteral("Payoffs R = 3, S = 0, T = 5, P = 1; meetings of 100 moves; noise 5 %; seed 4242, skip 0")));
}

void ExportsTest::exportChartFromTheMenu() {
    ClassicsWindow w;
    QTemporaryDir dir;
    QString defaultName;
    OnModal(QStringLiteral("export_chart"), [&](QDialog* d) {
        auto* file = d->findChild<QLineEdit*>(QStringLiteral("file"));
        defaultName = QFileInfo(file->text()).fileName();
        d->findChild<QComboBox*>(QStringLiteral("format"))->setCurrentIndex(3);  // SVG
        QCOMPARE(QFileInfo(file->text()).fileName(), QStringLiteral("classics-chart.svg"));
        d->findChild<QComboBox*>(QStringLiteral("format"))->setCurrentIndex(1);  // PNG 2×
        d->findChild<QRadioButton*>(QStringLiteral("cooperations"))->setChecked(true);
        QCOMPARE(QFileInfo(file->text()).fileName(), QStringLiteral("classics-cooperations.png"));
        d->findChild<QRadioButton*>(QStringLiteral("populations"))->setChecked(true);
        file->setText(dir.filePath(QStringLiteral("classics-chart.png")));
        d->accept();
    });
    w.window->action(QStringLiteral("export_chart"))->trigger();
    QCOMPARE(defaultName, QStringLiteral("classics-chart.png"));
    const QImage saved(dir.filePath(QStringLiteral("classics-chart.png")));
    QCOMPARE(saved.size(), w.window->populationChart()->size() * 2);
    QVERIFY(w.ui.log.empty());
}

void ExportsTest::exportTablesFromTheMenuMatchTheRun() {
    ClassicsWindow w;
    QTemporaryDir dir;
    QString prefix;
    OnModal(QStringLiteral("export_tables"), [&](QDialog* d) {
        prefix = d->findChild<QLineEdit*>(QStringLiteral("prefix"))->text();
        d->findChild<QLineEdit*>(QStringLiteral("folder"))->setText(dir.path());
        d->accept();
    });
    w.window->action(QStringLiteral("export_tables"))->trigger();
    QCOMPARE(prefix, QStringLiteral("classics"));

    const RunResults& r = w.world().Run;
    QStringList names;
    for (int i = 0; i < r.Count(); ++i) names << ToQt(r.Name(i));
    QCOMPARE(names.size(), 6);

    const QStringList generations =
        ReadAll(dir.filePath(QStringLiteral("classics-generations.csv"))).split(QStringLiteral("\r\n"));
    QCOMPARE(generations.size(),
             r.trajectory.GenerationCount() + 2);  // header, generations 0 .. G-1, the empty rest after the last CR LF
    QCOMPARE(generations[0], QStringLiteral("Generation,") + names.join(QLatin1Char(',')));
    QStringList zero{QStringLiteral("0")};
    for (const StrategyRecord& p : w.world().Selection) zero << QString::number(p.Population);
    QCOMPARE(generations[1], zero.join(QLatin1Char(',')));
    QStringList last{QString::number(r.trajectory.GenerationCount() - 1)};
    for (int i = 0; i < 6; ++i) last << QString::number(r.trajectory.PopulationHistory(i, r.trajectory.GenerationCount() - 1));
    QCOMPARE(generations[r.trajectory.GenerationCount()], last.join(QLatin1Char(',')));

    const QStringList scores =
        ReadAll(dir.filePath(QStringLiteral("classics-scores.csv"))).split(QStringLiteral("\r\n"));
    QCOMPARE(scores[0], QStringLiteral("Strategy,") + names.join(QLatin1Char(',')));
    for (int i = 0; i < 6; ++i) {
        QStringList row{names[i]};
        for (int j = 0; j < 6; ++j) row << QString::number(r.tables.ScoreTable(i, j));
        QCOMPARE(scores[i + 1], row.join(QLatin1Char(',')));
    }

    const QStringList ranking =
        ReadAll(dir.filePath(QStringLiteral("classics-ranking.csv"))).split(QStringLiteral("\r\n"));
    QCOMPARE(ranking[0], QStringLiteral("Rank,Strategy,Total"));
    const std::vector<int> order = r.tables.ranking;
    for (int k = 0; k < 6; ++k)
        QCOMPARE(ranking[k + 1], QStringLiteral("%1,%2,%3")
                                     .arg(k + 1)
                                     .arg(names[order[k]])
                                     .arg(r.tables.TournamentTotal[static_cast<std::size_t>(order[k])]));
    QVERIFY(w.ui.log.empty());
}

void ExportsTest::theFolderIsRemembered() {
    ClassicsWindow w;
    QTemporaryDir dir;
    OnModal(QStringLiteral("export_tables"), [&](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("folder"))->setText(dir.path());
        d->accept();
    });
    w.window->action(QStringLiteral("export_tables"))->trigger();
    QString chartFolder, tablesFolder;
    OnModal(QStringLiteral("export_chart"), [&](QDialog* d) {
        chartFolder = QFileInfo(QDir::fromNativeSeparators(d->findChild<QLineEdit*>(QStringLiteral("file"))->text()))
                          .absolutePath();
        d->reject();
    });
    w.window->action(QStringLiteral("export_chart"))->trigger();
    OnModal(QStringLiteral("export_tables"), [&](QDialog* d) {
        tablesFolder = QDir::fromNativeSeparators(d->findChild<QLineEdit*>(QStringLiteral("folder"))->text());
        d->reject();
    });
    w.window->action(QStringLiteral("export_tables"))->trigger();
    QCOMPARE(chartFolder, QDir(dir.path()).absolutePath());
    QCOMPARE(tablesFolder, QDir(dir.path()).absolutePath());
}

// Into a folder that does not exist: one message naming the first file, nothing written.
void ExportsTest::aFolderThatDoesNotExistIsSaidSo() {
    ClassicsWindow w;
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    OnModal(QStringLiteral("export_tables"), [&](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("folder"))->setText(missing);
        d->accept();
    });
    w.window->action(QStringLiteral("export_tables"))->trigger();
    OnModal(QStringLiteral("export_chart"), [&](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("file"))->setText(missing + QStringLiteral("/chart.png"));
        d->accept();
    });
    w.window->action(QStringLiteral("export_chart"))->trigger();
    const std::vector<std::string> messages = w.ui.Messages();
    QCOMPARE(messages.size(), std::size_t{2});
    const QString table = QDir::toNativeSeparators(missing + QStringLiteral("/classics-generations.csv"));
    QVERIFY2(ToQt(messages[0]).startsWith(QStringLiteral("The table could not be saved in ") + table + ": "),
             messages[0].c_str());
    QVERIFY2(ToQt(messages[0]).size() > QStringLiteral("The table could not be saved in ").size() + table.size() + 2,
             messages[0].c_str());
    const QString chart = QDir::toNativeSeparators(missing + QStringLiteral("/chart.png"));
    QVERIFY2(ToQt(messages[1]).startsWith(QStringLiteral("The chart could not be saved in ") + chart + ": "),
             messages[1].c_str());
    QVERIFY(!QFileInfo::exists(missing));
}

QTEST_MAIN(ExportsTest)
#include "exports_test.moc"
