// The page's Form1 as JavaScript sees it: the form set up from the
// address's query, its handlers, and what the page draws and hands out (the
// lattice as RGBA bytes, the chart as lines and texts, the status texts,
// the files' bytes, the batch command and the link).
#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "session/speed.h"
#include "web/web_form.h"

namespace vellamir::web {

class Page {
 public:
  // Reads the address's query (decoded [name, value] pairs) and sets up
  // the form; a link that cannot be read leaves the default form, paused,
  // and its problem.
  explicit Page(const emscripten::val& parameters);

  std::string LinkProblem() const { return problem_; }

  void SetText(const std::string& control, const std::string& text) { form_->SetText(control, text); }
  void SetBox(const std::string& control, bool on) { form_->SetBox(control, on); }
  std::string TextOf(const std::string& control) const { return form_->TextOf(control); }
  bool BoxOf(const std::string& control) const { return form_->BoxOf(control); }

  std::string Timer1Timer() { return form_->Timer1Timer(); }
  std::string B_setupClick() { return form_->B_setupClick(); }
  void B_stopClick() { form_->B_stopClick(); }
  bool TimerActive() const { return form_->TimerActive(); }
  std::string StepLabel() const { return form_->StepLabel(); }
  int TimeStep() const { return form_->Run().Model().TimeStep(); }

  // The lattice's pixels, R, G, B, A row by row, valid until the next call.
  emscripten::val LatticePixels();
  int LatticeWidth() const { return form_->Run().Model().Raster().Width(); }
  int LatticeHeight() const { return form_->Run().Model().Raster().Height(); }

  // The chart's frame (area, caption, ticks, labels); a new generation
  // means the chart is to be drawn afresh; the lines of the elements from
  // `from` on.
  emscripten::val ChartFrame() const;
  std::uint32_t ChartGeneration() const { return form_->Chart().Generation(); }
  std::size_t ChartElementCount() const { return form_->Chart().Elements().Count(); }
  emscripten::val ChartLinesFrom(std::size_t from) const;

  // The status line's texts, and the speed by name.
  std::string SeedStatus() const;
  std::string CountsStatus() const;
  std::string SpeedName() const { return speed_.name; }
  // False, and nothing changes, for an unknown name.
  bool SetSpeed(const std::string& name);
  int IntervalMs() const { return speed_.intervalMs; }

  // The seed for the next set-up: "" for the clock, else a seed's digits.
  // Returns why a typed seed is refused, or "" when it was taken.
  std::string ChooseSeed(const std::string& typed);
  // "" for the clock.
  std::string ChosenSeed() const;

  // The files and texts the page hands out; "" (the command and the link)
  // while the run took its seeds from the clock and cannot be repeated.
  bool Repeatable() const { return form_->RepeatableRun().has_value(); }
  std::string CountsCsv() const;
  std::string BatchCommand() const;
  std::string LinkQuery() const;
  emscripten::val LatticePng() const;

 private:
  std::string problem_;
  session::Speed speed_ = session::DefaultSpeed();
  std::unique_ptr<WebForm> form_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace vellamir::web
