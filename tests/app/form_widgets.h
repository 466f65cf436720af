// Form1's controls for tests, found by their object names: the form keeps
// its widgets to itself, and a test drives them as a user would.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/form/t_form1.h"

namespace vellamir::app {

// How long a test waits for the window to do what it is to do before it
// gives up: long enough for any loaded machine, since a test fails by what
// the window does, never by how fast it does it.
inline constexpr int kPatienceMs = 600000;

struct FormWidgets {
  QFrame* ZeichenPanel;
  QTimer* Timer1;
  QLabel* lbl_Steps;
  QPushButton* B_setup;
  QLabel* lbl_timesteps;
  QPushButton* B_stop;
  TLineChart* Chart1;
  QLineEdit* E_probab;
  QLabel* Lbl_Prob;
  QCheckBox* Cb_rnd;
  QLabel* Lbl_death;
  QLineEdit* E_death;
  QLabel* Lbl_statProb;
  QLineEdit* E_statProb;
  QCheckBox* Cb_aging;
  TImage* DrawImage;
};

template <typename Widget>
Widget* Find(const TForm1& form, const char* name) {
  return form.findChild<Widget*>(QString::fromLatin1(name));
}

inline FormWidgets Widgets(const TForm1& form) {
  return {Find<QFrame>(form, "ZeichenPanel"), Find<QTimer>(form, "Timer1"),        Find<QLabel>(form, "lbl_Steps"),
          Find<QPushButton>(form, "B_setup"), Find<QLabel>(form, "lbl_timesteps"), Find<QPushButton>(form, "B_stop"),
          Find<TLineChart>(form, "Chart1"),   Find<QLineEdit>(form, "E_probab"),   Find<QLabel>(form, "Lbl_Prob"),
          Find<QCheckBox>(form, "Cb_rnd"),    Find<QLabel>(form, "Lbl_death"),     Find<QLineEdit>(form, "E_death"),
          Find<QLabel>(form, "Lbl_statProb"), Find<QLineEdit>(form, "E_statProb"), Find<QCheckBox>(form, "Cb_aging"),
          Find<TImage>(form, "DrawImage")};
}

}  // namespace vellamir::app
