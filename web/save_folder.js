// The save folder /save, kept in IndexedDB: repaired and read back before main() starts, copied back after every
// write the save store makes (Module.saveFolderChanged, called from engine/save/save_sync.cpp) and when the page
// is hidden or left. A copy never replaces a save newer than the one this page read or wrote last, and the page
// says so when storage refuses a copy or a spoilt save was set aside. Linked with --pre-js after save_owner.js.

(function () {
  var folder = '/save';
  var saveFile = folder + '/save.db';
  var store = 'FILE_DATA';
  var knownStamp = 0;      // ms: the save file's stamp as this page last read or wrote it in IndexedDB
  var setAside = {};       // names of files set aside that the player has been told of
  var refused = false;

  function banner(text) { if (Module.banner) Module.banner(text); }

  function stampOf(path) {
    try { return FS.stat(path).mtime.getTime(); } catch (e) { return 0; }
  }

  function transaction(mode, work, done) {
    IDBFS.getDB(folder, function (error, db) {
      if (error) return done(error);
      try {
        var t = db.transaction([store], mode);
        t.oncomplete = function () { done(null); };
        t.onerror = function () { done(t.error || new Error('IndexedDB refused')); };
        t.onabort = function () { done(t.error || new Error('IndexedDB refused')); };
        work(t.objectStore(store));
      } catch (e) {
        done(e);
      }
    });
  }

  // Before the load: an entry without a valid time stamp is invisible to IDBFS (it lists entries by stamp) and
  // would be dropped; a save file that became a folder would keep SQLite out for good. The first gets a stamp,
  // the second is moved aside like any spoilt save.
  function repair(done) {
    var aside = saveFile + '.corrupt-' + Math.floor(Date.now() / 1000);
    var movedFolder = false;
    transaction('readwrite', function (files) {
      files.openCursor().onsuccess = function (event) {
        var cursor = event.target.result;
        if (!cursor) return;
        var path = String(cursor.key), entry = cursor.value;
        if (!entry || typeof entry !== 'object' || typeof entry.mode !== 'number') return cursor.continue();
        var stampless = !(entry.timestamp instanceof Date) || isNaN(entry.timestamp.getTime());
        if (stampless) {
          entry.timestamp = new Date();
          console.warn('save: ' + path + ' had no time stamp in the browser storage; it was given one and kept');
        }
        if ((path === saveFile && FS.isDir(entry.mode)) || path.indexOf(saveFile + '/') === 0) {
          files.put(entry, aside + path.slice(saveFile.length));
          cursor.delete();
          movedFolder = movedFolder || path === saveFile;
        } else if (stampless) {
          cursor.update(entry);
        }
        cursor.continue();
      };
    }, function (error) {
      if (error) console.error('save: the browser storage could not be checked:', error);
      if (movedFolder) {
        setAside[aside.slice(folder.length + 1)] = true;
        console.warn('save: ' + saveFile + ' was a folder in the browser storage; moved it aside to ' + aside);
        banner('The saved game had become unreadable and was set aside; the game starts afresh. ' +
               'If this happens again, clear this site\'s data in the browser settings.');
      }
      done();
    });
  }

  function refusedStorage(error) {
    console.error('save: could not write the saved game to the browser storage:', error);
    if (refused) return;
    refused = true;
    banner('Progress cannot be kept: the browser refuses to store it (private browsing, storage full or ' +
           'switched off for this site). Play on, but leave private mode or free some space to keep it.');
  }

  // New files set aside by the game's save store (a spoilt save found while loading or playing), without the
  // journal files that go aside with one.
  function tellSetAside() {
    var names;
    try { names = FS.readdir(folder); } catch (e) { return; }
    names.forEach(function (name) {
      if (name.indexOf('save.db.corrupt-') !== 0 || /-(journal|wal|shm)$/.test(name) || setAside[name]) return;
      setAside[name] = true;
      if (!Module.saveLoaded) return;  // found at the load: told by the load
      banner('The saved game could not be read and was set aside (' + name + '); the game starts afresh.');
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('load the save folder');
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    Module.saveOwner.whenOwned(function () {
      repair(function () {
        FS.syncfs(true, function (error) {
          if (error) {
            console.error('save: could not read the saved game from the browser storage:', error);
            refusedStorage(error);
          }
          knownStamp = stampOf(saveFile);
          tellSetAside();
          Module.saveLoaded = true;
          removeRunDependency('load the save folder');
        });
      });
    });
  });

  // IndexedDB copies a file only when its time stamp differs from the copy's; stamps have millisecond steps, so two
  // writes in one millisecond would look like one. Every file changed since the last call gets a stamp of its own.
  var lastStamp = 0;
  var lastCall = 0;
  function stampChanged() {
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

  // The stamp of the save file in IndexedDB now (0: none).
  function storedStamp(then) {
    var stamp = 0;
    transaction('readonly', function (files) {
      files.get(saveFile).onsuccess = function (event) {
        var entry = event.target.result;
        if (entry && entry.timestamp instanceof Date) stamp = entry.timestamp.getTime();
      };
    }, function (error) { then(error, stamp); });
  }

  // One copy at a time; writes made while one runs are copied by the next.
  var syncing = false;
  var again = false;
  var waiting = [];
  function sync(done) {
    if (done) waiting.push(done);
    if (syncing) {
      again = true;
      return;
    }
    if (!Module.saveLoaded || !Module.saveOwner.owns()) return finish();
    syncing = true;
    storedStamp(function (error, stored) {
      if (!error && stored > knownStamp) {
        // Someone else wrote a newer save since this page read it: theirs stays.
        syncing = false;
        again = false;
        Module.saveOwner.yieldTo('The game was played in another tab meanwhile, and its progress is kept.');
        return finish();
      }
      FS.syncfs(false, function (error) {
        syncing = false;
        if (error) refusedStorage(error);
        else {
          knownStamp = stampOf(saveFile) || knownStamp;
          if (refused) {
            refused = false;
            banner('');
          }
          if (Module.onSaveSynced) Module.onSaveSynced();
        }
        tellSetAside();
        if (again) {
          again = false;
          sync();
        } else {
          finish();
        }
      });
    });
  }
  function finish() {
    var run = waiting;
    waiting = [];
    run.forEach(function (f) { f(); });
  }

  // The copy starts after the frame that wrote: its IndexedDB work stays out of the frame, and every write of the
  // frame goes in one copy. A page being hidden or left may run no more timers: its last writes go at once.
  var copyQueued = false;
  Module.saveFolderChanged = function () {
    stampChanged();
    if (document.visibilityState === 'hidden') return sync();
    if (copyQueued) return;
    copyQueued = true;
    setTimeout(function () {
      copyQueued = false;
      sync();
    }, 0);
  };
  Module.syncSave = sync;
  Module.saveOwner.setLastCopy(function (done) {
    stampChanged();
    sync(done);
  });

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') sync();
  });
  window.addEventListener('pagehide', function () { sync(); });
})();
