/*
 * Widens controls so that their texts fit the current font, and shrinks the font of labels that
 * would run into a neighbour. Controls and limits are registered first, then Apply can run after
 * every font change: it starts from the recorded places, so widths do not pile up.
 */
#include "app/form/text_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <algorithm>

namespace vellamir::app {

namespace {

constexpr int kGapBeforeNeighbour = 2;
constexpr int kSmallestPixelSize = 7;

}  // namespace

// Records the geometry of this moment as the table place, so call it before anything has resized
// the control.
void TextFit::Add(QWidget* control, FixedEdge edge) { entries_.push_back({control, control->geometry(), edge}); }

void TextFit::KeepBefore(QLabel* label, const QWidget* neighbour) { limits_.push_back({label, neighbour}); }

int TextFit::NeededWidth(const QWidget* control) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(control);
      button && !qobject_cast<const QCheckBox*>(button)) {
    // A push button's own size hint has a style minimum far above its text;
    // what matters is that the text fits inside the bevel and margins.
    const QStyle* style = button->style();
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return button->fontMetrics().horizontalAdvance(button->text()) + 2 * (frame + margin);
  }
  return control->sizeHint().width();
}

QRect TextFit::Fitted(const Entry& entry) const {
  QRect box = entry.tablePlace;
  const int width = std::max(box.width(), NeededWidth(entry.control));
  if (entry.edge == FixedEdge::kRight) {
    // QRect's right() is left + width - 1. A box at 100, 50 wide, has right 149; for width 60 the
    // left becomes 90 and the right stays 149.
    box.setLeft(box.right() + 1 - width);
  } else {
    box.setWidth(width);
  }
  return box;
}

const TextFit::Entry* TextFit::Find(const QWidget* control) const {
  const auto found =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.control == control; });
  return found == entries_.end() ? nullptr : &*found;
}

void TextFit::ShrinkToRoom(const Limit& limit) const {
  const Entry* entry = Find(limit.label);
  if (entry == nullptr) return;
  // With the neighbour at 200 and the label's left at 120, the room is 200 - 2 - 120 = 78 pixels.
  const int room = limit.neighbour->x() - kGapBeforeNeighbour - entry->tablePlace.left();
  QFont font = limit.label->font();
  // Stops at the smallest size even if the text is still too wide. A font set in points has
  // pixelSize() -1 and is left as it is.
  while (NeededWidth(limit.label) > room && font.pixelSize() > kSmallestPixelSize) {
    font.setPixelSize(font.pixelSize() - 1);
    limit.label->setFont(font);
  }
  limit.label->setGeometry(Fitted(*entry));
}

void TextFit::Apply() const {
  // A label shrunk for an earlier font takes the window's font again first.
  for (const Limit& limit : limits_) limit.label->setFont(QFont());
  // Every control is placed before the limits are checked, because ShrinkToRoom reads the
  // neighbour's current position.
  for (const Entry& entry : entries_) entry.control->setGeometry(Fitted(entry));
  for (const Limit& limit : limits_) ShrinkToRoom(limit);
}

}  // namespace vellamir::app
