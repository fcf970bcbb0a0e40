#include "ui/views/robustness_window.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <climits>
#include <set>
#include <thread>

#include "forms/dynamics_setting.h"
#include "forms/noise_setting.h"
#include "forms/robustness_chart.h"
#include "sim/run_simulation.h"
#include "sim/sweep.h"
#include "sim/sweep_output.h"
#include "ui/grid.h"
#include "ui/picture_box.h"
#include "ui/qt_text.h"
#include "ui/twips.h"
#include "ui/views/context_menus.h"

namespace duello::ui {

// A sweep on its worker threads: the plan is a copy of the main window's world, the summary is
// built by the sink as records come in order, and the window reads it once the thread has ended.
struct RobustnessWindow::Job {
    SweepPlan plan;
    SweepControl control;
    std::unique_ptr<SweepSummary> summary;
    SweepOutcome outcome;
    /// What was swept and the command line that repeats it, shown with the results.
    QString results;
    RunDetails command;
    std::atomic<bool> ended{false};
    std::thread thread;

    ~Job() {
        control.cancel = true;
        if (thread.joinable()) thread.join();
    }
};

namespace {

QPushButton* Button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFont(TimesBold(9.75));
    b->setAutoDefault(false);
    return b;
}

QLabel* Label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(TimesBold(9.75));
    return l;
}

QString Number(double value, int decimals) { return QString::number(value, 'f', decimals); }

// The levels as the table labels them, "0, 1, 2.5 %".
QString LevelsText(const std::vector<double>& levels) {
    QStringList texts;
    for (double level : levels) texts << ToQt(NoisePercentText(level));
    return texts.join(QStringLiteral(", ")) + QStringLiteral(" %");
}

// What a sweep of plan runs, for the line above the chart: seeds, levels, participants, parameters.
QString SweepText(const SweepPlan& plan) {
    const World& w = plan.base;
    QStringList participants;
    for (const StrategyRecord& p : w.Selection)
        participants << ToQt(p.Name) + QStringLiteral(" (%1)").arg(p.Population);
    // One pass over the placeholders: a name holding "%5" stays as it is.
    auto n = [](long long v) { return QString::number(v); };
    const QString text = QStringLiteral(
                             "Results of seeds %1 to %2 at noise %3 for %4; %5 moves a meeting, payoffs R %6, S %7, "
                             "T %8, P %9.")
                             .arg(n(plan.firstSeed), n(plan.lastSeed), LevelsText(plan.noiseLevels),
                                  participants.join(QStringLiteral(", ")), n(w.MeetingLength), n(w.Payoff.R),
                                  n(w.Payoff.S), n(w.Payoff.T), n(w.Payoff.P));
    if (w.DynamicsName != kMoranDynamics) return text;
    return text +
           QStringLiteral(" Moran process: intensity %1, mutation %2, at most %3 generations.")
               .arg(ToQt(SettingText(w.Moran.intensity)), ToQt(SettingText(w.Moran.mutation)), n(w.Moran.generations));
}

// A path as the file system has it, when the file exists.
std::string ExistingFile(const std::string& source) {
    const QFileInfo file(QFile::decodeName(source.c_str()));
    return file.exists() ? QFile::encodeName(file.absoluteFilePath()).toStdString() : std::string();
}

}  // namespace

RobustnessWindow::RobustnessWindow(const World& world, Ui& ui, QWidget* parent)
    : QDialog(parent),
      world_(world),
      ui_(ui),
      resolve_(ExistingFile),
      summary_(std::make_unique<SweepSummary>(std::vector<double>{})) {
    setObjectName(QStringLiteral("robustness"));
    setWindowTitle(QStringLiteral("DUELLO: robustness"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    seeds_ = new QSpinBox(this);
    seeds_->setObjectName(QStringLiteral("seeds_box"));
    // Any count typed is held and checked by Run, which refuses more than kMaxSeeds with a message
    // (a spin box of that maximum would drop the last digit of a larger count without a word).
    seeds_->setRange(0, INT_MAX);
    seeds_->setValue(100);
    seeds_->setFont(TimesBold(9.75));
    seeds_->setToolTip(QStringLiteral("Each run uses one of the seeds 1 to N"));
    noise_ = new QLineEdit(QStringLiteral("0, 1, 2, 5, 10"), this);
    noise_->setObjectName(QStringLiteral("noise_box"));
    noise_->setFont(TimesBold(9.75));
    noise_->setToolTip(QStringLiteral("Noise levels in percent, separated by commas"));
    dynamics_ = new QComboBox(this);
    dynamics_->setObjectName(QStringLiteral("dynamics_box"));
    dynamics_->setFont(TimesBold(9.75));
    dynamics_->addItems({QStringLiteral("Ecological evolution"), QStringLiteral("Moran process")});
    dynamics_->setToolTip(
        QStringLiteral("The dynamic of every run; the Moran process takes its settings from Parameters, Dynamics…"));
    run_ = Button(QStringLiteral("run_button"), QStringLiteral("Run"), this);
    cancel_ = Button(QStringLiteral("cancel_button"), QStringLiteral("Cancel"), this);
    cancel_->setEnabled(false);
    close_ = Button(QStringLiteral("close_button"), QStringLiteral("Close"), this);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    // Empty until the first sweep starts (a bar of 0 runs would read "0 of 1 runs").
    progress_->setFormat(QString());
    progress_->setFont(TimesBold(9.75));
    status_ = Label(QString(), this);
    status_->setObjectName(QStringLiteral("status"));
    plan_ = Label(QString(), this);
    plan_->setObjectName(QStringLiteral("plan_label"));
    results_ = Label(QStringLiteral("No sweep has been run yet."), this);
    results_->setObjectName(QStringLiteral("results_label"));
    results_->setWordWrap(true);

    chart_ = new PictureBox(this);
    chart_->setObjectName(QStringLiteral("robustness_chart"));
    chart_->setMinimumSize(560, 300);
    table_ = new Grid(this);
    table_->setObjectName(QStringLiteral("robustness_table"));
    table_->setMinimumHeight(160);
    command_ = MakeCommandLine(this);
    command_.heading->setText(QStringLiteral("duello-cli command line that repeats this sweep:"));
    command_.text->setPlainText(QStringLiteral("Given here once a sweep has run."));

    auto* controls = new QHBoxLayout;
    controls->addWidget(Label(QStringLiteral("Seeds"), this));
    controls->addWidget(seeds_);
    controls->addSpacing(12);
    controls->addWidget(Label(QStringLiteral("Noise levels (%)"), this));
    controls->addWidget(noise_, 1);
    controls->addSpacing(12);
    controls->addWidget(Label(QStringLiteral("Dynamics"), this));
    controls->addWidget(dynamics_);
    controls->addSpacing(12);
    controls->addWidget(run_);
    controls->addWidget(cancel_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(close_);
    auto* commandLine = new QHBoxLayout;
    commandLine->addWidget(command_.text, 1);
    commandLine->addWidget(command_.copy, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(plan_);
    layout->addWidget(progress_);
    layout->addWidget(results_);
    layout->addWidget(chart_, 3);
    layout->addWidget(table_, 2);
    layout->addWidget(command_.heading);
    layout->addLayout(commandLine);
    layout->addLayout(bottom);
    resize(1040, 760);
    // Tab order as the window reads: the top line, the table, the command line, then Close.
    QWidget* order[] = {seeds_, noise_, dynamics_, run_, cancel_, table_, command_.text, command_.copy, close_};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    AddChartMenu(chart_, ui_, [this] { return ExportPicture(); });
    AddGridMenu(table_, ui_);
    connect(run_, &QPushButton::clicked, this, &RobustnessWindow::Start);
    connect(cancel_, &QPushButton::clicked, this, &RobustnessWindow::Cancel);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    poll_ = new QTimer(this);
    poll_->setInterval(50);
    connect(poll_, &QTimer::timeout, this, &RobustnessWindow::Poll);
    connect(seeds_, &QSpinBox::valueChanged, this, &RobustnessWindow::ShowPlan);
    connect(noise_, &QLineEdit::textChanged, this, &RobustnessWindow::ShowPlan);
    ShowPlan();
    colours_ = world_.CurveColours;
    FillTable();
    QTimer::singleShot(0, this, &RobustnessWindow::DrawChart);
}

RobustnessWindow::~RobustnessWindow() = default;

bool RobustnessWindow::Running() const { return job_ != nullptr; }

const SweepSummary& RobustnessWindow::Summary() const { return *summary_; }

bool RobustnessWindow::ParseNoiseBox(const QString& text, std::vector<double>& probabilities) {
    probabilities.clear();
    const QStringList items = text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        // Each level is read as the noise dialog reads its percentage.
        const std::optional<double> noise = ParseNoisePercent(item.toStdString());
        if (!noise) return false;
        probabilities.push_back(*noise);
    }
    return !probabilities.empty();
}

void RobustnessWindow::ShowPlan() {
    const int seeds = seeds_->value();
    std::vector<double> levels;
    QString text = QStringLiteral("Run sweeps the seeds 1 to %1 at each noise level").arg(seeds);
    if (ParseNoiseBox(noise_->text(), levels))
        text += QStringLiteral(": %1 runs").arg(static_cast<long long>(seeds) * static_cast<long long>(levels.size()));
    plan_->setText(text + QLatin1Char('.'));
}

void RobustnessWindow::Start() {
    if (job_) return;
    auto job = std::make_unique<Job>();
    if (seeds_->value() < 1 || seeds_->value() > kMaxSeeds) {
        ui_.Message("The number of seeds must be a whole number from 1 to " + std::to_string(kMaxSeeds) + ".");
        return;
    }
    if (!ParseNoiseBox(noise_->text(), job->plan.noiseLevels)) {
        ui_.Message(
            "The noise levels must be percentages from 0 to 100 with at most two decimals, separated by "
            "commas, for example 0, 1, 2, 5, 10.");
        return;
    }
    // Each level is read exactly (to the hundredth of a percent), so a level given twice is equal.
    std::set<double> seen;
    for (double level : job->plan.noiseLevels) {
        if (!seen.insert(level).second) {
            ui_.Message("The noise level " + NoiseLevelText(level) + " is given twice: each level is swept once.");
            return;
        }
    }
    job->plan.base = world_;
    job->plan.base.ResultsValid = false;
    const bool moran = dynamics_->currentIndex() == 1;
    job->plan.base.DynamicsName = moran ? kMoranDynamics : kDefaultDynamics;
    job->plan.firstSeed = 1;
    job->plan.lastSeed = seeds_->value();
    if (world_.SelectionCount() < 2) {
        ui_.Message("Please select more than two strategies");
        return;
    }
    if (std::string refusal = RunRefusal(job->plan.base); !refusal.empty()) {
        ui_.Message(refusal);
        return;
    }
    colours_ = world_.CurveColours;
    job->results = SweepText(job->plan);
    job->command = DescribeSweep(job->plan.base, job->plan.firstSeed, job->plan.lastSeed, job->plan.noiseLevels,
                                 resolve_, CliProgram());
    job->summary = std::make_unique<SweepSummary>(job->plan.noiseLevels, moran);
    progress_->setFormat(QStringLiteral("%v of %m runs"));
    progress_->setRange(0, static_cast<int>(job->plan.RunCount()));
    progress_->setValue(0);
    status_->setText(QStringLiteral("Running %1 runs…").arg(job->plan.RunCount()));
    run_->setEnabled(false);
    cancel_->setEnabled(true);
    seeds_->setEnabled(false);
    noise_->setEnabled(false);
    dynamics_->setEnabled(false);

    Job* j = job.get();
    const int jobs = jobs_ > 0 ? jobs_ : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    j->thread = std::thread([j, jobs] {
        SweepSummary* summary = j->summary.get();
        j->outcome = RunSweep(j->plan, jobs, j->control, [summary](const SweepRecord& r) { summary->Add(r); });
        j->ended = true;
    });
    job_ = std::move(job);
    poll_->start();
}

void RobustnessWindow::Cancel() {
    if (!job_) return;
    job_->control.cancel = true;
    cancel_->setEnabled(false);
    status_->setText(QStringLiteral("Cancelling…"));
}

void RobustnessWindow::Poll() {
    if (!job_) return;
    progress_->setValue(static_cast<int>(job_->control.done.load()));
    if (job_->ended) ShowResults();
}

void RobustnessWindow::ShowResults() {
    poll_->stop();
    job_->thread.join();
    std::unique_ptr<Job> job = std::move(job_);
    progress_->setValue(static_cast<int>(job->control.done.load()));
    summary_ = std::move(job->summary);
    const QString runs = QStringLiteral("%1 of %2 runs").arg(summary_->runs).arg(job->plan.RunCount());
    switch (job->outcome.end) {
        case SweepEnd::kComplete: status_->setText(runs + QStringLiteral(".")); break;
        case SweepEnd::kCancelled:
            status_->setText(QStringLiteral("Cancelled: ") + runs + QStringLiteral(" finished."));
            break;
        case SweepEnd::kFailed: status_->setText(QStringLiteral("Stopped: ") + runs + QStringLiteral(".")); break;
    }
    run_->setEnabled(true);
    cancel_->setEnabled(false);
    seeds_->setEnabled(true);
    noise_->setEnabled(true);
    dynamics_->setEnabled(true);
    results_->setText(job->results);
    ShowCommandLine(command_, job->command, QStringLiteral("sweep"));
    FillTable();
    DrawChart();
    if (job->outcome.end == SweepEnd::kFailed) ui_.Message(job->outcome.message);
    emit sweepEnded();
}

void RobustnessWindow::FillTable() {
    // A sweep of Moran runs: how often and how fast each strategy fixed, and the runs of each level
    // that ended without fixation, before the wins.
    const bool moran = summary_->fixations;
    const QStringList heads = moran ? QStringList{QStringLiteral("Noise"),
                                                  QStringLiteral("Strategy"),
                                                  QStringLiteral("Runs"),
                                                  QStringLiteral("Fixations"),
                                                  QStringLiteral("Fixation frequency"),
                                                  QStringLiteral("Wilson low"),
                                                  QStringLiteral("Wilson high"),
                                                  QStringLiteral("Mean steps to fixation"),
                                                  QStringLiteral("Unfixed runs"),
                                                  QStringLiteral("Wins"),
                                                  QStringLiteral("Mean share"),
                                                  QStringLiteral("Mean cooperation")}
                                    : QStringList{QStringLiteral("Noise"),
                                                  QStringLiteral("Strategy"),
                                                  QStringLiteral("Runs"),
                                                  QStringLiteral("Wins"),
                                                  QStringLiteral("Ties"),
                                                  QStringLiteral("Win frequency"),
                                                  QStringLiteral("Wilson low"),
                                                  QStringLiteral("Wilson high"),
                                                  QStringLiteral("Mean share"),
                                                  QStringLiteral("SD share"),
                                                  QStringLiteral("Mean cooperation")};
    static constexpr int kWidths[] = {900, 2400, 800, 800, 800, 1500, 1300, 1300, 1300, 1100, 2000};
    static constexpr int kMoranWidths[] = {900, 2400, 800, 1100, 1800, 1300, 1300, 2400, 1500, 800, 1300, 2000};
    int rows = 1;
    for (const auto& level : summary_->levels) rows += static_cast<int>(level.strategies.size());
    table_->SetFixedCols(0);
    table_->SetCols(static_cast<int>(heads.size()));
    table_->SetRows(std::max(rows, 2));
    for (int c = 0; c < heads.size(); ++c) {
        table_->SetCell(0, c, heads[c]);
        table_->SetColWidth(c, moran ? kMoranWidths[c] : kWidths[c]);
    }
    int row = 1;
    for (const auto& level : summary_->levels) {
        for (const auto& s : level.strategies) {
            const Interval wilson = moran ? WilsonInterval(s.fixations, s.runs) : s.Wilson();
            const QString cooperation = Number(level.MeanFinalCooperationRate(), 2) + QStringLiteral(" %");
            // A strategy that never fixed has no mean time to fixation.
            const QString steps = s.fixations ? Number(s.MeanFixationSteps(), 1) : QStringLiteral("\u2014");
            const QStringList cells = moran ? QStringList{ToQt(NoiseLevelText(level.noise)),
                                                          ToQt(s.name),
                                                          QString::number(s.runs),
                                                          QString::number(s.fixations),
                                                          Number(FixationFrequency(s), 4),
                                                          Number(wilson.low, 4),
                                                          Number(wilson.high, 4),
                                                          steps,
                                                          QString::number(level.unfixed),
                                                          QString::number(s.wins),
                                                          Number(s.MeanFinalShare(), 4),
                                                          cooperation}
                                            : QStringList{ToQt(NoiseLevelText(level.noise)),
                                                          ToQt(s.name),
                                                          QString::number(s.runs),
                                                          QString::number(s.wins),
                                                          QString::number(s.ties),
                                                          Number(s.WinFrequency(), 4),
                                                          Number(wilson.low, 4),
                                                          Number(wilson.high, 4),
                                                          Number(s.MeanFinalShare(), 4),
                                                          Number(s.SdFinalShare(), 4),
                                                          cooperation};
            for (int c = 0; c < cells.size(); ++c) table_->SetCell(row, c, cells[c]);
            ++row;
        }
    }
    if (rows == 1)
        for (int c = 0; c < heads.size(); ++c) table_->SetCell(1, c, QString());
}

void RobustnessWindow::DrawChart() { DrawRobustnessChart(*summary_, colours_, *chart_); }

QPixmap RobustnessWindow::ExportPicture() const {
    const int curves = static_cast<int>(SummaryStrategies(*summary_).size());
    PictureBox drawing;
    drawing.resize(chart_->width(), Px(RobustnessChartHeight(curves, Twips(chart_->height()))));
    DrawRobustnessChart(*summary_, colours_, drawing, curves);
    return drawing.Picture();
}

void RobustnessWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The chart is drawn for its size once the layout has given it one.
    QTimer::singleShot(0, this, &RobustnessWindow::DrawChart);
}

void RobustnessWindow::showEvent(QShowEvent* event) {
    // Opened, it offers the dynamic chosen in the main window; the choice can differ for a sweep.
    if (!event->spontaneous() && !job_) dynamics_->setCurrentIndex(world_.DynamicsName == kMoranDynamics ? 1 : 0);
    QDialog::showEvent(event);
}

void RobustnessWindow::hideEvent(QHideEvent* event) {
    // A sweep does not outlive its window, however it is closed (Close, Escape, the title bar):
    // it is cancelled as by Cancel, its threads are waited for and the finished runs are shown, so
    // that the next opening finds a finished state. Minimising (a spontaneous hide) keeps it running.
    if (!event->spontaneous()) StopSweep();
    QDialog::hideEvent(event);
}

void RobustnessWindow::StopSweep() {
    if (!job_) return;
    job_->control.cancel = true;
    ShowResults();
}

}  // namespace duello::ui
