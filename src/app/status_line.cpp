#include "app/status_line.h"

#include "session/status_texts.h"

namespace vellamir::app {

namespace {

// A screen reader reads a label's text as its name unless it is given
// another: so the label only describes itself, and its value is heard.
QLabel* AddLabel(QStatusBar* bar, const QString& description) {
  auto* label = new QLabel(bar);
  label->setAccessibleDescription(description);
  label->setTextFormat(Qt::PlainText);
  bar->addWidget(label);
  return label;
}

}  // namespace

StatusLine::StatusLine(QStatusBar* bar) {
  bar->setAccessibleName(QStringLiteral("status bar"));
  bar->setSizeGripEnabled(true);
  Seed = AddLabel(bar, QStringLiteral("seed"));
  SpeedText = AddLabel(bar, QStringLiteral("speed"));
  Counts = AddLabel(bar, QStringLiteral("counts of the last step"));
  ClearCounts();
}

void StatusLine::ShowSeed(std::optional<std::uint64_t> current, std::optional<std::uint64_t> next) {
  Seed->setText(QString::fromStdString(session::SeedStatus(current, next)));
}

void StatusLine::ShowSpeed(const char* label) {
  SpeedText->setText(QString::fromStdString(session::SpeedStatus(label)));
}

void StatusLine::ShowCounts(std::int64_t step, const StepCounts& counts) {
  Counts->setText(QString::fromStdString(session::CountsStatus(step, counts)));
}

void StatusLine::ClearCounts() { Counts->setText(QString::fromLatin1(session::kNoStepYet)); }

}  // namespace vellamir::app
