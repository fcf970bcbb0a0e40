#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include "files/definition_file.h"
#include "model/start_up.h"
#include "sim/noise_setting.h"
#include "ui/controls.h"
#include "ui/data_folder.h"
#include "ui/grid.h"
#include "ui/picture_box.h"
#include "ui/qt_text.h"
#include "ui/twips.h"

namespace duello::ui {

namespace {

constexpr const char* kTeal = "#008080";  // 0x00808000

/// ratio: the screen's device pixel ratio, at which the picture is drawn.
QPixmap AboutPicture(qreal ratio);

}  // namespace

MainWindow::MainWindow(MainWindowOptions options, QWidget* parent) : QMainWindow(parent) {
    if (options.ui) {
        ui_ = options.ui;
    } else {
        ownUi_ = std::make_unique<QtUi>(this);
        ui_ = ownUi_.get();
    }
    setObjectName(QStringLiteral("Form1"));
    UpdateTitle();
    BuildControls();
    BuildMenus();
    StartUp(options);
    ConnectCommands();
    ConnectEditors();
    ConnectDialogs();
    ConnectFiles();
    ConnectExports();
    ConnectHelp();
    // "Load meeting" does what the menu item "load meeting" does, and is there when it is.
    command4_->setEnabled(action(QStringLiteral("load_meeting"))->isEnabled());
    // The window's design size; the resize rule lays the bottom row out when it is first shown.
    move(Px(1140), Px(1800));
    resize(Px(10845), Px(6270));
    AfterStartUp(options);
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(true);
    QPalette teal = client->palette();
    teal.setColor(QPalette::Window, QColor(kTeal));
    teal.setColor(QPalette::Base, QColor(kTeal));
    client->setPalette(teal);
    setCentralWidget(client);
    setPalette(teal);

    picture1_ = new PictureBox(client);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    Place(picture1_, 240, 120, 7335, 5055);
    picture2_ = new PictureBox(client);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    Place(picture2_, 240, 120, 7335, 5055);

    formCourbes_ = new QFrame(client);
    formCourbes_->setObjectName(QStringLiteral("FormCourbes"));
    formCourbes_->setFrameShape(QFrame::Box);
    formCourbes_->setStyleSheet(QStringLiteral("QFrame#FormCourbes { border: 1px solid white; border-radius: 3px; }"));
    // 15 twips wider than the design, so that "Cooperations" keeps clear of the frame.
    Place(formCourbes_, 120, 5160, 1830, 975);
    const char* captions[2] = {"Populations", "Cooperations"};
    const int tops[2] = {240, 600};
    const int heights[2] = {285, 300};
    for (int i = 0; i < 2; ++i) {
        courbes_[i] = new QRadioButton(QString::fromLatin1(captions[i]), formCourbes_);
        courbes_[i]->setObjectName(QStringLiteral("Courbes_%1").arg(i));
        courbes_[i]->setFont(TimesBold(12));
        // The toolkit's indicator is wider than the design's: a tighter gap and the frame's inner
        // width (1665 instead of 1575) keep "Cooperations" whole.
        courbes_[i]->setStyleSheet(QStringLiteral("QRadioButton { spacing: 3px; }"));
        Place(courbes_[i], 120, tops[i], 1665, heights[i]);
        connect(courbes_[i], &QRadioButton::clicked, this, [this, i] { ShowCurves(i); });
    }

    auto button = [&](const char* name, const char* caption, int l, int t, int w, int h) {
        auto* b = new QPushButton(QString::fromLatin1(caption), client);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(TimesBold(9.75));
        Place(b, l, t, w, h);
        return b;
    };
    clearButton_ = button("clear_button", "Clear", 2040, 5520, 1095, 495);
    stepButton_ = button("Step_button", "Step", 3360, 5520, 1095, 495);
    lowRun_ = button("Low_run", "Run", 4680, 5520, 1215, 495);

    label1_ = new QLabel(QStringLiteral("Speed:"), client);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFont(TimesBold(12));
    // 15 twips taller than the design: at 12 pt the descender of "p" would be cut.
    Place(label1_, 6240, 5400, 1935, 270);

    // Reached with Tab like the buttons; the arrow keys then change the speed.
    hScroll1_ = new FocusScrollBar(Qt::Horizontal, client);
    hScroll1_->setObjectName(QStringLiteral("HScroll1"));
    hScroll1_->setRange(1, 100);
    hScroll1_->setValue(100);
    hScroll1_->setPageStep(10);
    Place(hScroll1_, 6240, 5760, 2175, 255);

    command4_ = button("Command4", "Load meeting", 8640, 5280, 2055, 375);
    command1_ = button("Command1", "Random meeting", 8640, 5760, 2055, 375);

    gen_ = new QLabel(QStringLiteral("Generations:"), client);
    gen_->setObjectName(QStringLiteral("gen"));
    gen_->setFont(TimesBold(18));
    Place(gen_, 7320, 120, 2055, 495);

    text1_ = new QLineEdit(client);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setFrame(false);
    text1_->setReadOnly(true);
    text1_->setFocusPolicy(Qt::NoFocus);
    text1_->setFont(TimesBold(18));
    text1_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(QLatin1String(kTeal)));
    Place(text1_, 9720, 120, 975, 510);

    grid1_ = new Grid(client);
    grid1_->setObjectName(QStringLiteral("Grid1"));
    Place(grid1_, 7680, 720, 3015, 4455);

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));

    // Tab order.
    QWidget* order[] = {clearButton_, stepButton_, lowRun_, grid1_, picture1_, text1_, hScroll1_,
                        picture2_, command1_, command4_, courbes_[0], courbes_[1]};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    TabStopOnChosenOption({courbes_[0], courbes_[1]});
}

QAction* MainWindow::AddItem(QMenu* menu, const QString& name, const QString& caption) {
    auto* a = menu->addAction(caption);
    a->setObjectName(name);
    a->setEnabled(false);  // enabled by the area that handles it
    actions_.insert(name, a);
    return a;
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menu_bar"));
    auto menu = [&](const char* name, const char* caption) {
        QMenu* m = bar->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(name));
        menus_.insert(QString::fromLatin1(name), m);
        return m;
    };
    // A menu that is a command of its own: a top-level action of the menu bar.
    auto command = [&](const char* name, const char* caption) {
        auto* a = bar->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(false);
        actions_.insert(QString::fromLatin1(name), a);
        return a;
    };

    QMenu* file = menu("file", "&File");
    AddItem(file, QStringLiteral("load_strats"), QStringLiteral("load strats"));
    AddItem(file, QStringLiteral("save_strats"), QStringLiteral("save strats"));
    file->addSeparator()->setObjectName(QStringLiteral("barre1"));
    AddItem(file, QStringLiteral("load_meeting"), QStringLiteral("load meeting"));
    AddItem(file, QStringLiteral("save_meeting"), QStringLiteral("save meeting"));
    file->addSeparator()->setObjectName(QStringLiteral("barre2"));
    QAction* quit = AddItem(file, QStringLiteral("quitter_menu"), QStringLiteral("Exit"));
    quit->setEnabled(true);
    connect(quit, &QAction::triggered, this, &MainWindow::Exit);

    QMenu* parameters = menu("parametres", "&Parameters");
    AddItem(parameters, QStringLiteral("matrix_points"), QStringLiteral("Matrix points"));
    AddItem(parameters, QStringLiteral("longueur_rencontres"), QStringLiteral("Meeting lenght"));
    AddItem(parameters, QStringLiteral("Rndo_orig_menu"), QStringLiteral("Randomize origin"));
    AddItem(parameters, QStringLiteral("rnd_mp"), QStringLiteral("Random meeting parameters"));
    AddItem(parameters, QStringLiteral("noise_menu"), QStringLiteral("Noise"));

    QMenu* define = menu("Define_stat", "&Define");
    AddItem(define, QStringLiteral("strat_per"), QStringLiteral("periodics"));
    AddItem(define, QStringLiteral("graduelles"), QStringLiteral("graduals"));
    AddItem(define, QStringLiteral("stat_rea"), QStringLiteral("strat 1 1"));
    AddItem(define, QStringLiteral("deux_coups_adversaires"), QStringLiteral("strat 0 2"));
    AddItem(define, QStringLiteral("adv1_etat1"), QStringLiteral("strat 0 1 E"));
    AddItem(define, QStringLiteral("A1_M1_B_menu"), QStringLiteral("strat 1 1 B"));
    AddItem(define, QStringLiteral("A2_M2_menu"), QStringLiteral("strat 1 2"));
    AddItem(define, QStringLiteral("strat22"), QStringLiteral("strat 2 2"));
    AddItem(define, QStringLiteral("nom_nTFpTk"), QStringLiteral("strat n TIT FOR p TAT k"));
    AddItem(define, QStringLiteral("mut"), QStringLiteral("strat mutant"));

    command("modifier", "&Modify");
    command("select", "&Select");

    QMenu* trace = menu("trace", "&Trace");
    AddItem(trace, QStringLiteral("trace_matrice"), QStringLiteral("matrix"));
    AddItem(trace, QStringLiteral("generations"), QStringLiteral("generations"));
    AddItem(trace, QStringLiteral("meeting"), QStringLiteral("meeting"));
    AddItem(trace, QStringLiteral("tournoi_menu"), QStringLiteral("tournament"));
    AddItem(trace, QStringLiteral("run_details"), QStringLiteral("run details"));
    AddItem(trace, QStringLiteral("robustness"), QStringLiteral("robustness"));

    QAction* about = command("a_propos_de", "&About");
    about->setEnabled(true);
    connect(about, &QAction::triggered, this, &MainWindow::ShowAbout);
}

void MainWindow::StartUp(const MainWindowOptions& options) {
    const std::string& definitionFile = options.definitionFile;
    courbes_[0]->setChecked(true);
    picture2_->hide();
    timer1_->stop();
    StartUpDefaults(world_);

    grid1_->SetFixedRows(1);
    grid1_->SetFixedCols(0);
    grid1_->SetRows(2);
    grid1_->SetCols(2);
    grid1_->SetColWidth(1, 1200);
    grid1_->SetColWidth(0, 1500);
    grid1_->SetCell(0, 0, QStringLiteral("     Strategy"));
    grid1_->SetCell(0, 1, QStringLiteral("  Population"));

    if (definitionFile.empty()) {
        const QString folder = options.programFolder.empty() ? DataFolder()
                                                             : QString::fromLocal8Bit(options.programFolder.c_str());
        startUpFolder_ = folder;
        const QString path = QDir(folder).filePath(QStringLiteral("default.def"));
        // A missing default.def starts the program with an empty table, silently.
        if (QFileInfo::exists(path))
            ReadDefinitionFile(world_, *ui_, path.toLocal8Bit().toStdString(), "default.def", false, false);
    } else {
        const std::string name = QFileInfo(QString::fromLocal8Bit(definitionFile.c_str())).fileName().toLocal8Bit().toStdString();
        ReadDefinitionFile(world_, *ui_, definitionFile, FromQt(QString::fromLocal8Bit(name.c_str())), false, false);
    }
}

void MainWindow::UpdateTitle() {
    setWindowTitle(QStringLiteral("Iterated Prisoner's Dilemma Simulator") + ToQt(NoiseTitleSuffix(world_)));
}

void MainWindow::ShowCurves(int option) {
    picture1_->setVisible(option == 0);
    picture2_->setVisible(option == 1);
}

void MainWindow::ClearCharts() {
    picture1_->Clear();
    picture2_->Clear();
}

void MainWindow::ClearMeetingGrid() {
    int r = 1;
    grid1_->SetRow(1);
    while (r < grid1_->Rows() && !grid1_->Text().isEmpty()) {
        grid1_->SetCell(r, 0, QString());
        grid1_->SetCell(r, 1, QString());
        ++r;
        if (r < grid1_->Rows()) grid1_->SetRow(r);
    }
    grid1_->SetRows(2);
}

void MainWindow::FillMeetingGrid() {
    const int n = world_.SelectionCount();
    grid1_->SetRows(n == 0 ? 2 : n + 1);
    if (n == 0) {
        grid1_->SetCell(1, 0, QString());
        grid1_->SetCell(1, 1, QString());
    }
    for (int i = 0; i < n; ++i) {
        const StrategyRecord& p = world_.Selection[static_cast<std::size_t>(i)];
        grid1_->SetCell(i + 1, 0, ToQt(p.Name));
        grid1_->SetCell(i + 1, 1, QString::number(p.Population));
    }
}

void MainWindow::LayOut() {
    const int H = Twips(height());
    const int W = Twips(centralWidget() ? centralWidget()->width() : width());
    if (H <= 4000) return;
    auto top = [](QWidget* w, int t) { w->move(w->x(), Px(t)); };
    auto left = [](QWidget* w, int l) { w->move(Px(l), w->y()); };
    top(formCourbes_, H - 1780);
    top(clearButton_, H - 1450);
    top(stepButton_, H - 1450);
    top(lowRun_, H - 1450);
    top(command1_, H - 1250);
    top(command4_, H - 1650);
    top(hScroll1_, H - 1250);
    top(label1_, H - 1650);
    left(gen_, W - 3100);
    left(grid1_, W - 3100);
    grid1_->resize(grid1_->width(), Px(H - 2550));
    picture1_->resize(Px(W - 3600), Px(H - 1950));
    picture2_->resize(Px(W - 3600), Px(H - 1950));
    left(text1_, W - 1000);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (Twips(height()) <= 4000) return;
    LayOut();
    AfterResize();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program, the generations window with it.
    event->accept();
    qApp->closeAllWindows();
    qApp->quit();
}

void MainWindow::Exit() { close(); }

void MainWindow::ShowAbout() {
    QDialog box(this);
    box.setObjectName(QStringLiteral("a_propos"));
    box.setWindowTitle(QStringLiteral("About"));
    box.setFixedSize(340, 255);
    box.move(Px(3300), Px(1710));
    auto* picture = new QLabel(&box);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(AboutPicture(box.devicePixelRatioF()));
    picture->setGeometry(0, 0, 340, 255);
    auto* ok = new QPushButton(QStringLiteral("OK"), &box);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setFont(TimesBold(9.75));
    ok->setDefault(true);
    Place(ok, 3960, 3360, 735, 375);
    connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    box.exec();
}

namespace {

// The about picture: the program's name over a payoff matrix and two replayed curves.
QPixmap AboutPicture(qreal ratio) {
    // 340 x 255 pixels, in the screen's pixels on a dense screen.
    QPixmap pm((QSizeF(340, 255) * ratio).toSize());
    pm.setDevicePixelRatio(ratio);
    pm.fill(QColor(kTeal));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 255);
    sky.setColorAt(0, QColor(0, 150, 150));
    sky.setColorAt(1, QColor(0, 90, 90));
    p.fillRect(QRect(0, 0, 340, 255), sky);

    p.setPen(Qt::white);
    p.setFont(TimesBold(26));
    p.drawText(QRect(0, 8, 340, 40), Qt::AlignHCenter, QStringLiteral("DUELLO"));
    p.setFont(TimesBold(10));
    p.drawText(QRect(0, 46, 340, 20), Qt::AlignHCenter, QStringLiteral("Iterated Prisoner's Dilemma Simulator"));

    // The payoff matrix.
    const QRect matrix(24, 84, 120, 100);
    p.setFont(TimesBold(10));
    p.drawText(QRect(matrix.left() + 20, matrix.top() - 18, 50, 16), Qt::AlignCenter, QStringLiteral("C"));
    p.drawText(QRect(matrix.left() + 70, matrix.top() - 18, 50, 16), Qt::AlignCenter, QStringLiteral("D"));
    p.drawText(QRect(matrix.left(), matrix.top() + 10, 18, 30), Qt::AlignCenter, QStringLiteral("C"));
    p.drawText(QRect(matrix.left(), matrix.top() + 55, 18, 30), Qt::AlignCenter, QStringLiteral("D"));
    const char* cells[4] = {"3, 3", "0, 5", "5, 0", "1, 1"};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            QRect cell(matrix.left() + 20 + 50 * c, matrix.top() + 45 * r, 48, 43);
            p.fillRect(cell, r == c ? QColor(255, 255, 255, 60) : QColor(0, 0, 0, 50));
            p.setPen(QPen(Qt::white, 1));
            p.drawRect(cell);
            p.drawText(cell, Qt::AlignCenter, QString::fromLatin1(cells[2 * r + c]));
        }
    }

    // Two population curves: a cooperator rising, an exploiter falling.
    const QRect chart(170, 80, 150, 110);
    p.fillRect(chart, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(chart.left() + 10, chart.bottom() - 10, chart.right() - 6, chart.bottom() - 10);
    p.drawLine(chart.left() + 10, chart.bottom() - 10, chart.left() + 10, chart.top() + 6);
    QPainterPath rise, fall;
    for (int i = 0; i <= 40; ++i) {
        const double x = chart.left() + 10 + i * (chart.width() - 18) / 40.0;
        const double t = i / 40.0;
        const double a = 1.0 / (1.0 + std::exp(-10 * (t - 0.45)));
        const double yr = chart.bottom() - 12 - a * (chart.height() - 26);
        const double yf = chart.bottom() - 12 - (0.55 * std::exp(-3 * t) + 0.05 * (1 - a)) * (chart.height() - 26) * 1.4;
        if (i == 0) {
            rise.moveTo(x, yr);
            fall.moveTo(x, yf);
        } else {
            rise.lineTo(x, yr);
            fall.lineTo(x, yf);
        }
    }
    p.setPen(QPen(QColor(0, 0, 255), 2));
    p.drawPath(rise);
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.drawPath(fall);

    p.setPen(Qt::white);
    p.setFont(TimesBold(9));
    p.drawText(QRect(16, 200, 240, 40), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Cooperate or defect? Strategies meet, score,\nand their populations evolve."));
    return pm;
}

}  // namespace

}  // namespace duello::ui
