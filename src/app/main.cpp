// Vellamir, the desktop program: one window that runs the growth model.
#include <QApplication>
#include <cstdio>
#include <optional>

#include "app/command_line.h"
#include "app/form/application_title.h"
#include "app/form/t_form1.h"
#include "app/form/window_font.h"
#include "app/window_additions.h"
#include "platform/signal_cleanup.h"
#include "version.h"

namespace {

// Reads the command line before any window (or display) is needed.
vellamir::app::CommandLine ReadCommandLine(int argc, char** argv) {
  const QCoreApplication probe(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vellamir"));
  return vellamir::app::ParseCommandLine(QCoreApplication::arguments());
}

}  // namespace

int main(int argc, char** argv) {
  // A save in progress when the program is told to stop leaves no
  // temporary file behind.
  vellamir::platform::RemoveTemporariesOnSignals();
  const vellamir::app::CommandLine commandLine = ReadCommandLine(argc, argv);
  if (commandLine.exitStatus) {
    std::fputs(commandLine.output.toLocal8Bit().constData(), stdout);
    std::fputs(commandLine.error.toLocal8Bit().constData(), stderr);
    return *commandLine.exitStatus;
  }

  QApplication application(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Vellamir"));
  QCoreApplication::setApplicationName(QStringLiteral("vellamir"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VELLAMIR_VERSION));
  vellamir::app::SetDisplayName();
  vellamir::app::RegisterTahoma();
  vellamir::app::TForm1 form(nullptr, commandLine.options.seed);
  const vellamir::app::WindowAdditions additions(form, commandLine.options);
  form.show();
  return QApplication::exec();
}
