// The step timer. At Fastest the window's timer fires every millisecond; a
// browser cannot, so steps run back to back in short slices and the page
// answers input and draws between slices. At the other speeds one step runs
// per interval. Every step is the module's Timer1Timer, so the counts are
// the same whatever the slicing.

const kSliceMs = 8;

export class RunLoop {
  constructor(page, { onStep, onError, onStateChange, isBlocked }) {
    this.page = page;
    this.onStep = onStep;
    this.onError = onError;
    this.onStateChange = onStateChange;
    this.isBlocked = isBlocked;
    this.pending = null;
    // Each scheduled tick carries the number it was scheduled under; a
    // cancelled one (a message already on its way) is told apart by it, so
    // that a kick never leaves two chains of ticks running.
    this.scheduled = 0;
    this.channel = new MessageChannel();
    this.channel.port1.onmessage = (event) => this.#tick(event.data);
    this.wasActive = page.timerActive();
  }

  // Call after anything that may start or stop the timer or change its speed.
  kick() {
    this.#reportState();
    this.#cancel();
    if (this.page.timerActive() && !this.isBlocked()) this.#schedule(0);
  }

  // One step while the run is paused (the toolbar's Single Step); returns
  // whether it stepped.
  singleStep() {
    if (this.page.timerActive() || this.isBlocked()) return false;
    this.#step();
    this.#reportState();
    return true;
  }

  #schedule(delay) {
    const number = ++this.scheduled;
    if (delay === 0 || this.page.intervalMs() <= 1) {
      this.pending = 'message';
      this.channel.port2.postMessage(number);
    } else {
      this.pending = setTimeout(() => this.#tick(number), delay);
    }
  }

  #cancel() {
    if (this.pending !== null && this.pending !== 'message') clearTimeout(this.pending);
    this.pending = null;
    ++this.scheduled;
  }

  #tick(number) {
    // cancelled, or superseded, while the message was on its way
    if (this.pending === null || number !== this.scheduled) return;
    this.pending = null;
    if (!this.page.timerActive() || this.isBlocked()) {
      this.#reportState();
      return;
    }
    const fastest = this.page.intervalMs() <= 1;
    const end = performance.now() + kSliceMs;
    do {
      if (!this.#step()) break;
    } while (fastest && this.page.timerActive() && performance.now() < end);
    this.#reportState();
    if (this.page.timerActive() && !this.isBlocked()) this.#schedule(fastest ? 0 : this.page.intervalMs());
  }

  // Returns whether the step went through without a report.
  #step() {
    const report = this.page.timer1Timer();
    this.onStep();
    if (report) {
      this.#reportState();
      this.onError(report);
      return false;
    }
    return true;
  }

  #reportState() {
    const active = this.page.timerActive();
    if (active !== this.wasActive) {
      this.wasActive = active;
      this.onStateChange(active);
    }
  }
}
