#include "app/command_line.h"

#include <QCommandLineParser>

#include "platform/exit_status.h"
#include "session/start_values.h"
#include "version.h"

namespace vellamir::app {

namespace {

CommandLine Refuse(const QString& reason) {
  CommandLine result;
  result.exitStatus = kExitUsage;
  result.error = QStringLiteral("vellamir: ") + reason + QStringLiteral(" (see --help)\n");
  return result;
}

// The parser's own messages, in the batch runner's words and with the
// option as it was typed: "unknown option '--bogus'", "option '--seed'
// needs a value".
QString ParseProblem(const QCommandLineParser& parser, const QStringList& arguments) {
  const auto typed = [&](const QString& name) {
    for (const QString& argument : arguments.mid(1)) {
      QString bare = argument.section(u'=', 0, 0);
      while (bare.startsWith(u'-')) bare.remove(0, 1);
      if (argument.startsWith(u'-') && bare == name) return argument.section(u'=', 0, 0);
    }
    return name;
  };
  if (!parser.unknownOptionNames().isEmpty()) {
    return QStringLiteral("unknown option '%1'").arg(typed(parser.unknownOptionNames().first()));
  }
  for (const QString& name : {QStringLiteral("seed"), QStringLiteral("speed")}) {
    if (parser.errorText().contains(QStringLiteral("-") + name + u'\'')) {
      return QStringLiteral("option '%1' needs a value").arg(typed(name));
    }
  }
  return parser.errorText();
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Vellamir simulates a stochastic cellular automaton: a colony grows on a 101 x 101 torus,\n"
                     "new cells take one of two states, cells may age and die, and a majority rule segregates\n"
                     "the states. The run starts as soon as the window opens."));
  const QCommandLineOption seed(
      QStringLiteral("seed"),
      QStringLiteral("Start with the fixed seed S (0 to 18446744073709551615): every run is then the run that "
                     "vellamir-batch --seed S makes with the same fields and boxes. Default: seeds from the clock."),
      QStringLiteral("S"));
  const QCommandLineOption speed(QStringLiteral("speed"),
                                 QStringLiteral("Steps per second: %1 (default fastest, the 1 ms timer).")
                                     .arg(QString::fromStdString(session::SpeedNames())),
                                 QStringLiteral("SPEED"));
  parser.addOption(seed);
  parser.addOption(speed);
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();

  if (!parser.parse(arguments)) return Refuse(ParseProblem(parser, arguments));
  CommandLine result;
  if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
    result.exitStatus = 0;
    result.output = parser.helpText();
    return result;
  }
  if (parser.isSet(version)) {
    result.exitStatus = 0;
    result.output = QStringLiteral("vellamir " VELLAMIR_VERSION "\n");
    return result;
  }
  if (!parser.positionalArguments().isEmpty()) {
    return Refuse(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
  }
  if (parser.isSet(seed)) {
    const session::ValueReading<std::uint64_t> reading =
        session::ReadSeedValue("--seed", parser.value(seed).toStdString());
    if (!reading.value) return Refuse(QString::fromStdString(reading.problem));
    result.options.seed = reading.value;
  }
  if (parser.isSet(speed)) {
    const session::ValueReading<session::Speed> reading =
        session::ReadSpeedValue("--speed", parser.value(speed).toStdString());
    if (!reading.value) return Refuse(QString::fromStdString(reading.problem));
    result.options.speed = reading.value;
  }
  return result;
}

}  // namespace vellamir::app
