/*
 * Ties the widgets to the session, which decides while the form displays. The constructor makes
 * the controls first, then FormCreate makes the session and, last, the picture over the model's
 * raster. From then on edits flow into the session as they happen, while Timer1's ticks and the
 * two buttons call its handlers. A handler that can fail returns a report text, empty on success,
 * which the form shows in a modal box.
 */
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

// FormDestroy runs before the members go. DrawImage points into the raster held through session_,
// and Qt would delete it as a child widget only after session_ is destroyed, so it has to be
// deleted here first.
TForm1::~TForm1() { FormDestroy(); }

void TForm1::FormCreate() {
  session::RunLink start;
  start.seed = fixedSeed_;
  // FormView is a private base, so this conversion compiles only inside the class.
  session::FormView* view = this;
  session_ = std::make_unique<session::FrontEnd>(*Chart1, view, start, Timer1->isActive(), clock_);
  ConnectInputs();
  // Widgets paint double-buffered already: the panel never flickers.
  // The form's own defaults always convert: the first set-up has no report.
  session_->Create(ZeichenPanel->width(), ZeichenPanel->height());
  // Comes after Create because TImage takes the raster's pixel address and size just once, in its
  // constructor.
  CreateDrawImage();
}

void TForm1::CreateDrawImage() {
  DrawImage = new TImage(Model().Raster(), imageViewport_);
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
  const std::string report = session_->Timer1Timer();
  // Done before any report, so the timer is already settled when the modal box starts its own
  // event loop. A failed step still repaints but emits no StepDone.
  FollowTimerWish();
  DrawImage->update();
  if (!report.empty()) {
    ShowErrorReport(report);
    return;
  }
  emit StepDone();
}

void TForm1::B_setupClick() {
  const std::string report = session_->B_setupClick();
  if (!report.empty()) {
    // A failed set-up returns here, with neither a repaint nor a change to Timer1.
    ShowErrorReport(report);
    return;
  }
  DrawImage->update();
  FollowTimerWish();
}

void TForm1::B_stopClick() {
  session_->B_stopClick();
  FollowTimerWish();
}

void TForm1::FollowTimerWish() {
  // Starting an active QTimer would restart its interval and signal a change that did not happen.
  if (session_->TimerRuns() && !Timer1->isActive()) StartTimer();
  if (!session_->TimerRuns()) StopTimer();
}

void TForm1::SetSpeed(const session::Speed& speed) {
  session_->SetSpeed(speed);
  Timer1->setInterval(speed.intervalMs);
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
  // Set before the box opens, since its event loop can re-enter this form: Timer1Timer then skips
  // its steps, and a second report is dropped, not queued.
  reportOpen_ = true;
  ShowPlainMessage(this, QMessageBox::Critical, ReportCaption(), QString::fromStdString(text));
  reportOpen_ = false;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
        // A click goes through the usual signals, so a box toggled by Enter also reaches the
        // session. Returning true ends the key's handling here.
        button->click();
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::ConnectInputs() {
  for (QWidget* control : ControlsOfKind(session::ControlKind::kEdit)) {
    auto* field = static_cast<QLineEdit*>(control);
    const std::string name = field->objectName().toStdString();
    // The name is captured by value because the connection outlives this loop. Text set by code is
    // passed on too, not just typing.
    connect(field, &QLineEdit::textChanged, this,
            [this, name](const QString& text) { session_->SetText(name, text.toStdString()); });
  }
  for (QWidget* control : ControlsOfKind(session::ControlKind::kCheckBox)) {
    auto* box = static_cast<QCheckBox*>(control);
    const std::string name = box->objectName().toStdString();
    connect(box, &QCheckBox::toggled, this, [this, name](bool on) { session_->SetBox(name, on); });
  }
}

void TForm1::ShowStep(const std::string& label) {
  lbl_Steps->setText(QString::fromStdString(label));
  lbl_Steps->adjustSize();  // the left edge stays
}

}  // namespace vellamir::app
