// How the page fits its window. Below the form's width the page is one
// column (toolbar, lattice, the controls at touch size, chart); from 800
// pixels on it has the desktop's layout, scaled down in the last pixels
// should the window be a little narrower than the form.
export class PageFit {
  constructor(pageElement, viewport) {
    this.pageElement = pageElement;
    this.viewport = viewport;
    this.narrowLayout = window.matchMedia('(max-width: 799px)');
    this.pageScale = 1;
  }

  get narrow() {
    return this.narrowLayout.matches;
  }

  // Device pixels per pixel of the form: the screen's ratio times the
  // page's own scale, so that the pictures are drawn at the resolution they
  // are shown at.
  deviceScale() {
    return (window.devicePixelRatio || 1) * this.pageScale;
  }

  // A window a little narrower than the desktop's layout scales it down
  // rather than cutting it; the one-column layout needs no scaling.
  fit() {
    this.pageElement.style.transform = '';
    this.viewport.style.height = '';
    this.pageScale = 1;
    if (this.narrow) return;
    const width = this.pageElement.offsetWidth;
    this.pageScale = Math.min(1, document.documentElement.clientWidth / width);
    this.pageElement.style.transform = this.pageScale < 1 ? `scale(${this.pageScale})` : '';
    this.viewport.style.height = `${this.pageElement.offsetHeight * this.pageScale}px`;
  }
}
