/*
 * Lets the user choose between clock seeds and one typed seed, and holds the choice in choice_,
 * which starts as the setting passed in. The constructor builds the widgets and ties the text
 * field to the fixed-seed button. OK runs accept(), which either stores the choice and closes, or
 * shows the reason and stays open. Cancel goes to reject(), so Choice() then still gives the
 * setting passed in.
 */
#include "app/seed_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "session/start_values.h"

namespace vellamir::app {

SeedDialog::SeedDialog(std::optional<std::uint64_t> current, QWidget* parent) : QDialog(parent), choice_(current) {
  setWindowTitle(tr("Seed"));
  FromClock = new QRadioButton(tr("Seeds from the &clock (every run differs)"), this);
  Fixed = new QRadioButton(tr("&Fixed seed (0 to 18446744073709551615):"), this);
  SeedText = new QLineEdit(current ? QString::number(*current) : QString(), this);
  SeedText->setAccessibleName(tr("Fixed seed"));
  Problem = new QLabel(this);
  Problem->setAccessibleDescription(tr("Problem with the seed"));  // its text is its name
  Problem->setWordWrap(true);
  Problem->setTextFormat(Qt::PlainText);  // what was typed is never markup
  auto* note = new QLabel(tr("A new seed takes effect at the next set-up (new Setup). With a fixed seed S every run "
                             "is the run that vellamir-batch --seed S makes with the same fields and boxes."),
                          this);
  note->setWordWrap(true);
  (current ? Fixed : FromClock)->setChecked(true);
  // Set directly because the connections below do not exist yet when setChecked runs, so they
  // cannot carry the starting state to the field.
  SeedText->setEnabled(current.has_value());
  connect(Fixed, &QRadioButton::toggled, SeedText, &QLineEdit::setEnabled);
  connect(Fixed, &QRadioButton::toggled, this, [this](bool on) {
    // toggled also fires with false when the other button is picked; focus moves only when the
    // field has just become usable.
    if (on) SeedText->setFocus();
  });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &SeedDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &SeedDialog::reject);
  auto* layout = new QVBoxLayout(this);
  for (QWidget* w : std::initializer_list<QWidget*>{FromClock, Fixed, SeedText, Problem, note, buttons}) {
    layout->addWidget(w);
  }
}

void SeedDialog::accept() {
  // Text left in the disabled field is ignored here, so a half-typed seed cannot block the choice
  // of the clock.
  if (FromClock->isChecked()) {
    choice_.reset();
    QDialog::accept();
    return;
  }
  const session::ValueReading<std::uint64_t> seed = session::ReadTypedSeed(SeedText->text().toStdString());
  if (!seed.value) {
    Problem->setText(QString::fromStdString(seed.problem));
    SeedText->setFocus();
    adjustSize();  // room for the reason: nothing overlaps or is cut
    return;        // the dialog stays open and nothing changes
  }
  choice_ = seed.value;
  QDialog::accept();
}

}  // namespace vellamir::app
