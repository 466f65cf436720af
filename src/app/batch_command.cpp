#include "app/batch_command.h"

#include <QStringList>
#include <algorithm>

namespace vellamir::app {

namespace {

bool IsSafe(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         QStringLiteral("+-=_./,:%@").contains(c);
}

}  // namespace

QString ShellQuote(const QString& word) {
  if (!word.isEmpty() && std::all_of(word.begin(), word.end(), IsSafe)) return word;
  QString quoted = QStringLiteral("'");
  for (const QChar c : word) {
    if (c == u'\'') {
      quoted += QStringLiteral("'\\''");
    } else {
      quoted += c;
    }
  }
  return quoted + u'\'';
}

QString BatchCommand(const RunDescription& run) {
  // Field texts follow an "=", so that one beginning with "-" is never read
  // as an option.
  QStringList words{QStringLiteral("vellamir-batch"),
                    QStringLiteral("--seed"),
                    QString::number(run.seed),
                    QStringLiteral("--steps"),
                    QString::number(run.steps),
                    QStringLiteral("--probab=") + QString::fromStdString(run.settings.probab),
                    QStringLiteral("--statprob=") + QString::fromStdString(run.settings.statProb),
                    QStringLiteral("--death=") + QString::fromStdString(run.settings.death)};
  if (run.settings.randomCells) words << QStringLiteral("--random-cells");
  if (run.settings.aging) words << QStringLiteral("--aging");
  QStringList quoted;
  for (const QString& word : words) quoted << ShellQuote(word);
  return quoted.join(u' ');
}

}  // namespace vellamir::app
