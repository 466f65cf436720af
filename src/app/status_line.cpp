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
  Counts->setText(QString::fromLatin1(session::kNoStepYet));
}

void StatusLine::ShowSeed(const session::FrontEnd& session) {
  Seed->setText(QString::fromStdString(session.SeedStatus()));
}

void StatusLine::ShowSpeed(const session::FrontEnd& session) {
  SpeedText->setText(QString::fromStdString(session.SpeedStatus()));
}

void StatusLine::ShowCounts(const session::FrontEnd& session) {
  Counts->setText(QString::fromStdString(session.CountsStatus()));
}

}  // namespace vellamir::app
