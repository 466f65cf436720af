/*
 * Turns a run's description into a vellamir-batch command line for a POSIX shell. The words are
 * gathered unquoted and quoted one by one at the end, so an option and its field text stay a
 * single argument.
 */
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

// An empty word must become '' or the shell would drop it. Inside single quotes only the quote
// itself is special, so it is closed, escaped and reopened: it's becomes 'it'\''s'.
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
  QStringList words{QStringLiteral("vellamir-batch"), QStringLiteral("--seed"), QString::number(run.seed),
                    QStringLiteral("--steps"), QString::number(run.steps)};
  for (const SettingField& field : SettingFields()) {
    const QString option = QStringLiteral("--") + QLatin1String(field.name);
    if (!field.IsBox()) {
      words << option + u'=' + QString::fromStdString(run.settings.*field.text);
    } else if (run.settings.*field.box) {
      words << option;
    }
  }
  QStringList quoted;
  for (const QString& word : words) quoted << ShellQuote(word);
  return quoted.join(u' ');
}

}  // namespace vellamir::app
