/*
 * Builds the File menu from the table of outputs and turns a chosen row into a saved file or a
 * copied text. A row with a file name goes through the dialog to SaveTo, one without through
 * TextOf to the clipboard. Both ask OutputBytes at that moment, so they give the session's state
 * at the time of the click. UpdateRepeatable has to be called again whenever the session's
 * repeatability changes.
 */
#include "app/file_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <span>

#include "app/form/t_form1.h"
#include "app/menu_action.h"
#include "app/save_file.h"

namespace vellamir::app {

namespace {

// The desktop's own words for the outputs that need a fixed seed.
const QString kSeedCommand = QStringLiteral("Run > Seed...");

QString Label(const session::OutputRow& row) {
  const QString label = QString::fromUtf8(row.label);
  return row.fileName != nullptr ? label + QStringLiteral("...") : label;
}

}  // namespace

FileMenu::FileMenu(TForm1& form, QMenuBar& bar) : QObject(&form), form_(form) {
  QMenu* file = bar.addMenu(tr("&File"));
  file->setToolTipsVisible(true);  // shows why a copy is disabled
  for (const session::OutputRow& row : session::Outputs()) {
    if (!row.needsPageAddress) AddOutput(file, row);
  }
  file->addSeparator();
  QAction* quit = AddMenuAction(file, "quit", tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), tr("Close the window"));
  connect(quit, &QAction::triggered, &form_, &QWidget::close);
  // Comes after the loop, which collects the actions this call sets.
  UpdateRepeatable();
}

void FileMenu::AddOutput(QMenu* menu, const session::OutputRow& row) {
  QAction* action = AddMenuAction(menu, row.name, Label(row), QKeySequence(QString::fromLatin1(row.shortcut)),
                                  QString::fromUtf8(row.tip));
  if (row.needsRepeatableRun) needRepeatableRun_.emplace_back(&row, action);
  // The row is captured by reference, so the table's entries must outlive the menu.
  connect(action, &QAction::triggered, this, [this, &row] {
    if (row.fileName != nullptr) {
      AskAndSave(row);
    } else if (const QString text = TextOf(row.name); !text.isEmpty()) {
      QApplication::clipboard()->setText(text);
    }
  });
}

void FileMenu::UpdateRepeatable() {
  const bool repeatable = form_.Session().Repeatable();
  for (const auto& [row, action] : needRepeatableRun_) {
    action->setEnabled(repeatable);
    // The text is built from the row each time, not from the action's current text, so repeated
    // calls do not pile up the suffix.
    action->setText(repeatable ? Label(*row) : tr("%1 (needs a fixed seed)").arg(Label(*row)));
    action->setToolTip(repeatable ? QString::fromUtf8(row->tip)
                                  : QString::fromStdString(session::CannotRepeatReason(kSeedCommand.toStdString())));
    action->setStatusTip(action->toolTip());
  }
}

std::optional<std::string> FileMenu::OutputBytes(const session::OutputRow& row) const {
  if (!row.drawnChart) return form_.Session().Output(row);
  // Four bytes a pixel: the rows follow each other with no padding.
  const QImage picture = form_.ChartPicture().convertToFormat(QImage::Format_RGBA8888);
  // Only a view of the picture's bytes, which must stay alive through the call below. A picture of
  // 200 x 100 pixels gives 200 * 4 * 100 = 80000 bytes.
  const std::span<const std::uint8_t> rgba(picture.constBits(), static_cast<std::size_t>(picture.sizeInBytes()));
  return form_.Session().Output(row, {picture.width(), picture.height(), rgba});
}

QString FileMenu::TextOf(std::string_view output) const {
  const session::OutputRow* row = session::FindOutput(output);
  const std::optional<std::string> text = row != nullptr ? OutputBytes(*row) : std::nullopt;
  return text ? QString::fromStdString(*text) : QString();
}

void FileMenu::AskAndSave(const session::OutputRow& row) {
  const QString path = AskForSavePath(&form_, {row.label, row.fileName, row.fileKind, row.folder});
  if (!path.isEmpty()) SaveTo(row.name, path);  // empty: cancelled
}

bool FileMenu::SaveTo(std::string_view output, const QString& path) {
  const session::OutputRow* row = session::FindOutput(output);
  if (row == nullptr) return false;
  const QString reason = SaveBytes(&form_, path, OutputBytes(*row));
  // Sent only when SaveBytes gives a reason; an unknown output name returns false without it.
  if (!reason.isEmpty()) emit SaveFailed(path, reason);
  return reason.isEmpty();
}

}  // namespace vellamir::app
