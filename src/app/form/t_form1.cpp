#include "app/form/t_form1.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScrollArea>
#include <algorithm>
#include <vector>

#include "app/form/application_title.h"
#include "app/form/form_layout.h"
#include "app/form/plain_message.h"
#include "app/form/text_fit.h"
#include "app/form/window_font.h"

namespace vellamir::app {

TForm1::TForm1(SeedSource* seeds, std::optional<std::uint64_t> fixedSeed, QWidget* parent)
    : QMainWindow(parent), clock_(seeds), fixedSeed_(fixedSeed) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Vellamir"));
  setFont(TahomaFont(10));

  // The controls keep fixed positions; a window smaller than them scrolls.
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  // Tab cycles through the form's controls only; the scroll bars still work
  // with the mouse, and a control that takes the focus is scrolled into view.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(false);
  auto* content = new QWidget;
  content->setFixedSize(ContentSize());
  CreateControls(content);
  FitTextsToTheFont();
  scroll->setWidget(content);
  setCentralWidget(scroll);
  resize(ContentSize());

  SetTabOrder();
  SetAccessibleNames();
  FormCreate();
  B_setup->setFocus();
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::FormCreate() {
  const ModelInputs& inputs = *this;
  session::FormView& view = *this;
  run_ = std::make_unique<session::FormRun>(inputs, *Chart1, view, clock_, fixedSeed_);
  // Widgets paint double-buffered already: the panel never flickers.
  run_->Create(ZeichenPanel->width(), ZeichenPanel->height());
  CreateDrawImage();
}

void TForm1::CreateDrawImage() {
  DrawImage = new TImage(run_->Model().Raster(), imageViewport_);
  DrawImage->setObjectName(QStringLiteral("DrawImage"));
  DrawImage->setAccessibleName(QStringLiteral("lattice picture"));
  DrawImage->setGeometry(0, 0, ZeichenPanel->width(), ZeichenPanel->height());
}

void TForm1::FormDestroy() {
  Timer1->stop();  // no signal: the window is going
  delete DrawImage;
  DrawImage = nullptr;
  delete ZeichenPanel;
  ZeichenPanel = nullptr;
}

void TForm1::Timer1Timer() {
  // The error report's own event loop keeps delivering timer events.
  if (reportOpen_) return;
  const session::HandlerOutcome outcome = run_->Timer1Timer();
  ApplyToTimer(outcome);
  DrawImage->update();
  if (!outcome.report.empty()) {
    ShowErrorReport(outcome.report);
    return;
  }
  emit StepDone();
}

void TForm1::B_setupClick() {
  const session::HandlerOutcome outcome = run_->B_setupClick();
  if (!outcome.report.empty()) {
    ShowErrorReport(outcome.report);
    return;
  }
  DrawImage->update();
  ApplyToTimer(outcome);
}

void TForm1::ApplyToTimer(const session::HandlerOutcome& outcome) {
  if (!outcome.timerRuns) return;
  if (*outcome.timerRuns && !Timer1->isActive()) StartTimer();
  if (!*outcome.timerRuns) StopTimer();
}

void TForm1::B_stopClick() {
  if (Timer1->isActive()) {
    StopTimer();
  } else {
    StartTimer();
  }
}

void TForm1::StartTimer() {
  Timer1->start();
  emit TimerStateChanged(true);
}

void TForm1::StopTimer() {
  const bool wasActive = Timer1->isActive();
  Timer1->stop();
  if (wasActive) emit TimerStateChanged(false);
}

void TForm1::ShowErrorReport(const std::string& text) {
  if (reportOpen_) return;
  reportOpen_ = true;
  ShowPlainMessage(this, QMessageBox::Critical, ReportCaption(), QString::fromStdString(text));
  reportOpen_ = false;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
        button->click();
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// The model reads a field when a set-up or a step needs it: the controls are
// found by their row in the layout table, not searched by name.
std::string TForm1::Text(std::string ModelSettings::*field) const {
  const auto rows = FormControls();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].setting == field) return static_cast<const QLineEdit*>(controls_[i])->text().toStdString();
  }
  return {};
}

bool TForm1::Box(bool ModelSettings::*box) const {
  const auto rows = FormControls();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].box == box) return static_cast<const QCheckBox*>(controls_[i])->isChecked();
  }
  return false;
}

ModelSettings TForm1::CurrentSettings() const {
  ModelSettings settings;
  for (const SettingField& field : SettingFields()) {
    if (field.IsBox()) {
      settings.*field.box = Box(field.box);
    } else {
      settings.*field.text = Text(field.text);
    }
  }
  return settings;
}

void TForm1::ShowStep(const std::string& label) {
  lbl_Steps->setText(QString::fromStdString(label));
  lbl_Steps->adjustSize();  // the left edge stays
}

}  // namespace vellamir::app
