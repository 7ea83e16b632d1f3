// Start-up of the browser build, run before main: the save folder comes back from IndexedDB, the
// assets and the font are found where the page's data package put them, and the folder is copied
// back to IndexedDB whenever the game asks (after a frame in which its store wrote, at most every
// 250 ms) and when the page is hidden or left.
var FLOORGUARD_SAVE_DIR = '/home/web_user/.local/share/floorguard';
var FLOORGUARD_SAVE_INTERVAL_MS = 250;

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['FG_ASSET_DIR'] = '/assets';
  ENV['FG_FONT'] = '/fonts/floorguard-cjk.ttf';
  FS.mkdirTree(FLOORGUARD_SAVE_DIR);
  FS.mount(IDBFS, {}, FLOORGUARD_SAVE_DIR);
  addRunDependency('floorguard-save-load');
  FS.syncfs(true, function (err) {
    if (err) {
      // The game still starts (on an empty folder); nothing is written back over what could not be read.
      console.error('Floorguard: the saved game could not be read from IndexedDB:', err);
      Module.floorguardSave.broken = true;
    }
    removeRunDependency('floorguard-save-load');
  });
});

Module.floorguardSave = {
  broken: false,   // the folder could not be read: never overwrite what is there
  dirty: false,    // changed since the last copy started
  inFlight: false, // a copy is under way
  timer: null,
  lastStart: -Infinity,
  copies: 0,       // copies finished (the browser test waits for these)

  // A frame wrote: copy now if the last copy began long enough ago, else when it has.
  changed: function () {
    this.dirty = true;
    if (this.inFlight || this.timer !== null) return;
    var self = this;
    var wait = Math.max(0, this.lastStart + FLOORGUARD_SAVE_INTERVAL_MS - performance.now());
    this.timer = setTimeout(function () {
      self.timer = null;
      self.copy();
    }, wait);
  },

  // Copies at once (page hidden or left, game quit); a copy under way is followed by another.
  flush: function () {
    this.dirty = true;
    if (this.timer !== null) {
      clearTimeout(this.timer);
      this.timer = null;
    }
    this.copy();
  },

  copy: function () {
    if (this.broken || this.inFlight || !this.dirty) return;
    var self = this;
    this.dirty = false;
    this.inFlight = true;
    this.lastStart = performance.now();
    FS.syncfs(false, function (err) {
      self.inFlight = false;
      if (err) {
        console.error('Floorguard: the saved game could not be written to IndexedDB:', err);
        self.dirty = true;
      } else {
        self.copies++;
      }
      if (self.dirty) self.changed();
    });
  },
};

if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.floorguardSave.flush();
  });
  window.addEventListener('pagehide', function () {
    Module.floorguardSave.flush();
  });
}
