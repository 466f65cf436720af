// The five inputs of a run, as the user gives them: the texts of the three
// integer fields and the two boxes, with the window's defaults. The window
// starts with these texts, the batch runner's options default to them, and
// experiments vary them. A new input is a new member here (and a place to
// read it in ModelInputs, a control in the form and an option in the batch
// runner's table).
#pragma once

#include <string>

namespace vellamir {

struct ModelSettings {
  std::string probab = "100";   // growth probability in percent
  std::string statProb = "60";  // state 1/2 probability in percent
  std::string death = "30";     // death age in steps
  bool randomCells = false;     // 21 random extra seeds at set-up
  bool aging = false;           // cells age and die

  friend bool operator==(const ModelSettings&, const ModelSettings&) = default;
};

}  // namespace vellamir
