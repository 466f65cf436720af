#include "app/form/t_form1.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScrollArea>

#include "app/form/application_title.h"
#include "app/form/plain_message.h"
#include "app/form/text_fit.h"
#include "app/form/window_font.h"
#include "core/runtime/convert_error.h"
#include "core/runtime/wrapping.h"

namespace vellamir::app {

namespace {

// A label at its specified place; TextFit sizes it to its text.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                  Qt::Alignment alignment) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(alignment | Qt::AlignVCenter);
  label->setGeometry(geometry);
  return label;
}

// A button, box or field with its text, at its place in the fixed layout.
template <typename Control>
Control* MakeControl(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
  auto* control = new Control(text, parent);
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(geometry);
  return control;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
  auto* edit = MakeControl<QLineEdit>(parent, name, text, geometry);
  edit->setTextMargins(0, 0, 0, 0);
  return edit;
}

}  // namespace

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
  lbl_Steps = MakeLabel(content, "lbl_Steps", QStringLiteral("lbl_Steps"), {670, 80, 39, 12}, Qt::AlignLeft);
  lbl_timesteps = MakeLabel(content, "lbl_timesteps", QStringLiteral("Timesteps:"), {616, 80, 47, 12}, Qt::AlignRight);
  Lbl_Prob = MakeLabel(content, "Lbl_Prob", QStringLiteral("Probability in % :"), {440, 52, 79, 12}, Qt::AlignRight);
  Lbl_death = MakeLabel(content, "Lbl_death", QStringLiteral("die with age :"), {458, 76, 61, 12}, Qt::AlignRight);
  Lbl_statProb = MakeLabel(content, "Lbl_statProb", QStringLiteral("State 1/2 Probability in % :"), {616, 52, 121, 12},
                           Qt::AlignLeft);

  ZeichenPanel = new QFrame(content);
  ZeichenPanel->setObjectName(QStringLiteral("ZeichenPanel"));
  ZeichenPanel->setGeometry(8, 9, 404, 404);
  ZeichenPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  ZeichenPanel->setLineWidth(2);
  // The picture is clipped to the panel's inner area.
  imageViewport_ = new QWidget(ZeichenPanel);
  imageViewport_->setGeometry(ZeichenPanel->contentsRect());

  B_setup = MakeControl<QPushButton>(content, "B_setup", QStringLiteral("new Setup"), {526, 8, 75, 25});
  B_stop = MakeControl<QPushButton>(content, "B_stop", QStringLiteral("start / stop"), {444, 8, 75, 25});
  Chart1 = new TLineChart(content);
  Chart1->setObjectName(QStringLiteral("Chart1"));
  Chart1->setGeometry(416, 112, 369, 320);
  const ModelSettings defaults;  // the fields start with the batch runner's defaults
  E_probab = MakeEdit(content, "E_probab", QString::fromStdString(defaults.probab), {526, 48, 27, 20});
  Cb_rnd = MakeControl<QCheckBox>(content, "Cb_rnd", QStringLiteral("random distributed cells"), {616, 8, 129, 17});
  E_death = MakeEdit(content, "E_death", QString::fromStdString(defaults.death), {526, 72, 27, 20});
  E_statProb = MakeEdit(content, "E_statProb", QString::fromStdString(defaults.statProb), {742, 48, 27, 20});
  Cb_aging = MakeControl<QCheckBox>(content, "Cb_aging", QStringLiteral("activate aging"), {616, 24, 129, 17});

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(1);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer1->start();  // enabled from creation; events come only from the event loop

  connect(B_setup, &QPushButton::clicked, this, &TForm1::B_setupClick);
  connect(B_stop, &QPushButton::clicked, this, &TForm1::B_stopClick);

  for (QLabel* label : {lbl_Steps, lbl_timesteps, Lbl_Prob, Lbl_death, Lbl_statProb}) {
    label->setFocusPolicy(Qt::NoFocus);
  }
  ZeichenPanel->setFocusPolicy(Qt::NoFocus);
  for (QWidget* control : {static_cast<QWidget*>(B_setup), static_cast<QWidget*>(B_stop), static_cast<QWidget*>(Cb_rnd),
                           static_cast<QWidget*>(Cb_aging)}) {
    control->installEventFilter(this);
  }
}

void TForm1::FitTextsToTheFont() {
  using Edge = TextFit::FixedEdge;
  for (QWidget* control : std::initializer_list<QWidget*>{lbl_Steps, Lbl_statProb, B_setup, B_stop, Cb_rnd, Cb_aging}) {
    textFit_.Add(control, Edge::kLeft);
  }
  for (QWidget* control : {lbl_timesteps, Lbl_Prob, Lbl_death}) textFit_.Add(control, Edge::kRight);
  textFit_.KeepBefore(Lbl_statProb, E_statProb);
  textFit_.Apply();
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::FontChange && lbl_Steps != nullptr) textFit_.Apply();
}

void TForm1::SetTabOrder() {
  QWidget* order[] = {B_setup, B_stop, E_probab, Cb_rnd, E_death, E_statProb, Cb_aging};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void TForm1::SetAccessibleNames() {
  Lbl_Prob->setBuddy(E_probab);
  Lbl_death->setBuddy(E_death);
  Lbl_statProb->setBuddy(E_statProb);
  lbl_timesteps->setBuddy(lbl_Steps);
  E_probab->setAccessibleName(QStringLiteral("Probability in %"));
  E_death->setAccessibleName(QStringLiteral("die with age"));
  E_statProb->setAccessibleName(QStringLiteral("State 1/2 Probability in %"));
  // The step counter is read out as its number; "Timesteps" describes it.
  lbl_Steps->setAccessibleDescription(QStringLiteral("Timesteps"));
  ZeichenPanel->setAccessibleName(QStringLiteral("lattice"));
  Chart1->setAccessibleName(QStringLiteral("population chart"));
  Chart1->setAccessibleDescription(Chart1->Caption().trimmed());
}

void TForm1::FormCreate() {
  const LatticeSize size = GrowthModel::LatticeSizeForPanel(ZeichenPanel->width(), ZeichenPanel->height());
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

std::string TForm1::ProbabText() const { return E_probab->text().toStdString(); }
std::string TForm1::StatProbText() const { return E_statProb->text().toStdString(); }
std::string TForm1::DeathText() const { return E_death->text().toStdString(); }
bool TForm1::RandomCells() const { return Cb_rnd->isChecked(); }
bool TForm1::Aging() const { return Cb_aging->isChecked(); }

void TForm1::RestartChart() {
  Chart1->Clear();
  Chart1->MoveTo(0.0, 0.0);
  // The end of a successful set-up: a new run.
  history_.Clear();
  runRandomCells_ = Cb_rnd->isChecked();
  emit RunStarted();
}

void TForm1::StepCompleted(std::int32_t timeStep, const StepCounts& counts) {
  history_.Add(counts);
  lbl_Steps->setText(QString::number(timeStep));
  lbl_Steps->adjustSize();  // the left edge stays
}

void TForm1::PlotStep(std::int32_t timeStep, const StepCounts& previous, const StepCounts& current) {
  const double from = static_cast<double>(timeStep) - 1.0;
  const double to = static_cast<double>(timeStep);
  Chart1->SelectLayer(1);
  Chart1->SetDataColor(clRed);
  Chart1->Line(from, previous.total, to, current.total);
  Chart1->SetDataColor(clGreen);
  Chart1->Line(from, previous.state2, to, current.state2);
  Chart1->SetDataColor(clBlue);
  Chart1->Line(from, previous.state1, to, current.state1);
}

}  // namespace vellamir::app
