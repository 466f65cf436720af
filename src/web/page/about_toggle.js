// The explanation above the form: it stays closed once closed, in later
// visits too (where the browser keeps the page's storage).
const kAboutKey = 'vellamir.about';

export function bindAboutToggle(toggle, text) {
  const show = (open) => {
    toggle.setAttribute('aria-expanded', String(open));
    text.hidden = !open;
  };
  try {
    show(localStorage.getItem(kAboutKey) !== 'closed');
  } catch {
    show(true); // no storage: open
  }
  toggle.addEventListener('click', () => {
    const open = text.hidden;
    show(open);
    try {
      localStorage.setItem(kAboutKey, open ? 'open' : 'closed');
    } catch {
      // not remembered
    }
  });
}
