// Linked into brindle.js ahead of the game: the data directory lives in IndexedDB.
//
// The game keeps its stored data in $HOME/.local/share/brindle, as on the desktop. Here that folder
// is an IDBFS mount: loaded from IndexedDB before main runs, and copied back whenever the game says
// a file has been written for good (Module.brindleStoreData, called after every save), and when the
// page is hidden or closed. A reload, a closed or a crashed tab so loses at most what the game had
// not yet written: the run in progress.
(function () {
  var dataDir = '/home/web_user/.local/share/brindle';
  var copying = false; // a copy to IndexedDB is running or due
  var again = false; // a write came in while it ran: one more copy after it
  var settled = []; // who waits for the copies to finish

  function finish() {
    var waiting = settled;
    settled = [];
    waiting.forEach(function (resolve) { resolve(); });
  }

  function copy() {
    copying = true;
    again = false;
    FS.syncfs(false, function (error) {
      if (error) console.warn('brindle: the stored data could not be written to IndexedDB: ' + error);
      // Writes that came in meanwhile go in one more copy, a little later, so a burst of them
      // (a preference written every frame) costs a copy every tenth of a second at most.
      if (again) setTimeout(copy, 100);
      else {
        copying = false;
        finish();
      }
    });
  }

  Module.brindleStoreData = function () {
    if (copying) again = true;
    else copy();
  };

  // Resolves once no copy is running or due.
  Module.brindleStoredDataSettled = function () {
    return new Promise(function (resolve) {
      if (!copying) resolve();
      else settled.push(resolve);
    });
  };

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    FS.mkdirTree(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('brindle-stored-data');
    FS.syncfs(true, function (error) {
      // A browser without IndexedDB (a private window in some) still plays, keeping nothing.
      if (error) console.warn('brindle: no stored data from IndexedDB (' + error + '); progress is not kept');
      removeRunDependency('brindle-stored-data');
    });
  });

  function storeOnLeave() {
    if (document.visibilityState === 'hidden' && Module.calledRun) Module.brindleStoreData();
  }
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', storeOnLeave);
    window.addEventListener('pagehide', function () {
      if (Module.calledRun) Module.brindleStoreData();
    });
  }
})();
