#include "app/status_line.h"

namespace vellamir::app {

namespace {

QString SeedText(std::optional<std::uint64_t> seed) { return seed ? QString::number(*seed) : QStringLiteral("clock"); }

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
  QString text = QStringLiteral("seed: ") + SeedText(current);
  if (next != current) text += QStringLiteral(" (next set-up: %1)").arg(SeedText(next));
  Seed->setText(text);
}

void StatusLine::ShowSpeed(const QString& label) { SpeedText->setText(QStringLiteral("speed: ") + label); }

void StatusLine::ShowCounts(std::int64_t step, const StepCounts& counts) {
  Counts->setText(QStringLiteral("step %1: total %2, state 2 (white) %3, state 1 (grey) %4")
                      .arg(step)
                      .arg(counts.total)
                      .arg(counts.state2)
                      .arg(counts.state1));
}

void StatusLine::ClearCounts() { Counts->setText(QStringLiteral("no step yet")); }

}  // namespace vellamir::app
