// Keeps the window's controls with a text at their places in the form's
// layout table and wide enough for their whole text in whatever font the
// system supplies: a control grows from its fixed edge (the left one, or the
// right one of a right-aligned label), never shrinks below its width in the
// table, and a label that would run into the control to its right takes a
// smaller font instead. With the window's Tahoma every control keeps the
// table's geometry.
#pragma once

#include <QRect>
#include <QWidget>
#include <vector>

class QLabel;

namespace vellamir::app {

class TextFit {
 public:
  enum class FixedEdge { kLeft, kRight };

  // Records the control's current geometry as its place in the table.
  void Add(QWidget* control, FixedEdge edge);
  // `label`, fixed at its left edge, must end before `neighbour` begins.
  void KeepBefore(QLabel* label, const QWidget* neighbour);

  // Fits every control to its text in its current font; call again after a
  // font change.
  void Apply() const;

  // The width the control needs to show all of its text.
  static int NeededWidth(const QWidget* control);

 private:
  struct Entry {
    QWidget* control;
    QRect tablePlace;
    FixedEdge edge;
  };
  struct Limit {
    QLabel* label;
    const QWidget* neighbour;
  };

  QRect Fitted(const Entry& entry) const;
  void ShrinkToRoom(const Limit& limit) const;
  const Entry* Find(const QWidget* control) const;

  std::vector<Entry> entries_;
  std::vector<Limit> limits_;
};

}  // namespace vellamir::app
