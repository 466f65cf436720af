// Form1's controls, made from the form's layout table: the panel, the chart,
// every control of the table with its place, the timer and the buttons'
// handlers; the texts fitted to the font, the Tab order, the buddies and
// accessible names.
#include <QEvent>
#include <QLabel>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/form/form_layout.h"
#include "app/form/t_form1.h"
#include "app/form/text_fit.h"

namespace vellamir::app {

void TForm1::CreateControls(QWidget* content) {
  ZeichenPanel = new QFrame(content);
  ZeichenPanel->setObjectName(QStringLiteral("ZeichenPanel"));
  ZeichenPanel->setGeometry(ToRect(session::kLatticePanel));
  ZeichenPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  ZeichenPanel->setLineWidth(2);
  ZeichenPanel->setFocusPolicy(Qt::NoFocus);
  // The picture is clipped to the panel's inner area.
  imageViewport_ = new QWidget(ZeichenPanel);
  imageViewport_->setGeometry(ZeichenPanel->contentsRect());
  Chart1 = new TLineChart(content);
  Chart1->setObjectName(QStringLiteral("Chart1"));
  Chart1->setGeometry(ToRect(session::kChartPlace));

  for (const ControlRow& row : FormControls()) controls_.push_back(CreateControl(content, row));
  const auto find = [this]<typename Kind>(Kind*& member, const char* name) {
    member = static_cast<Kind*>(Control(name));
  };
  find(lbl_Steps, "lbl_Steps");
  find(Lbl_statProb, "Lbl_statProb");
  find(B_setup, "B_setup");
  find(B_stop, "B_stop");
  find(E_statProb, "E_statProb");

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(1);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer1->start();  // enabled from creation; events come only from the event loop

  connect(B_setup, &QPushButton::clicked, this, &TForm1::B_setupClick);
  connect(B_stop, &QPushButton::clicked, this, &TForm1::B_stopClick);
  // Return and Enter press the focused button or box, as Space does.
  for (ControlKind kind : {ControlKind::kButton, ControlKind::kCheckBox}) {
    for (QWidget* control : ControlsOfKind(kind)) control->installEventFilter(this);
  }
}

std::vector<QWidget*> TForm1::ControlsOfKind(ControlKind kind) const {
  std::vector<QWidget*> found;
  const auto rows = FormControls();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].kind == kind) found.push_back(controls_[i]);
  }
  return found;
}

QWidget* TForm1::Control(std::string_view name) const {
  const auto rows = FormControls();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (name == rows[i].name) return controls_[i];
  }
  return nullptr;
}

void TForm1::FitTextsToTheFont() {
  for (const ControlRow& row : FormControls()) {
    if (row.edge == FixedEdge::kNone) continue;
    auto* control = Control(row.name);
    textFit_.Add(control, row.edge == FixedEdge::kLeft ? TextFit::FixedEdge::kLeft : TextFit::FixedEdge::kRight);
  }
  textFit_.KeepBefore(Lbl_statProb, E_statProb);
  textFit_.Apply();
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::FontChange && lbl_Steps != nullptr) textFit_.Apply();
}

void TForm1::SetTabOrder() {
  std::vector<std::pair<int, QWidget*>> chain;
  for (const ControlRow& row : FormControls()) {
    if (row.tabPosition >= 0) chain.emplace_back(row.tabPosition, Control(row.name));
  }
  std::sort(chain.begin(), chain.end());
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i].second, chain[i + 1].second);
}

void TForm1::SetAccessibleNames() {
  for (const ControlRow& row : FormControls()) {
    if (row.buddy == nullptr) continue;
    qobject_cast<QLabel*>(Control(row.name))->setBuddy(Control(row.buddy));
  }
  // The step counter is read out as its number; "Timesteps" describes it.
  lbl_Steps->setAccessibleDescription(QString::fromLatin1(session::kStepCounterDescription));
  ZeichenPanel->setAccessibleName(QStringLiteral("lattice"));
  Chart1->setAccessibleName(QStringLiteral("population chart"));
  Chart1->setAccessibleDescription(Chart1->Caption().trimmed());
}

}  // namespace vellamir::app
