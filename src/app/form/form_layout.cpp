/*
 * Turns one row of the layout table into a Qt widget: the row's kind picks the class, then name,
 * place and focus are applied alike to whichever was made. The parent owns the result.
 */
#include "app/form/form_layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vellamir::app {

QRect ToRect(const session::Place& place) { return {place.x, place.y, place.width, place.height}; }

QWidget* CreateControl(QWidget* parent, const ControlRow& row) {
  const QString text = QString::fromStdString(session::InitialText(row));
  QWidget* control = nullptr;
  switch (row.kind) {
    case ControlKind::kLabel: {
      auto* label = new QLabel(text, parent);
      // The text hugs the edge that TextFit keeps fixed when it widens the label.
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
  // TForm1 reads this name back as the key for the session's texts and boxes.
  control->setObjectName(QString::fromLatin1(row.name));
  control->setGeometry(ToRect(row.place));
  if (row.tabPosition < 0) control->setFocusPolicy(Qt::NoFocus);
  if (row.accessibleName != nullptr) control->setAccessibleName(QString::fromUtf8(row.accessibleName));
  return control;
}

}  // namespace vellamir::app
