// Run > Seed...: seeds from the clock (the default), or a fixed unsigned
// 64-bit seed that makes every run the batch runner's run with that seed. A
// text that is not such a number is refused in the dialog, with the reason,
// and nothing changes. The choice takes effect at the next set-up.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace vellamir::app {

class SeedDialog final : public QDialog {
  Q_OBJECT

 public:
  SeedDialog(std::optional<std::uint64_t> current, QWidget* parent = nullptr);

  // The accepted choice: a fixed seed, or none for the clock.
  std::optional<std::uint64_t> Choice() const { return choice_; }

  QRadioButton* FromClock = nullptr;
  QRadioButton* Fixed = nullptr;
  QLineEdit* SeedText = nullptr;
  QLabel* Problem = nullptr;

 public slots:
  void accept() override;

 private:
  std::optional<std::uint64_t> choice_;
};

}  // namespace vellamir::app
