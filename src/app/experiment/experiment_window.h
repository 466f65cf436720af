// The experiment view of the desktop program, a window of its own (Run >
// Experiment...): the plan's texts, checked by the batch runner's rules as
// they are typed; the runs on worker threads, never blocking the window,
// with progress, pause, resume and cancel; the plot and the last step's
// table; and the outputs of the experiment outputs table.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "experiment/experiment_job.h"
#include "session/experiment_form.h"
#include "session/experiment_outputs.h"
#include "session/experiment_view_texts.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vellamir::app {

class PlotView;
class TForm1;

class ExperimentWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit ExperimentWindow(TForm1& form);
  ~ExperimentWindow() override;

  // Saves an output (by its name) without the file dialog; whether it did.
  bool SaveTo(std::string_view output, const QString& path);
  // A copied output's text; empty before the results are there.
  QString TextOf(std::string_view output) const;
  const experiment::ExperimentJob* Job() const { return job_.get(); }

 signals:
  // The job ended: finished, cancelled or failed.
  void JobEnded();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AddPlanRows(QFormLayout* form);
  QWidget* AddButtons();
  session::ExperimentTexts Texts() const;
  void ShowFormValues();
  void UpdatePlan();
  void Start();
  void PauseOrResume();
  void Cancel();
  void Poll();
  void ShowEnded(experiment::ExperimentJob::State state);
  void SetEditable(bool editable);
  bool JobActive() const;  // running or paused
  std::optional<std::string> OutputBytes(const session::ExperimentOutputRow& row) const;

  TForm1& form_;
  QLineEdit* seed_ = nullptr;
  QLineEdit* runs_ = nullptr;
  QLineEdit* steps_ = nullptr;
  QLineEdit* jobs_ = nullptr;
  std::vector<QLineEdit*> fieldLists_;  // by input; null for a box
  std::vector<QComboBox*> boxLists_;    // by input; null for a field
  QCheckBox* perRun_ = nullptr;
  QLabel* plan_ = nullptr;
  QPushButton* run_ = nullptr;
  QPushButton* pause_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QLabel* progress_ = nullptr;
  PlotView* plot_ = nullptr;
  std::vector<std::pair<const session::ExperimentOutputRow*, QPushButton*>> outputs_;

  std::optional<session::ExperimentRequest> request_;  // of the job
  std::unique_ptr<experiment::ExperimentJob> job_;
  std::string date_;  // when the results were made
  QTimer poll_;
  // Milliseconds on monotonic_.
  double Now() const;
  QElapsedTimer monotonic_;  // the clock the experiment's clock reads, started with the window
  session::ExperimentClock clock_;
};

}  // namespace vellamir::app
