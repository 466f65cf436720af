// The experiment window's plan: its rows (the first seed, the runs, the
// steps, a list for each input, the per-run rows, the workers), the form's
// values where a list is left empty, the texts they hold, and whether they
// may be edited (not while a job runs).
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <algorithm>

#include "app/experiment/experiment_window.h"
#include "app/form/t_form1.h"
#include "session/experiment_view_texts.h"

namespace vellamir::app {

// Each setting adds one entry to both fieldLists_ and boxLists_, null in the one that does not
// apply. Index i therefore means the same setting in both lists and in SettingFields(), which
// ShowFormValues and Texts rely on.
void ExperimentWindow::AddPlanRows(QFormLayout* form) {
  const session::ExperimentTexts defaults;
  const auto addLine = [&](const char* name, const QString& label, const std::string& text) {
    auto* line = new QLineEdit(QString::fromStdString(text), this);
    line->setObjectName(QString::fromLatin1(name));
    // UpdatePlan reads every row, and the later ones are still null here. The text is given to the
    // constructor before this connection, so it sends no signal into a half-built form.
    connect(line, &QLineEdit::textChanged, this, &ExperimentWindow::UpdatePlan);
    form->addRow(label, line);
    return line;
  };
  seed_ = addLine("firstSeed", tr("First &seed:"), defaults.firstSeed);
  runs_ = addLine("runsPerSetting", tr("&Runs per setting:"), defaults.runs);
  steps_ = addLine("steps", tr("S&teps:"), defaults.steps);
  for (const SettingField& field : SettingFields()) {
    const QString label = QStringLiteral("%1:").arg(QString::fromLatin1(field.name));
    if (field.IsBox()) {
      auto* box = new QComboBox(this);
      box->setObjectName(QStringLiteral("list-%1").arg(QString::fromLatin1(field.name)));
      for (const char* choice : session::kBoxChoices)
        box->addItem(QString::fromStdString(session::BoxChoiceLabel(choice)), QString::fromLatin1(choice));
      // Connected after the items are added: the first item moves the index from -1 to 0, and that
      // signal would run UpdatePlan before the rows below exist.
      connect(box, &QComboBox::currentIndexChanged, this, &ExperimentWindow::UpdatePlan);
      form->addRow(label, box);
      boxLists_.push_back(box);
      fieldLists_.push_back(nullptr);
    } else {
      // The helper sets an empty object name, which the next line replaces with the setting's own.
      auto* line = addLine("", label, "");
      line->setObjectName(QStringLiteral("list-%1").arg(QString::fromLatin1(field.name)));
      line->setToolTip(QString::fromLatin1(session::kListTip));
      fieldLists_.push_back(line);
      boxLists_.push_back(nullptr);
    }
  }
  perRun_ = new QCheckBox(tr("Keep every run's rows (&per-run CSV)"), this);
  perRun_->setObjectName(QStringLiteral("perRunRows"));
  connect(perRun_, &QCheckBox::toggled, this, &ExperimentWindow::UpdatePlan);
  form->addRow(perRun_);
  jobs_ = addLine("workers", tr("&Workers:"), defaults.jobs);
  // The lower bound of 1 keeps the cast to unsigned from ever seeing zero or a negative count.
  jobs_->setPlaceholderText(QString::fromStdString(
      session::WorkersPlaceholder(static_cast<unsigned>(std::max(1, QThread::idealThreadCount())))));
  jobs_->setToolTip(QString::fromLatin1(session::kWorkersTip));
  plan_ = new QLabel(this);
  plan_->setObjectName(QStringLiteral("plan"));
  plan_->setWordWrap(true);
  form->addRow(plan_);
}

// The form's current values, shown where a list is left empty.
void ExperimentWindow::ShowFormValues() {
  const ModelSettings& form = form_.Session().FormSettings();
  const auto fields = SettingFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const QString value = QString::fromStdString(fields[i].ValueIn(form));
    const QString asTheForm = QString::fromStdString(session::AsTheForm(value.toStdString()));
    // A placeholder is not the line's text, so Texts() still reads an empty list.
    if (fieldLists_[i] != nullptr) fieldLists_[i]->setPlaceholderText(asTheForm);
    // Only the label of item 0 changes; its data and the current choice stay.
    if (boxLists_[i] != nullptr) boxLists_[i]->setItemText(0, asTheForm);
  }
  // Neither change above sends a signal connected to UpdatePlan, yet the plan also depends on the
  // form's settings.
  UpdatePlan();
}

session::ExperimentTexts ExperimentWindow::Texts() const {
  session::ExperimentTexts texts;
  texts.firstSeed = seed_->text().toStdString();
  texts.runs = runs_->text().toStdString();
  texts.steps = steps_->text().toStdString();
  for (std::size_t i = 0; i < texts.lists.size(); ++i) {
    // A box is read by its item data, the raw choice, because its label is worded for display and
    // changes with the form.
    texts.lists[i] = fieldLists_[i] != nullptr ? fieldLists_[i]->text().toStdString()
                                               : boxLists_[i]->currentData().toString().toStdString();
  }
  texts.perRunRows = perRun_->isChecked();
  texts.jobs = jobs_->text().toStdString();
  return texts;
}

// Pause and Cancel are enabled exactly when the plan is locked. The Run button is left to
// UpdatePlan, which asks the job for its state, so job_ must be up to date before this is called.
void ExperimentWindow::SetEditable(bool editable) {
  for (QLineEdit* line : {seed_, runs_, steps_, jobs_}) line->setEnabled(editable);
  for (QLineEdit* line : fieldLists_) {
    if (line != nullptr) line->setEnabled(editable);
  }
  for (QComboBox* box : boxLists_) {
    if (box != nullptr) box->setEnabled(editable);
  }
  perRun_->setEnabled(editable);
  pause_->setEnabled(!editable);
  cancel_->setEnabled(!editable);
  UpdatePlan();
}

}  // namespace vellamir::app
