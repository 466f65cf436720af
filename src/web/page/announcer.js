// What a screen reader hears: the run's state at once when it changes, and
// the step number at most every few seconds while the run goes on, so that
// the announcements never pile up.

const kStepEveryMs = 3000;

export class Announcer {
  constructor(region) {
    this.region = region;
    this.lastStepAt = -Infinity;
  }

  now(text) {
    this.region.textContent = text;
    this.lastStepAt = performance.now();
  }

  step(text) {
    const time = performance.now();
    if (time - this.lastStepAt < kStepEveryMs) return;
    this.lastStepAt = time;
    this.region.textContent = text;
  }
}
