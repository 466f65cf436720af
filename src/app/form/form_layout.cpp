#include "app/form/form_layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vellamir::app {

namespace {

using K = ControlKind;
using E = FixedEdge;

const ControlRow kControls[] = {
    {"lbl_Steps", K::kLabel, "lbl_Steps", {670, 80, 39, 12}, E::kLeft, -1, nullptr, nullptr},
    {"lbl_timesteps", K::kLabel, "Timesteps:", {616, 80, 47, 12}, E::kRight, -1, "lbl_Steps", nullptr},
    {"Lbl_Prob", K::kLabel, "Probability in % :", {440, 52, 79, 12}, E::kRight, -1, "E_probab", nullptr},
    {"Lbl_death", K::kLabel, "die with age :", {458, 76, 61, 12}, E::kRight, -1, "E_death", nullptr},
    {"Lbl_statProb",
     K::kLabel,
     "State 1/2 Probability in % :",
     {616, 52, 121, 12},
     E::kLeft,
     -1,
     "E_statProb",
     nullptr},
    {"B_setup", K::kButton, "new Setup", {526, 8, 75, 25}, E::kLeft, 0, nullptr, nullptr},
    {"B_stop", K::kButton, "start / stop", {444, 8, 75, 25}, E::kLeft, 1, nullptr, nullptr},
    {"E_probab",
     K::kEdit,
     nullptr,
     {526, 48, 27, 20},
     E::kNone,
     2,
     nullptr,
     "Probability in %",
     &ModelSettings::probab},
    {"Cb_rnd",
     K::kCheckBox,
     "random distributed cells",
     {616, 8, 129, 17},
     E::kLeft,
     3,
     nullptr,
     nullptr,
     nullptr,
     &ModelSettings::randomCells},
    {"E_death", K::kEdit, nullptr, {526, 72, 27, 20}, E::kNone, 4, nullptr, "die with age", &ModelSettings::death},
    {"E_statProb",
     K::kEdit,
     nullptr,
     {742, 48, 27, 20},
     E::kNone,
     5,
     nullptr,
     "State 1/2 Probability in %",
     &ModelSettings::statProb},
    {"Cb_aging",
     K::kCheckBox,
     "activate aging",
     {616, 24, 129, 17},
     E::kLeft,
     6,
     nullptr,
     nullptr,
     nullptr,
     &ModelSettings::aging},
};

}  // namespace

std::span<const ControlRow> FormControls() { return kControls; }

QWidget* CreateControl(QWidget* parent, const ControlRow& row) {
  const QString text =
      row.setting != nullptr ? QString::fromStdString(ModelSettings{}.*row.setting) : QString::fromLatin1(row.text);
  QWidget* control = nullptr;
  switch (row.kind) {
    case ControlKind::kLabel: {
      auto* label = new QLabel(text, parent);
      label->setAlignment((row.edge == FixedEdge::kRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
      control = label;
      break;
    }
    case ControlKind::kButton:
      control = new QPushButton(text, parent);
      break;
    case ControlKind::kCheckBox:
      control = new QCheckBox(text, parent);
      break;
    case ControlKind::kEdit: {
      auto* edit = new QLineEdit(text, parent);
      edit->setTextMargins(0, 0, 0, 0);
      control = edit;
      break;
    }
  }
  control->setObjectName(QString::fromLatin1(row.name));
  control->setGeometry(row.geometry);
  if (row.tabPosition < 0) control->setFocusPolicy(Qt::NoFocus);
  if (row.accessibleName != nullptr) control->setAccessibleName(QString::fromUtf8(row.accessibleName));
  return control;
}

}  // namespace vellamir::app
