// After the first visit the page opens and runs offline too. The service
// worker fetches the whole site once more to keep it, so it is registered
// when the first run stands still (or after a few seconds), not while the
// run starts.
const kServiceWorkerDelayMs = 5000;

export class Offline {
  constructor() {
    this.registered = false;
    setTimeout(() => this.register(), kServiceWorkerDelayMs);
  }

  register() {
    if (this.registered || !('serviceWorker' in navigator)) return;
    this.registered = true;
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
  }
}
