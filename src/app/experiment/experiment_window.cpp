/*
 * Takes one experiment at a time from the plan's texts to its outputs. An edit goes through
 * UpdatePlan, which checks the texts and sets the Run button; Start checks them again, keeps the
 * request and makes the job. From then on the poll timer and the job's end callback both lead to
 * Poll, which refreshes the progress and hands an ended job to ShowEnded. request_, job_ and date_
 * stay after the end, because the output buttons build their bytes from them until the next Start.
 * While poll_ is active, the job's end has not been shown yet.
 */
#include "app/experiment/experiment_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "app/experiment/plot_view.h"
#include "app/form/application_title.h"
#include "app/form/t_form1.h"
#include "app/save_file.h"
#include "export/embedded_font.h"
#include "platform/system.h"
#include "session/experiment_report.h"

namespace vellamir::app {

namespace {

using State = experiment::ExperimentJob::State;

constexpr int kPollMs = 100;

// The dots mark an output that asks for a file; one without a file name is copied at once.
QString ButtonLabel(const session::ExperimentOutputRow& row) {
  const QString label = QString::fromUtf8(row.label);
  return row.fileName != nullptr ? label + QStringLiteral("...") : label;
}

}  // namespace

ExperimentWindow::ExperimentWindow(TForm1& form) : QWidget(&form, Qt::Window), form_(form) {
  monotonic_.start();
  setObjectName(QStringLiteral("experimentWindow"));
  setWindowTitle(tr("Experiment - %1").arg(ReportCaption()));
  auto* columns = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* plan = new QFormLayout;
  AddPlanRows(plan);
  left->addLayout(plan);
  left->addWidget(AddButtons());
  left->addStretch();
  columns->addLayout(left);
  plot_ = new PlotView(this);
  columns->addWidget(plot_, 1);

  poll_.setInterval(kPollMs);
  connect(&poll_, &QTimer::timeout, this, &ExperimentWindow::Poll);
  // Comes after both AddPlanRows and AddButtons, since it reads the rows and sets run_.
  UpdatePlan();
}

ExperimentWindow::~ExperimentWindow() = default;

double ExperimentWindow::Now() const { return static_cast<double>(monotonic_.elapsed()); }

QWidget* ExperimentWindow::AddButtons() {
  auto* panel = new QWidget(this);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* controls = new QHBoxLayout;
  run_ = new QPushButton(tr("R&un"), panel);
  pause_ = new QPushButton(tr("&Pause"), panel);
  cancel_ = new QPushButton(tr("&Cancel"), panel);
  run_->setObjectName(QStringLiteral("runExperiment"));
  pause_->setObjectName(QStringLiteral("pauseExperiment"));
  cancel_->setObjectName(QStringLiteral("cancelExperiment"));
  for (QPushButton* button : {run_, pause_, cancel_}) controls->addWidget(button);
  connect(run_, &QPushButton::clicked, this, &ExperimentWindow::Start);
  connect(pause_, &QPushButton::clicked, this, &ExperimentWindow::PauseOrResume);
  connect(cancel_, &QPushButton::clicked, this, &ExperimentWindow::Cancel);
  // SetEditable first runs in Start, so the state before any job is set by hand.
  pause_->setEnabled(false);
  cancel_->setEnabled(false);
  layout->addLayout(controls);

  bar_ = new QProgressBar(panel);
  bar_->setObjectName(QStringLiteral("progressBar"));
  bar_->setAccessibleName(tr("Runs done"));
  progress_ = new QLabel(panel);
  progress_->setObjectName(QStringLiteral("progress"));
  progress_->setWordWrap(true);
  layout->addWidget(bar_);
  layout->addWidget(progress_);

  for (const session::ExperimentOutputRow& row : session::ExperimentOutputs()) {
    auto* button = new QPushButton(ButtonLabel(row), panel);
    button->setObjectName(QString::fromLatin1(row.name));
    button->setToolTip(QString::fromUtf8(row.tip));
    button->setEnabled(false);
    // The row is held by reference here and by pointer in outputs_, so the table's entries must
    // outlive this window.
    connect(button, &QPushButton::clicked, this, [this, &row] {
      if (row.fileName == nullptr) {
        QApplication::clipboard()->setText(TextOf(row.name));
      } else if (const QString path = AskForSavePath(this, {row.label, row.fileName, row.fileKind, row.folder});
                 !path.isEmpty()) {
        SaveTo(row.name, path);
      }
    });
    layout->addWidget(button);
    outputs_.emplace_back(&row, button);
  }
  return panel;
}

void ExperimentWindow::showEvent(QShowEvent* event) {
  // The form may have changed while this window was hidden, so its values are read again at each
  // showing.
  ShowFormValues();
  QWidget::showEvent(event);
}

void ExperimentWindow::UpdatePlan() {
  const auto read = session::ReadExperiment(Texts(), form_.Session().FormSettings());
  // The reading holds either a request or the problem's text. The label shows the plan in the
  // first case and the problem in the second.
  const auto* request = std::get_if<session::ExperimentRequest>(&read);
  plan_->setText(
      QString::fromStdString(request != nullptr ? session::PlanText(*request) : std::get<std::string>(read)));
  run_->setEnabled(request != nullptr && !JobActive());
}

bool ExperimentWindow::JobActive() const {
  if (job_ == nullptr) return false;
  const State state = job_->CurrentState();
  return state == State::kRunning || state == State::kPaused;
}

void ExperimentWindow::Start() {
  const auto read = session::ReadExperiment(Texts(), form_.Session().FormSettings());
  if (const auto* problem = std::get_if<std::string>(&read)) {
    plan_->setText(QString::fromStdString(*problem));
    return;  // nothing runs
  }
  request_ = std::get<session::ExperimentRequest>(read);
  job_.reset();
  // The plot still points into the results of the job just destroyed, so it must drop them before
  // control returns to the event loop and something redraws it.
  plot_->Clear();
  for (const auto& [row, button] : outputs_) button->setEnabled(false);
  const unsigned threads =
      session::WorkersFor(*request_, static_cast<unsigned>(std::max(1, QThread::idealThreadCount())));
  // The job's end is heard at once, through the event loop, not at the next poll.
  job_ = std::make_unique<experiment::ExperimentJob>(request_->options, request_->perRunRows, threads, [this] {
    // Queued, so that Poll runs on the window's thread whichever thread reports the end. It also
    // waits until Start has returned, when poll_ is active; before that Poll would ignore the
    // call.
    QMetaObject::invokeMethod(this, &ExperimentWindow::Poll, Qt::QueuedConnection);
  });
  // The bar counts thousandths, so its range does not depend on the number of runs.
  bar_->setRange(0, 1000);
  bar_->setValue(0);
  clock_.Start(Now());
  progress_->setText(QString::fromStdString(session::ProgressText(0, job_->RunCount(), 0.0)));
  // Must follow the making of job_: UpdatePlan, called from there, disables Run by looking at the
  // new job's state.
  SetEditable(false);
  pause_->setText(tr("&Pause"));
  poll_.start();
}

// The clock is paused and resumed together with the job. A job that has ended by the time of the
// click matches neither branch, and Poll is left to show its end.
void ExperimentWindow::PauseOrResume() {
  if (job_ == nullptr) return;
  if (job_->CurrentState() == State::kRunning) {
    job_->Pause();
    clock_.Pause(Now());
    pause_->setText(tr("&Resume"));
    progress_->setText(QString::fromStdString(session::PausedText(job_->RunsDone(), job_->RunCount())));
  } else if (job_->CurrentState() == State::kPaused) {
    job_->Resume();
    clock_.Resume(Now());
    pause_->setText(tr("&Pause"));
  }
}

void ExperimentWindow::Cancel() {
  if (job_ != nullptr) job_->Cancel();
  // Shows the end at once if the job has stopped already; otherwise the timer picks it up later.
  Poll();
}

void ExperimentWindow::Poll() {
  if (job_ == nullptr || !poll_.isActive()) return;  // no job, or its end is shown already
  const State state = job_->CurrentState();
  const std::uint64_t done = job_->RunsDone();
  const std::uint64_t total = job_->RunCount();
  // With 3 of 8 runs done this gives 3000 / 8 = 375. No runs at all counts as a full bar, which
  // also avoids dividing by zero.
  bar_->setValue(total == 0 ? 1000 : static_cast<int>(done * 1000 / total));
  // While paused, the text set by PauseOrResume stays.
  if (state == State::kRunning && clock_.ProgressDue(Now())) {
    progress_->setText(QString::fromStdString(session::ProgressText(done, total, clock_.Seconds(Now()))));
  }
  if (state != State::kRunning && state != State::kPaused) ShowEnded(state);
}

void ExperimentWindow::ShowEnded(State state) {
  // Stopped first: a Poll still queued by the job's callback then returns early, so the end is
  // shown and JobEnded sent once per job.
  poll_.stop();
  SetEditable(true);
  const std::uint64_t done = job_->RunsDone();
  const std::uint64_t total = job_->RunCount();
  if (state == State::kFinished) {
    // Taken once, so that outputs made later from the same results carry the same time.
    date_ = platform::UtcTimestamp();
    progress_->setText(QString::fromStdString(session::DoneText(total, clock_.Seconds(Now()))));
    // The plot keeps a pointer to these samples, which live in the job.
    plot_->Show(job_->Results()->plot);
    // Asks the job's request and not the check box, which the user may change again after the run:
    // a row that needs per-run rows stays disabled if the job did not keep them.
    for (const auto& [row, button] : outputs_) button->setEnabled(!row->needsPerRunRows || request_->perRunRows);
  } else if (state == State::kCancelled) {
    progress_->setText(QString::fromStdString(session::CancelledText(done, total)));
  } else {
    progress_->setText(QString::fromStdString(session::StoppedText(job_->Failure())));
  }
  emit JobEnded();
}

std::optional<std::string> ExperimentWindow::OutputBytes(const session::ExperimentOutputRow& row) const {
  const experiment::ExperimentResults* results = job_ != nullptr ? job_->Results() : nullptr;
  // No results yet means no bytes, which TextOf turns into an empty string.
  if (results == nullptr || !request_) return std::nullopt;
  // Uses the request the job was started with, so later edits of the plan do not reach the
  // outputs.
  return row.make({*request_, *results, exporting::EmbeddedFont(), date_});
}

bool ExperimentWindow::SaveTo(std::string_view output, const QString& path) {
  const session::ExperimentOutputRow* row = session::FindExperimentOutput(output);
  // An unknown name gives false; otherwise an empty reason from SaveBytes means success.
  return row != nullptr && SaveBytes(this, path, OutputBytes(*row)).isEmpty();
}

QString ExperimentWindow::TextOf(std::string_view output) const {
  const session::ExperimentOutputRow* row = session::FindExperimentOutput(output);
  const std::optional<std::string> text = row != nullptr ? OutputBytes(*row) : std::nullopt;
  return text ? QString::fromStdString(*text) : QString();
}

}  // namespace vellamir::app
