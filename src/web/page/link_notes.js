// What the page says of the link it was opened with: a link that cannot
// start a run, in a line above the form; parameters it does not know, in a
// quiet note that stays until dismissed or the next new Setup.
export class LinkNotes {
  constructor(page) {
    this.note = document.getElementById('link-note');
    document.getElementById('link-note-close').addEventListener('click', () => this.dismiss());
    const problem = page.linkProblem();
    if (problem) {
      const message = document.getElementById('link-problem');
      message.textContent = `This link cannot start a run: ${problem}`;
      message.hidden = false;
    }
    if (page.ignoredNote()) {
      document.getElementById('link-note-text').textContent = page.ignoredNote();
      this.note.hidden = false;
    }
  }

  dismiss() {
    this.note.hidden = true;
  }
}
