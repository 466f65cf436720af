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
#include "core/runtime/convert_error.h"
#include "core/runtime/wrapping.h"
#include "session/chart_report.h"

namespace vellamir::app {

TForm1::TForm1(SeedSource* seeds, std::optional<std::uint64_t> fixedSeed, QWidget* parent)
    : QMainWindow(parent), runSeeds_(seeds, fixedSeed) {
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
  chartReport_ = std::make_unique<session::ChartReport>(*Chart1);

  for (const ControlRow& row : FormControls()) controls_.push_back(CreateControl(content, row));
  const auto find = [this]<typename Kind>(Kind*& member, const char* name) {
    member = static_cast<Kind*>(Control(name));
  };
  find(lbl_Steps, "lbl_Steps");
  find(lbl_timesteps, "lbl_timesteps");
  find(Lbl_Prob, "Lbl_Prob");
  find(Lbl_death, "Lbl_death");
  find(Lbl_statProb, "Lbl_statProb");
  find(B_setup, "B_setup");
  find(B_stop, "B_stop");
  find(E_probab, "E_probab");
  find(Cb_rnd, "Cb_rnd");
  find(E_death, "E_death");
  find(E_statProb, "E_statProb");
  find(Cb_aging, "Cb_aging");

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(1);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer1->start();  // enabled from creation; events come only from the event loop

  connect(B_setup, &QPushButton::clicked, this, &TForm1::B_setupClick);
  connect(B_stop, &QPushButton::clicked, this, &TForm1::B_stopClick);
  // Return and Enter press the focused button or box, as Space does.
  for (QWidget* control : {static_cast<QWidget*>(B_setup), static_cast<QWidget*>(B_stop), static_cast<QWidget*>(Cb_rnd),
                           static_cast<QWidget*>(Cb_aging)}) {
    control->installEventFilter(this);
  }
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

void TForm1::FormCreate() {
  const LatticeSize size = LatticeSizeForPanel(ZeichenPanel->width(), ZeichenPanel->height());
  const ModelInputs& inputs = *this;
  StepReport& report = *this;
  model_ =
      std::make_unique<GrowthModel>(size, ZeichenPanel->width(), ZeichenPanel->height(), inputs, report, runSeeds_);
  CreateDrawImage();
  model_->CreateCells();
  // Widgets paint double-buffered already: the panel never flickers.
  model_->SetTimeStep(0);

  Chart1->Scale1X().SetRangeLow(0.0);
  Chart1->Scale1X().SetRangeHigh(static_cast<double>(GrowthModel::kRunLength));
  Chart1->Scale1Y().SetRangeLow(0.0);
  Chart1->Scale1Y().SetRangeHigh(static_cast<double>(WrapAdd(WrapMul(size.cols, size.rows), 100)));
  Chart1->ScalesChanged();
  Chart1->Redisplay();
}

void TForm1::CreateDrawImage() {
  DrawImage = new TImage(model_->Raster(), imageViewport_);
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
  try {
    if (model_->RunTimeStep()) StopTimer();
  } catch (const std::exception& error) {
    // Pause, so that the user can correct the field before the next step.
    StopTimer();
    DrawImage->update();
    ShowErrorReport(error);
    return;
  }
  DrawImage->update();
  emit StepDone();
}

void TForm1::B_setupClick() {
  // A set-up whose growth probability does not convert changes nothing.
  try {
    model_->SetupLattice();
  } catch (const std::exception& error) {
    ShowErrorReport(error);
    return;
  }
  model_->SetTimeStep(0);
  DrawImage->update();
  if (!Timer1->isActive()) StartTimer();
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

void TForm1::ShowErrorReport(const std::exception& error) {
  if (reportOpen_) return;
  reportOpen_ = true;
  ShowPlainMessage(this, QMessageBox::Critical, ReportCaption(), QString::fromStdString(ReportText(error)));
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

// The set-up reads the growth probability once per site: the controls are
// found by their row, not searched by name.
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

void TForm1::RestartChart() {
  chartReport_->Restart();
  // The end of a successful set-up: a new run.
  history_.Clear();
  runRandomCells_ = Box(&ModelSettings::randomCells);
  emit RunStarted();
}

void TForm1::StepCompleted(std::int32_t timeStep, const StepCounts& counts) {
  history_.Add(counts);
  lbl_Steps->setText(QString::number(timeStep));
  lbl_Steps->adjustSize();  // the left edge stays
}

void TForm1::PlotStep(std::int32_t timeStep, const StepCounts& previous, const StepCounts& current) {
  chartReport_->Plot(timeStep, previous, current);
}

}  // namespace vellamir::app
