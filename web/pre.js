// Runs before the game's own code in the page (linked with --pre-js): the save folder in IndexedDB, the command
// line from the page's address, and what a phone's browser needs from the page (audio unlocked by a touch, a
// save when the tab goes away).

// /save is kept in IndexedDB: read back before main() starts, written back after every write the save store
// makes (Module.saveFolderChanged, called from engine/save/save_sync.cpp) and when the page is hidden or left.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('load the save folder');
  FS.syncfs(true, function (error) {
    if (error) console.error('save: could not read the saved game from the browser storage:', error);
    removeRunDependency('load the save folder');
  });
});

(function () {
  // IndexedDB copies a file only when its time stamp differs from the copy's; stamps have millisecond steps, so two
  // writes in one millisecond would look like one. Every file changed since the last call gets a stamp of its own.
  var lastStamp = 0;
  var lastCall = 0;
  var syncing = false;
  var again = false;

  function stampChanged(folder) {
    var now = Date.now();
    FS.readdir(folder).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = folder + '/' + name;
      var stat = FS.stat(path);
      if (!FS.isFile(stat.mode) || stat.mtime.getTime() < lastCall) return;
      lastStamp = Math.max(now, lastStamp + 1);
      FS.utime(path, lastStamp, lastStamp);
    });
    lastCall = now;
  }

  // One copy at a time; writes made while one runs are copied by the next.
  function sync() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('save: could not write the saved game to the browser storage:', error);
      else if (Module.onSaveSynced) Module.onSaveSynced();
      if (again) {
        again = false;
        sync();
      }
    });
  }

  Module.saveFolderChanged = function (folder) {
    stampChanged(folder);
    sync();
  };
  Module.syncSave = sync;

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') sync();
  });
  window.addEventListener('pagehide', sync);
})();

// The command line, from the page's address: ?autoplay=1&levels=1&fast=30&scene=Level2&seed=7.
(function () {
  var query = new URLSearchParams(window.location.search);
  var args = ['--save-dir', '/save'];
  if (query.get('autoplay') === '1') args.push('--autoplay');
  ['levels', 'fast', 'scene', 'seed', 'stall'].forEach(function (name) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  });
  Module.arguments = args;
})();

// Browsers start sound only after the player touches the page; SDL opens its audio context before that.
(function () {
  function resume() {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended' && document.visibilityState === 'visible') audio.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resume, true);
  });
  // A hidden tab stands still (the game pauses itself); its sound goes quiet with it.
  document.addEventListener('visibilitychange', function () {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio) return;
    if (document.visibilityState === 'hidden') audio.suspend();
    else resume();
  });
})();
