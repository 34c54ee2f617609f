// page.js -- the page's side of the browser build, run before the game's own code: the canvas,
// the loading line, the player's files kept in the browser's IndexedDB, and the page's
// parameters (?timedemo=REPLAY_URL[&immortal=1] plays a replay flat out and prints the same
// "timedemo:" line as the desktop game, on the browser's console).
'use strict';

var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  // Where the game keeps the player's files: the data folder of an installed game under the
  // browser file system's HOME (see executable_folder_web.cpp).
  var DATA_FOLDER = '/home/web_user/.local/share/mirrorfall';
  var statusLine = document.getElementById('status');
  var storageNote = '';

  function show(text) {
    if (statusLine) statusLine.textContent = text;
  }

  var params = new URLSearchParams(window.location.search);
  var timedemo = params.get('timedemo');

  Module.canvas = document.getElementById('canvas');
  Module.arguments = [];
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };
  Module.setStatus = function (text) {
    // Emscripten's own progress ("Downloading data... (3/9)"); empty once the game runs.
    if (text) show(text.replace(/\(\d+\/\d+\)/, '').trim() || 'Loading…');
    else show(storageNote);
  };
  Module.onGameEnded = function () {
    show('The game has ended. Reload the page to play again.');
  };
  Module.onAbort = function (what) {
    show('The game stopped: ' + what);
  };

  // --- saves that survive -------------------------------------------------------------------
  // The data folder is an IndexedDB file system: read in before the game starts, and written
  // through after every change the game makes to it (a file written and closed, renamed,
  // removed), so that closing the tab right after a save loses nothing.
  var syncing = false;
  var syncAgain = false;
  var syncQueued = false;
  var storageWorks = true;
  var failures = 0;

  // A write-through waits for the script to return to the browser, so that it sees a save
  // whole (the game writes a temporary file and renames it in one go).
  function writeThrough() {
    if (!storageWorks || syncQueued) return;
    syncQueued = true;
    setTimeout(sync, 0);
  }

  function sync() {
    syncQueued = false;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        // A file the game removed while the sync ran fails it: another sync catches up; only
        // a browser that keeps refusing has no storage.
        if (++failures >= 3) {
          storageWorks = false;
          noStorage('the browser refused to store them (' + (error.message || error) + ')');
          return;
        }
        syncAgain = true;
      } else {
        failures = 0;
      }
      if (syncAgain) {
        syncAgain = false;
        writeThrough();
      }
    });
  }

  function noStorage(why) {
    storageNote = 'Saves cannot be kept in this browser: ' + why + '. The game still plays.';
    console.warn(storageNote);
    show(storageNote);
  }

  // The game's files in the data folder, but for its log, written at every line and no save.
  function inDataFolder(path) {
    return typeof path === 'string' && path.indexOf(DATA_FOLDER + '/') === 0 && !/\.log$/.test(path);
  }

  function watchWrites() {
    var close = FS.close;
    FS.close = function (stream) {
      var written = (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
      var path = stream.path;
      var result = close.apply(this, arguments);
      if (written && inDataFolder(path)) writeThrough();
      return result;
    };
    ['rename', 'unlink', 'rmdir'].forEach(function (name) {
      var original = FS[name];
      FS[name] = function (path) {
        var result = original.apply(this, arguments);
        var absolute = path.charAt(0) === '/' ? path : FS.cwd() + '/' + path;
        if (inDataFolder(absolute)) writeThrough();
        return result;
      };
    });
  }

  function mountSaves() {
    FS.mkdirTree(DATA_FOLDER);
    if (typeof indexedDB === 'undefined' || indexedDB === null) {
      storageWorks = false;
      noStorage('it has no IndexedDB');
      return;
    }
    try {
      FS.mount(IDBFS, {}, DATA_FOLDER);
    } catch (error) {
      storageWorks = false;
      noStorage('its storage cannot be opened (' + error + ')');
      return;
    }
    addRunDependency('saves');
    FS.syncfs(true, function (error) {
      if (error) {
        storageWorks = false;
        noStorage('its storage cannot be read (' + error + ')');
      }
      removeRunDependency('saves');
    });
  }

  // What the data folder holds: its files' names under `folder` (a path inside it), or a
  // file's bytes; for the page's tests.
  Module.savedFiles = function (folder) {
    try {
      return FS.readdir(DATA_FOLDER + '/' + folder).filter(function (name) { return name[0] !== '.'; });
    } catch (error) {
      return null;
    }
  };
  Module.savedBytes = function (file) {
    try {
      return Array.from(FS.readFile(DATA_FOLDER + '/' + file));
    } catch (error) {
      return null;
    }
  };

  // --- ?timedemo= ---------------------------------------------------------------------------
  function fetchTimedemo() {
    addRunDependency('timedemo');
    fetch(timedemo).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      FS.writeFile('/tmp/timedemo.rpy', new Uint8Array(bytes));
      Module.arguments.push('--timedemo', '/tmp/timedemo.rpy');
      if (params.get('immortal')) Module.arguments.push('--immortal');
      removeRunDependency('timedemo');
    }).catch(function (error) {
      console.warn('timedemo: ' + timedemo + ': ' + error.message);
      show('The replay ' + timedemo + ' cannot be fetched.');
    });
  }

  // The pictures the browser shows a second (its animation frames), beside the game's own frame
  // rate (Module.framesPerSecond, set by the game): where drawing is slow the game keeps its
  // rate and shows fewer pictures.
  Module.picturesPerSecond = 0;
  (function countPictures() {
    var count = 0;
    var since = performance.now();
    function tick(now) {
      ++count;
      if (now - since >= 1000) {
        Module.picturesPerSecond = Math.round(count * 1000 / (now - since));
        count = 0;
        since = now;
      }
      requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);
  })();

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    mountSaves();
    watchWrites();
    if (timedemo) fetchTimedemo();
  });
})();
