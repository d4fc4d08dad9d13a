// Runs before the game's own code in the page (linked with --pre-js, after save_owner.js and save_folder.js): the
// command line from the page's address, and sound unlocked by the first touch.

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
