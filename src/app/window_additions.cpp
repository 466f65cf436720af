#include "app/window_additions.h"

#include <QMenuBar>
#include <QStatusBar>

#include "app/form/t_form1.h"
#include "app/menu_shortcuts_first.h"

namespace vellamir::app {

namespace {

constexpr int kCountsRefreshMs = 40;

}  // namespace

WindowAdditions::WindowAdditions(TForm1& form, const StartOptions& options) : QObject(&form), form_(form) {
  status_ = std::make_unique<StatusLine>(form_.statusBar());
  QMenuBar& bar = *form_.menuBar();
  bar.setAccessibleName(QStringLiteral("menu bar"));
  file_ = new FileMenu(form_, bar);
  run_ = new RunMenu(form_, *status_, bar);
  help_ = new HelpMenu(form_, bar);

  if (options.speed) run_->SetSpeed(*options.speed);
  if (options.seed) form_.Session().ChooseSeed(options.seed);

  countsRefresh_.setSingleShot(true);
  countsRefresh_.setInterval(kCountsRefreshMs);
  connect(&countsRefresh_, &QTimer::timeout, this, &WindowAdditions::ShowLastCounts);
  connect(&form_, &TForm1::StepDone, this, &WindowAdditions::UpdateAfterStep);
  connect(&form_, &TForm1::TimerStateChanged, this, [this](bool running) {
    if (!running) ShowLastCounts();  // a paused or ended run shows its last step exactly
  });
  connect(&form_, &TForm1::RunStarted, this, [this] {
    countsRefresh_.stop();
    status_->ShowCounts(form_.Session());
    UpdateSeedState();
  });
  connect(run_, &RunMenu::SeedChoiceChanged, this, &WindowAdditions::UpdateSeedState);
  UpdateSeedState();
  FitWindowToContent();
  auto* shortcuts = new MenuShortcutsFirst(bar, this);
  for (QWidget* field : form_.ControlsOfKind(session::ControlKind::kEdit)) field->installEventFilter(shortcuts);
}

WindowAdditions::~WindowAdditions() = default;

void WindowAdditions::FitWindowToContent() {
  // The window grows by the menu bar and the status bar, so that the whole
  // form shows without scroll bars.
  const QSize content = TForm1::ContentSize();
  form_.resize(content.width(),
               content.height() + form_.menuBar()->sizeHint().height() + form_.statusBar()->sizeHint().height());
}

void WindowAdditions::UpdateAfterStep() {
  // While the run goes fast, the counts are shown a few dozen times a second
  // (more would cost the step rate and no one can read them); every step
  // shows at once when the run goes slower or is paused.
  const bool fast = form_.TimerActive() && form_.Session().CurrentSpeed().intervalMs < kCountsRefreshMs;
  if (!fast) {
    ShowLastCounts();
  } else if (!countsRefresh_.isActive()) {
    countsRefresh_.start();
  }
}

void WindowAdditions::ShowLastCounts() {
  countsRefresh_.stop();
  if (!form_.History().Empty()) status_->ShowCounts(form_.Session());
}

void WindowAdditions::UpdateSeedState() {
  status_->ShowSeed(form_.Session());
  file_->UpdateRepeatable();
}

}  // namespace vellamir::app
