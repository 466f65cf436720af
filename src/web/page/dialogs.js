// The page's dialogs: the error report, which holds the run while it is
// open, and the seed choice. Both are modal and give the focus back.

export class ReportDialog {
  constructor(caption) {
    this.dialog = document.getElementById('report');
    document.getElementById('report-caption').textContent = caption;
    this.text = document.getElementById('report-text');
    this.onClose = null;
    document.getElementById('report-ok').addEventListener('click', () => this.dialog.close());
    this.dialog.addEventListener('close', () => {
      const onClose = this.onClose;
      this.onClose = null;
      this.returnFocus?.focus();
      onClose?.();
    });
  }

  get open() {
    return this.dialog.open;
  }

  // One report at a time; `onClose` runs when it is dismissed.
  show(text, onClose) {
    if (this.dialog.open) return;
    this.returnFocus = document.activeElement;
    this.text.textContent = text;
    this.onClose = onClose;
    this.dialog.showModal();
    document.getElementById('report-ok').focus();
  }
}

export class SeedDialog {
  // `choose(typed)` takes "" for the clock or a typed seed, and returns why
  // it refuses the seed, or "" when it took it.
  constructor(choose, onChosen) {
    this.dialog = document.getElementById('seed-dialog');
    this.clock = document.getElementById('seed-clock');
    this.fixed = document.getElementById('seed-fixed');
    this.text = document.getElementById('seed-text');
    this.problem = document.getElementById('seed-problem');
    const update = () => {
      this.text.disabled = !this.fixed.checked;
      if (this.fixed.checked) this.text.focus();
    };
    this.clock.addEventListener('change', update);
    this.fixed.addEventListener('change', update);
    document.getElementById('seed-cancel').addEventListener('click', () => this.dialog.close());
    const accept = () => {
      const problem = choose(this.fixed.checked ? this.text.value : '');
      if (problem) {
        this.problem.textContent = problem;
        this.text.focus();
        return; // stays open; nothing changes
      }
      this.dialog.close();
      onChosen();
    };
    document.getElementById('seed-ok').addEventListener('click', accept);
    this.text.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        accept();
      }
    });
    this.dialog.addEventListener('close', () => this.returnFocus?.focus());
  }

  show(chosen) {
    this.returnFocus = document.activeElement;
    this.problem.textContent = '';
    this.text.value = chosen;
    (chosen ? this.fixed : this.clock).checked = true;
    this.text.disabled = !chosen;
    this.dialog.showModal();
    (chosen ? this.text : this.clock).focus();
  }
}
