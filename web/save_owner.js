// One writer per save: of all the pages of this origin, only the one holding the save's lock runs the game and
// copies the save to IndexedDB. A second tab waits and offers to take over; the tab it takes over from makes its
// last copy, lets go and stops. Linked with --pre-js, before save_folder.js, which waits for Module.saveOwner.

Module.saveOwner = (function () {
  var lockName = 'stackmine-save';
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(lockName) : null;
  var owned = false;
  var started = false;
  var release = null;
  var waiters = [];
  var lastCopy = function (done) { done(); };

  function take() {
    owned = true;
    var run = waiters;
    waiters = [];
    run.forEach(function (f) { f(); });
    return new Promise(function (resolve) { release = resolve; });
  }

  function standStill() {
    if (typeof Browser !== 'undefined' && Browser.mainLoop) Browser.mainLoop.pause();
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio) audio.suspend();
  }

  // This page no longer writes: the game stands still and the page says where it went.
  function stop(text) {
    owned = false;
    standStill();
    Module.blockPage(text, 'Play here', function () { location.reload(); });
  }

  function lost(error) {
    if (error && error.name === 'AbortError' && owned) stop('The game was opened in another tab, which plays on.');
  }

  function takeOver() {
    Module.blockPage('Taking over from the other tab…');
    if (channel) channel.postMessage('take over');
    navigator.locks.request(lockName, take).catch(lost);
    // A tab that does not answer (frozen in the background) loses the lock after a while.
    setTimeout(function () {
      if (!owned) navigator.locks.request(lockName, { steal: true }, take).catch(lost);
    }, 3000);
  }

  if (channel) {
    channel.onmessage = function (event) {
      if (event.data !== 'take over' || !owned) return;
      standStill();
      lastCopy(function () {
        stop('The game is open in another tab now.');
        if (release) release();
      });
    };
  }

  return {
    /// Calls `then` once this page owns the save (at once where the browser has no Web Locks: the copies' own
    /// check in save_folder.js still keeps an older save from replacing a newer one).
    whenOwned: function (then) {
      if (started) return;
      started = true;
      if (!navigator.locks || !navigator.locks.request) {
        owned = true;
        then();
        return;
      }
      waiters.push(then);
      navigator.locks.request(lockName, { ifAvailable: true }, function (lock) {
        if (lock) return take();
        Module.blockPage('stackmine is open in another tab or window. Progress is kept by one of them at a time.',
                         'Play here', takeOver);
      }).catch(lost);
    },
    owns: function () { return owned; },
    /// The page lost the save to another writer it had not been told of: it stops without writing.
    yieldTo: function (text) { if (owned) stop(text); },
    /// `copy(done)` makes the last copy before the lock goes to another tab.
    setLastCopy: function (copy) { lastCopy = copy; },
  };
})();
