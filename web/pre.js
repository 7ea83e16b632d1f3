// Start-up of the browser build, run before main: the save folder comes back from IndexedDB, the
// assets and the font are found where the page's data package put them, and the folder is copied
// back to IndexedDB whenever the game asks (after a frame in which its store wrote, at most every
// 250 ms) and when the page is hidden or left.
//
// One tab plays a save at a time, as one process does on the desktop: every tab of the page shares
// the one IndexedDB folder, and two tabs copying their own folders back would overwrite each other's
// progress. The first tab holds a Web Lock for as long as it is open; another tab says so and starts
// (reading the save afresh) only once the lock is free, i.e. when the first tab is closed.
var FLOORGUARD_SAVE_DIR = '/home/web_user/.local/share/floorguard';
var FLOORGUARD_SAVE_INTERVAL_MS = 250;
var FLOORGUARD_SAVE_LOCK = 'floorguard-save';

// Runs `go` once this tab holds the save's lock; held until the page goes away.
function floorguardWithSaveLock(go) {
  var locks = typeof navigator !== 'undefined' && navigator.locks;
  if (!locks) {
    // Browsers without Web Locks (before 2022): one tab cannot know of another; play as before.
    go();
    return;
  }
  var hold = function () {
    go();
    return new Promise(function () {});
  };
  locks.request(FLOORGUARD_SAVE_LOCK, { ifAvailable: true }, function (lock) {
    if (lock) return hold();
    Module.floorguardSave.elsewhere = true;
    floorguardShowElsewhere(true);
    locks.request(FLOORGUARD_SAVE_LOCK, function () {
      Module.floorguardSave.elsewhere = false;
      floorguardShowElsewhere(false);
      return hold();
    });
    return undefined;
  }).catch(function (err) {
    // A page whose locks are refused (e.g. an opaque origin) cannot share a save anyway.
    console.error('Floorguard: the save lock is not available:', err);
    go();
  });
}

// The page's note that the game is open in another tab (index.html), shown while this tab waits.
function floorguardShowElsewhere(show) {
  if (typeof document === 'undefined') return;
  var note = document.getElementById('elsewhere');
  if (!note) return;
  if (show && /^zh/i.test(navigator.language || '')) note.textContent = '游戏已在另一个标签页或窗口中打开。关闭它后，游戏会在这里继续，进度都在。';
  note.hidden = !show;
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['FG_ASSET_DIR'] = '/assets';
  ENV['FG_FONT'] = '/fonts/floorguard-cjk.ttf';
  FS.mkdirTree(FLOORGUARD_SAVE_DIR);
  FS.mount(IDBFS, {}, FLOORGUARD_SAVE_DIR);
  addRunDependency('floorguard-save-load');
  floorguardWithSaveLock(function () {
    FS.syncfs(true, function (err) {
      if (err) {
        // The game still starts (on an empty folder); nothing is written back over what could not be read.
        console.error('Floorguard: the saved game could not be read from IndexedDB:', err);
        Module.floorguardSave.broken = true;
      }
      removeRunDependency('floorguard-save-load');
    });
  });
});

Module.floorguardSave = {
  broken: false,   // the folder could not be read: never overwrite what is there
  elsewhere: false, // another tab plays this save: this one waits until it is closed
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
